#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QSize>
#include <functional>

// Small pictures for the list's picture cells. A picture is decoded with
// libjpeg's DCT scaling at the coarsest scale (1/8, 1/4, 1/2, 1/1) that still
// fills the cell, so a screen of records costs a few small decodes, and kept
// in a cache bounded by memory, keyed by the record's identifier.
//
// A picture that cannot be decoded is remembered as a null image, so a
// damaged record is not decoded again on every paint.
class GridPictureCache
{
public:
    // maxKilobytes bounds the pixels kept.
    explicit GridPictureCache(int maxKilobytes = 64 * 1024);

    // The picture of record key, decoded to fill cell; jpeg is called for
    // the bytes only when the cache has no picture of enough size. Null when
    // there is no picture or it cannot be decoded.
    QImage picture(qint64 key, QSize cell, const std::function<QByteArray()>& jpeg);

    // Decodes without the cache: the picture of jpeg scaled by DCT to fill
    // cell (not scaled further). Null for empty or undecodable bytes.
    static QImage decodeToFill(const QByteArray& jpeg, QSize cell, int* scaleDenominator = nullptr);

    void remove(qint64 key) { m_cache.remove(key); }
    void clear() { m_cache.clear(); }

    // Decodes done so far, for checking what scrolling costs.
    int decodeCount() const { return m_decodes; }

private:
    struct Entry
    {
        QImage image;
        int scale = 1; // DCT denominator it was decoded with
    };
    QCache<qint64, Entry> m_cache;
    int m_decodes = 0;
};
