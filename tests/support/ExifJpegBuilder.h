// tests/support/ExifJpegBuilder.h — JPEG files with chosen Exif data, for tests.
//
// The builder lays out a TIFF block the way cameras do: header, IFD0 at
// offset 8, then the Exif, GPS and Interoperability directories, IFD1, its
// Exif and Interoperability directories and the thumbnail, each directory
// followed by the values that do not fit in their entries. Pointer entries
// (0x8769, 0x8825, 0xA005, 0x0201/0x0202) are added automatically for every
// non-empty directory unless the test adds that tag itself or switches
// automatic pointers off, so hostile layouts (a pointer of the wrong type,
// a pointer back at IFD0, an offset beyond the data) stay one line each.
//
// Typical use:
//     ExifJpegBuilder b(TiffByteOrder::Intel);
//     b.ifd0().ascii(0x010F, "Maker");
//     b.exif().rationals(0x829D, {{28, 10}});
//     QByteArray file = b.jpeg(makeJpegImage(64, 48));
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

class QTemporaryDir;

namespace testsupport {

enum class TiffByteOrder { Intel, Motorola };

enum class TiffDir { Ifd0, Exif, Gps, Interop, Ifd1, Ifd1Exif, Ifd1Interop };

// TIFF type codes.
namespace TiffType {
inline constexpr quint16 Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, SByte = 6, Undefined = 7, SShort = 8,
                         SLong = 9, SRational = 10, Float = 11, Double = 12;
}

class TiffDirectory
{
public:
    explicit TiffDirectory(bool littleEndian)
        : m_littleEndian(littleEndian)
    { }

    // The text and a terminating zero byte (count = size + 1).
    TiffDirectory& ascii(quint16 tag, const QByteArray& text);
    // Exactly these bytes as an ASCII value, no zero added.
    TiffDirectory& asciiBytes(quint16 tag, const QByteArray& bytes);
    TiffDirectory& bytes(quint16 tag, const QByteArray& values, quint16 type = TiffType::Byte);
    TiffDirectory& undefined(quint16 tag, const QByteArray& block);
    TiffDirectory& shorts(quint16 tag, std::initializer_list<quint16> values);
    TiffDirectory& sshorts(quint16 tag, std::initializer_list<qint16> values);
    TiffDirectory& longs(quint16 tag, std::initializer_list<quint32> values);
    TiffDirectory& slongs(quint16 tag, std::initializer_list<qint32> values);
    TiffDirectory& rationals(quint16 tag, std::initializer_list<std::pair<quint32, quint32>> values);
    TiffDirectory& srationals(quint16 tag, std::initializer_list<std::pair<qint32, qint32>> values);
    TiffDirectory& floats(quint16 tag, std::initializer_list<float> values);
    TiffDirectory& doubles(quint16 tag, std::initializer_list<double> values);
    // Any type and count with these value bytes (already in the file's byte
    // order): in the entry when 4 bytes or fewer, else out of line.
    TiffDirectory& raw(quint16 tag, quint16 type, quint32 count, const QByteArray& valueBytes);
    // An entry whose 4-byte value field holds exactly `field` (for example an
    // offset beyond the data); no value bytes are written anywhere.
    TiffDirectory& field(quint16 tag, quint16 type, quint32 count, quint32 field);

    // Writes this entry count instead of the real one (hostile directories).
    void setCountOverride(quint16 count) { m_countOverride = count; }

    bool isEmpty() const { return m_entries.isEmpty(); }
    bool hasTag(quint16 tag) const;

    // Numbers in this directory's byte order.
    QByteArray u16(quint16 v) const;
    QByteArray u32(quint32 v) const;

private:
    friend class ExifJpegBuilder;
    struct Entry
    {
        quint16 tag;
        quint16 type;
        quint32 count;
        QByteArray value;             // value bytes in file order
        std::optional<quint32> field; // fixed value field, value not written
    };
    QList<Entry> m_entries;
    std::optional<quint16> m_countOverride;
    bool m_littleEndian;
};

class ExifJpegBuilder
{
public:
    explicit ExifJpegBuilder(TiffByteOrder order = TiffByteOrder::Motorola);

