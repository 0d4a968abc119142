// TExifInfo's writer: setters of the held entries and WriteExif, which puts
// them back into a JPEG file.
#include "exif/ExifInfo.h"

#include "exif/App1Splice.h"
#include "exif/CodePage.h"
#include "exif/ExifError.h"
#include "exif/ExifLayout.h"
#include "exif/ExifTags.h"
#include "exif/ExifThumbnail.h"
#include "exif/JpegMarkers.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace {

namespace T = ExifTag;
using namespace ExifLayout;

// Characters of an Exif date text as StoreDateTime formats it: four-digit year, colon-separated
// date, a space and colon-separated time.
constexpr int kDateTextLength = 19;

// Only code units of 256 and above fail, so Latin-1 letters such as U+00E9 pass; the text is then
// encoded as CP932 by asciiValue.
bool breaksAsciiRule(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 256)
            return true;
    }
    return false;
}

// The appended NUL makes the terminator part of the stored ASCII value, so the value's count
// includes it.
QByteArray asciiValue(const QString& text)
{
    QByteArray bytes = encodeCp932(text);
    bytes.append('\0');
    return bytes;
}

// Every block starts with an 8-byte character-code field padded with NULs, followed by the text
// with no terminator.
QByteArray userCommentBlock(const QString& text, TExifUserCommentStyle code)
{
    switch (code) {
    case ucAscii:
        return QByteArray("ASCII\0\0\0", 8) + encodeCp932(text);
    case ucJIS:
        return QByteArray("JIS\0\0\0\0\0", 8) + encodeIso2022Jp(text);
    case ucUnicode: {
        // Little-endian behind a byte-order mark, whatever the Exif data's
        // own byte order: the mark lets any reader tell.
        QByteArray block("UNICODE\0", 8);
        AppendU16(block, 0xFEFF, true);
        // Each UTF-16 code unit is written on its own, so a character outside the BMP becomes its
        // two surrogates.
        for (QChar c : text)
            AppendU16(block, c.unicode(), true);
        return block;
    }
    // ucUndefined and any other value get eight zero bytes for the code field.
    default:
        return QByteArray(8, '\0') + encodeCp932(text);
    }
}

