#include "window/DecodedPictureCache.h"

#include "imaging/JpegCodec.h"
#include "imaging/RasterQImage.h"

#include <QThreadPool>

#include <exception>
#include <memory>

QImage scaledForShow(const QImage& decoded, const QSize& space)
{
    const QImage rgb32 = decoded.convertToFormat(QImage::Format_RGB32);
    return rgb32.size() == space ? rgb32 : rgb32.scaled(space, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

DecodedPicture decodePictureFor(const QByteArray& jpeg, const QSize& space)
{
    DecodedPicture picture;
    if (jpeg.isEmpty() || space.isEmpty())
        return picture;
    try {
        const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
        const int scale = imaging::coveringScale(QSize(info.width, info.height), space);
        picture.decoded = imaging::toQImage(imaging::decodeJpeg(jpeg, scale));
        picture.scale = scale;
        picture.shown = scaledForShow(picture.decoded, space);
    } catch (const std::exception&) {
        return {};
    }
    return picture;
}

qsizetype DecodedPictureCache::find(const QByteArray& jpeg, const QSize& space) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries.at(i);
        if (e.space == space && (e.jpeg.constData() == jpeg.constData() || e.jpeg == jpeg))
            return i;
    }
    return -1;
}

void DecodedPictureCache::keep(Entry entry)
{
    m_entries.append(std::move(entry));
    while (m_entries.size() > kKept)
        m_entries.removeFirst();
}

void DecodedPictureCache::prepare(const QByteArray& jpeg, const QSize& space)
{
    if (jpeg.isEmpty() || space.isEmpty() || find(jpeg, space) >= 0)
        return;
    auto promise = std::make_shared<std::promise<DecodedPicture>>();
    keep(Entry{jpeg, space, promise->get_future().share()});
    // The worker holds its own reference to the bytes; a dropped entry only
    // means nobody waits for the result.
    QThreadPool::globalInstance()->start([promise, jpeg, space] {
        promise->set_value(decodePictureFor(jpeg, space));
    });
}

DecodedPicture DecodedPictureCache::take(const QByteArray& jpeg, const QSize& space)
{
    if (const qsizetype made = find(jpeg, space); made >= 0) {
        // Newest again, so that older pictures go first.
        Entry again = m_entries.takeAt(made);
        const std::shared_future<DecodedPicture> picture = again.picture;
        keep(std::move(again));
        return picture.get();
    }
    std::promise<DecodedPicture> now;
    now.set_value(decodePictureFor(jpeg, space));
    keep(Entry{jpeg, space, now.get_future().share()});
    return m_entries.last().picture.get();
}
