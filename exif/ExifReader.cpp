// Finding the Exif block of a JPEG image and reading its directories.
#include "exif/ExifInfo.h"

#include "exif/ExifError.h"
#include "exif/ExifStream.h"
#include "exif/ExifTags.h"
#include "exif/JpegMarkers.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr quint16 kIntelOrder = 0x4949; // "II"

// Values one read may hold, per byte of data after the TIFF header. A sound
// file holds each byte once; the fixed pointers may legitimately read a
// directory a few times over. Without a cap, entries of repeated directories
// pointing at one large value would multiply it without bound.
constexpr qint64 kHeldBytesPerDataByte = 8;

// Reads one directory into list as directory number ifd and returns its
// next-directory offset. Entries that fail to load are not kept.
quint32 ReadDirectory(ExifStream& stream, TEntryItems& list, TExifIFD ifd, bool le)
{
    const quint16 count = stream.readU16(le);
    if (qint64(count) * 12 > stream.remaining())
        throw ExifStreamError("entry count larger than the remaining data");
    for (int i = 0; i < count; ++i) {
        TEntryItem& entry = list.Add();
        entry.SetIFDNumber(ifd);
        try {
            entry.LoadFromStream(stream);
        } catch (...) {
            list.RemoveLast();
            throw;
        }
    }
    return stream.readU32(le);
}

// Reads the directory a LONG pointer entry of `list` points to, if any.
void FollowPointer(ExifStream& stream, TEntryItems& list, quint16 tag, TExifIFD from, TExifIFD to, bool le)
{
    const TEntryItem* pointer = list.Find(tag, from);
    const quint32 offset = pointer ? pointer->GetULongData(0) : 0;
    if (offset == 0)
        return;
    stream.seek(list.CardinalPoint() + qint64(offset));
    ReadDirectory(stream, list, to, le);
}

// Reads a directory the file can do without (GPS, Interoperability, the
// thumbnail's): `read` seeks to it and appends its entries to `list`. The
// directory is damaged when it, its entries or their values lie beyond
// segmentEnd, the end of the Exif segment (where a sound file keeps all of
// them), or reading it fails as reading IFD0 fails on bad data. Then none of
// it stays, however far the read got: its entries are removed, their memory
// claims given back, and false is returned.
template <typename Read>
bool ReadOptionalDirectory(ExifStream& stream, TEntryItems& list, qint64 segmentEnd, Read read)
{
    const int count = list.Count();
    const qint64 claimed = stream.claimed();
    try {
        StreamEndGuard end(stream, segmentEnd);
        read();
        return true;
    } catch (const ExifStreamError&) {
    } catch (const std::bad_alloc&) {
    }
    while (list.Count() > count)
        list.RemoveLast();
    stream.releaseClaimsTo(claimed);
    return false;
}

// Has the stream keep the APP1 segment starting at position in memory, with
// a block after it where the marker segments up to the frame header usually
// lie. Offsets pointing outside the segment are still read, from the device.
void KeepApp1InMemory(ExifStream& stream, qint64 position)
{
    try {
        StreamPositionGuard restore(stream);
        stream.seek(position + 2);
        const qint64 segmentBytes = 2 + qint64(stream.readU16BE());
        stream.keepInMemory(position, segmentBytes + ExifStream::kBlockBytes);
    } catch (const ExifStreamError&) {
        // Too short for a length: the directory walk reports it.
    }
}

} // namespace

TExifInfo::TExifInfo()
    : FEntrys(this)
    , FThmEntrys(this)
{ }

TExifInfo::~TExifInfo() = default;

void TExifInfo::SetImageFileName(const QString& Value)
{
    FImageFileName = Value;
    if (Value.isEmpty())
        return;
    ClearLists();
    if (!QFileInfo::exists(Value)) {
        FJpegWidth = 0;
        FJpegHeight = 0;
        DoUpdate();
        DoError(ExifErrorCode::FileNotFound);
        return;
    }
    // Unbuffered: the stream reads in blocks of its own, and a buffered file
    // would read ahead far more than the Exif segment needs.
    QFile file(Value);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EExifError::cannotOpen(file.fileName(), file.errorString());
    ReadFromDevice(file);
}

void TExifInfo::ReadExifData(QIODevice& Stream)
{
    ClearLists();
    DoUpdate();
    ReadFromDevice(Stream);
}

void TExifInfo::ReadFromDevice(QIODevice& device)
{
    if (!device.isReadable() || device.isSequential())
        throw EExifError::fromCode(ExifErrorCode::BadStream);
    DevicePositionGuard restore(device);
    // The three walks share one stream: the search reads the first block,
    // the Exif segment and what follows it are read in one go, and the frame
    // scan and the directories find their bytes in memory.
    ExifStream stream(device);
    const qint64 app1Position = FindApp1Marker(stream, FSearchBytes);
    if (app1Position != -1)
        KeepApp1InMemory(stream, app1Position);
    ScanFrameSize(stream);
    FApp1Position = app1Position;
    if (FApp1Position == -1) {
        DoError(ExifErrorCode::NotExif);
        return;
    }
    if (!ReadDirectories(stream))
        DoError(ExifErrorCode::BadStream);
}

