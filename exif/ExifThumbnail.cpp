// Thumbnails: the embedded one, or one made from the main image.
#include "exif/ExifThumbnail.h"

#include "exif/ExifError.h"
#include "exif/ExifInfo.h"
#include "exif/ExifStream.h"
#include "exif/ExifTags.h"
#include "exif/JpegMarkers.h"
#include "imaging/JpegCodec.h"
#include "imaging/ScaleNearest.h"

#include <QFile>

#include <algorithm>

namespace {

constexpr int kMaxWidth = 160;
constexpr int kMaxHeight = 120;

int ceilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

// Everything from the device's position to its end; the position is kept.
QByteArray readToEnd(QIODevice& device)
{
    DevicePositionGuard restore(device);
    return device.readAll();
}

// Opens the file read-only or throws EExifError.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString& name)
        : m_file(name)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            throw EExifError::cannotOpen(name, m_file.errorString());
    }
    QFile& device() { return m_file; }

private:
    QFile m_file;
};

// The JPEG image a thumbnail is made from: the rest of the stream from its
// position (which is kept), or the whole file.
QByteArray mainImage(QIODevice* stream, const QString& fileName);

// Runs a JPEG step and reports the codec's failure as the reader's error.
template <typename Step>
auto jpegStep(Step step)
{
    try {
        return step();
    } catch (const imaging::JpegError& e) {
        throw EExifError(QString::fromUtf8(e.what()));
    }
}

QByteArray mainImage(QIODevice* stream, const QString& fileName)
{
    if (stream)
        return readToEnd(*stream);
    ReadOnlyFile file(fileName);
    return file.device().readAll();
}

} // namespace

ThumbnailSize ThumbnailFit(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    if (width <= kMaxWidth && height <= kMaxHeight)
        return {width, height};
    // The smaller of 160 / W and 120 / H, compared without rounding.
    const qint64 w = width;
    const qint64 h = height;
    if (w * kMaxHeight >= h * kMaxWidth)
        return {kMaxWidth, std::max(1, static_cast<int>(h * kMaxWidth / w))};
    return {std::max(1, static_cast<int>(w * kMaxHeight / h)), kMaxHeight};
}

imaging::Raster MakeThumbnailRaster(QByteArrayView jpeg)
{
    const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
    const ThumbnailSize size = ThumbnailFit(info.width, info.height);
    if (size.width == 0)
        throw imaging::JpegError("JPEG データを読めません: 画像の大きさが0です");
    // Decode at the smallest DCT scale that still covers the thumbnail.
    int scale = 8;
    while (scale > 1 && (ceilDiv(info.width, scale) < size.width || ceilDiv(info.height, scale) < size.height))
        scale /= 2;
    imaging::Raster decoded = imaging::decodeJpeg(jpeg, scale);
    if (decoded.width == size.width && decoded.height == size.height)
        return decoded;
    return imaging::scaleNearest(decoded, size.width, size.height);
}

QByteArray MakeThumbnailJpeg(QByteArrayView jpeg)
{
    return imaging::encodeJpeg(MakeThumbnailRaster(jpeg), kThumbnailQuality);
}

// ------------------------------------------------------------ TExifInfo

bool TExifInfo::HasEmbeddedThumbnail() const
{
    const TEntryItem* compression = ThmEntry(ExifTag::Compression, eiTIFF);
    return compression && ThmCompression() == 6 && ThmJPEGInterchangeFormat() != 0;
}

QByteArray TExifInfo::EmbeddedThumbnail(QIODevice& device) const
{
    DevicePositionGuard restore(device);
    const qint64 start = FOffsetCardinalPoint + qint64(ThmJPEGInterchangeFormat());
    try {
        ExifStream stream(device);
        stream.seek(start);
        const qint64 length = JpegDataLength(stream);
        QByteArray jpeg = stream.readBytes(length);
        jpegStep([&] { return imaging::readJpegInfo(jpeg); });
        return jpeg;
    } catch (const ExifStreamError&) {
        throw EExifError::fromCode(ExifErrorCode::BadStream);
    }
}

void TExifInfo::GetThumbnail(QByteArray& Thumb, QIODevice* Stream) const
{
    if (HasEmbeddedThumbnail()) {
        if (Stream) {
            Thumb = EmbeddedThumbnail(*Stream);
        } else {
            ReadOnlyFile file(FImageFileName);
            Thumb = EmbeddedThumbnail(file.device());
        }
        return;
    }
    const QByteArray image = mainImage(Stream, FImageFileName);
    Thumb = jpegStep([&] { return MakeThumbnailJpeg(image); });
}

void TExifInfo::GetThumbnail(imaging::Raster& Thumb, QIODevice* Stream) const
{
    if (HasEmbeddedThumbnail()) {
        QByteArray jpeg;
        GetThumbnail(jpeg, Stream);
        Thumb = jpegStep([&] { return imaging::decodeJpeg(jpeg); });
        return;
    }
    const QByteArray image = mainImage(Stream, FImageFileName);
    Thumb = jpegStep([&] { return MakeThumbnailRaster(image); });
}
