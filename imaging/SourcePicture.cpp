/*
 * Loads a picture file once and samples from it a preview and an optional reduced-width picture.
 * JPEG data is decoded row by row straight into up to two NearestSamplers, so the full picture is
 * never kept and fullPicture decodes again when it is needed; other formats are decoded whole
 * through Qt, kept, and scaled from with scaleNearest. The raw file bytes are always kept, and
 * takeDrawn prefers the reduced sample when its size matches.
 */
#include "imaging/SourcePicture.h"

#include "imaging/JpegCodec.h"
#include "imaging/RasterQImage.h"
#include "imaging/ScaleNearest.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cstdint>
#include <optional>

namespace imaging {

namespace {

bool looksLikeJpeg(const QByteArray& bytes)
{
    // Checks for the JPEG start-of-image marker followed by the first byte of the next marker.
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

std::string text(const QString& s)
{
    return s.toStdString();
}

QSize previewSize(const QSize& full, const QSize& room)
{
    if (room.isEmpty() || full.isEmpty())
        return {};
    // Fits keeping aspect, never enlarges, and keeps at least 1 x 1: 4000x3000 in a 400x400 room
    // gives 400x300, in an 8000x8000 room it stays 4000x3000.
    return full.scaled(room, Qt::KeepAspectRatio).boundedTo(full).expandedTo(QSize(1, 1));
}

QSize reducedSize(const QSize& full, int reducedWidth)
{
    // Empty, so no reduced sample, when the picture is not wider than the target: 4000x3000 at
    // width 640 gives 640x480, 600x400 at width 640 gives none.
    if (reducedWidth < 1 || full.width() <= reducedWidth)
        return {};
    return {reducedWidth, reducedHeight(full.width(), full.height(), reducedWidth)};
}

// Samples both pictures from the rows of a decode as they come.
class RowSamplers : public DecodedRows
{
public:
    RowSamplers(const QSize& full, const QSize& preview, const QSize& reduced)
    {
        // An empty size leaves that sampler absent, and taking from it then gives a null raster.
        if (!preview.isEmpty())
            m_preview.emplace(full.width(), full.height(), preview.width(), preview.height());
        if (!reduced.isEmpty())
            m_reduced.emplace(full.width(), full.height(), reduced.width(), reduced.height());
    }

    void row(int y, const unsigned char* rgb) noexcept override
    {
        if (m_preview)
            m_preview->takeRow(y, rgb);
        if (m_reduced)
            m_reduced->takeRow(y, rgb);
    }

    Raster takePreview() { return m_preview ? m_preview->take() : Raster(); }
    Raster takeReduced() { return m_reduced ? m_reduced->take() : Raster(); }

private:
    std::optional<NearestSampler> m_preview;
    std::optional<NearestSampler> m_reduced;
};

Raster decodeOther(QByteArray& bytes, const QString& path)
{
    // The buffer reads the held bytes in place, hence the non-const reference.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The size comes from the header before any decoding; when the reader cannot tell it, the
    // check is skipped.
    if (size.isValid() && static_cast<long long>(size.width()) * size.height() > kMaxDecodePixels)
        throw SourcePictureError(text(QStringLiteral("画像が大きすぎて開けません: %1×%2 ピクセル (%3)")
                                          .arg(size.width())
                                          .arg(size.height())
                                          .arg(path)));
    const QImage image = reader.read();
    if (image.isNull())
        throw SourcePictureError(
            text(QStringLiteral("画像として読めないファイルです: %1\n%2").arg(path, reader.errorString())));
    return fromQImage(image);
}

} // namespace

int reducedHeight(int width, int height, int targetWidth)
{
    // Multiplies in unsigned 32-bit and reads the result as signed 32-bit, then divides by the
    // width taken as at least 1: 3000 x 640 / 4000 = 480.
    const auto product
        = static_cast<std::int32_t>(static_cast<std::uint32_t>(height) * static_cast<std::uint32_t>(targetWidth));
    return std::max(1, product / std::max(1, width));
}

SourcePicture SourcePicture::load(const QString& path, const Samples& samples)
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
    Raster preview;
    if (picture.m_isJpeg) {
        const JpegInfo info = readJpegInfo(picture.m_bytes);
        const QSize full(info.width, info.height);
        // Before the samplers: their buffers must not grow with a hostile
        // header's size.
        requireDecodableSize(info.width, info.height);
        RowSamplers samplers(full, previewSize(full, samples.previewRoom), reducedSize(full, samples.reducedWidth));
        decodeJpegRows(picture.m_bytes, samplers);
        preview = samplers.takePreview();
        picture.m_reduced = samplers.takeReduced();
        picture.m_width = info.width;
        picture.m_height = info.height;
    } else {
        picture.m_other = decodeOther(picture.m_bytes, path);
        picture.m_width = picture.m_other.width;
        picture.m_height = picture.m_other.height;
        const QSize full(picture.m_width, picture.m_height);
        if (const QSize p = previewSize(full, samples.previewRoom); !p.isEmpty())
            preview = scaleNearest(picture.m_other, p.width(), p.height());
        if (const QSize r = reducedSize(full, samples.reducedWidth); !r.isEmpty())
            picture.m_reduced = scaleNearest(picture.m_other, r.width(), r.height());
    }
    // A picture that decoded to no pixels is treated as unreadable.
    if (picture.m_width < 1 || picture.m_height < 1)
        throw SourcePictureError(text(QStringLiteral("画像として読めないファイルです: %1").arg(path)));
    picture.m_preview = toQImage(preview);
    return picture;
}

Raster SourcePicture::fullPicture() const
{
    // A JPEG is decoded again on each call; another format returns the held raster.
    return m_isJpeg ? decodeJpeg(m_bytes) : m_other;
}

Raster SourcePicture::takeDrawn(int width, int height)
{
    // The reduced sample is handed over once; a later call with the same size decodes and scales
    // again.
    if (!m_reduced.isNull() && m_reduced.width == width && m_reduced.height == height) {
        Raster drawn = std::move(m_reduced);
        m_reduced = Raster();
        return drawn;
    }
    if (width == m_width && height == m_height)
        return fullPicture();
    return scaleNearest(fullPicture(), width, height);
}

} // namespace imaging
