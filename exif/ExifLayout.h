// exif/ExifLayout.h — the byte layout of the APP1 segment TExifInfo writes,
// and the directory groups inside it.
//
// The segment (offsets from the marker's first byte):
//
//      0  2  0xFF 0xE1
//      2  2  segment length L, big-endian: bytes from this field to the end
//      4  6  "Exif" 0x00 0x00
//     10  2  "II" or "MM"                      <- TIFF header: every offset
//     12  2  42                                   inside the Exif data counts
//     14  4  8, the offset of IFD0                from here
//     18     directory group of the main list (IFD0, Exif, GPS, Interop)
//            [directory group of the thumbnail list (IFD1, ...), then the
//             thumbnail's JPEG bytes]
//
// A directory group holds, for each directory number 0..3 that has entries:
//
//     entry count (16)
//     entries, 12 bytes each, in list order (not sorted by tag):
//         tag (16), type (16), count (32), value field (32)
//     next-directory offset (32)
//     value areas of the entries whose values exceed 4 bytes, in entry
//     order, back to back (not padded to even offsets)
//
// The value field holds the offset of the entry's value area, or the values
// themselves padded with zero bytes to 4. All numbers after the byte-order
// bytes are in that byte order.
#pragma once

#include "exif/ExifEntry.h"

#include <QByteArray>

#include <array>

namespace ExifLayout {

inline constexpr int kTiffHeaderBytes = 8; // byte order, 42, IFD0 offset
inline constexpr int kEntryBytes = 12;
inline constexpr int kDirectoryOverhead = 6; // entry count + next offset
// Bytes the length field counts besides the TIFF data: the field itself and
// the "Exif\0\0" signature.
inline constexpr int kLengthAndSignatureBytes = 8;
// The length field is 16 bits wide.
inline constexpr qint64 kMaxSegmentLength = 65535;
inline constexpr quint16 kIntelOrder = 0x4949; // "II"

// Where one directory group lies, as offsets from the TIFF header.
struct GroupLayout
{
    qint64 start = 0;
    qint64 end = 0;
    // Start of each directory number; for a directory that is not written,
    // the start of whatever follows it.
    std::array<qint64, 4> directoryStart{};
};

// The tags a layout points at other parts of the segment, each looked up in
// the list's directory given here.
struct PointerTag
{
    quint16 tag;
    TExifIFD in;
};
inline constexpr std::array<PointerTag, 4> kPointerTags{{
    {0x0201, eiTIFF}, // JPEGInterchangeFormat: end of the group
    {0x8769, eiTIFF}, // Exif directory
    {0x8825, eiTIFF}, // GPS directory
    {0xA005, eiExif}, // Interoperability directory
}};

// Turns every pointer entry of the list into a LONG entry with one value
// (0 until the layout sets it), so that its size cannot change between the
// layout and the writing.
void NormalizePointers(TEntryItems& list);

// Appends the pointer entry of each of the Exif, GPS and Interoperability
// directories that has entries but no pointer to it, so that a reader
// following the pointers finds it. Returns the number of entries appended.
int AddMissingPointers(TEntryItems& list);

// Gives every entry its position and value-area offset for a group that
// starts `start` bytes after the TIFF header, and sets the pointer entries
// (a pointer to a directory without entries to 0, as it is not written).
// With writeEmptyFirst, directory 0 is laid out even without entries (an
// empty IFD0 keeps the segment readable).
GroupLayout LayOutGroup(TEntryItems& list, qint64 start, bool writeEmptyFirst = false);

// Appends the group as laid out by LayOutGroup to out, whose byte
// tiffHeaderAt is the TIFF header. Directory 0 gets nextOfFirst as its
// next-directory offset, every other directory 0. Throws std::logic_error
// if a byte would land elsewhere than the layout said.
void WriteGroup(QByteArray& out, const TEntryItems& list, bool littleEndian, quint32 nextOfFirst,
    qsizetype tiffHeaderAt, bool writeEmptyFirst = false);

// The entry's values as written: exactly ValueBytes() bytes in the given
// byte order (the raw 4-byte field for an undefined type code).
QByteArray EncodeValues(const TEntryItem& entry, bool littleEndian);

void AppendU16(QByteArray& out, quint16 value, bool littleEndian);
void AppendU32(QByteArray& out, quint32 value, bool littleEndian);

} // namespace ExifLayout
