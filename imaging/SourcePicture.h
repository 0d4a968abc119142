// imaging/SourcePicture.h — the photo file an import reads, decoded once.
//
// One full-size decode serves both the picture shown while the user chooses
// the size and the reduced picture the import stores: both are sampled from
// the decoder's rows while they are still in the cache, and the full-size
// picture is never held. Holding it would cost more than a tenth of the
// decode just to fault in and clear fresh memory for it, for the rarer
// choices only (the file's own size, or another width typed in the size
// dialog); those decode the file again when asked.
//
// Contract:
// - load() reads the whole file and decodes it at full size with the JPEG
//   decoder's best settings (no DCT scaling). A file that is no JPEG is read
//   through Qt's image readers (PNG, GIF, BMP, TIFF, ICO, ...) and held
//   whole.
// - Throws SourcePictureError with a Japanese text the user can be shown
//   when the file cannot be read or no reader knows its format; JpegError
//   for a JPEG that cannot be decoded or whose picture is larger than
//   imaging::kMaxDecodePixels (checked before any large allocation).
//   std::bad_alloc as usual.
// - isJpeg() is decided from the data, not from the file name.
// - Every picture handed out is exactly what scaleNearest makes of the full
//   decoded picture.
#pragma once

#include "imaging/Raster.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <stdexcept>

namespace imaging {

class SourcePictureError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Height of a picture of width x height reduced to targetWidth: height *
// targetWidth div width, the product in 32-bit integers as it always was,
// at least 1 pixel.
int reducedHeight(int width, int height, int targetWidth);

class SourcePicture
{
public:
    // What to sample while decoding.
    struct Samples
    {
        // The picture to show is fitted into this room (kept in aspect,
        // never enlarged); none when empty.
        QSize previewRoom;
        // The picture reduced to this width, when it is wider.
        int reducedWidth = 0;
    };

    static SourcePicture load(const QString& path, const Samples& samples);
    static SourcePicture load(const QString& path) { return load(path, Samples()); }

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isJpeg() const { return m_isJpeg; }
    // The file's bytes exactly as read.
    const QByteArray& fileBytes() const { return m_bytes; }
    // The picture fitted into Samples::previewRoom; null when none was asked.
    const QImage& preview() const { return m_preview; }

    // The picture drawn at width x height by nearest sampling: the reduced
    // sample when it has that size (handed over), otherwise made now from
    // the full picture.
    Raster takeDrawn(int width, int height);

private:
    Raster fullPicture() const;

    QByteArray m_bytes;
    Raster m_other; // a picture read through Qt, held whole
    Raster m_reduced;
    QImage m_preview;
    int m_width = 0;
    int m_height = 0;
    bool m_isJpeg = false;
};

} // namespace imaging
