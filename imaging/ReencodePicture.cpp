/*
 * Scales or moves the source to the asked size, turns it in place, encodes the turned picture as
 * JPEG and reports its size after the turn.
 */
#include "imaging/ReencodePicture.h"

#include "imaging/JpegCodec.h"
#include "imaging/ScaleNearest.h"

namespace imaging {

Reencoded reencodePicture(Raster source, int width, int height, QuarterTurn turn)
{
    if (source.isNull())
        throw std::invalid_argument("imaging::reencodePicture: null source raster");
    if (width < 1 || height < 1)
        throw std::invalid_argument("imaging::reencodePicture: size must be at least 1 x 1");

    Raster drawn
        = width == source.width && height == source.height ? std::move(source) : scaleNearest(source, width, height);
    // When the picture was scaled, this frees the source's pixels before the turn and the encode.
    source = Raster();
    Reencoded out;
    out.turned = rotateBitmap(drawn, turn);
    out.jpeg = encodeJpeg(drawn, kReencodeQuality);
    out.width = drawn.width;
    out.height = drawn.height;
    return out;
}

} // namespace imaging
