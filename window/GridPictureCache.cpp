#include "window/GridPictureCache.h"

#include "imaging/JpegCodec.h"
#include "imaging/RasterQImage.h"

#include <stdexcept>

namespace {

// The coarsest DCT scale whose result, fitted into cell keeping its aspect,
// still needs no enlarging.
int scaleToFill(int width, int height, QSize cell)
{
    if (width <= 0 || height <= 0 || cell.isEmpty())
        return 8;
    // Fitting keeps the aspect: the limiting side decides the shown size.
    const double fit = std::min(double(cell.width()) / width, double(cell.height()) / height);
    for (int n : {8, 4, 2})
        if (1.0 / n >= fit)
            return n;
    return 1;
}

} // namespace

GridPictureCache::GridPictureCache(int maxKilobytes)
    : m_cache(maxKilobytes)
{
}

QImage GridPictureCache::decodeToFill(const QByteArray& jpeg, QSize cell, int* scaleDenominator)
{
    if (jpeg.isEmpty())
        return {};
    try {
        const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
        const int scale = scaleToFill(info.width, info.height, cell);
        if (scaleDenominator)
            *scaleDenominator = scale;
        return imaging::toQImage(imaging::decodeJpeg(jpeg, scale));
    } catch (const imaging::JpegError&) {
        return {};
    }
}

QImage GridPictureCache::picture(qint64 key, QSize cell, const std::function<QByteArray()>& jpeg)
{
    if (const Entry* e = m_cache.object(key)) {
        // A cell grown past what the coarse decode covers needs a finer one.
        const bool enough = e->image.isNull() || e->scale == 1
            || (e->image.width() >= cell.width() || e->image.height() >= cell.height());
        if (enough)
            return e->image;
    }
    auto entry = std::make_unique<Entry>();
    entry->image = decodeToFill(jpeg(), cell, &entry->scale);
    ++m_decodes;
    QImage image = entry->image;
    const int cost = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    m_cache.insert(key, entry.release(), int(cost));
    return image;
}
