/*
 * Reads, holds and sizes the tagged values of Exif directories. Each TEntryItem parses one 12-byte
 * record (tag, format, count and a 4-byte field) and takes its byte order and offset base from the
 * TEntryItems that owns it. It keeps its values in the variant FDatas: one vector per numeric
 * format, or a QByteArray for text and undefined blocks. The typed getters check both FFormat and
 * the variant, and any mismatch gives 0, empty or no value. TEntryItems keeps entries in a deque
 * keyed by tag and IFD, and WrittenCount, EntryBytes and DataBytes give the sizes that SetLayout's
 * positions are based on.
 */
#include "exif/ExifEntry.h"

#include "exif/CodePage.h"
#include "exif/ExifInfo.h"
#include "exif/ExifStream.h"
#include "exif/ExifTags.h"

#include <bit>
#include <cstring>

namespace {

// Builds a value from bytes in file order: the bytes 12 34 give 0x3412 little-endian and 0x1234
// big-endian. u32At and u64At combine two halves the same way.
quint16 u16At(const char* p, bool le)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return le ? quint16(b[0] | (b[1] << 8)) : quint16((b[0] << 8) | b[1]);
}

quint32 u32At(const char* p, bool le)
{
    const quint32 a = u16At(p, le);
    const quint32 b = u16At(p + 2, le);
    return le ? (a | (b << 16)) : ((a << 16) | b);
}

quint64 u64At(const char* p, bool le)
{
    const quint64 a = u32At(p, le);
    const quint64 b = u32At(p + 4, le);
    return le ? (a | (b << 32)) : ((a << 32) | b);
}

// Converts count values of `size` bytes each from raw file bytes.
template <typename T, typename Convert>
std::vector<T> convertValues(QByteArrayView raw, qint64 count, int size, Convert convert)
{
    // raw must hold count * size bytes; ReadData views exactly that many before calling this.
    std::vector<T> values;
    values.reserve(static_cast<std::size_t>(count));
    for (qint64 i = 0; i < count; ++i)
        values.push_back(convert(raw.constData() + i * size));
    return values;
}

template <typename T>
const T* valuesIf(const TEntryItem::TValues& datas)
{
    return std::get_if<T>(&datas);
}

} // namespace

// ---------------------------------------------------------------- TEntryItem

TEntryItem::TEntryItem(TEntryItems* Collection)
    : FCollection(Collection)
{ }

// Copies every stored field but binds the copy to the given list, so the copy reads its byte order
// from its new owner.
TEntryItem::TEntryItem(const TEntryItem& Other, TEntryItems* Collection)
    : FCollection(Collection)
    , FDataOffset(Other.FDataOffset)
    , FDatas(Other.FDatas)
    , FExifDataCount(Other.FExifDataCount)
    , FFormat(Other.FFormat)
    , FIFD(Other.FIFD)
    , FOffset(Other.FOffset)
    , FPosition(Other.FPosition)
    , FTag(Other.FTag)
{ }

int TEntryItem::DataCount() const
{
    // A byte block counts as one value whatever its length; an empty entry counts as zero.
    return std::visit(
        [](const auto& v) -> int {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<V, QByteArray>)
                return 1;
            else
                return static_cast<int>(v.size());
        },
        FDatas);
}

void TEntryItem::LoadFromStream(QIODevice& Stream)
{
    ExifStream stream(Stream);
    LoadFromStream(stream);
    // The stream reads ahead; the caller expects the device at the next entry.
    Stream.seek(stream.pos());
}