void TExifInfo::ScanFrameSize(ExifStream& stream)
{
    FJpegWidth = 0;
    FJpegHeight = 0;
    try {
        const JpegFrameSize size = ScanJpegFrameSize(stream);
        FJpegWidth = size.width;
        FJpegHeight = size.height;
    } catch (const ExifStreamError&) {
        throw EExifError::fromCode(ExifErrorCode::BadStream);
    }
}

bool TExifInfo::ReadDirectories(ExifStream& stream)
{
    try {
        stream.seek(FApp1Position + 2);
        const qint64 segmentEnd = stream.pos() + stream.readU16BE();
        stream.seek(FApp1Position + 2);

        // The TIFF header follows the segment length and "Exif\0\0"; what
        // stands before it is passed by its zero bytes, not compared.
        int zeros = 0;
        quint8 byte;
        do {
            byte = stream.readU8();
            if (byte == 0)
                ++zeros;
        } while (zeros < 2 || byte == 0);
        stream.skip(-1);

        FOffsetCardinalPoint = stream.pos();
        FEntrys.SetCardinalPoint(FOffsetCardinalPoint);
        FThmEntrys.SetCardinalPoint(FOffsetCardinalPoint);
        stream.setBudget(kHeldBytesPerDataByte * (stream.size() - FOffsetCardinalPoint));

        const quint8 first = stream.readU8();
        const quint8 second = stream.readU8();
        FByteOrder = quint16(first | (second << 8));
        const bool le = FByteOrder == kIntelOrder;
        stream.skip(2); // 42
        const quint32 ifd0Offset = stream.readU32(le);
        stream.seek(FOffsetCardinalPoint + qint64(ifd0Offset));

        // IFD0 and the Exif directory hold what the file is read for: damage
        // there fails the read.
        const quint32 ifd1Offset = ReadDirectory(stream, FEntrys, eiTIFF, le);
        FollowPointer(stream, FEntrys, ExifTag::ExifIFDPointer, eiTIFF, eiExif, le);

        // Cameras have written GPS, Interoperability and thumbnail pointers
        // that lead into garbage; such a directory is left out with what it
        // points to, and the rest of the file is still read.
        auto optional = [&](TEntryItems& list, auto read) {
            if (!ReadOptionalDirectory(stream, list, segmentEnd, read))
                FSkippedDirectories = true;
        };
        optional(FEntrys, [&] { FollowPointer(stream, FEntrys, ExifTag::GPSInfoIFDPointer, eiTIFF, eiGPS, le); });
        optional(FEntrys, [&] {
            FollowPointer(stream, FEntrys, ExifTag::InteroperabilityIFDPointer, eiExif, eiInteroperability, le);
        });
        if (ifd1Offset != 0) {
            optional(FThmEntrys, [&] {
                stream.seek(FOffsetCardinalPoint + qint64(ifd1Offset));
                ReadDirectory(stream, FThmEntrys, eiTIFF, le);
            });
            optional(
                FThmEntrys, [&] { FollowPointer(stream, FThmEntrys, ExifTag::ExifIFDPointer, eiTIFF, eiExif, le); });
            optional(FThmEntrys, [&] {
                FollowPointer(stream, FThmEntrys, ExifTag::InteroperabilityIFDPointer, eiExif, eiInteroperability, le);
            });
        }
    } catch (const ExifStreamError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }

    // A listener's failure must not turn a complete read into a failed one.
    try {
        DoUpdate();
    } catch (...) {
    }
    return true;
}

bool TExifInfo::IsExif(const QString& FileName) const
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EExifError::cannotOpen(file.fileName(), file.errorString());
    return IsExif(file);
}

bool TExifInfo::IsExif(QIODevice& Stream) const
{
    return FindApp1Marker(Stream, FSearchBytes) > 0;
}

bool TExifInfo::TagExists(quint16 ATag, TExifIFD AIFD) const
{
    return FEntrys.IndexOfTag(ATag, AIFD) >= 0;
}

bool TExifInfo::ThmTagExists(quint16 ATag, TExifIFD AIFD) const
{
    return FThmEntrys.IndexOfTag(ATag, AIFD) >= 0;
}

void TExifInfo::DoError(int ErrCode) const
{
    bool allowError = true;
    if (FOnError)
        FOnError(*this, ErrCode, allowError);
    if (allowError)
        throw EExifError::fromCode(ErrCode);
}

void TExifInfo::DoUpdate()
{
    if (FOnUpdate)
        FOnUpdate(*this);
}

void TExifInfo::ClearLists()
{
    FEntrys.Clear();
    FThmEntrys.Clear();
    FSkippedDirectories = false;
}