// The error check after readAll catches a read that stopped early, since readAll returns what it
// got without throwing.
QByteArray readWholeFile(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw EExifError::cannotOpen(name, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EExifError::cannotRead(name, file.errorString());
    return bytes;
}

// QSaveFile writes to a temporary file and only commit replaces the target, so any failure here
// leaves the old file in place; a short write also counts as failure.
void replaceFile(const QString& name, const QByteArray& bytes)
{
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        throw EExifError::cannotWrite(name, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EExifError::cannotWrite(name, file.errorString());
}

// A thumbnail of the file's main image; empty when it cannot be made, as the
// segment is then written without one.
QByteArray thumbnailOf(const QByteArray& file)
{
    // Any std::exception from decoding or encoding, not just a JPEG error, yields the empty
    // result.
    try {
        return MakeThumbnailJpeg(file);
    } catch (const std::exception&) {
        return {};
    }
}

// WriteExif adds, changes and removes held entries on its way to the
// segment; unless the write succeeds they are put back as they were, so a
// refused write leaves the lists as it found them.
class HeldEntriesGuard
{
public:
    // Both lists are snapshotted at construction, before BuildApp1Segment changes them.
    HeldEntriesGuard(TEntryItems& main, TEntryItems& thumbnail)
        : m_main(main)
        , m_thumbnail(thumbnail)
        , m_savedMain(main.Save())
        , m_savedThumbnail(thumbnail.Save())
    { }
    ~HeldEntriesGuard()
    {
        // After keep(), the changes made on the way to a successful write stay.
        if (m_kept)
            return;
        m_main.Restore(std::move(m_savedMain));
        m_thumbnail.Restore(std::move(m_savedThumbnail));
    }
    // A copy would restore the same lists twice, so copying is forbidden.
    HeldEntriesGuard(const HeldEntriesGuard&) = delete;
    HeldEntriesGuard& operator=(const HeldEntriesGuard&) = delete;
    void keep() { m_kept = true; }

private:
    TEntryItems& m_main;
    TEntryItems& m_thumbnail;
    TEntryItems::Saved m_savedMain;
    TEntryItems::Saved m_savedThumbnail;
    bool m_kept = false;
};

} // namespace

// ------------------------------------------------------------------ setters

void TExifInfo::StoreText(TEntryItems& list, quint16 tag, TExifIFD ifd, const QString& text, bool asciiRule)
{
    // A refused text leaves any existing entry unchanged; the entry is created only once the text
    // passes.
    if (asciiRule && breaksAsciiRule(text)) {
        DoError(ExifErrorCode::NonAsciiText);
        return;
    }
    list.FindOrAdd(tag, ifd).SetValues(ExifFormat::Ascii, asciiValue(text));
}

void TExifInfo::StoreDateText(TEntryItems& list, quint16 tag, TExifIFD ifd, const QString& text)
{
    // Longer texts are cut to 19 characters and shorter ones are padded with spaces, so a
    // 10-character text gets nine trailing spaces.
    const QString fixed = text.size() > kDateTextLength ? text.left(kDateTextLength)
                                                        : text.leftJustified(kDateTextLength, QLatin1Char(' '));
    // No ASCII check is made here: dates are stored whatever their characters.
    StoreText(list, tag, ifd, fixed, false);
}

void TExifInfo::StoreDateTime(TEntryItems& list, quint16 tag, TExifIFD ifd, const QDateTime& value)
{
    // An invalid value reports DateUnknown and leaves the entry as it was.
    if (!value.isValid()) {
        DoError(ExifErrorCode::DateUnknown);
        return;
    }
    const QDate d = value.date();
    const QTime t = value.time();
    // %.4d pads a year below 1000 with zeros to four digits, which keeps the text at 19
    // characters.
    StoreDateText(list, tag, ifd,
        QString::asprintf(
            "%.4d:%.2d:%.2d %.2d:%.2d:%.2d", d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()));
}

// Only the first byte is replaced; when the value is held as bytes, any further bytes and the
// entry's format are kept.
void TExifInfo::StoreFirstByte(quint16 tag, int value)
{
    const char byte = char(value & 0xFF);
    TEntryItem& entry = FEntrys.FindOrAdd(tag, eiExif);
    if (const auto* block = std::get_if<QByteArray>(&entry.Datas())) {
        // An empty block gets one byte first, so the index below is in range.
        QByteArray changed = block->isEmpty() ? QByteArray(1, byte) : *block;
        changed[0] = byte;
        entry.SetValues(entry.Format(), changed);
    } else if (const auto* bytes = std::get_if<std::vector<quint8>>(&entry.Datas()); bytes && !bytes->empty()) {
        std::vector<quint8> changed = *bytes;
        changed[0] = quint8(byte);
        entry.SetValues(entry.Format(), changed);
    } else {
        // A value held in another form, or an empty byte vector, is replaced by a single UNDEFINED
        // byte.
        entry.SetValues(ExifFormat::Undefined, QByteArray(1, byte));
    }
}

void TExifInfo::SetArtist(const QString& Value)
{
    StoreText(FEntrys, T::Artist, eiTIFF, Value, true);
}
void TExifInfo::SetCopyright(const QString& Value)
{
    StoreText(FEntrys, T::Copyright, eiTIFF, Value, true);
}
void TExifInfo::SetImageDescription(const QString& Value)
{
    StoreText(FEntrys, T::ImageDescription, eiTIFF, Value, true);
}
void TExifInfo::SetMake(const QString& Value)
{
    StoreText(FEntrys, T::Make, eiTIFF, Value, true);
}
// Camera models carry maker-specific names; they are stored whatever their
// characters, as the original component did.
void TExifInfo::SetModel(const QString& Value)
{
    StoreText(FEntrys, T::Model, eiTIFF, Value, false);
}
void TExifInfo::SetSoftware(const QString& Value)
{
    StoreText(FEntrys, T::Software, eiTIFF, Value, true);
}
void TExifInfo::SetThmArtist(const QString& Value)
{
    StoreText(FThmEntrys, T::Artist, eiTIFF, Value, true);
}
void TExifInfo::SetThmCopyright(const QString& Value)
{
    StoreText(FThmEntrys, T::Copyright, eiTIFF, Value, true);
}
void TExifInfo::SetThmImageDescription(const QString& Value)
{
    StoreText(FThmEntrys, T::ImageDescription, eiTIFF, Value, true);
}
void TExifInfo::SetThmMake(const QString& Value)
{
    StoreText(FThmEntrys, T::Make, eiTIFF, Value, true);
}
void TExifInfo::SetThmModel(const QString& Value)
{
    // Unlike SetModel, the thumbnail's model text is held to the ASCII rule.
    StoreText(FThmEntrys, T::Model, eiTIFF, Value, true);
}
void TExifInfo::SetThmSoftware(const QString& Value)
{
    StoreText(FThmEntrys, T::Software, eiTIFF, Value, true);
}

void TExifInfo::SetDateTimeText(const QString& Value)
{
    StoreDateText(FEntrys, T::DateTime, eiTIFF, Value);
}
void TExifInfo::SetDateTimeOriginalText(const QString& Value)
{
    StoreDateText(FEntrys, T::DateTimeOriginal, eiExif, Value);
}
void TExifInfo::SetDateTimeDigitizedText(const QString& Value)
{
    StoreDateText(FEntrys, T::DateTimeDigitized, eiExif, Value);
}
void TExifInfo::SetThmDateTimeText(const QString& Value)
{
    StoreDateText(FThmEntrys, T::DateTime, eiTIFF, Value);
}

void TExifInfo::SetDateTime(const QDateTime& Value)
{
    StoreDateTime(FEntrys, T::DateTime, eiTIFF, Value);
}
void TExifInfo::SetDateTimeOriginal(const QDateTime& Value)
{
    StoreDateTime(FEntrys, T::DateTimeOriginal, eiExif, Value);
}
void TExifInfo::SetDateTimeDigitized(const QDateTime& Value)
{
    StoreDateTime(FEntrys, T::DateTimeDigitized, eiExif, Value);
}
void TExifInfo::SetThmDateTime(const QDateTime& Value)
{
    StoreDateTime(FThmEntrys, T::DateTime, eiTIFF, Value);
}

void TExifInfo::SetSubsecTime(qint32 Value)
{
    // The number is stored as its decimal digits, so 25 becomes "25"; digits need no ASCII check.
    StoreText(FEntrys, T::SubsecTime, eiExif, QString::number(Value), false);
}
void TExifInfo::SetSubsecTimeOriginal(qint32 Value)
{
    StoreText(FEntrys, T::SubsecTimeOriginal, eiExif, QString::number(Value), false);
}
void TExifInfo::SetSubsecTimeDigitized(qint32 Value)
{
    StoreText(FEntrys, T::SubsecTimeDigitized, eiExif, QString::number(Value), false);
}

void TExifInfo::SetFileSource(int Value)
{
    StoreFirstByte(T::FileSource, Value);
}
void TExifInfo::SetSceneType(int Value)
{
    StoreFirstByte(T::SceneType, Value);
}

void TExifInfo::SetUserComment(const QString& Value)
{
    WriteUserComment(Value, UserCommentStyle());
}

void TExifInfo::WriteUserComment(const QString& Comment, TExifUserCommentStyle Code)
{
    // Only the ASCII style checks characters, because JIS and Unicode can encode any text.
    if (Code == ucAscii && breaksAsciiRule(Comment)) {
        DoError(ExifErrorCode::NonAsciiText);
        return;
    }
    // An unknown style is written as undefined, so the block always carries one of the four code
    // fields.
    if (Code == ucUnknown)
        Code = ucUndefined;
    FEntrys.FindOrAdd(T::UserComment, eiExif).SetValues(ExifFormat::Undefined, userCommentBlock(Comment, Code));
}

qint64 TExifInfo::WriteToMakerNote(QIODevice& Stream, qint64 ASize)
{
    if (!Stream.isReadable())
        throw EExifError::fromCode(ExifErrorCode::BadStream);
    // A sequential device reports only the bytes it has buffered; any other device reports the
    // bytes from its position to its end.
    const qint64 available = Stream.isSequential() ? Stream.bytesAvailable() : Stream.size() - Stream.pos();
    // A size of zero or below means everything available; with nothing available, the MakerNote
    // becomes empty.
    if (ASize <= 0)
        ASize = std::max<qint64>(available, 0);
    // Checked before reading, so that a huge size allocates nothing and a
    // short stream leaves the held MakerNote as it was.
    if (ASize > available)
        throw EExifError::fromCode(ExifErrorCode::BadStream);
    const QByteArray bytes = ASize > 0 ? Stream.read(ASize) : QByteArray();
    // A device that delivers fewer bytes than it announced is refused too, before the held entry
    // is touched.
    if (bytes.size() != ASize)
        throw EExifError::fromCode(ExifErrorCode::BadStream);
    FEntrys.FindOrAdd(T::MakerNote, eiExif).SetValues(ExifFormat::Undefined, bytes);
    // Returns the number of bytes taken from the stream, which is also the new MakerNote's length.
    return ASize;
}

// ----------------------------------------------------------------- WriteExif

QByteArray TExifInfo::BuildApp1Segment(const QByteArray& thumbnail)
{
    // Every multi-byte value in the TIFF part follows the held byte order; the segment length is
    // always written big-endian.
    const bool le = FByteOrder == kIntelOrder;
    const bool withThumbnail = !thumbnail.isEmpty();

    // Both steps run before layout, because LayOutGroup sizes the directories from the entries
    // these steps leave.
    NormalizePointers(FEntrys);
    AddMissingPointers(FEntrys);
    if (withThumbnail) {
        // IFD1 now describes the JPEG thumbnail written here. Readers take
        // it as embedded JPEG only with compression 6, and strip entries of
        // an uncompressed thumbnail read before would still point at that
        // one's pixels.
        FThmEntrys.FindOrAdd(T::Compression, eiTIFF).SetValues(ExifFormat::Short, std::vector<quint16>{6});
        for (const quint16 strips : {T::StripOffsets, T::RowsPerStrip, T::StripByteCounts})
            FThmEntrys.Remove(strips, eiTIFF);
        // This entry is only made present here; this method sets no value on it.
        FThmEntrys.FindOrAdd(T::JPEGInterchangeFormat, eiTIFF);
        FThmEntrys.FindOrAdd(T::JPEGInterchangeFormatLength, eiTIFF)
            .SetValues(ExifFormat::Long, std::vector<quint32>{quint32(thumbnail.size())});
        NormalizePointers(FThmEntrys);
        AddMissingPointers(FThmEntrys);
    }

    // With nothing at all to write, an empty IFD0 still makes the segment
    // one a reader can walk.
    const bool emptyIfd0 = FEntrys.Count() == 0;
    // IFD0 starts right after the TIFF header, where the header's first-IFD offset points; IFD1
    // and its data follow the main group, and the thumbnail bytes come last.
    const GroupLayout main = LayOutGroup(FEntrys, kTiffHeaderBytes, emptyIfd0);
    GroupLayout thumbnailGroup;
    if (withThumbnail)
        thumbnailGroup = LayOutGroup(FThmEntrys, main.end);
    // Offsets are counted from the TIFF header, so the end of the last group plus the thumbnail's
    // size is the size of the TIFF part.
    const qint64 tiffBytes = withThumbnail ? thumbnailGroup.end + thumbnail.size() : main.end;
    const qint64 length = kLengthAndSignatureBytes + tiffBytes;
    // This is checked before any byte of the segment is built; the length is written below as a
    // 16-bit field.
    if (length > kMaxSegmentLength)
        throw EExifError::segmentTooLarge(length);

    QByteArray segment;
    segment.reserve(2 + length);
    segment.append("\xFF\xE1", 2);
    // The length counts its own two bytes and everything after them, but not the FF E1 marker;
    // hence the 2 + length checked below.
    AppendU16(segment, quint16(length), false);
    segment.append("Exif\0\0", 6);
    // Offsets inside the TIFF part are relative to this position, which WriteGroup receives.
    const qsizetype tiffHeaderAt = segment.size();
    segment.append(le ? "II" : "MM", 2);
    AppendU16(segment, 42, le);
    AppendU32(segment, kTiffHeaderBytes, le);
    // IFD0's next-IFD link points at IFD1 (main.end) only when a thumbnail follows; 0 ends the
    // chain.
    WriteGroup(segment, FEntrys, le, withThumbnail ? quint32(main.end) : 0, tiffHeaderAt, emptyIfd0);
    if (withThumbnail) {
        WriteGroup(segment, FThmEntrys, le, 0, tiffHeaderAt);
        segment.append(thumbnail);
    }
    // Confirms that the layout's sizes and WriteGroup's output agree; a mismatch would make the
    // length field wrong.
    if (segment.size() != 2 + length)
        throw std::logic_error("Exif segment length and written bytes disagree");
    return segment;
}

bool TExifInfo::WriteExif(const QString& DestFileName, bool IncludeThumbnail)
{
    // A missing file just returns false, with no error reported.
    if (!QFileInfo::exists(DestFileName))
        return false;
    // Writing after some directories were skipped while reading would drop them, so the write is
    // refused.
    if (FSkippedDirectories) {
        DoError(ExifErrorCode::BadStream);
        return false;
    }
    const QByteArray original = readWholeFile(DestFileName);
    // Anything that does not start with the SOI marker FF D8 is not taken as a JPEG.
    if (!original.startsWith("\xFF\xD8"))
        throw EExifError::notAnImage();

    QBuffer buffer;
    buffer.setData(original);
    buffer.open(QIODevice::ReadOnly);
    // The result is -1 when there is no Exif APP1 segment; the splice plan takes that position as
    // it is.
    const qint64 app1Position = FindApp1Marker(buffer, FSearchBytes);

    // This must come before BuildApp1Segment, which normalises pointers and rewrites IFD1 entries
    // in the held lists.
    HeldEntriesGuard guard(FEntrys, FThmEntrys);
    // The thumbnail is made from the whole file as read; when it cannot be made, the segment goes
    // without IFD1, and without IncludeThumbnail no IFD1 is written at all.
    const QByteArray segment = BuildApp1Segment(IncludeThumbnail ? thumbnailOf(original) : QByteArray());
    const App1Splice splice = PlanApp1Splice(original, app1Position);
    replaceFile(DestFileName, ApplyApp1Splice(original, splice, segment));
    // Reached only after the file was replaced; any exception before this point leaves the lists
    // restored by the guard.
    guard.keep();
    return true;
}