    TiffDirectory& dir(TiffDir which);
    TiffDirectory& ifd0() { return dir(TiffDir::Ifd0); }
    TiffDirectory& exif() { return dir(TiffDir::Exif); }
    TiffDirectory& gps() { return dir(TiffDir::Gps); }
    TiffDirectory& interop() { return dir(TiffDir::Interop); }
    TiffDirectory& ifd1() { return dir(TiffDir::Ifd1); }
    TiffDirectory& ifd1Exif() { return dir(TiffDir::Ifd1Exif); }
    TiffDirectory& ifd1Interop() { return dir(TiffDir::Ifd1Interop); }

    bool littleEndian() const { return m_littleEndian; }

    // The two header bytes; the numbers stay in the constructor's order.
    void setByteOrderMark(const QByteArray& twoBytes) { m_mark = twoBytes; }
    // IFD1 becomes JPEG-compressed (0x0103 = 6) with 0x0201/0x0202 locating
    // these bytes, which are stored after the last directory.
    void setThumbnail(const QByteArray& jpeg) { m_thumbnail = jpeg; }
    // IFD1 describes an uncompressed RGB thumbnail of width x height pixels
    // in one strip, as early cameras wrote it: 0x0100, 0x0101, 0x0102 (8, 8,
    // 8), 0x0103 = 1, 0x0106 = 2 (RGB), 0x0111 locating the pixels stored
    // after the last directory, 0x0115 = 3, 0x0116 = height, 0x0117. Not
    // together with setThumbnail.
    void setUncompressedThumbnail(int width, int height);
    void setAutomaticPointers(bool on) { m_autoPointers = on; }
    // The IFD0 offset written in the header; IFD0 itself stays at offset 8.
    void setIfd0Offset(quint32 offset) { m_ifd0Offset = offset; }
    // IFD0's next-directory offset instead of IFD1's position (or 0).
    void setIfd0NextOffset(quint32 offset) { m_ifd0Next = offset; }
    // Marker segments placed between SOI and the APP1 segment, in order.
    void addSegmentBefore(quint8 marker, const QByteArray& payload);
    // Bytes placed as they are after the segments added so far, in front of
    // the APP1 segment (stray bytes between segments, fill bytes).
    void addBytesBefore(const QByteArray& bytes) { m_before += bytes; }
    // Bytes placed as they are between the APP1 segment and the image's own
    // segments.
    void setBytesAfter(const QByteArray& bytes) { m_after = bytes; }

    // The TIFF block: header and directories.
    QByteArray tiff() const;
    // 0xFF 0xE1, the big-endian length, "Exif\0\0" and the TIFF block.
    QByteArray app1Segment() const;
    // A JPEG file: SOI, the segments before, the APP1 segment, then the
    // image's own bytes after its SOI.
    QByteArray jpeg(const QByteArray& image) const;
    // Offset of the TIFF header within jpeg(): where Exif offsets count from.
    qsizetype tiffOffsetInJpeg() const;

private:
    QByteArray m_mark;
    bool m_littleEndian;
    QList<TiffDirectory> m_dirs;
    QByteArray m_thumbnail;
    QByteArray m_stripPixels;
    int m_stripWidth = 0;
    int m_stripHeight = 0;
    bool m_autoPointers = true;
    quint32 m_ifd0Offset = 8;
    std::optional<quint32> m_ifd0Next;
    QByteArray m_before;
    QByteArray m_after;
};

// A real baseline JPEG (quality 90) of a colour gradient, width x height.
QByteArray makeJpegImage(int width, int height);
// One marker segment: 0xFF, marker, big-endian length (payload + 2), payload.
QByteArray markerSegment(quint8 marker, const QByteArray& payload);
// An APP1 segment holding an XMP packet (as image editors and phones write
// it besides, or instead of, the Exif segment).
QByteArray xmpSegment(const QByteArray& packet = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
// The JPEG image with these bytes (segments, say) right after its SOI.
QByteArray insertAfterSoi(const QByteArray& image, const QByteArray& bytes);
// Writes bytes into dir under name and returns the full path; throws
// std::runtime_error when the file cannot be written.
QString writeTestFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

} // namespace testsupport
