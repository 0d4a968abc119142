// exif/ExifEntry.h — one directory entry (TEntryItem) and an ordered list of
// them (TEntryItems), as the reader holds them after a read and the writer's
// setters change them.
//
// An entry keeps its values converted to native numbers:
//   BYTE, SBYTE, SHORT, SSHORT, LONG, SLONG, FLOAT, DOUBLE  one number per value
//   RATIONAL, SRATIONAL                                      one TExifPair per value
//   ASCII      one byte text with every byte of the field (no count 0: nothing)
//   UNDEFINED  one byte block with every byte of the field (possibly empty)
//   any other type code                                      the raw 4-byte value field
// DataCount() is the number of held values: the count of a numeric entry, 1
// for a text, a byte block or a raw field, 0 for an ASCII field of count 0.
#pragma once

#include "exif/ExifTypes.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <optional>
#include <variant>
#include <vector>

class ExifStream;
class QIODevice;
class TEntryItems;
class TExifInfo;

class TEntryItem
{
public:
    using TValues = std::variant<std::monostate, // nothing held
        std::vector<quint8>,                     // BYTE
        std::vector<qint8>,                      // SBYTE
        std::vector<quint16>,                    // SHORT
        std::vector<qint16>,                     // SSHORT
        std::vector<quint32>,                    // LONG
        std::vector<qint32>,                     // SLONG
        std::vector<TExifPair>,                  // RATIONAL, SRATIONAL
        std::vector<float>,                      // FLOAT
        std::vector<double>,                     // DOUBLE
        QByteArray>;                             // ASCII, UNDEFINED, raw field

    // An empty entry of the given list (which supplies byte order and the
    // TIFF header position when values are read).
    explicit TEntryItem(TEntryItems* Collection = nullptr);
    // A copy of Other (tag, type, count, values, offsets) for the list
    // Collection.
    TEntryItem(const TEntryItem& Other, TEntryItems* Collection);
    TEntryItem(const TEntryItem&) = delete;
    TEntryItem& operator=(const TEntryItem&) = delete;

    quint16 Tag() const { return FTag; }
    TExifIFD IFDNumber() const { return FIFD; }
    void SetIFDNumber(TExifIFD ifd) { FIFD = ifd; }
    quint8 Format() const { return FFormat; }
    int DataCount() const;
    quint32 ExifDataCount() const { return FExifDataCount; }
    // The value offset read from the file when the values lie outside the
    // entry, else 0.
    quint32 Offset() const { return FOffset; }
    // Layout positions given by a rewrite of the Exif data; 0 after a read.
    quint32 DataOffset() const { return FDataOffset; }
    quint32 Position() const { return FPosition; }
    const TValues& Datas() const { return FDatas; }

    // ------------------------------------------------------------- writing
    // Size of the entry in a written directory: 12 when its value bytes fit
    // the 4-byte value field, else 12 plus the value bytes (not padded, so
    // value areas may start at odd offsets). Kept to 16 bits as the
    // directory arithmetic of the Exif segment is; EntryBytes() is the same
    // size without wrapping, for checks against the segment's limit.
    quint16 EntrySize() const { return static_cast<quint16>(EntryBytes()); }
    qint64 EntryBytes() const;
    // The count field a rewrite gives the entry, recomputed from what it
    // holds: ASCII the bytes before the first zero plus 1, UNDEFINED the size
    // of the block, any other defined type the number of held values. An
    // entry of an undefined type code keeps the count it was read with.
    quint32 WrittenCount() const;
    // WrittenCount() times the size of one value of the type; 0 for an
    // undefined type code (its raw 4-byte field is written as it was read).
    qint64 ValueBytes() const;

    // Replaces tag, type and values; the count field follows the values.
    void SetTag(quint16 ATag) { FTag = ATag; }
    void SetValues(quint8 AFormat, TValues AValues);
    // Called by the layout of a rewrite: the entry's offset in the written
    // directory and that of its value area (0 when its values fit inline).
    // The count field becomes WrittenCount().
    void SetLayout(quint32 APosition, quint32 ADataOffset);

    // Reads one 12-byte directory entry at the device's position, with its
    // values, and leaves the device at the next entry. Throws ExifStreamError
    // when the entry or its values do not lie within the data; the entry is
    // then left empty.
    void LoadFromStream(QIODevice& Stream);
    void LoadFromStream(ExifStream& Stream);

