// Laying out and writing the directory groups of the Exif segment.
#include "exif/ExifLayout.h"

#include "exif/ExifTags.h"

#include <bit>
#include <stdexcept>
#include <vector>

namespace ExifLayout {

namespace {

constexpr std::array<TExifIFD, 4> kDirectories{eiTIFF, eiExif, eiGPS, eiInteroperability};

// Collects the entries of one directory in list order, which is the same order LayOutGroup gave
// them their positions in.
std::vector<const TEntryItem*> entriesOf(const TEntryItems& list, TExifIFD ifd)
{
    std::vector<const TEntryItem*> entries;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Items(i).IFDNumber() == ifd)
            entries.push_back(&list.Items(i));
    }
    return entries;
}

// A directory is written when it has entries, or for IFD0 alone when writeEmptyFirst asks for an
// empty one; LayOutGroup and WriteGroup share this test so that their offsets agree.
bool isWritten(const TEntryItems& list, TExifIFD ifd, bool writeEmptyFirst)
{
    return list.IFDEntryCount(ifd) > 0 || (ifd == eiTIFF && writeEmptyFirst);
}

TEntryItem* findEntry(TEntryItems& list, quint16 tag, TExifIFD ifd)
{
    const int index = list.IndexOfTag(tag, ifd);
    // Null when the tag is absent from that directory, so callers skip tags the list does not
    // hold.
    return index < 0 ? nullptr : &list.Items(index);
}

void setLong(TEntryItem& entry, quint32 value)
{
    entry.SetValues(ExifFormat::Long, std::vector<quint32>{value});
}

// Splits the value into two 32-bit halves, putting the low half first for little-endian and the
// high half first for big-endian.
void appendU64(QByteArray& out, quint64 value, bool le)
{
    if (le) {
        AppendU32(out, quint32(value), true);
        AppendU32(out, quint32(value >> 32), true);
    } else {
        AppendU32(out, quint32(value >> 32), false);
        AppendU32(out, quint32(value), false);
    }
}

// Guards the promise that offsets given by the layout are where the bytes
// land; a mismatch would write a segment that reads back as garbage.
void expectAt(const QByteArray& out, qsizetype tiffHeaderAt, quint32 offset)
{
    // The offsets are counted from the TIFF header, so the header's position in out is subtracted
    // before comparing.
    if (out.size() - tiffHeaderAt != qsizetype(offset))
        throw std::logic_error("Exif layout and written bytes disagree");
}

} // namespace

void AppendU16(QByteArray& out, quint16 value, bool le)
{
    // For example, 0x1234 appends 0x34 then 0x12 in little-endian, and 0x12 then 0x34 in
    // big-endian.
    const char hi = char(value >> 8);
    const char lo = char(value & 0xFF);
    out.append(le ? lo : hi);
    out.append(le ? hi : lo);
}

void AppendU32(QByteArray& out, quint32 value, bool le)
{
    if (le) {
        AppendU16(out, quint16(value), true);
        AppendU16(out, quint16(value >> 16), true);
    } else {
        AppendU16(out, quint16(value >> 16), false);
        AppendU16(out, quint16(value), false);
    }
}

QByteArray EncodeValues(const TEntryItem& entry, bool le)
{
    QByteArray out;
    const bool ascii = entry.Format() == ExifFormat::Ascii;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return;
            } else if constexpr (std::is_same_v<V, QByteArray>) {
                if (ascii) {
                    // An ASCII string is cut at its first NUL and ends with exactly one, so
                    // "ab\0cd" is written as "ab\0".
                    const qsizetype end = v.indexOf('\0');
                    out.append(end < 0 ? v : v.first(end));
                    out.append('\0');
                } else {
                    out.append(v);
                }
            } else {
                for (const auto& value : v) {
                    using T = std::decay_t<decltype(value)>;
                    // The element's type picks its width: 1-byte integers as one byte, 2-byte
                    // values as 16 bits, float and double as their bit patterns, a pair as
                    // numerator then denominator, and anything else as 32 bits.
                    if constexpr (sizeof(T) == 1 && std::is_integral_v<T>)
                        out.append(char(value));
                    else if constexpr (sizeof(T) == 2)
                        AppendU16(out, quint16(value), le);
                    else if constexpr (std::is_same_v<T, float>)
                        AppendU32(out, std::bit_cast<quint32>(value), le);
                    else if constexpr (std::is_same_v<T, double>)
                        appendU64(out, std::bit_cast<quint64>(value), le);
                    else if constexpr (std::is_same_v<T, TExifPair>) {
                        AppendU32(out, value.Numerator, le);
                        AppendU32(out, value.Denominator, le);
                    } else
                        AppendU32(out, quint32(value), le);
                }
            }
        },
        entry.Datas());

    // An undefined type code is held as its raw value field.
    const qint64 expected = ExifFormat::valueSize(entry.Format()) == 0 ? 4 : entry.ValueBytes();
    // Cutting or zero-padding to the expected size keeps the byte counts LayOutGroup used,
    // whatever Datas actually holds.
    if (out.size() > expected)
        out.truncate(expected);
    else if (out.size() < expected)
        out.append(QByteArray(expected - out.size(), '\0'));
    return out;
}

void NormalizePointers(TEntryItems& list)
{
    for (const PointerTag& pointer : kPointerTags) {
        TEntryItem* entry = findEntry(list, pointer.tag, pointer.in);
        // Only pointers that are not yet a single LONG are rewritten; the first value, read as
        // unsigned, is kept.
        if (entry && (entry->Format() != ExifFormat::Long || entry->DataCount() != 1))
            setLong(*entry, entry->GetULongData(0));
    }
}

