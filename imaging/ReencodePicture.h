// imaging/ReencodePicture.h — a decoded picture stored again as JPEG: drawn
// at a new size, optionally turned a quarter, encoded at quality 90.
//
// Contract:
// - The size is that of the result before the turn. Drawing at the
//   picture's own size is a plain copy; any other size samples the nearest
//   source pixel (rows and columns dropped or repeated, never averaged).
// - The result is a baseline JFIF JPEG with three components and nothing of
//   the source's metadata (there is none in a Raster).
// - A turn that fails leaves the picture unturned; Reencoded::turned says
//   whether the asked-for turn was made (true for QuarterTurn::None).
// - Throws std::invalid_argument for a null source or a size below 1,
//   JpegError when encoding fails, std::bad_alloc as usual.
#pragma once

#include "imaging/Raster.h"
#include "imaging/RotateBitmap.h"

#include <QByteArray>

namespace imaging {

inline constexpr int kReencodeQuality = 90;

struct Reencoded
{
    QByteArray jpeg;
    int width = 0; // of the stored picture, after the turn
    int height = 0;
    bool turned = true;
};

// The source is taken by value: callers that are done with their picture
// move it in, so that a turn at the picture's own size needs no third copy.
Reencoded reencodePicture(Raster source, int width, int height, QuarterTurn turn);

} // namespace imaging