    // Frees one value (nothing happens for an index out of range).
    void DeleteData(int Index);
    // Frees every value.
    void Clear();

    // Text of an ASCII entry: the bytes before the first zero byte, decoded
    // as 8-bit text (see exif/CodePage.h). Empty for any other type.
    QString GetStringData() const;
    // Value at Index when the type is exactly BYTE / SHORT / LONG and Index
    // is in range; 0 otherwise (also for the signed and UNDEFINED types).
    quint8 GetUByteData(int Index) const;
    quint16 GetUShortData(int Index) const;
    quint32 GetULongData(int Index) const;
    // Value at Index of any integer type (BYTE, SBYTE, SHORT, SSHORT, LONG,
    // SLONG); nullopt for other types or an index out of range.
    std::optional<qint64> GetIntegerData(int Index) const;
    // Pair at Index of a RATIONAL or SRATIONAL entry; nullopt otherwise.
    std::optional<TExifPair> GetRationalData(int Index) const;
    // The bytes of the value: the block of an UNDEFINED entry, the field of an
    // ASCII entry, the values of a BYTE or SBYTE entry; empty otherwise.
    QByteArray GetByteBlock() const;

private:
    void ReadData(ExifStream& Stream, bool littleEndian);

    TEntryItems* FCollection;
    quint32 FDataOffset = 0;
    TValues FDatas;
    quint32 FExifDataCount = 0;
    quint8 FFormat = 0;
    TExifIFD FIFD = eiTIFF;
    quint32 FOffset = 0;
    quint32 FPosition = 0;
    quint16 FTag = 0;
};

class TEntryItems
{
public:
    // An empty list; values of its entries are read in AOwner's byte order
    // (little-endian when there is no owner).
    explicit TEntryItems(TExifInfo* AOwner = nullptr);
    TEntryItems(const TEntryItems&) = delete;
    TEntryItems& operator=(const TEntryItems&) = delete;

    // Appends an empty entry; the reference stays valid until the entry is
    // removed or the list cleared.
    TEntryItem& Add();
    // Removes the last entry (a no-op on an empty list).
    void RemoveLast();
    // Removes every entry with this tag and directory number and returns how
    // many there were. References to the list's entries become invalid.
    int Remove(quint16 ATag, TExifIFD AIFD);
    void Clear();

    // Every entry as it is now, to be put back by Restore (which replaces
    // whatever the list holds then; references to its entries become
    // invalid).
    class Saved
    {
        friend class TEntryItems;
        std::deque<TEntryItem> FItems;
    };
    Saved Save();
    void Restore(Saved Entries);

    int Count() const { return static_cast<int>(FItems.size()); }
    // Index must be in [0, Count()).
    const TEntryItem& Items(int Index) const { return FItems.at(Index); }
    TEntryItem& Items(int Index) { return FItems.at(Index); }

    // Index of the first entry, in list order, with this tag and directory
    // number; -1 when there is none.
    int IndexOfTag(quint16 ATag, TExifIFD AIFD) const;
    // The entry IndexOfTag finds, or null.
    const TEntryItem* Find(quint16 ATag, TExifIFD AIFD) const;
    int IFDEntryCount(TExifIFD AIFD) const;
    // The entry IndexOfTag finds, appended with this tag and directory
    // number (and no value) when there is none.
    TEntryItem& FindOrAdd(quint16 ATag, TExifIFD AIFD);

    // Bytes all directories of the list take when written: for each
    // directory number with at least one entry, 6 (entry count and
    // next-directory offset) plus the sizes of its entries. DataSize() is
    // that sum modulo 65536, as the 16-bit fields of the segment hold it;
    // DataBytes() is exact (it adds EntryBytes, not EntrySize).
    quint16 DataSize() const { return static_cast<quint16>(DataBytes()); }
    qint64 DataBytes() const;

    qint64 CardinalPoint() const { return FCardinalPoint; }
    void SetCardinalPoint(qint64 position) { FCardinalPoint = position; }
    TExifInfo* Owner() const { return FOwner; }
    bool LittleEndian() const;

private:
    qint64 FCardinalPoint = 0;
    TExifInfo* FOwner;
    // A deque: entries stay where they are while the list grows at its end,
    // without an allocation of its own for each.
    std::deque<TEntryItem> FItems;
};