void TEntryItem::LoadFromStream(ExifStream& Stream)
{
    // Without a list, values are read little-endian with offsets counted from 0.
    const bool le = FCollection ? FCollection->LittleEndian() : true;
    const qint64 cardinalPoint = FCollection ? FCollection->CardinalPoint() : 0;
    // Clears first, so a failed read never leaves values from a previous load.
    Clear();
    try {
        FTag = Stream.readU16(le);
        // Only the low byte of the 16-bit format field is kept.
        FFormat = static_cast<quint8>(Stream.readU16(le) & 0xFF);
        FExifDataCount = Stream.readU32(le);
        FOffset = 0;

        const int size = ExifFormat::valueSize(FFormat);
        // A format with no known value size keeps its 4-byte field raw, as a byte block.
        if (size == 0) {
            Stream.claim(4);
            FDatas = Stream.readBytes(4);
            return;
        }
        // 64-bit product: a count near 2^32 must not wrap into a small size.
        const qint64 bytes = qint64(size) * qint64(FExifDataCount);
        // Values over 4 bytes live elsewhere, and the field holds their offset from CardinalPoint.
        // For 3 Shorts (6 bytes) the stream jumps to CardinalPoint + offset, reads, and returns
        // just past the field so the next record follows.
        if (bytes > 4) {
            FOffset = Stream.readU32(le);
            const qint64 afterOffsetField = Stream.pos();
            Stream.seek(cardinalPoint + qint64(FOffset));
            ReadData(Stream, le);
            Stream.seek(afterOffsetField);
        } else {
            ReadData(Stream, le);
            // Inline values are padded to 4 bytes: one Short reads 2 bytes and skips 2.
            Stream.skip(4 - bytes);
        }
    } catch (...) {
        // Any failure leaves the entry empty and passes the error on.
        Clear();
        throw;
    }
}

void TEntryItem::ReadData(ExifStream& Stream, bool le)
{
    using namespace ExifFormat;
    // Some writers store the user comment as ASCII; it is held as the byte
    // block it is meant to be, so that its character-code prefix survives.
    if (FFormat == Ascii && FTag == ExifTag::UserComment && FIFD == eiExif)
        FFormat = Undefined;

    const qint64 count = FExifDataCount;
    const int size = valueSize(FFormat);
    const qint64 bytes = count * size;
    // The full size of count values is claimed before it is viewed.
    Stream.claim(bytes);
    const QByteArrayView raw = Stream.readView(bytes);

    switch (FFormat) {
    case Byte:
        FDatas = convertValues<quint8>(raw, count, 1, [](const char* p) { return quint8(*p); });
        break;
    case SByte:
        FDatas = convertValues<qint8>(raw, count, 1, [](const char* p) { return qint8(*p); });
        break;
    case Ascii:
        // A zero-length ASCII entry stays empty rather than holding an empty block.
        if (count != 0)
            FDatas = raw.toByteArray();
        break;
    case Short:
        FDatas = convertValues<quint16>(raw, count, 2, [le](const char* p) { return u16At(p, le); });
        break;
    case SShort:
        FDatas = convertValues<qint16>(raw, count, 2, [le](const char* p) { return qint16(u16At(p, le)); });
        break;
    case Long:
        FDatas = convertValues<quint32>(raw, count, 4, [le](const char* p) { return u32At(p, le); });
        break;
    case SLong:
        FDatas = convertValues<qint32>(raw, count, 4, [le](const char* p) { return qint32(u32At(p, le)); });
        break;
    // Floating values are read as integers in file order and reinterpreted bit for bit.
    case Float:
        FDatas
            = convertValues<float>(raw, count, 4, [le](const char* p) { return std::bit_cast<float>(u32At(p, le)); });
        break;
    case Double:
        FDatas
            = convertValues<double>(raw, count, 8, [le](const char* p) { return std::bit_cast<double>(u64At(p, le)); });
        break;
    // Signed and unsigned rationals are both held as unsigned pairs, and readers apply the sign.
    case Rational:
    case SRational:
        FDatas = convertValues<TExifPair>(raw, count, 8, [le](const char* p) {
            return TExifPair{u32At(p, le), u32At(p + 4, le)};
        });
        break;
    case Undefined:
        FDatas = raw.toByteArray();
        break;
    // Formats without a case keep no values.
    default:
        break;
    }
}

void TEntryItem::DeleteData(int Index)
{
    std::visit(
        [this, Index](auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return;
            } else if constexpr (std::is_same_v<V, QByteArray>) {
                // A byte block can only be removed whole, at index 0; indices outside a vector are
                // ignored.
                if (Index == 0)
                    FDatas = std::monostate{};
            } else {
                if (Index >= 0 && Index < static_cast<int>(v.size()))
                    v.erase(v.begin() + Index);
            }
        },
        FDatas);
}

void TEntryItem::Clear()
{
    FDatas = std::monostate{};
}

QString TEntryItem::GetStringData() const
{
    const auto* text = valuesIf<QByteArray>(FDatas);
    // Only ASCII entries give text, and the text ends at the first zero byte.
    if (FFormat != ExifFormat::Ascii || !text)
        return {};
    const qsizetype end = text->indexOf('\0');
    return decodeExifText(QByteArrayView(*text).first(end < 0 ? text->size() : end));
}

