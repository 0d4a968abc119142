/*
 * Decodes JPEG bytes at a DCT scale chosen for the target space, then stretches the result to
 * exactly that space for drawing.
 */
#include "window/DecodedPicture.h"

#include "imaging/JpegCodec.h"
#include "imaging/RasterQImage.h"

#include <exception>

QImage scaledForShow(const QImage& decoded, const QSize& space)
{
    const QImage rgb32 = decoded.convertToFormat(QImage::Format_RGB32);
    // IgnoreAspectRatio makes the shown image exactly the size of space, so space alone decides
    // the proportions.
    return rgb32.size() == space ? rgb32 : rgb32.scaled(space, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

DecodedPicture decodePictureFor(const QByteArray& jpeg, const QSize& space)
{
    DecodedPicture picture;
    // Empty bytes or an empty space give a default picture: both images null and scale 0.
    if (jpeg.isEmpty() || space.isEmpty())
        return picture;
    try {
        const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
        const int scale = imaging::coveringScale(QSize(info.width, info.height), space);
        picture.decoded = imaging::toQImage(imaging::decodeJpeg(jpeg, scale));
        picture.scale = scale;
        picture.shown = scaledForShow(picture.decoded, space);
    } catch (const std::exception&) {
        // Any exception from reading, decoding or converting gives the same default picture, so no
        // partly filled result escapes.
        return {};
    }
    return picture;
}
