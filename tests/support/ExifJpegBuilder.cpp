/*
 * Builds Exif TIFF blocks byte by byte and splices them into real JPEG files for tests.
 * TiffDirectory gathers entries whose values are already encoded in its byte order, and
 * ExifJpegBuilder keeps seven of them, indexed by TiffDir. tiff() works on a copy of the
 * directories: it adds pointer and thumbnail entries with zero placeholders, computes where every
 * directory and the trailing thumbnail will sit, patches the placeholders, then writes header,
 * directories and out-of-line values in TiffDir order. app1Segment() and jpeg() wrap that block,
 * so a test sets up the directories and options first and then asks for bytes, as often as it
 * likes.
 */
#include "tests/support/ExifJpegBuilder.h"

#include "imaging/JpegCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <bit>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

// Tag numbers of the entries that tiff() adds on its own: the strip thumbnail's description, the
// JPEG thumbnail's location and the sub-directory pointers.
constexpr quint16 kImageWidth = 0x0100;
constexpr quint16 kImageLength = 0x0101;
constexpr quint16 kBitsPerSample = 0x0102;
constexpr quint16 kCompression = 0x0103;
constexpr quint16 kPhotometric = 0x0106;
constexpr quint16 kStripOffsets = 0x0111;
constexpr quint16 kSamplesPerPixel = 0x0115;
constexpr quint16 kRowsPerStrip = 0x0116;
constexpr quint16 kStripByteCounts = 0x0117;
constexpr quint16 kJpegOffset = 0x0201;
constexpr quint16 kJpegLength = 0x0202;
constexpr quint16 kExifPointer = 0x8769;
constexpr quint16 kGpsPointer = 0x8825;
constexpr quint16 kInteropPointer = 0xA005;

} // namespace

// ------------------------------------------------------------- TiffDirectory

QByteArray TiffDirectory::u16(quint16 v) const
{
    // Low byte first when little-endian: 0x1234 gives 34 12, and 12 34 otherwise.
    QByteArray b(2, '\0');
    b[m_littleEndian ? 0 : 1] = char(v & 0xFF);
    b[m_littleEndian ? 1 : 0] = char(v >> 8);
    return b;
}

QByteArray TiffDirectory::u32(quint32 v) const
{
    // Built from two 16-bit halves, so 0x12345678 gives 78 56 34 12 little-endian and 12 34 56 78
    // big-endian.
    return m_littleEndian ? u16(quint16(v)) + u16(quint16(v >> 16)) : u16(quint16(v >> 16)) + u16(quint16(v));
}

TiffDirectory& TiffDirectory::ascii(quint16 tag, const QByteArray& text)
{
    QByteArray value = text;
    value.append('\0');
    // The count includes the added zero, so "ab" is written with count 3 and 3 value bytes.
    return raw(tag, TiffType::Ascii, quint32(value.size()), value);
}

TiffDirectory& TiffDirectory::asciiBytes(quint16 tag, const QByteArray& bytes)
{
    return raw(tag, TiffType::Ascii, quint32(bytes.size()), bytes);
}

TiffDirectory& TiffDirectory::bytes(quint16 tag, const QByteArray& values, quint16 type)
{
    return raw(tag, type, quint32(values.size()), values);
}

TiffDirectory& TiffDirectory::undefined(quint16 tag, const QByteArray& block)
{
    return raw(tag, TiffType::Undefined, quint32(block.size()), block);
}

TiffDirectory& TiffDirectory::shorts(quint16 tag, std::initializer_list<quint16> values)
{
    QByteArray value;
    for (quint16 v : values)
        value += u16(v);
    // The count is the number of values, not bytes: {1, 2} gives count 2 and 4 bytes, which still
    // fit inside the entry.
    return raw(tag, TiffType::Short, quint32(values.size()), value);
}

TiffDirectory& TiffDirectory::sshorts(quint16 tag, std::initializer_list<qint16> values)
{
    QByteArray value;
    for (qint16 v : values)
        value += u16(quint16(v));
    return raw(tag, TiffType::SShort, quint32(values.size()), value);
}

TiffDirectory& TiffDirectory::longs(quint16 tag, std::initializer_list<quint32> values)
{
    QByteArray value;
    for (quint32 v : values)
        value += u32(v);
    return raw(tag, TiffType::Long, quint32(values.size()), value);
}

TiffDirectory& TiffDirectory::slongs(quint16 tag, std::initializer_list<qint32> values)
{
    QByteArray value;
    for (qint32 v : values)
        value += u32(quint32(v));
    return raw(tag, TiffType::SLong, quint32(values.size()), value);
}