quint8 TEntryItem::GetUByteData(int Index) const
{
    const auto* v = valuesIf<std::vector<quint8>>(FDatas);
    // Each typed getter needs both the matching format and the matching vector; a mismatch or a
    // bad index gives 0.
    if (FFormat != ExifFormat::Byte || !v || Index < 0 || Index >= static_cast<int>(v->size()))
        return 0;
    return (*v)[Index];
}

quint16 TEntryItem::GetUShortData(int Index) const
{
    const auto* v = valuesIf<std::vector<quint16>>(FDatas);
    if (FFormat != ExifFormat::Short || !v || Index < 0 || Index >= static_cast<int>(v->size()))
        return 0;
    return (*v)[Index];
}

quint32 TEntryItem::GetULongData(int Index) const
{
    const auto* v = valuesIf<std::vector<quint32>>(FDatas);
    if (FFormat != ExifFormat::Long || !v || Index < 0 || Index >= static_cast<int>(v->size()))
        return 0;
    return (*v)[Index];
}

std::optional<qint64> TEntryItem::GetIntegerData(int Index) const
{
    return std::visit(
        [Index](const auto& v) -> std::
                                   optional<qint64> {
                                       using V = std::decay_t<decltype(v)>;
                                       // Unlike the typed getters, this accepts any integer vector
                                       // regardless of FFormat, and signed values keep their sign
                                       // in qint64. Rationals, floats and byte blocks give no
                                       // value.
                                       if constexpr (std::is_same_v<
                                                         V, std::vector<quint8>> || std::is_same_v<V, std::vector<qint8>> || std::is_same_v<V, std::vector<quint16>> || std::is_same_v<V, std::vector<qint16>> || std::is_same_v<V, std::vector<quint32>> || std::is_same_v<V, std::vector<qint32>>) {
                                           if (Index < 0 || Index >= static_cast<int>(v.size()))
                                               return std::nullopt;
                                           return static_cast<qint64>(v[Index]);
                                       } else {
                                           return std::nullopt;
                                       }
                                   },
        FDatas);
}

std::optional<TExifPair> TEntryItem::GetRationalData(int Index) const
{
    const auto* v = valuesIf<std::vector<TExifPair>>(FDatas);
    // There is no format check here, so Rational and SRational entries both answer.
    if (!v || Index < 0 || Index >= static_cast<int>(v->size()))
        return std::nullopt;
    return (*v)[Index];
}

QByteArray TEntryItem::GetByteBlock() const
{
    if (FFormat == ExifFormat::Undefined || FFormat == ExifFormat::Ascii) {
        const auto* block = valuesIf<QByteArray>(FDatas);
        return block ? *block : QByteArray();
    }
    // Byte and SByte vectors are returned as raw bytes; other numeric formats give an empty block.
    if (const auto* v = valuesIf<std::vector<quint8>>(FDatas))
        return QByteArray(reinterpret_cast<const char*>(v->data()), static_cast<qsizetype>(v->size()));
    if (const auto* v = valuesIf<std::vector<qint8>>(FDatas))
        return QByteArray(reinterpret_cast<const char*>(v->data()), static_cast<qsizetype>(v->size()));
    return {};
}

quint32 TEntryItem::WrittenCount() const
{
    const int size = ExifFormat::valueSize(FFormat);
    // A format of unknown size keeps the count read from the file.
    if (size == 0)
        return FExifDataCount;
    const auto* bytes = valuesIf<QByteArray>(FDatas);
    if (FFormat == ExifFormat::Ascii) {
        if (!bytes)
            return 1;
        // ASCII counts up to the first zero plus one terminator: "AB\0x" counts 3, and an entry
        // with no data counts 1 for the terminator alone.
        const qsizetype end = bytes->indexOf('\0');
        return static_cast<quint32>((end < 0 ? bytes->size() : end) + 1);
    }
    if (FFormat == ExifFormat::Undefined)
        return bytes ? static_cast<quint32>(bytes->size()) : 0;
    return static_cast<quint32>(DataCount());
}

qint64 TEntryItem::ValueBytes() const
{
    return qint64(WrittenCount()) * ExifFormat::valueSize(FFormat);
}

