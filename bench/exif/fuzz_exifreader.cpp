// libFuzzer target for the Exif reader: the input is taken as a JPEG file,
// read through ReadExifData, then every value quillmoor-exif prints (in both
// its output forms) and the thumbnail are asked for. EExifError is the reader's normal answer to bad
// data; any other exception, a crash or a sanitizer report is a finding.
// Run it through bench/exif/fuzz-exif.sh.
#include "exif/ExifError.h"
#include "exif/ExifInfo.h"
#include "exif/ExifTags.h"
#include "imaging/JpegCodec.h"
#include "tools/ExifSummary.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

// A generated thumbnail decodes the whole main image. A few header bytes can
// announce hundreds of megapixels, which only measures libjpeg's speed, so
// such images are left out unless the thumbnail is an embedded one.
constexpr qint64 kMaxGeneratedThumbnailPixels = 1'000'000;

bool hasEmbeddedThumbnail(const TExifInfo& exif)
{
    try {
        return exif.ThmTagExists(ExifTag::Compression, eiTIFF) && exif.ThmCompression() == 6
            && exif.ThmJPEGInterchangeFormat() != 0;
    } catch (const EExifError&) {
        return false;
    }
}

bool mainImageSmallEnough(const QByteArray& bytes)
{
    try {
        const imaging::JpegInfo info = imaging::readJpegInfo(bytes);
        return qint64(info.width) * info.height <= kMaxGeneratedThumbnailPixels;
    } catch (const imaging::JpegError&) {
        return true; // the decoder gives up at once
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    TExifInfo exif;
    (void)exif.IsExif(buffer);
    try {
        exif.ReadExifData(buffer);
    } catch (const EExifError&) {
        // The entries read before the failure stay; ask for them too.
    }
    exiftool::FileSummary summary;
    summary.isExif = true;
    summary.values = exiftool::collectValues(exif);
    (void)exiftool::toJson(summary);
    (void)exiftool::toTable(summary);

    if (hasEmbeddedThumbnail(exif) || mainImageSmallEnough(bytes)) {
        try {
            QByteArray thumbnail;
            buffer.seek(0);
            exif.GetThumbnail(thumbnail, &buffer);
        } catch (const EExifError&) {
        }
    }
    return 0;
}