TiffDirectory& TiffDirectory::rationals(quint16 tag, std::initializer_list<std::pair<quint32, quint32>> values)
{
    QByteArray value;
    // Each rational takes 8 bytes, numerator then denominator, so even a single one is stored out
    // of line.
    for (const auto& [n, d] : values)
        value += u32(n) + u32(d);
    return raw(tag, TiffType::Rational, quint32(values.size()), value);
}

TiffDirectory& TiffDirectory::srationals(quint16 tag, std::initializer_list<std::pair<qint32, qint32>> values)
{
    QByteArray value;
    for (const auto& [n, d] : values)
        value += u32(quint32(n)) + u32(quint32(d));
    return raw(tag, TiffType::SRational, quint32(values.size()), value);
}

TiffDirectory& TiffDirectory::floats(quint16 tag, std::initializer_list<float> values)
{
    QByteArray value;
    // The float's bit pattern is written as a 32-bit number in the directory's byte order.
    for (float v : values)
        value += u32(std::bit_cast<quint32>(v));
    return raw(tag, TiffType::Float, quint32(values.size()), value);
}

TiffDirectory& TiffDirectory::doubles(quint16 tag, std::initializer_list<double> values)
{
    QByteArray value;
    for (double v : values) {
        const quint64 bits = std::bit_cast<quint64>(v);
        // Low 32 bits first when little-endian, so the eight bytes are a full reversal of the
        // big-endian layout.
        value += m_littleEndian ? u32(quint32(bits)) + u32(quint32(bits >> 32))
                                : u32(quint32(bits >> 32)) + u32(quint32(bits));
    }
    return raw(tag, TiffType::Double, quint32(values.size()), value);
}

TiffDirectory& TiffDirectory::raw(quint16 tag, quint16 type, quint32 count, const QByteArray& valueBytes)
{
    // No fixed field: tiff() decides from the size of the value bytes whether they go in the entry
    // or after the directory.
    m_entries.append(Entry{tag, type, count, valueBytes, std::nullopt});
    return *this;
}

TiffDirectory& TiffDirectory::field(quint16 tag, quint16 type, quint32 count, quint32 value)
{
    // With a fixed field and no value bytes, tiff() writes the number as given and blockSize()
    // reserves nothing out of line for it.
    m_entries.append(Entry{tag, type, count, QByteArray(), value});
    return *this;
}

bool TiffDirectory::hasTag(quint16 tag) const
{
    for (const Entry& e : m_entries) {
        if (e.tag == tag)
            return true;
    }
    return false;
}

// ----------------------------------------------------------- ExifJpegBuilder

ExifJpegBuilder::ExifJpegBuilder(TiffByteOrder order)
    : m_mark(order == TiffByteOrder::Intel ? "II" : "MM")
    , m_littleEndian(order == TiffByteOrder::Intel)
{
    // One directory per TiffDir enumerator, in enum order, so that dir() can index by the enum's
    // value.
    for (int i = 0; i < 7; ++i)
        m_dirs.append(TiffDirectory(m_littleEndian));
}

TiffDirectory& ExifJpegBuilder::dir(TiffDir which)
{
    return m_dirs[static_cast<int>(which)];
}

void ExifJpegBuilder::setUncompressedThumbnail(int width, int height)
{
    m_stripWidth = width;
    m_stripHeight = height;
    m_stripPixels.clear();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Three bytes per pixel (x*8, y*8, 0x80), so a 4 x 3 thumbnail gives 36 bytes.
            m_stripPixels += char(x * 8);
            m_stripPixels += char(y * 8);
            m_stripPixels += char(0x80);
        }
    }
}

void ExifJpegBuilder::addSegmentBefore(quint8 marker, const QByteArray& payload)
{
    // The segment is built now and kept in m_before, so segments and bytes added with
    // addBytesBefore keep their call order.
    m_before += markerSegment(marker, payload);
}