qint64 TEntryItem::EntryBytes() const
{
    const qint64 bytes = ValueBytes();
    // The 12-byte record, plus the values when they exceed 4 bytes: two Rationals (16 bytes) take
    // 28, and one Long takes 12.
    return bytes > 4 ? 12 + bytes : 12;
}

void TEntryItem::SetValues(quint8 AFormat, TValues AValues)
{
    FFormat = AFormat;
    FDatas = std::move(AValues);
    // The count is recomputed from the new values so that it matches what will be written.
    FExifDataCount = WrittenCount();
}

void TEntryItem::SetLayout(quint32 APosition, quint32 ADataOffset)
{
    FPosition = APosition;
    FDataOffset = ADataOffset;
    // Recomputing here keeps the count in step with any DeleteData made since the values were set.
    FExifDataCount = WrittenCount();
}

// --------------------------------------------------------------- TEntryItems

TEntryItems::TEntryItems(TExifInfo* AOwner)
    : FOwner(AOwner)
{ }

TEntryItem& TEntryItems::Add()
{
    // Appending to a deque keeps references to earlier entries valid; the new entry points back to
    // this list.
    return FItems.emplace_back(this);
}

void TEntryItems::RemoveLast()
{
    if (!FItems.empty())
        FItems.pop_back();
}

int TEntryItems::Remove(quint16 ATag, TExifIFD AIFD)
{
    // Entries can be neither copied nor moved within the list; the ones that
    // stay are copied into a new one.
    std::deque<TEntryItem> kept;
    for (const TEntryItem& item : FItems) {
        if (item.Tag() != ATag || item.IFDNumber() != AIFD)
            kept.emplace_back(item, this);
    }
    // Returns how many entries matched. The list is replaced only when some were removed, and
    // pointers from Find into the old items no longer hold after that.
    const int removed = Count() - static_cast<int>(kept.size());
    if (removed > 0)
        FItems.swap(kept);
    return removed;
}

void TEntryItems::Clear()
{
    FItems.clear();
}

TEntryItems::Saved TEntryItems::Save()
{
    Saved saved;
    for (const TEntryItem& item : FItems)
        saved.FItems.emplace_back(item, this);
    return saved;
}

void TEntryItems::Restore(Saved Entries)
{
    FItems.swap(Entries.FItems);
}

int TEntryItems::IndexOfTag(quint16 ATag, TExifIFD AIFD) const
{
    int index = 0;
    for (const TEntryItem& item : FItems) {
        if (item.Tag() == ATag && item.IFDNumber() == AIFD)
            return index;
        ++index;
    }
    return -1;
}

const TEntryItem* TEntryItems::Find(quint16 ATag, TExifIFD AIFD) const
{
    const int index = IndexOfTag(ATag, AIFD);
    // When a tag and IFD occur more than once, the first entry is returned.
    return index < 0 ? nullptr : &FItems[index];
}

TEntryItem& TEntryItems::FindOrAdd(quint16 ATag, TExifIFD AIFD)
{
    const int index = IndexOfTag(ATag, AIFD);
    if (index >= 0)
        return FItems[index];
    // A new entry gets its tag and IFD but no values.
    TEntryItem& entry = Add();
    entry.SetTag(ATag);
    entry.SetIFDNumber(AIFD);
    return entry;
}

int TEntryItems::IFDEntryCount(TExifIFD AIFD) const
{
    int count = 0;
    for (const auto& item : FItems)
        count += item.IFDNumber() == AIFD ? 1 : 0;
    return count;
}

qint64 TEntryItems::DataBytes() const
{
    qint64 total = 0;
    // Sums only the four IFDs listed. Each one with entries adds 6 bytes of directory overhead
    // plus its entries' EntryBytes, and an IFD with no entries adds nothing.
    for (TExifIFD ifd : {eiTIFF, eiExif, eiGPS, eiInteroperability}) {
        qint64 directory = 0;
        bool used = false;
        for (const auto& item : FItems) {
            if (item.IFDNumber() == ifd) {
                directory += item.EntryBytes();
                used = true;
            }
        }
        if (used)
            total += 6 + directory;
    }
    return total;
}

bool TEntryItems::LittleEndian() const
{
    // A ByteOrder of 0x4949 means little-endian, and a list without an owner also reads
    // little-endian.
    return FOwner ? FOwner->ByteOrder() == 0x4949 : true;
}
