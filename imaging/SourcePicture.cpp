#include "imaging/SourcePicture.h"

#include "imaging/JpegCodec.h"
#include "imaging/RasterQImage.h"
#include "imaging/ScaleNearest.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace imaging {

namespace {

bool looksLikeJpeg(const QByteArray& bytes)
{
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF
           && static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

std::string text(const QString& s)
{
    return s.toStdString();
}

Raster decodeOther(QByteArray& bytes, const QString& path)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && static_cast<long long>(size.width()) * size.height() > kMaxDecodePixels)
        throw SourcePictureError(text(QStringLiteral("画像が大きすぎて開けません: %1×%2 ピクセル (%3)")
                                          .arg(size.width()).arg(size.height()).arg(path)));
    const QImage image = reader.read();
    if (image.isNull())
        throw SourcePictureError(text(QStringLiteral("画像として読めないファイルです: %1\n%2")
                                          .arg(path, reader.errorString())));
    return fromQImage(image);
}

} // namespace

SourcePicture SourcePicture::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SourcePictureError(text(QStringLiteral("ファイルを読めません: %1\n%2").arg(path, file.errorString())));
    SourcePicture picture;
    picture.m_bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw SourcePictureError(text(QStringLiteral("ファイルを読めません: %1\n%2").arg(path, file.errorString())));
    file.close();

    picture.m_isJpeg = looksLikeJpeg(picture.m_bytes);
    picture.m_raster = picture.m_isJpeg ? decodeJpeg(picture.m_bytes) : decodeOther(picture.m_bytes, path);
    if (picture.m_raster.isNull())
        throw SourcePictureError(text(QStringLiteral("画像として読めないファイルです: %1").arg(path)));
    picture.m_width = picture.m_raster.width;
    picture.m_height = picture.m_raster.height;
    return picture;
}

Raster SourcePicture::takeRaster()
{
    Raster taken = std::move(m_raster);
    m_raster = Raster();
    return taken;
}

QImage SourcePicture::preview(const QSize& room) const
{
    if (room.isEmpty() || m_raster.isNull())
        return {};
    const QSize fitted = QSize(m_raster.width, m_raster.height).scaled(room, Qt::KeepAspectRatio)
                             .boundedTo(QSize(m_raster.width, m_raster.height))
                             .expandedTo(QSize(1, 1));
    if (fitted == QSize(m_raster.width, m_raster.height))
        return toQImage(m_raster);
    return toQImage(scaleNearest(m_raster, fitted.width(), fitted.height()));
}

} // namespace imaging