int AddMissingPointers(TEntryItems& list)
{
    // Interoperability first: its pointer lives in the Exif directory, which
    // may then need a pointer of its own.
    static constexpr std::array<std::pair<TExifIFD, PointerTag>, 3> pointers{{
        {eiInteroperability, {ExifTag::InteroperabilityIFDPointer, eiExif}},
        {eiExif, {ExifTag::ExifIFDPointer, eiTIFF}},
        {eiGPS, {ExifTag::GPSInfoIFDPointer, eiTIFF}},
    }};
    int added = 0;
    for (const auto& [directory, pointer] : pointers) {
        // A directory with no entries is not written and needs no pointer, and an existing pointer
        // is left alone.
        if (list.IFDEntryCount(directory) == 0 || list.IndexOfTag(pointer.tag, pointer.in) >= 0)
            continue;
        // The 0 is a placeholder; LayOutGroup later replaces it with the directory's offset.
        setLong(list.FindOrAdd(pointer.tag, pointer.in), 0);
        ++added;
    }
    return added;
}

GroupLayout LayOutGroup(TEntryItems& list, qint64 start, bool writeEmptyFirst)
{
    GroupLayout group;
    group.start = start;
    // d is the offset of the next entry, two bytes past the entry count. For start 8, IFD0's first
    // entry lies at 10.
    qint64 d = start + 2;
    for (TExifIFD ifd : kDirectories) {
        // Recorded before the written test, so a skipped directory gets the start of whatever
        // follows it.
        group.directoryStart[ifd] = d - 2;
        if (!isWritten(list, ifd, writeEmptyFirst))
            continue;
        // Value areas begin after the entries and the 4-byte next offset. With 3 entries at d 10,
        // that is 10 + 36 + 4 = 50.
        qint64 v = d + qint64(kEntryBytes) * list.IFDEntryCount(ifd) + 4;
        for (int i = 0; i < list.Count(); ++i) {
            TEntryItem& entry = list.Items(i);
            if (entry.IFDNumber() != ifd)
                continue;
            // Entries whose values exceed 4 bytes get a value-area offset, and v advances by the
            // excess over the 12-byte entry.
            if (entry.EntryBytes() > kEntryBytes) {
                entry.SetLayout(quint32(d), quint32(v));
                v += entry.EntryBytes() - kEntryBytes;
            } else {
                entry.SetLayout(quint32(d), 0);
            }
            d += kEntryBytes;
        }
        // The next directory's count sits at the end of these value areas, and its entries begin 2
        // bytes later. With one 8-byte value, v is 58, so the next entries begin at 60.
        d = v + 2;
    }
    // end is the offset just past the group's last byte, where a thumbnail's JPEG bytes would
    // follow.
    group.end = d - 2;

    if (TEntryItem* entry = findEntry(list, ExifTag::JPEGInterchangeFormat, eiTIFF))
        setLong(*entry, quint32(group.end));
    // A pointer to a directory that is not written would make a reader take
    // whatever follows for it; 0 tells it there is none.
    const auto pointTo = [&](quint16 tag, TExifIFD in, TExifIFD target) {
        // The test is on entry count, matching AddMissingPointers, so a pointer to an unwritten
        // directory becomes 0.
        if (TEntryItem* entry = findEntry(list, tag, in))
            setLong(*entry, list.IFDEntryCount(target) > 0 ? quint32(group.directoryStart[target]) : 0);
    };
    pointTo(ExifTag::ExifIFDPointer, eiTIFF, eiExif);
    pointTo(ExifTag::GPSInfoIFDPointer, eiTIFF, eiGPS);
    pointTo(ExifTag::InteroperabilityIFDPointer, eiExif, eiInteroperability);
    return group;
}

void WriteGroup(QByteArray& out, const TEntryItems& list, bool le, quint32 nextOfFirst, qsizetype tiffHeaderAt,
    bool writeEmptyFirst)
{
    for (TExifIFD ifd : kDirectories) {
        if (!isWritten(list, ifd, writeEmptyFirst))
            continue;
        const std::vector<const TEntryItem*> entries = entriesOf(list, ifd);
        // The entry count is written as 16 bits, matching the kEntryBytes-per-entry step
        // LayOutGroup used.
        AppendU16(out, quint16(entries.size()), le);
        for (const TEntryItem* entry : entries) {
            // Each entry must begin exactly where LayOutGroup placed it; otherwise the write
            // throws.
            expectAt(out, tiffHeaderAt, entry->Position());
            AppendU16(out, entry->Tag(), le);
            AppendU16(out, entry->Format(), le);
            AppendU32(out, entry->ExifDataCount(), le);
            if (entry->EntryBytes() > kEntryBytes) {
                AppendU32(out, entry->DataOffset(), le);
            } else {
                QByteArray field = EncodeValues(*entry, le);
                // Inline values shorter than 4 bytes are zero-padded to fill the value field.
                field.append(QByteArray(4 - field.size(), '\0'));
                out.append(field);
            }
        }
        // Only IFD0 links onward, to nextOfFirst; every other directory ends its chain with 0.
        AppendU32(out, ifd == eiTIFF ? nextOfFirst : 0, le);
        for (const TEntryItem* entry : entries) {
            if (entry->EntryBytes() <= kEntryBytes)
                continue;
            // Value areas follow the next offset back to back in entry order, each checked against
            // its laid-out offset.
            expectAt(out, tiffHeaderAt, entry->DataOffset());
            out.append(EncodeValues(*entry, le));
        }
    }
}

} // namespace ExifLayout
