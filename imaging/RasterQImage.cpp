/*
 * Copies pixels between Raster and QImage row by row through the packed three-byte RGB888 layout;
 * toQImage first rejects a malformed raster.
 */
#include "imaging/RasterQImage.h"

#include "imaging/RasterCheck_p.h"

#include <cstring>

namespace imaging {

QImage toQImage(const Raster& raster)
{
    detail::requireWellFormed(raster, "imaging::toQImage");
    if (raster.isNull())
        return {};
    QImage image(raster.width, raster.height, QImage::Format_RGB888);
    // A null QImage here means Qt could not allocate the pixels.
    if (image.isNull())
        throw std::bad_alloc();
    // Only width*3 bytes per row are copied, because QImage pads each scanline to a multiple of
    // four bytes: a 5-pixel row holds 15 bytes in the raster but 16 in the image.
    const std::size_t bytes = static_cast<std::size_t>(raster.width) * 3;
    for (int y = 0; y < raster.height; ++y)
        std::memcpy(image.scanLine(y), raster.row(y), bytes);
    return image;
}

Raster fromQImage(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        throw std::bad_alloc();
    Raster raster = Raster::allocate(rgb.width(), rgb.height());
    const std::size_t bytes = static_cast<std::size_t>(raster.width) * 3;
    for (int y = 0; y < raster.height; ++y)
        std::memcpy(raster.row(y), rgb.constScanLine(y), bytes);
    return raster;
}

} // namespace imaging