QByteArray ExifJpegBuilder::tiff() const
{
    // Directories as written: the test's entries plus the automatic ones.
    QList<TiffDirectory> dirs = m_dirs;
    auto at = [&dirs](TiffDir d) -> TiffDirectory& { return dirs[static_cast<int>(d)]; };
    const bool thumbnail = !m_thumbnail.isEmpty();
    const bool strips = !m_stripPixels.isEmpty();
    // Both kinds of thumbnail would be placed at the same position after the last directory.
    if (thumbnail && strips)
        throw std::logic_error("ExifJpegBuilder: a JPEG and an uncompressed thumbnail at once");
    // Placeholder pointer values, filled once every position is known.
    struct Link
    {
        // The directory holding the pointer entry, the entry's index in that directory, and the
        // target directory, or none for the thumbnail data.
        TiffDir from;
        qsizetype entry;
        std::optional<TiffDir> to;
    };
    QList<Link> links; // `to` empty: the thumbnail
    auto link = [&](TiffDir from, quint16 tag, TiffDir to) {
        // No pointer is added when automatic pointers are off, when the target has no entries, or
        // when the test already wrote the tag, whose own value is then kept.
        if (!m_autoPointers || at(to).isEmpty() || at(from).hasTag(tag))
            return;
        // The placeholder is a single long of 4 bytes, so it sits inside the entry; patching it
        // later changes no size that was computed.
        at(from).longs(tag, {0});
        links.append({from, at(from).m_entries.size() - 1, to});
    };
    // Child links come before parent links: a pointer added to an otherwise empty Exif directory
    // makes it non-empty, so the next call then links IFD0 to it.
    link(TiffDir::Exif, kInteropPointer, TiffDir::Interop);
    link(TiffDir::Ifd0, kExifPointer, TiffDir::Exif);
    link(TiffDir::Ifd0, kGpsPointer, TiffDir::Gps);
    link(TiffDir::Ifd1Exif, kInteropPointer, TiffDir::Ifd1Interop);
    link(TiffDir::Ifd1, kExifPointer, TiffDir::Ifd1Exif);
    // IFD1 has no pointer entry of its own; it is reached through IFD0's next-directory offset.
    if (thumbnail) {
        // Compression 6 is added only when the test set no compression tag of its own.
        if (!at(TiffDir::Ifd1).hasTag(kCompression))
            at(TiffDir::Ifd1).shorts(kCompression, {6});
        at(TiffDir::Ifd1).longs(kJpegOffset, {0});
        links.append({TiffDir::Ifd1, at(TiffDir::Ifd1).m_entries.size() - 1, std::nullopt});
        // The length is known now; only the offset has to wait for the layout.
        at(TiffDir::Ifd1).longs(kJpegLength, {quint32(m_thumbnail.size())});
    }
    if (strips) {
        TiffDirectory& ifd1 = at(TiffDir::Ifd1);
        ifd1.shorts(kImageWidth, {quint16(m_stripWidth)})
            .shorts(kImageLength, {quint16(m_stripHeight)})
            .shorts(kBitsPerSample, {8, 8, 8})
            .shorts(kCompression, {1})
            .shorts(kPhotometric, {2})
            .longs(kStripOffsets, {0});
        // StripOffsets is a placeholder aimed at the thumbnail position, where the pixels are
        // appended.
        links.append({TiffDir::Ifd1, ifd1.m_entries.size() - 1, std::nullopt});
        ifd1.shorts(kSamplesPerPixel, {3})
            .shorts(kRowsPerStrip, {quint16(m_stripHeight)})
            .longs(kStripByteCounts, {quint32(m_stripPixels.size())});
    }

    // Positions: each directory, then its out-of-line values.
    auto blockSize = [](const TiffDirectory& d) {
        // A 2-byte count, 12 bytes per entry and a 4-byte next offset, plus values longer than 4
        // bytes. Three entries, one of them a rational, give 2 + 36 + 4 + 8 = 50.
        qsizetype size = 2 + 12 * d.m_entries.size() + 4;
        for (const auto& e : d.m_entries) {
            if (!e.field && e.value.size() > 4)
                size += e.value.size();
        }
        return size;
    };
    // Directories start right after the 8-byte header.
    qsizetype pos = 8;
    QList<qsizetype> dirPos(7, 0);
    for (int i = 0; i < 7; ++i) {
        // IFD0 is always laid out, even with no entries. Empty directories take no space and keep
        // position 0, which no pointer refers to.
        if (i != 0 && dirs[i].isEmpty())
            continue;
        dirPos[i] = pos;
        pos += blockSize(dirs[i]);
    }
    // Right after the last directory's values, where the thumbnail or strip bytes are appended.
    const qsizetype thumbnailPos = pos;

    // Fill the pointers now that positions are known.
    for (const Link& l : links) {
        const qsizetype target = l.to ? dirPos[static_cast<int>(*l.to)] : thumbnailPos;
        // The patched value is encoded in the byte order of the directory that holds the pointer.
        at(l.from).m_entries[l.entry].value = at(l.from).u32(quint32(target));
    }

    QByteArray out = m_mark.left(2);
    const TiffDirectory& ifd0 = at(TiffDir::Ifd0);
    // 42 and the IFD0 offset follow the constructor's byte order even when setByteOrderMark
    // changed the mark.
    out += ifd0.u16(42) + ifd0.u32(m_ifd0Offset);
    for (int i = 0; i < 7; ++i) {
        const TiffDirectory& d = dirs[i];
        if (i != 0 && d.isEmpty())
            continue;
        // Zero bytes fill up to the computed position when the output falls short of it; a
        // one-byte mark gives a 7-byte header and one zero of padding.
        if (out.size() < dirPos[i])
            out.append(dirPos[i] - out.size(), '\0');
        quint32 next = 0;
        if (i == 0)
            next = m_ifd0Next.value_or(at(TiffDir::Ifd1).isEmpty() ? 0 : quint32(dirPos[4]));
        // An override changes only the count that is written; every entry is still written.
        out += d.u16(d.m_countOverride.value_or(quint16(d.m_entries.size())));
        // Out-of-line values start right after the directory's fixed part, in entry order.
        qsizetype valuePos = dirPos[i] + 2 + 12 * d.m_entries.size() + 4;
        QByteArray values;
        for (const auto& e : d.m_entries) {
            out += d.u16(e.tag) + d.u16(e.type) + d.u32(e.count);
            if (e.field) {
                out += d.u32(*e.field);
            } else if (e.value.size() > 4) {
                out += d.u32(quint32(valuePos));
                values += e.value;
                valuePos += e.value.size();
            } else {
                // Values of 4 bytes or fewer are left-aligned and zero-padded: the short 1,
                // little-endian, gives 01 00 00 00.
                out += e.value + QByteArray(4 - e.value.size(), '\0');
            }
        }
        out += d.u32(next);
        out += values;
    }
    // At this point the output ends exactly at thumbnailPos, where the patched offsets point.
    if (thumbnail)
        out += m_thumbnail;
    if (strips)
        out += m_stripPixels;
    return out;
}

