/*
 * Keeps decoded JPEG pictures for list cells in a cache keyed by record key, costed in kilobytes
 * up to maxKilobytes. picture() reuses an entry unless the cell has outgrown a reduced-scale
 * decode. Otherwise it fetches the bytes through jpeg() and decodes at the coarsest scale that
 * still covers the cell, counting each decode in m_decodes.
 */
#include "window/GridPictureCache.h"

#include "imaging/JpegCodec.h"
#include "imaging/RasterQImage.h"

#include <stdexcept>

GridPictureCache::GridPictureCache(int maxKilobytes)
    : m_cache(maxKilobytes)
{ }

QImage GridPictureCache::decodeToFill(const QByteArray& jpeg, QSize cell, int* scaleDenominator)
{
    // Empty data and JPEG errors give a null image. That null image is cached and counts as
    // enough, so it is not decoded again.
    if (jpeg.isEmpty())
        return {};
    try {
        const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
        // Fitted into the cell with its aspect kept, then decoded no finer
        // than that needs.
        const QSize full(info.width, info.height);
        const int scale = imaging::coveringScale(full, full.scaled(cell, Qt::KeepAspectRatio));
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
    // Even a null image costs 1 kilobyte.
    const int cost = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    m_cache.insert(key, entry.release(), int(cost));
    return image;
}