QByteArray ExifJpegBuilder::app1Segment() const
{
    // The 6-byte Exif header comes before the TIFF block, and Exif offsets count from the block,
    // not from this header.
    return markerSegment(0xE1, QByteArray("Exif\0\0", 6) + tiff());
}

QByteArray ExifJpegBuilder::jpeg(const QByteArray& image) const
{
    if (!image.startsWith("\xFF\xD8"))
        throw std::invalid_argument("ExifJpegBuilder::jpeg: the image is not a JPEG");
    // The image's own SOI is dropped because a new one leads the file.
    return QByteArray("\xFF\xD8", 2) + m_before + app1Segment() + m_after + image.mid(2);
}

qsizetype ExifJpegBuilder::tiffOffsetInJpeg() const
{
    // SOI (2), the bytes before, the APP1 marker and length (4) and the Exif header (6); m_after
    // comes later and does not count.
    return 2 + m_before.size() + 4 + 6;
}

// ------------------------------------------------------------------- helpers

QByteArray makeJpegImage(int width, int height)
{
    imaging::Raster raster = imaging::Raster::allocate(width, height);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = raster.row(y);
        for (int x = 0; x < width; ++x) {
            // Dividing by width - 1 spans 0 to 255 (width 64: x = 63 gives 255), and max() keeps a
            // one-pixel width from dividing by zero.
            row[3 * x] = static_cast<unsigned char>(255 * x / std::max(1, width - 1));
            row[3 * x + 1] = static_cast<unsigned char>(255 * y / std::max(1, height - 1));
            row[3 * x + 2] = 128;
        }
    }
    return imaging::encodeJpeg(raster, 90);
}

QByteArray markerSegment(quint8 marker, const QByteArray& payload)
{
    // The length counts its own two bytes, so the payload can be at most 65533 bytes.
    const qsizetype length = payload.size() + 2;
    if (length > 0xFFFF)
        throw std::invalid_argument("markerSegment: payload too long for one segment");
    QByteArray out;
    out += char(0xFF);
    out += char(marker);
    out += char(length >> 8);
    out += char(length & 0xFF);
    return out + payload;
}

QByteArray xmpSegment(const QByteArray& packet)
{
    // The identifier string and its terminating zero make 29 bytes before the packet.
    return markerSegment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + packet);
}

QByteArray insertAfterSoi(const QByteArray& image, const QByteArray& bytes)
{
    if (!image.startsWith("\xFF\xD8"))
        throw std::invalid_argument("insertAfterSoi: the image is not a JPEG");
    return image.left(2) + bytes + image.mid(2);
}

QString writeTestFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A failed open and a short write both throw, so a test never goes on with a partly written
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file " + path.toStdString());
    return path;
}

} // namespace testsupport
