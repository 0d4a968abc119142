// Tests of TExifInfo's writer: the setters, the user comment and MakerNote
// writers, and WriteExif on real JPEG files in a temporary folder, read back
// with the reader.
#include "ExifTestUtil.h"

#include "exif/CodePage.h"
#include "exif/ExifTags.h"
#include "imaging/JpegCodec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <vector>

using namespace exiftest;
namespace T = ExifTag;

using TextSetter = std::function<void(TExifInfo&, const QString&)>;
using Action = std::function<void(TExifInfo&)>;
// These declarations let the std::function types and the two enums travel through QTest data
// columns and QFETCH.
Q_DECLARE_METATYPE(TextSetter)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(TiffByteOrder)
Q_DECLARE_METATYPE(TExifUserCommentStyle)

namespace {

// The payload of an APP0 JFIF segment, without marker and length: 14 bytes.
const QByteArray kJfifPayload("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
// 8 header bytes and 32 filler bytes, 40 in all; makerNoteFromShortStreamChangesNothing compares
// against these bytes to show that the block was left alone.
const QByteArray kMakerNote = QByteArray("VELMONT\0", 8) + QByteArray(32, '\x5A');

// Every kind of entry the writer has to put back: inline and out-of-line
// values of each type, a rational without values, an undefined type code,
// all four main directories and a thumbnail directory.
ExifJpegBuilder richBuilder(TiffByteOrder order)
{
    // What is added here makes 7 entries in IFD0, 15 in Exif, 3 in GPS and 2 in Interoperability.
    // With the Exif, GPS and Interoperability pointers, the reader sees 30 entries in the main
    // list.
    ExifJpegBuilder b(order);
    b.ifd0()
        .ascii(T::Make, "Velmont")
        .ascii(T::Model, "QM-1") // 5 bytes: a value area
        .ascii(T::Artist, "Abc") // 4 bytes: inline
        .shorts(T::Orientation, {6})
        .rationals(T::XResolution, {{72, 1}})
        .raw(T::YResolution, TiffType::Rational, 0, {})
        .raw(0xC0DE, 13, 1, QByteArray("\x01\x02\x03\x04", 4));
    b.exif()
        .rationals(T::ExposureTime, {{1, 250}})
        .rationals(T::FNumber, {{28, 10}})
        .shorts(T::ISOSpeedRatings, {100, 200, 400})
        .undefined(T::ExifVersion, "0230")
        .ascii(T::DateTimeOriginal, "2009:01:02 03:04:05")
        .ascii(T::SubsecTimeOriginal, "50")
        .undefined(T::UserComment, QByteArray("ASCII\0\0\0hello", 13))
        .undefined(T::MakerNote, kMakerNote)
        .undefined(T::FileSource, QByteArray("\x03\xAA", 2))
        .bytes(0xC100, QByteArray("\x80\x7F", 2), TiffType::SByte)
        .sshorts(0xC101, {-2, 3})
        .slongs(0xC102, {-70000})
        .srationals(T::ExposureBiasValue, {{-1, 3}})
        .floats(0xC103, {1.5f, -0.25f})
        .doubles(0xC104, {2.25});
    b.gps()
        .ascii(T::GPSLatitudeRef, "N")
        .rationals(T::GPSLatitude, {{35, 1}, {40, 1}, {3000, 100}})
        .bytes(T::GPSAltitudeRef, QByteArray(1, '\0'));
    b.interop().ascii(T::InteroperabilityIndex, "R98").undefined(T::InteroperabilityVersion, "0100");
    // IFD1 gets JPEG compression and its own Make, and setThumbnail puts a 16 x 8 JPEG behind it.
    b.ifd1().shorts(T::Compression, {6}).ascii(T::Make, "Thumb");
    b.setThumbnail(makeJpegImage(16, 8));
    return b;
}

// True for entries whose values depend on where things land in the written segment. In the TIFF
// group these are the Exif and GPS pointers and the thumbnail offset and length; in Exif it is the
// Interoperability pointer. IFD0 and IFD1 entries both carry eiTIFF and are told apart by the list
// they are in.
bool isPointer(const TEntryItem& e)
{
    return (e.IFDNumber() == eiTIFF
               && (e.Tag() == T::ExifIFDPointer || e.Tag() == T::GPSInfoIFDPointer
                   || e.Tag() == T::JPEGInterchangeFormat || e.Tag() == T::JPEGInterchangeFormatLength))
        || (e.IFDNumber() == eiExif && e.Tag() == T::InteroperabilityIFDPointer);
}

// One entry as comparable text; pointer values depend on the layout and
// are left out.
QString describe(const TEntryItem& e)
{
    // The tag as four hex digits, then the directory and format numbers; tag 0x010F, for example,
    // starts the text with "010f/".
    QString text = QStringLiteral("%1/%2/%3").arg(e.Tag(), 4, 16, QLatin1Char('0')).arg(e.IFDNumber()).arg(e.Format());
    if (isPointer(e))
        return text;
    text += QLatin1Char(':');
    // Datas holds one of three shapes. No values (monostate) show as "-", raw bytes show as hex,
    // and a list of numbers or TExifPair rationals shows each item followed by a blank, so {{72,
    // 1}} becomes "72/1 ".
    std::visit(
        [&text](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                text += QStringLiteral("-");
            } else if constexpr (std::is_same_v<V, QByteArray>) {
                text += QString::fromLatin1(v.toHex());
            } else {
                for (const auto& value : v) {
                    using E = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<E, TExifPair>)
                        text += QStringLiteral("%1/%2 ").arg(value.Numerator).arg(value.Denominator);
                    else
                        text += QString::number(value) + QLatin1Char(' ');
                }
            }
        },
        e.Datas());
    return text;
}

// The lines keep the list's order, so comparing two descriptions checks order as well as content.
QStringList describe(const TEntryItems& list)
{
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i)
        lines << describe(list.Items(i));
    return lines;
}

QByteArray readFile(const QString& path)
{
    // A missing or unreadable file reads as empty.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// JPEG segment lengths are always big-endian, whatever the TIFF byte order.
quint16 be16(const QByteArray& b, qsizetype at)
{
    return quint16((quint8(b[at]) << 8) | quint8(b[at + 1]));
}

quint16 tiff16(const QByteArray& b, qsizetype at, bool le)
{
    // le chooses Intel order, low byte first; otherwise the bytes are read in Motorola order, as
    // be16 does.
    return le ? quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8)) : be16(b, at);
}

quint32 tiff32(const QByteArray& b, qsizetype at, bool le)
{
    // Each byte goes to bit 8i in Intel order and to bit 8(3 − i) in Motorola order, so 08 00 00
    // 00 read little-endian is 8.
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(b[at + i])) << (le ? 8 * i : 8 * (3 - i));
    return v;
}

// The markers of the segments between SOI and the start of scan.
QList<quint8> headerMarkers(const QByteArray& jpeg)
{
    QList<quint8> markers;
    // The walk starts after the 2-byte SOI. Each segment is FF, a marker byte and a big-endian
    // length that counts itself but not the marker, so the next segment lies 2 + length further
    // on. The walk stops at SOS, at a byte that is not FF, or when fewer than 4 bytes remain.
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size() && quint8(jpeg[pos]) == 0xFF && quint8(jpeg[pos + 1]) != 0xDA) {
        markers << quint8(jpeg[pos + 1]);
        pos += 2 + be16(jpeg, pos + 2);
    }
    return markers;
}

// A JPEG file in a temporary folder.
struct TempJpeg
{
    // dir is declared before path, so the folder exists when the constructor writes the file into
    // it; it is removed together with the object.
    QTemporaryDir dir;
    QString path;
    explicit TempJpeg(const QByteArray& bytes) { path = writeTestFile(dir, "photo.jpg", bytes); }
    QByteArray bytes() const { return readFile(path); }
    // Hidden files are listed too, so a temporary file left beside the photo would show up.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

const TEntryItem* entryOf(const TExifInfo& exif, bool thumbnail, quint16 tag, TExifIFD ifd)
{
    // Find returns null when no entry matches; blockOf checks for that.
    return (thumbnail ? exif.ThmEntrys() : exif.Entrys()).Find(tag, ifd);
}

QByteArray blockOf(const TExifInfo& exif, bool thumbnail, quint16 tag, TExifIFD ifd)
{
    const TEntryItem* e = entryOf(exif, thumbnail, tag, ifd);
    // A missing entry gives a marker that no expected block equals.
    return e ? e->GetByteBlock() : QByteArray("<absent>");
}

// What exiv2, the command-line tool, made of a file: another program's
// reading of what the writer wrote.
struct Exiv2Run
{
    // The code stays -1 when exiv2 is missing, does not finish or crashes, so a check on it fails
    // and the reason is in errors.
    int exitCode = -1;
    QString output;
    QString errors; // warnings and errors
};

Exiv2Run runExiv2(const QStringList& arguments)
{
    Exiv2Run run;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("exiv2"));
    // findExecutable searches PATH; without exiv2 the run carries only this message.
    if (program.isEmpty()) {
        run.errors = QStringLiteral("exiv2 not found (Debian package exiv2, installed by scripts/install-deps.sh)");
        return run;
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        run.errors = QStringLiteral("exiv2 did not finish");
        return run;
    }
    // A crash counts as failure even if the process left an exit code.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Writes the held entries into path and reads them back into a new reader.
void writeAndReread(TExifInfo& exif, const QString& path, TExifInfo& reread, bool thumbnail = false)
{
    // On failure, QVERIFY ends only this helper; the caller runs on with the test already marked
    // failed. Afterwards reread holds what the file now says.
    QVERIFY(exif.WriteExif(path, thumbnail));
    reread.SetImageFileName(path);
}

} // namespace

class TestExifWriter : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsEveryEntry_data();
    void roundTripKeepsEveryEntry();
    void segmentLayout_data();
    void segmentLayout();
    void unusualByteOrderMarkIsWrittenAsMM();
    void thumbnailEntriesAreAdded();
    void thumbnailReplacesWhatIfd1Described_data();
    void thumbnailReplacesWhatIfd1Described();
    void writeRefusedAfterADirectoryWasLeftOut();
    void undecodableImageIsWrittenWithoutThumbnail();
    void pointerToAnEmptyDirectoryBecomesZero();
    void entryAndDataSize();

    void textSetters_data();
    void textSetters();
    void dateSetters_data();
    void dateSetters();
    void subsecSetters_data();
    void subsecSetters();
    void firstByteSetters_data();
    void firstByteSetters();
    void userComment_data();
    void userComment();
    void userCommentSetterKeepsTheHeldCode();
    void makerNote_data();
    void makerNote();
    void makerNoteFromShortStreamChangesNothing();

    void oversizedSegmentIsRefused_data();
    void oversizedSegmentIsRefused();
    void refusedWriteRemovesAddedEntries();
    void refusedWriteKeepsIfd1AsItWas();
    void fileWithoutExif();
    void nothingHeldStillWritesAReadableSegment();
    void app1Placement_data();
    void app1Placement();
    void strayBytesBeforeTheOldSegment();
    void fileThatIsNotAJpeg();
    void missingFile();
};

// ------------------------------------------------------------ round trips

// clang-format off
void TestExifWriter::roundTripKeepsEveryEntry_data()
{
    QTest::addColumn<TiffByteOrder>("order");
    QTest::addColumn<bool>("withApp0");
    QTest::newRow("Intel") << TiffByteOrder::Intel << false;
    QTest::newRow("Motorola") << TiffByteOrder::Motorola << false;
    // Both byte orders, with and without an APP0 segment ahead of APP1.
    QTest::newRow("Intel behind APP0") << TiffByteOrder::Intel << true;
    QTest::newRow("Motorola behind APP0") << TiffByteOrder::Motorola << true;
}
// clang-format on

void TestExifWriter::roundTripKeepsEveryEntry()
{
    QFETCH(TiffByteOrder, order);
    QFETCH(bool, withApp0);
    ExifJpegBuilder b = richBuilder(order);
    // The JFIF segment goes between SOI and the Exif segment, so the writer has to keep a segment
    // that comes before APP1.
    if (withApp0)
        b.addSegmentBefore(0xE0, kJfifPayload);
    const QByteArray image = makeJpegImage(64, 48);
    TempJpeg file(b.jpeg(image));
    const QByteArray before = file.bytes();

    TExifInfo exif;
    exif.SetImageFileName(file.path);
    const QStringList main = describe(exif.Entrys());
    const QStringList thumbnail = describe(exif.ThmEntrys());
    // 30 is the count worked out at richBuilder.
    QCOMPARE(main.size(), 30);

    TExifInfo reread;
    // thumbnail is true, so IFD1 and its JPEG are written again.
    writeAndReread(exif, file.path, reread, true);
    QCOMPARE(reread.ByteOrder(), exif.ByteOrder());
    // describe leaves out pointer values, so the lists match even though the new layout moves
    // directories.
    QCOMPARE(describe(reread.Entrys()), main);
    QCOMPARE(describe(reread.ThmEntrys()), thumbnail);
    QCOMPARE(reread.Make(), QStringLiteral("Velmont"));
    // The third GPSLatitude rational keeps 3000/100 unreduced.
    QCOMPARE(reread.GPSLatitude(2).Text(), QStringLiteral("3000/100"));
    QCOMPARE(reread.InteroperabilityIndex(), QStringLiteral("R98"));

    // Segments in front of the old APP1 segment stay in front of the new
    // one; everything after it is kept byte for byte.
    const QByteArray after = file.bytes();
    // 2 for SOI alone; with APP0, its marker and length (4) and the 14-byte payload are added, 20
    // in all. App1Position is the offset of the APP1 marker.
    const qsizetype front = withApp0 ? 2 + 4 + kJfifPayload.size() : 2;
    QCOMPARE(after.left(front), before.left(front));
    QCOMPARE(exif.App1Position(), qint64(front));
    // A segment ends at its start plus 2 marker bytes plus the length field, which counts its own
    // 2 bytes.
    const qsizetype newEnd = front + 2 + be16(after, front + 2);
    const qsizetype oldEnd = front + 2 + be16(before, front + 2);
    QCOMPARE(after.mid(newEnd), before.mid(oldEnd));
    // image.mid(2) is the image without its SOI: its segments and scan data must end the file.
    QVERIFY(after.endsWith(image.mid(2)));

    // A second write of what was read back gives the same file.
    QVERIFY(reread.WriteExif(file.path, true));
    QCOMPARE(file.bytes(), after);
}

// clang-format off
void TestExifWriter::segmentLayout_data()
{
    QTest::addColumn<TiffByteOrder>("order");
    QTest::addColumn<bool>("thumbnail");
    QTest::newRow("Intel, no thumbnail") << TiffByteOrder::Intel << false;
    QTest::newRow("Motorola, no thumbnail") << TiffByteOrder::Motorola << false;
    QTest::newRow("Intel, thumbnail") << TiffByteOrder::Intel << true;
    QTest::newRow("Motorola, thumbnail") << TiffByteOrder::Motorola << true;
}
// clang-format on

void TestExifWriter::segmentLayout()
{
    QFETCH(TiffByteOrder, order);
    QFETCH(bool, thumbnail);
    // makeJpegImage's data carries its own JFIF APP0 segment, which the checks below expect right
    // after the new APP1.
    TempJpeg file(richBuilder(order).jpeg(makeJpegImage(320, 240)));
    TExifInfo exif;
    exif.SetImageFileName(file.path);
    QVERIFY(exif.WriteExif(file.path, thumbnail));
    const QByteArray out = file.bytes();
    const bool le = order == TiffByteOrder::Intel;
    // Each TIFF offset below is added to h to find its byte in the file.
    const qsizetype h = 12; // TIFF header: marker, length, "Exif\0\0"

    QCOMPARE(out.mid(2, 2), QByteArray("\xFF\xE1"));
    QCOMPARE(out.mid(6, 6), QByteArray("Exif\0\0", 6));
    QCOMPARE(out.mid(h, 2), le ? QByteArray("II") : QByteArray("MM"));
    // IFD0 starts right after the 8-byte TIFF header.
    QCOMPARE(tiff32(out, h + 4, le), quint32(8));

    // The length covers both directory groups and the thumbnail, and the
    // next segment starts right after it.
    const quint32 mainSize = exif.Entrys().DataSize();
    const quint16 length = be16(out, 4);
    // 16 = 2 length bytes + 6 for "Exif\0\0" + 8 for the TIFF header, while DataSize covers the
    // directories and their value areas. With a thumbnail, the IFD1 group and the JPEG bytes are
    // added.
    quint32 expected = mainSize + 16;
    qsizetype thumbnailLength = 0;
    if (thumbnail) {
        thumbnailLength = exif.ThmJPEGInterchangeFormatLength();
        expected += exif.ThmEntrys().DataSize() + thumbnailLength;
    }
    QCOMPARE(quint32(length), expected);
    // The length is counted from offset 4, so 4 + length is where the next segment's marker lies.
    QCOMPARE(out.mid(4 + length, 2), QByteArray("\xFF\xE0")); // the image's own JFIF segment

    // IFD0 starts at 8; its next-directory offset leads to IFD1 only when
    // a thumbnail is written.
    const int ifd0Count = exif.Entrys().IFDEntryCount(eiTIFF);
    // IFD0's entry count is the 16-bit value at offset 8. Its next-directory offset follows the
    // 2-byte count and the 12 bytes of each entry, hence h + 10 + 12n.
    QCOMPARE(int(tiff16(out, h + 8, le)), ifd0Count);
    const quint32 next = tiff32(out, h + 10 + 12 * ifd0Count, le);
    // IFD1 starts right after the main group, and 0 ends the chain when no thumbnail is written.
    QCOMPARE(next, thumbnail ? 8 + mainSize : 0u);
    if (thumbnail) {
        const quint32 jpegAt = exif.ThmJPEGInterchangeFormat();
        // The thumbnail JPEG directly follows the IFD1 group and ends exactly where the segment
        // does.
        QCOMPARE(jpegAt, 8 + mainSize + exif.ThmEntrys().DataSize());
        QCOMPARE(out.mid(h + jpegAt, 2), QByteArray("\xFF\xD8"));
        QCOMPARE(qsizetype(h + jpegAt + thumbnailLength), qsizetype(4 + length));
    }

    if (!thumbnail) {
        TExifInfo reread;
        reread.SetImageFileName(file.path);
        // Written without a thumbnail, the file has no IFD1 left, though the source file had one.
        QCOMPARE(reread.ThmEntrys().Count(), 0);
    }

    // Positions: an ASCII value of 3 characters sits in its entry, one of 4
    // in a value area of 5 bytes; every entry's tag is where Position says.
    const TEntryItem& first = exif.Entrys().Items(0);
    // Positions count from the TIFF header: 8 header bytes plus IFD0's 2-byte count put the first
    // entry at 10.
    QCOMPARE(first.Position(), 10u);
    const TEntryItem* artist = exif.Entrys().Find(T::Artist, eiTIFF);
    // A value of up to 4 bytes sits in the entry's value field at Position + 8 (2 tag, 2 type and
    // 4 count bytes come first) and has DataOffset 0.
    QCOMPARE(artist->DataOffset(), 0u);
    QCOMPARE(out.mid(h + artist->Position() + 8, 4), QByteArray("Abc\0", 4));
    const TEntryItem* model = exif.Entrys().Find(T::Model, eiTIFF);
    // 12 entry bytes plus a 5-byte value area; the value field then holds DataOffset, which points
    // at the text.
    QCOMPARE(model->EntrySize(), 17);
    QCOMPARE(tiff32(out, h + model->Position() + 8, le), model->DataOffset());
    QCOMPARE(out.mid(h + model->DataOffset(), 5), QByteArray("QM-1\0", 5));
    for (const TEntryItems* list : {&exif.Entrys(), &exif.ThmEntrys()}) {
        // IFD1 was not written in this case, so its positions say nothing about the file.
        if (list == &exif.ThmEntrys() && !thumbnail)
            break;
        for (int i = 0; i < list->Count(); ++i) {
            const TEntryItem& e = list->Items(i);
            QCOMPARE(tiff16(out, h + e.Position(), le), e.Tag());
        }
    }
    // The Exif directory follows IFD0 and its value areas.
    quint32 ifd0Bytes = 6;
    for (int i = 0; i < exif.Entrys().Count(); ++i) {
        if (exif.Entrys().Items(i).IFDNumber() == eiTIFF)
            ifd0Bytes += exif.Entrys().Items(i).EntrySize();
    }
    // The Exif directory comes right after IFD0 and its values.
    QCOMPARE(exif.ExifIFDPointer(), 8 + ifd0Bytes);
}

void TestExifWriter::unusualByteOrderMarkIsWrittenAsMM()
{
    // The reader takes any mark but "II" as big-endian; other programs
    // accept only "II" and "MM".
    ExifJpegBuilder b(TiffByteOrder::Motorola);
    // "AB" is neither "II" nor "MM", and the reader takes it as big-endian.
    b.setByteOrderMark("AB");
    b.ifd0().ascii(T::Make, "Velmont").shorts(T::Orientation, {8});
    TempJpeg file(b.jpeg(smallImage()));
    TExifInfo exif;
    exif.SetImageFileName(file.path);
    // ByteOrder reports the two mark bytes read as one 16-bit value, here 0x4241.
    QCOMPARE(exif.ByteOrder(), quint16(0x4241));

    TExifInfo reread;
    writeAndReread(exif, file.path, reread);
    // The rewritten header carries "MM" and the values still read correctly, so only the mark
    // changed, not the byte order.
    QCOMPARE(file.bytes().mid(12, 2), QByteArray("MM"));
    QCOMPARE(reread.Make(), QStringLiteral("Velmont"));
    QCOMPARE(reread.Orientation(), eoLeftBottom);
}

void TestExifWriter::thumbnailEntriesAreAdded()
{
    // IFD1 without compression and without a thumbnail of its own.
    ExifJpegBuilder b(TiffByteOrder::Intel);
    b.ifd0().ascii(T::Make, "Velmont");
    b.ifd1().ascii(T::Make, "Thumb");
    TempJpeg file(b.jpeg(makeJpegImage(400, 200)));
    TExifInfo exif;
    exif.SetImageFileName(file.path);
    QCOMPARE(exif.ThmEntrys().Count(), 1);

    TExifInfo reread;
    writeAndReread(exif, file.path, reread, true);
    // The write adds three entries to the writer's own IFD1 list besides Make, Compression among
    // them.
    QCOMPARE(exif.ThmEntrys().Count(), 4);
    QCOMPARE(reread.ThmCompression(), quint16(6));
    QCOMPARE(reread.ThmMake(), QStringLiteral("Thumb"));
    const quint32 length = reread.ThmJPEGInterchangeFormatLength();
    QVERIFY(length > 0);

    // The reader finds the embedded thumbnail, made to fit 160 x 120.
    QByteArray jpeg;
    reread.GetThumbnail(jpeg);
    // GetThumbnail returns exactly the stored number of bytes; 400 x 200 fits to 160 x 80.
    QCOMPARE(quint32(jpeg.size()), length);
    const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
    QCOMPARE(info.width, 160);
    QCOMPARE(info.height, 80);
}

// clang-format off
void TestExifWriter::thumbnailReplacesWhatIfd1Described_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray image = makeJpegImage(400, 200);
    // Entries shared by all three rows, among them two IFD1 entries that must survive the rewrite.
    auto camera = [](ExifJpegBuilder& b) {
        b.ifd0().ascii(T::Make, "Velmont").ascii(T::Model, "QM-1");
        b.exif().ascii(T::DateTimeOriginal, "2009:01:02 03:04:05");
        b.ifd1().rationals(T::XResolution, {{72, 1}}).shorts(T::ResolutionUnit, {2});
    };
    {
        // As early cameras wrote it: 80 x 60 RGB pixels in one strip.
        ExifJpegBuilder b(TiffByteOrder::Intel);
        camera(b);
        b.setUncompressedThumbnail(80, 60);
        QTest::newRow("uncompressed thumbnail, Intel") << b.jpeg(image);
    }
    {
        ExifJpegBuilder b(TiffByteOrder::Motorola);
        camera(b);
        // A smaller uncompressed thumbnail, in Motorola order.
        b.setUncompressedThumbnail(16, 12);
        QTest::newRow("uncompressed thumbnail, Motorola") << b.jpeg(image);
    }
    {
        // Compression given as LONG: the reader's SHORT accessor sees 0.
        ExifJpegBuilder b(TiffByteOrder::Intel);
        camera(b);
        b.ifd1().longs(T::Compression, {6});
        QTest::newRow("compression held as LONG") << b.jpeg(image);
    }
}
// clang-format on

void TestExifWriter::thumbnailReplacesWhatIfd1Described()
{
    QFETCH(QByteArray, file);
    TempJpeg photo(file);
    TExifInfo exif;
    exif.SetImageFileName(photo.path);
    // In every row, the reader sees no JPEG compression in IFD1 before the write.
    QVERIFY(exif.ThmCompression() != 6);

    TExifInfo reread;
    writeAndReread(exif, photo.path, reread, true);

    // IFD1 says JPEG, with nothing left of the strips beside it; the rest of
    // what it held stays.
    QCOMPARE(reread.ThmCompression(), quint16(6));
    // Compression is written as SHORT 6 even where it was a LONG before.
    QCOMPARE(reread.ThmEntrys().Find(T::Compression, eiTIFF)->Format(), quint8(ExifFormat::Short));
    for (quint16 tag : {T::StripOffsets, T::RowsPerStrip, T::StripByteCounts})
        QVERIFY2(!reread.ThmTagExists(tag, eiTIFF), qPrintable(QString::number(tag, 16)));
    QCOMPARE(reread.ThmXResolution(), TExifRational(72, 1));
    QCOMPARE(reread.ThmResolutionUnit(), quint16(2));
    // The write updates the held thumbnail list itself, so it matches what is read back.
    QCOMPARE(describe(reread.ThmEntrys()), describe(exif.ThmEntrys()));
    QCOMPARE(reread.Make(), QStringLiteral("Velmont"));

    // Our reader takes the written thumbnail...
    QByteArray thumbnail;
    reread.GetThumbnail(thumbnail);
    QCOMPARE(quint32(thumbnail.size()), reread.ThmJPEGInterchangeFormatLength());
    const imaging::JpegInfo info = imaging::readJpegInfo(thumbnail);
    QCOMPARE(info.width, 160);
    QCOMPARE(info.height, 80);

    // ...and so does exiv2, without a warning.
    const Exiv2Run print = runExiv2({QStringLiteral("-pt"), photo.path});
    // exiv2 must exit with 0 and print nothing to standard error.
    QVERIFY2(print.exitCode == 0 && print.errors.isEmpty(), qPrintable(print.errors));
    QVERIFY2(print.output.contains(QStringLiteral("Exif.Thumbnail.Compression")), qPrintable(print.output));
    QVERIFY2(print.output.contains(QStringLiteral("JPEG")), qPrintable(print.output));
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // (exiv2 0.27 ends its extract action with a non-zero code even when it
    // wrote the thumbnail; what it wrote and said is what counts.)
    const Exiv2Run extract = runExiv2({QStringLiteral("-et"), QStringLiteral("-l"), out.path(), photo.path});
    QVERIFY2(extract.errors.isEmpty(), qPrintable(extract.errors));
    // Both programs find the same thumbnail bytes.
    QCOMPARE(readFile(out.filePath(QStringLiteral("photo-thumb.jpg"))), thumbnail);
}

void TestExifWriter::writeRefusedAfterADirectoryWasLeftOut()
{
    // The Interoperability pointer leads beyond the data: the reader leaves
    // that directory out, and writing would drop it from the file.
    ExifJpegBuilder b(TiffByteOrder::Intel);
    b.ifd0().ascii(T::Make, "Velmont");
    b.exif().ascii(T::DateTimeOriginal, "2009:01:02 03:04:05");
    // field writes the pointer value as given, far past the end of the data.
    b.exif().field(T::InteroperabilityIFDPointer, TiffType::Long, 1, 0x7FFFFF00);
    TempJpeg file(b.jpeg(makeJpegImage(40, 30)));
    const QByteArray before = file.bytes();
    TExifInfo exif;
    exif.SetImageFileName(file.path);
    // The reader keeps a note that it left a directory out.
    QVERIFY(exif.HasSkippedDirectories());
    exif.SetArtist(QStringLiteral("Abc"));
    const QStringList held = describe(exif.Entrys());

    // With or without a thumbnail, the write is refused as BadStream instead of producing a file
    // that lacks the Interoperability directory.
    for (bool thumbnail : {false, true}) {
        try {
            exif.WriteExif(file.path, thumbnail);
            QFAIL("a file was written without the directory the read left out");
        } catch (const EExifError& e) {
            QCOMPARE(e.errorCode(), ExifErrorCode::BadStream);
            QCOMPARE(e.message(), QStringLiteral("TExifInfo: 不正なストリーム"));
        }
    }
    ErrorRecorder recorder;
    recorder.attach(exif);
    // With a recorder, the refusal returns false and records BadStream once. The file, the folder
    // and the held entries stay as before, and no temporary file is left behind.
    QCOMPARE(exif.WriteExif(file.path, false), false);
    QCOMPARE(recorder.codes, QList<int>{ExifErrorCode::BadStream});
    QCOMPARE(file.bytes(), before);
    QCOMPARE(file.files(), QStringList{QStringLiteral("photo.jpg")});
    QCOMPARE(describe(exif.Entrys()), held);
    // A file that does not exist is still just false.
    QCOMPARE(exif.WriteExif(file.dir.filePath(QStringLiteral("missing.jpg")), false), false);

    // Entries read whole from another file write as usual.
    ExifJpegBuilder sound(TiffByteOrder::Intel);
    sound.ifd0().ascii(T::Make, "Sound");
    TempJpeg other(sound.jpeg(makeJpegImage(40, 30)));
    // Reading another file clears the skipped-directory state, so writing is allowed again, even
    // onto the first file.
    exif.SetImageFileName(other.path);
    QVERIFY(!exif.HasSkippedDirectories());
    TExifInfo reread;
    writeAndReread(exif, file.path, reread);
    QCOMPARE(reread.Make(), QStringLiteral("Sound"));
    QCOMPARE(recorder.codes, QList<int>{ExifErrorCode::BadStream});
}

void TestExifWriter::undecodableImageIsWrittenWithoutThumbnail()
{
    // A frame header with no tables or scan behind it: the reader gets the
    // image size, but no thumbnail can be made.
    ExifJpegBuilder b(TiffByteOrder::Motorola);
    b.ifd0().ascii(T::Make, "Velmont");
    b.ifd1().shorts(T::Compression, {6});
    b.setThumbnail(makeJpegImage(16, 8));
    const QByteArray frameOnly("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x10\x00\x10\x03"
                               "\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9",
        23);
    TempJpeg file(b.jpeg(frameOnly));
    TExifInfo exif;
    exif.SetImageFileName(file.path);

    TExifInfo reread;
    writeAndReread(exif, file.path, reread, true);
    QCOMPARE(reread.Make(), QStringLiteral("Velmont"));
    // Asked for a thumbnail it cannot make, the writer writes no IFD1 at all instead of failing,
    // and the old embedded thumbnail is not kept either.
    QCOMPARE(reread.ThmEntrys().Count(), 0);
    // The image data behind the Exif segment is kept, EOI included.
    QVERIFY(file.bytes().endsWith(QByteArray("\xFF\xD9", 2)));
}

void TestExifWriter::pointerToAnEmptyDirectoryBecomesZero()
{
    // IFD0: Make, an Exif pointer and a GPS pointer to a directory without
    // entries. Left pointing at "the start of the GPS directory", which is
    // the end of the data, the pointer would make the file unreadable.
    const QByteArray tiff = QByteArray("MM\x00\x2A\x00\x00\x00\x08", 8) + QByteArray("\x00\x03", 2)
        + QByteArray("\x01\x0F\x00\x02\x00\x00\x00\x03"
                     "ab\x00\x00",
            12)
        + QByteArray("\x87\x69\x00\x04\x00\x00\x00\x01\x00\x00\x00\x32", 12)
        + QByteArray("\x88\x25\x00\x04\x00\x00\x00\x01\x00\x00\x00\x44", 12) + QByteArray(4, '\0')
        + QByteArray("\x00\x01", 2)
        + QByteArray("\x90\x00\x00\x07\x00\x00\x00\x04"
                     "0230",
            12)
        + QByteArray(4, '\0') + QByteArray(6, '\0');
    TempJpeg file(
        QByteArray("\xFF\xD8", 2) + markerSegment(0xE1, QByteArray("Exif\0\0", 6) + tiff) + smallImage().mid(2));
    TExifInfo exif;
    exif.SetImageFileName(file.path);
    QCOMPARE(exif.GPSInfoIFDPointer(), 68u);
    // The GPS pointer read from the file leads to a directory with no entries.
    QCOMPARE(exif.Entrys().IFDEntryCount(eiGPS), 0);

    TExifInfo reread;
    writeAndReread(exif, file.path, reread);
    // The write sets the held GPS pointer to 0, and the list read back matches the held one.
    QCOMPARE(exif.GPSInfoIFDPointer(), 0u);
    QCOMPARE(describe(reread.Entrys()), describe(exif.Entrys()));
    // The Exif directory still reads correctly, so its pointer was written correctly.
    QCOMPARE(reread.ExifVersion(), QStringLiteral("0230"));
}

void TestExifWriter::entryAndDataSize()
{
    ExifJpegBuilder b(TiffByteOrder::Intel);
    // Artist's 4 bytes fit inline, Model's 5 need a value area, and XResolution has a count of 0.
    b.ifd0().ascii(T::Artist, "Abc").ascii(T::Model, "QM-1").raw(T::XResolution, TiffType::Rational, 0, {});
    b.exif().shorts(T::ISOSpeedRatings, {1, 2, 3}).undefined(T::ExifVersion, "0230").undefined(T::MakerNote, "12345");
    b.exif().raw(0xC0DE, 13, 7, QByteArray(4, '\0'));
    TExifInfo exif;
    readBuilt(exif, b);
    const TEntryItems& list = exif.Entrys();
    const auto sizeOf = [&](quint16 tag, TExifIFD ifd) { return int(list.Find(tag, ifd)->EntrySize()); };
    // EntrySize is 12 plus any value area. Model's 5 bytes give 17, three SHORTs (6 bytes) give 18
    // and a 5-byte MakerNote gives 17. Values of 4 bytes or less, or no values at all, stay at 12.
    QCOMPARE(sizeOf(T::Artist, eiTIFF), 12);
    QCOMPARE(sizeOf(T::Model, eiTIFF), 17);
    QCOMPARE(sizeOf(T::XResolution, eiTIFF), 12); // a rational without values
    QCOMPARE(sizeOf(T::ISOSpeedRatings, eiExif), 18);
    QCOMPARE(sizeOf(T::ExifVersion, eiExif), 12);
    QCOMPARE(sizeOf(T::MakerNote, eiExif), 17);
    // A type code the reader does not know keeps its 4 bytes inline and its count of 7, so it is
    // written back as it came.
    QCOMPARE(sizeOf(0xC0DE, eiExif), 12);                    // an undefined type code
    QCOMPARE(list.Find(0xC0DE, eiExif)->WrittenCount(), 7u); // keeps its count
    // IFD0 (3 entries + pointer) and Exif: 6 each plus their entry sizes.
    QCOMPARE(int(list.DataSize()), (6 + 12 + 17 + 12 + 12) + (6 + 18 + 12 + 17 + 12));

    // The sum is kept to 16 bits; DataBytes is exact.
    QBuffer big;
    // 65636 bytes become the new MakerNote.
    big.setData(QByteArray(65536 + 100, 'M'));
    big.open(QIODevice::ReadOnly);
    // Size 0 copies the whole stream.
    exif.WriteToMakerNote(big, 0);
    // DataBytes is the exact 64-bit sum. The MakerNote entry is now 12 + 65636 bytes, while the
    // ISO, ExifVersion and 0xC0DE entries stay at 18, 12 and 12.
    QCOMPARE(list.DataBytes(), qint64(6 + 12 + 17 + 12 + 12) + (6 + 18 + 12 + 12 + 65536 + 100 + 12));
    QCOMPARE(int(list.DataSize()), int(list.DataBytes() % 65536));
    // This entry's size is kept to 16 bits as well: 65648 becomes 112.
    QCOMPARE(int(list.Find(T::MakerNote, eiExif)->EntrySize()), (12 + 65536 + 100) % 65536);
}

// ---------------------------------------------------------------- setters

// clang-format off
void TestExifWriter::textSetters_data()
{
    QTest::addColumn<TextSetter>("setter");
    QTest::addColumn<bool>("thumbnail");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("stored");

    // asciiRule is false only for the main Model setter, which stores non-ASCII text in code page
    // 932 instead of refusing it; the thumbnail Model setter keeps the rule.
    struct Setter {
        const char* name;
        TextSetter set;
        bool thumbnail;
        quint16 tag;
        bool asciiRule;
    };
    const Setter setters[] = {
        {"Artist", &TExifInfo::SetArtist, false, T::Artist, true},
        {"Copyright", &TExifInfo::SetCopyright, false, T::Copyright, true},
        {"ImageDescription", &TExifInfo::SetImageDescription, false, T::ImageDescription, true},
        {"Make", &TExifInfo::SetMake, false, T::Make, true},
        {"Model", &TExifInfo::SetModel, false, T::Model, false},
        {"Software", &TExifInfo::SetSoftware, false, T::Software, true},
        {"ThmArtist", &TExifInfo::SetThmArtist, true, T::Artist, true},
        {"ThmCopyright", &TExifInfo::SetThmCopyright, true, T::Copyright, true},
        {"ThmImageDescription", &TExifInfo::SetThmImageDescription, true, T::ImageDescription, true},
        {"ThmMake", &TExifInfo::SetThmMake, true, T::Make, true},
        {"ThmModel", &TExifInfo::SetThmModel, true, T::Model, true},
        {"ThmSoftware", &TExifInfo::SetThmSoftware, true, T::Software, true},
    };
    const QString kanji = QStringLiteral("写真機");
    for (const Setter& s : setters) {
        const QByteArray name(s.name);
        // The stored block ends with a NUL: 11 bytes for 10 characters.
        QTest::newRow(name + ": ASCII") << s.set << s.thumbnail << int(s.tag) << QStringLiteral("Velmont QM")
                                        << 0 << QByteArray("Velmont QM\0", 11);
        if (s.asciiRule)
            QTest::newRow(name + ": kanji refused") << s.set << s.thumbnail << int(s.tag) << kanji
                                                    << ExifErrorCode::NonAsciiText << QByteArray("old\0", 4);
        else
            QTest::newRow(name + ": kanji stored in the code page")
                << s.set << s.thumbnail << int(s.tag) << kanji << 0 << encodeCp932(kanji) + QByteArray(1, '\0');
    }
    // Code units 128-255 pass the rule; the code page turns é into "?".
    QTest::newRow("Make: Latin-1 passes") << TextSetter(&TExifInfo::SetMake) << false << int(T::Make)
                                          << QStringLiteral("Café") << 0 << QByteArray("Caf?\0", 5);
    // An empty text still stores one NUL byte.
    QTest::newRow("Artist: empty") << TextSetter(&TExifInfo::SetArtist) << false << int(T::Artist) << QString()
                                   << 0 << QByteArray(1, '\0');
}
// clang-format on

void TestExifWriter::textSetters()
{
    QFETCH(TextSetter, setter);
    QFETCH(bool, thumbnail);
    QFETCH(int, tag);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(QByteArray, stored);

    // An existing entry is replaced (IFD1's Software is a SHORT)...
    ExifJpegBuilder b(TiffByteOrder::Intel);
    // Every tag already exists with "old" in both directories, so each row tests replacing an
    // entry.
    b.ifd0().ascii(T::Make, "old").ascii(T::Artist, "old").ascii(T::Copyright, "old");
    b.ifd0().ascii(T::ImageDescription, "old").ascii(T::Model, "old").ascii(T::Software, "old");
    b.ifd1().ascii(T::Make, "old").ascii(T::Artist, "old").ascii(T::Copyright, "old");
    b.ifd1().ascii(T::ImageDescription, "old").ascii(T::Model, "old").shorts(T::Software, {7});
    TempJpeg file(b.jpeg(smallImage()));
    TExifInfo exif;
    exif.SetImageFileName(file.path);
    const TEntryItem* entry = entryOf(exif, thumbnail, quint16(tag), eiTIFF);
    // The entry is kept by pointer, to check later that it is changed in place and not swapped for
    // a new object.
    const QByteArray before = entry->GetByteBlock();
    const int count = exif.Entrys().Count() + exif.ThmEntrys().Count();

    // errorCodeOf gives 1 when nothing is raised, hence the mapping for rows that succeed.
    QCOMPARE(errorCodeOf([&] { setter(exif, text); }), code == 0 ? 1 : code);
    ErrorRecorder recorder;
    recorder.attach(exif);
    // With the recorder attached, the second call repeats the first: refused text records its code
    // and still changes nothing.
    setter(exif, text);
    QCOMPARE(recorder.codes, code == 0 ? QList<int>{} : QList<int>{code});
    // Neither call adds or removes entries, and the entry object stays the same.
    QCOMPARE(exif.Entrys().Count() + exif.ThmEntrys().Count(), count);
    QCOMPARE(entry, entryOf(exif, thumbnail, quint16(tag), eiTIFF));
    if (code != 0) {
        QCOMPARE(entry->GetByteBlock(), before);
        return;
    }
    QCOMPARE(entry->Format(), ExifFormat::Ascii); // whatever it was before
    QCOMPARE(entry->GetByteBlock(), stored);

    // ...and a new one is appended, last in its directory.
    TExifInfo fresh;
    // On a reader that has read nothing, the setter appends the entry to the list of its directory
    // group.
    setter(fresh, text);
    const TEntryItems& list = thumbnail ? fresh.ThmEntrys() : fresh.Entrys();
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list.Items(0).GetByteBlock(), stored);

    TExifInfo reread;
    writeAndReread(exif, file.path, reread, thumbnail);
    // After a write and a fresh read, the same bytes come back.
    QCOMPARE(blockOf(reread, thumbnail, quint16(tag), eiTIFF), stored);
}

// clang-format off
void TestExifWriter::dateSetters_data()
{
    QTest::addColumn<Action>("set");
    QTest::addColumn<bool>("thumbnail");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("ifd");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("stored");

    // The 678 milliseconds must be dropped when the value is formatted.
    const QDateTime when(QDate(2009, 1, 2), QTime(3, 4, 5, 678));
    // text and date wrap a setter member function and its argument into one Action, so rows of
    // both kinds share the column.
    const auto text = [](void (TExifInfo::*set)(const QString&), QString value) {
        return Action([set, value](TExifInfo& e) { (e.*set)(value); });
    };
    const auto date = [](void (TExifInfo::*set)(const QDateTime&), QDateTime value) {
        return Action([set, value](TExifInfo& e) { (e.*set)(value); });
    };
    // Date text is always 19 characters: 10 characters are padded with 9 blanks.
    QTest::newRow("DateTimeOriginalText: short text padded with blanks")
        << text(&TExifInfo::SetDateTimeOriginalText, "2009:01:02") << false << int(T::DateTimeOriginal)
        << int(eiExif) << 0 << QStringLiteral("2009:01:02         ");
    QTest::newRow("DateTimeText: 19 characters as they are")
        << text(&TExifInfo::SetDateTimeText, "2010:11:12 13:14:15") << false << int(T::DateTime) << int(eiTIFF)
        << 0 << QStringLiteral("2010:11:12 13:14:15");
    // Longer text is cut after 19 characters, which drops ".250".
    QTest::newRow("DateTimeDigitizedText: long text cut to 19")
        << text(&TExifInfo::SetDateTimeDigitizedText, "2010:11:12 13:14:15.250") << false
        << int(T::DateTimeDigitized) << int(eiExif) << 0 << QStringLiteral("2010:11:12 13:14:15");
    QTest::newRow("ThmDateTimeText: empty text is 19 blanks")
        << text(&TExifInfo::SetThmDateTimeText, QString()) << true << int(T::DateTime) << int(eiTIFF) << 0
        << QString(19, QLatin1Char(' '));
    // Non-ASCII text is not refused here; 5 characters plus 14 blanks make 19.
    QTest::newRow("DateTimeText: no ASCII rule")
        << text(&TExifInfo::SetDateTimeText, QStringLiteral("二〇〇九年")) << false << int(T::DateTime)
        << int(eiTIFF) << 0 << QStringLiteral("二〇〇九年") + QString(14, QLatin1Char(' '));
    QTest::newRow("DateTime: value formatted, milliseconds dropped")
        << date(&TExifInfo::SetDateTime, when) << false << int(T::DateTime) << int(eiTIFF) << 0
        << QStringLiteral("2009:01:02 03:04:05");
    QTest::newRow("DateTimeOriginal: value") << date(&TExifInfo::SetDateTimeOriginal, when) << false
                                             << int(T::DateTimeOriginal) << int(eiExif) << 0
                                             << QStringLiteral("2009:01:02 03:04:05");
    QTest::newRow("DateTimeDigitized: value") << date(&TExifInfo::SetDateTimeDigitized, when) << false
                                              << int(T::DateTimeDigitized) << int(eiExif) << 0
                                              << QStringLiteral("2009:01:02 03:04:05");
    QTest::newRow("ThmDateTime: value") << date(&TExifInfo::SetThmDateTime, when) << true << int(T::DateTime)
                                        << int(eiTIFF) << 0 << QStringLiteral("2009:01:02 03:04:05");
    // An invalid QDateTime raises DateUnknown, and the builder's old text stays.
    QTest::newRow("DateTimeOriginal: invalid value refused")
        << date(&TExifInfo::SetDateTimeOriginal, QDateTime()) << false << int(T::DateTimeOriginal) << int(eiExif)
        << ExifErrorCode::DateUnknown << QStringLiteral("2000:01:01 00:00:00");
}
// clang-format on

void TestExifWriter::dateSetters()
{
    QFETCH(Action, set);
    QFETCH(bool, thumbnail);
    QFETCH(int, tag);
    QFETCH(int, ifd);
    QFETCH(int, code);
    QFETCH(QString, stored);

    ExifJpegBuilder b(TiffByteOrder::Motorola);
    b.ifd0().ascii(T::Make, "Velmont");
    b.exif().ascii(T::DateTimeOriginal, "2000:01:01 00:00:00");
    TempJpeg file(b.jpeg(smallImage()));
    TExifInfo exif;
    exif.SetImageFileName(file.path);
    QCOMPARE(errorCodeOf([&] { set(exif); }), code == 0 ? 1 : code);

    // Each setter creates or replaces its entry in the given list and directory; the thumbnail
    // setter uses the IFD1 list.
    const TEntryItem* entry = entryOf(exif, thumbnail, quint16(tag), TExifIFD(ifd));
    QVERIFY(entry);
    QCOMPARE(entry->GetStringData(), stored);
    TExifInfo reread;
    // The thumbnail flag is passed so that an IFD1 entry is written too.
    writeAndReread(exif, file.path, reread, thumbnail);
    QCOMPARE(entryOf(reread, thumbnail, quint16(tag), TExifIFD(ifd))->GetStringData(), stored);
}

// clang-format off
void TestExifWriter::subsecSetters_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("stored");
    // The value is stored as decimal text without padding, keeping a minus sign, and reads back as
    // the same integer.
    QTest::newRow("SubsecTime 0") << 0 << 0 << QStringLiteral("0");
    QTest::newRow("SubsecTime 50") << 0 << 50 << QStringLiteral("50");
    QTest::newRow("SubsecTimeOriginal 7, no leading zeros") << 1 << 7 << QStringLiteral("7");
    QTest::newRow("SubsecTimeDigitized 123456") << 2 << 123456 << QStringLiteral("123456");
    QTest::newRow("SubsecTimeDigitized negative") << 2 << -3 << QStringLiteral("-3");
}
// clang-format on

void TestExifWriter::subsecSetters()
{
    QFETCH(int, which);
    QFETCH(int, value);
    QFETCH(QString, stored);
    // Indexed by which: 0, 1 and 2, as in the switch below.
    static constexpr quint16 tags[] = {T::SubsecTime, T::SubsecTimeOriginal, T::SubsecTimeDigitized};

    // The rich file already holds SubsecTimeOriginal "50", which row 1 replaces; the other two
    // tags are added.
    TempJpeg file(richBuilder(TiffByteOrder::Intel).jpeg(smallImage()));
    TExifInfo exif;
    exif.SetImageFileName(file.path);
    switch (which) {
    case 0:
        exif.SetSubsecTime(value);
        break;
    case 1:
        exif.SetSubsecTimeOriginal(value);
        break;
    default:
        exif.SetSubsecTimeDigitized(value);
        break;
    }
    QCOMPARE(exif.Entrys().Find(tags[which], eiExif)->GetStringData(), stored);

    TExifInfo reread;
    writeAndReread(exif, file.path, reread);
    const qint32 back = which == 0 ? reread.SubsecTime()
        : which == 1               ? reread.SubsecTimeOriginal()
                                   : reread.SubsecTimeDigitized();
    QCOMPARE(back, value);
}

// clang-format off
void TestExifWriter::firstByteSetters_data()
{
    QTest::addColumn<bool>("sceneType");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("stored");
    // The rich file holds FileSource as the two bytes 03 AA, no SceneType.
    QTest::newRow("FileSource: first byte replaced, rest kept") << false << 1 << QByteArray("\x01\xAA", 2);
    QTest::newRow("FileSource: low byte only") << false << 0x1FE << QByteArray("\xFE\xAA", 2);
    // An absent SceneType is appended as a single byte.
    QTest::newRow("SceneType: absent, one byte appended") << true << 1 << QByteArray("\x01", 1);
}
// clang-format on

void TestExifWriter::firstByteSetters()
{
    QFETCH(bool, sceneType);
    QFETCH(int, value);
    QFETCH(QByteArray, stored);
    const quint16 tag = sceneType ? T::SceneType : T::FileSource;

    TempJpeg file(richBuilder(TiffByteOrder::Motorola).jpeg(smallImage()));
    TExifInfo exif;
    exif.SetImageFileName(file.path);
    const int count = exif.Entrys().Count();
    sceneType ? exif.SetSceneType(value) : exif.SetFileSource(value);
    // Only the appended SceneType changes the entry count.
    QCOMPARE(exif.Entrys().Count(), count + (sceneType ? 1 : 0));
    const TEntryItem* entry = exif.Entrys().Find(tag, eiExif);
    QCOMPARE(entry->Format(), ExifFormat::Undefined);
    QCOMPARE(entry->GetByteBlock(), stored);

    TExifInfo reread;
    writeAndReread(exif, file.path, reread);
    // Read back, the getters give the low byte.
    QCOMPARE(sceneType ? reread.SceneType() : reread.FileSource(), value & 0xFF);
    QCOMPARE(reread.Entrys().Find(tag, eiExif)->GetByteBlock(), stored);
}

// clang-format off
void TestExifWriter::userComment_data()
{
    QTest::addColumn<TiffByteOrder>("order");
    QTest::addColumn<TExifUserCommentStyle>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<TExifUserCommentStyle>("readBack");

    const QString japanese = QStringLiteral("日本の写真a");
    // The "UNICODE\0" code, then the FF FE mark, then each UTF-16 code unit low byte first; each
    // character of this text is a single code unit.
    QByteArray utf16le("UNICODE\0\xFF\xFE", 10);
    for (QChar c : japanese) {
        utf16le.append(char(c.unicode() & 0xFF));
        utf16le.append(char(c.unicode() >> 8));
    }
    QTest::newRow("ASCII") << TiffByteOrder::Intel << ucAscii << QStringLiteral("hello") << 0
                           << QByteArray("ASCII\0\0\0hello", 13) << ucAscii;
    // Kanji under the ASCII code raise NonAsciiText and leave the rich file's "hello".
    QTest::newRow("ASCII: kanji refused") << TiffByteOrder::Intel << ucAscii << japanese
                                          << ExifErrorCode::NonAsciiText << QByteArray("ASCII\0\0\0hello", 13)
                                          << ucAscii;
    QTest::newRow("JIS") << TiffByteOrder::Motorola << ucJIS << japanese << 0
                         << QByteArray("JIS\0\0\0\0\0", 8) + encodeIso2022Jp(japanese) << ucJIS;
    // UNICODE comments are written little-endian behind the mark, whichever byte order the file
    // has.
    QTest::newRow("UNICODE little-endian in a Motorola file")
        << TiffByteOrder::Motorola << ucUnicode << japanese << 0 << utf16le << ucUnicode;
    QTest::newRow("UNICODE in an Intel file") << TiffByteOrder::Intel << ucUnicode << japanese << 0 << utf16le
                                              << ucUnicode;
    // The undefined code is 8 zero bytes, followed by the text in code page 932.
    QTest::newRow("undefined") << TiffByteOrder::Intel << ucUndefined << japanese << 0
                               << QByteArray(8, '\0') + encodeCp932(japanese) << ucUndefined;
    // ucUnknown writes the undefined code, so the comment reads back as ucUndefined.
    QTest::newRow("unknown written as undefined") << TiffByteOrder::Intel << ucUnknown << QStringLiteral("abc") << 0
                                                  << QByteArray(8, '\0') + "abc" << ucUndefined;
}
// clang-format on

void TestExifWriter::userComment()
{
    QFETCH(TiffByteOrder, order);
    QFETCH(TExifUserCommentStyle, code);
    QFETCH(QString, text);
    QFETCH(int, error);
    QFETCH(QByteArray, block);
    QFETCH(TExifUserCommentStyle, readBack);

    TempJpeg file(richBuilder(order).jpeg(smallImage()));
    TExifInfo exif;
    exif.SetImageFileName(file.path);
    // WriteUserComment takes the code as an argument.
    QCOMPARE(errorCodeOf([&] { exif.WriteUserComment(text, code); }), error == 0 ? 1 : error);
    QCOMPARE(blockOf(exif, false, T::UserComment, eiExif), block);

    TExifInfo reread;
    writeAndReread(exif, file.path, reread);
    QCOMPARE(blockOf(reread, false, T::UserComment, eiExif), block);
    QCOMPARE(reread.UserCommentStyle(), readBack);
    // The refused row keeps "hello", so its text is not compared.
    if (error == 0)
        QCOMPARE(reread.UserComment(), text);
}

void TestExifWriter::userCommentSetterKeepsTheHeldCode()
{
    // A comment written big-endian as UNICODE gets its new text as
    // little-endian UTF-16 behind a byte-order mark.
    ExifJpegBuilder b(TiffByteOrder::Motorola);
    // The held comment is UNICODE, big-endian and without a mark, and reads as "old".
    b.exif().undefined(T::UserComment, QByteArray("UNICODE\0\0o\0l\0d", 14));
    TempJpeg file(b.jpeg(smallImage()));
    TExifInfo exif;
    exif.SetImageFileName(file.path);
    QCOMPARE(exif.UserComment(), QStringLiteral("old"));
    // SetUserComment takes the code from the held comment instead of from an argument.
    exif.SetUserComment(QStringLiteral("新しい"));
    QVERIFY(blockOf(exif, false, T::UserComment, eiExif).startsWith(QByteArray("UNICODE\0\xFF\xFE\xB0\x65", 12)));
    TExifInfo reread;
    writeAndReread(exif, file.path, reread);
    QCOMPARE(reread.UserCommentStyle(), ucUnicode);
    QCOMPARE(reread.UserComment(), QStringLiteral("新しい"));

    // Without a comment the code is "undefined".
    TExifInfo fresh;
    fresh.SetUserComment(QStringLiteral("abc"));
    QCOMPARE(blockOf(fresh, false, T::UserComment, eiExif), QByteArray(8, '\0') + "abc");
}

// clang-format off
void TestExifWriter::makerNote_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("copied");
    QTest::addColumn<QByteArray>("block");
    // The copy replaces the whole block, so the 40-byte note becomes the 4 copied bytes.
    QTest::newRow("longer block cut") << true << QByteArray("abcd") << qint64(0) << qint64(4) << qint64(4)
                                      << QByteArray("abcd");
    QTest::newRow("part of the stream") << true << QByteArray("abcdefgh") << qint64(0) << qint64(3) << qint64(3)
                                        << QByteArray("abc");
    // A size of 0 or below reads from the stream's position to its end.
    QTest::newRow("size 0 takes the whole stream") << true << QByteArray("abcdefgh") << qint64(0) << qint64(0)
                                                   << qint64(8) << QByteArray("abcdefgh");
    QTest::newRow("negative size") << true << QByteArray("xyz") << qint64(0) << qint64(-1) << qint64(3)
                                   << QByteArray("xyz");
    // Copying starts where the stream stands: from position 5 in "abcdefgh" it gets "fgh".
    QTest::newRow("from the stream's position") << true << QByteArray("abcdefgh") << qint64(5) << qint64(0)
                                                << qint64(3) << QByteArray("fgh");
    // Without a MakerNote entry, one is appended.
    QTest::newRow("absent: appended") << false << QByteArray(60, 'q') << qint64(0) << qint64(60) << qint64(60)
                                      << QByteArray(60, 'q');
    // An empty stream gives an empty block and copies 0 bytes.
    QTest::newRow("empty stream") << true << QByteArray() << qint64(0) << qint64(0) << qint64(0) << QByteArray();
}
// clang-format on

void TestExifWriter::makerNote()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, stream);
    QFETCH(qint64, position);
    QFETCH(qint64, size);
    QFETCH(qint64, copied);
    QFETCH(QByteArray, block);

    ExifJpegBuilder b = present ? richBuilder(TiffByteOrder::Intel) : ExifJpegBuilder(TiffByteOrder::Intel);
    if (!present)
        b.ifd0().ascii(T::Make, "Velmont");
    TempJpeg file(b.jpeg(smallImage()));
    TExifInfo exif;
    exif.SetImageFileName(file.path);
    QBuffer source;
    source.setData(stream);
    source.open(QIODevice::ReadOnly);
    source.seek(position);
    // WriteToMakerNote returns the number of bytes copied.
    QCOMPARE(exif.WriteToMakerNote(source, size), copied);
    QCOMPARE(blockOf(exif, false, T::MakerNote, eiExif), block);

    TExifInfo reread;
    writeAndReread(exif, file.path, reread);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // CopyFromMakerNote writes the block read back to the device and returns its size.
    QCOMPARE(reread.CopyFromMakerNote(out), qint64(block.size()));
    QCOMPARE(out.data(), block);
}

void TestExifWriter::makerNoteFromShortStreamChangesNothing()
{
    TExifInfo exif;
    readBuilt(exif, richBuilder(TiffByteOrder::Intel));
    QBuffer source;
    source.setData("abcd");
    source.open(QIODevice::ReadOnly);
    // Asking for 10 bytes where only 4 remain raises BadStream and leaves the held block as it
    // was.
    QCOMPARE(errorCodeOf([&] { exif.WriteToMakerNote(source, 10); }), ExifErrorCode::BadStream);
    QCOMPARE(blockOf(exif, false, T::MakerNote, eiExif), kMakerNote);

    TExifInfo fresh;
    // A reader with no entries gets none appended when the copy fails.
    QCOMPARE(errorCodeOf([&] { fresh.WriteToMakerNote(source, 1LL << 40); }), ExifErrorCode::BadStream);
    QCOMPARE(fresh.Entrys().Count(), 0);
}

// ------------------------------------------------------------ WriteExif

// clang-format off
void TestExifWriter::oversizedSegmentIsRefused_data()
{
    QTest::addColumn<qint64>("makerNoteSize");
    QTest::addColumn<bool>("thumbnail");
    // The rich file's other Exif data takes about 600 bytes.
    QTest::newRow("70 KB MakerNote") << qint64(70000) << false;
    // 65536 bytes plus the rest would wrap a 16-bit length to a few hundred. The write is refused
    // all the same, which takes the exact size rather than the 16-bit DataSize.
    QTest::newRow("size that wraps to a small 16-bit length") << qint64(65536) << false;
    // 64335 bytes fit without the thumbnail, and the thumbnail's directory and JPEG push the
    // segment past 65535.
    QTest::newRow("thumbnail pushes it over") << qint64(65535 - 1200) << true;
}
// clang-format on

void TestExifWriter::oversizedSegmentIsRefused()
{
    QFETCH(qint64, makerNoteSize);
    QFETCH(bool, thumbnail);

    ExifJpegBuilder b = richBuilder(TiffByteOrder::Intel);
    b.addSegmentBefore(0xE0, kJfifPayload);
    TempJpeg file(b.jpeg(makeJpegImage(640, 480)));
    const QByteArray before = file.bytes();
    TExifInfo exif;
    exif.SetImageFileName(file.path);
    QBuffer source;
    source.setData(QByteArray(makerNoteSize, 'M'));
    source.open(QIODevice::ReadOnly);
    exif.WriteToMakerNote(source, 0);
    const QStringList main = describe(exif.Entrys());
    const QStringList thumbnailList = describe(exif.ThmEntrys());

    try {
        exif.WriteExif(file.path, thumbnail);
        QFAIL("an oversized segment was written");
    } catch (const EExifError& e) {
        // The message contains the limit, 65535.
        QVERIFY2(e.message().contains(QStringLiteral("65535")), qPrintable(e.message()));
    }
    // A refused write touches neither the file, nor the folder, nor the held entries.
    QCOMPARE(file.bytes(), before);
    QCOMPARE(file.files(), QStringList{QStringLiteral("photo.jpg")});
    QCOMPARE(describe(exif.Entrys()), main);
    QCOMPARE(describe(exif.ThmEntrys()), thumbnailList);

    // Without the thumbnail the last row's data fits.
    if (thumbnail) {
        TExifInfo reread;
        writeAndReread(exif, file.path, reread, false);
        QCOMPARE(reread.Entrys().Find(T::MakerNote, eiExif)->GetByteBlock().size(), makerNoteSize);
    }
}

void TestExifWriter::refusedWriteRemovesAddedEntries()
{
    // A bare JPEG with no Exif segment.
    TempJpeg file(makeJpegImage(64, 48));
    const QByteArray before = file.bytes();
    TExifInfo exif;
    exif.SetDateTimeOriginalText(QStringLiteral("2009:01:02 03:04:05"));
    QBuffer source;
    source.setData(QByteArray(70000, 'M'));
    source.open(QIODevice::ReadOnly);
    exif.WriteToMakerNote(source, 0);
    // The write would add the Exif pointer and three thumbnail entries.
    QCOMPARE(errorCodeOf([&] { exif.WriteExif(file.path, true); }), ExifErrorCode::None);
    // After the refusal the reader holds only its own two entries and no thumbnail entries, so
    // whatever the write added was taken out again.
    QCOMPARE(exif.Entrys().Count(), 2);
    QCOMPARE(exif.ThmEntrys().Count(), 0);
    QCOMPARE(file.bytes(), before);
}

void TestExifWriter::refusedWriteKeepsIfd1AsItWas()
{
    // The thumbnail would replace IFD1's compression and strips, but the
    // maker note makes the segment too long.
    ExifJpegBuilder b(TiffByteOrder::Intel);
    b.ifd0().ascii(T::Make, "Velmont");
    b.setUncompressedThumbnail(8, 6);
    TempJpeg file(b.jpeg(makeJpegImage(64, 48)));
    TExifInfo exif;
    exif.SetImageFileName(file.path);
    QBuffer source;
    source.setData(QByteArray(70000, 'M'));
    source.open(QIODevice::ReadOnly);
    exif.WriteToMakerNote(source, 0);
    const QStringList main = describe(exif.Entrys());
    const QStringList thumbnail = describe(exif.ThmEntrys());

    QCOMPARE(errorCodeOf([&] { exif.WriteExif(file.path, true); }), ExifErrorCode::None);
    QCOMPARE(describe(exif.Entrys()), main);
    QCOMPARE(describe(exif.ThmEntrys()), thumbnail);
    // Compression 1 and the strip entries are still there.
    QCOMPARE(exif.ThmCompression(), quint16(1));
    QVERIFY(exif.ThmTagExists(T::StripOffsets, eiTIFF));
}

void TestExifWriter::fileWithoutExif()
{
    const QByteArray image = makeJpegImage(48, 32);
    TempJpeg file(image);
    TExifInfo exif;
    exif.SetArtist(QStringLiteral("Abc"));
    exif.SetDateTimeOriginalText(QStringLiteral("2009:01:02 03:04:05"));
    exif.SetUserComment(QStringLiteral("memo"));
    // ByteOrder is 0 when nothing was read.
    QCOMPARE(exif.ByteOrder(), quint16(0));

    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(file.path, permissions));

    TExifInfo reread;
    writeAndReread(exif, file.path, reread, true);
    const QByteArray out = file.bytes();
    // The file is replaced, not rewritten in place; it keeps its permissions.
    const auto ownerGroupOther = QFileDevice::Permissions(0x7077);
    // The mask keeps QFileDevice's owner, group and other bits and leaves out the bits for the
    // current user, which depend on who runs the test.
    QCOMPARE(QFile::permissions(file.path) & ownerGroupOther, permissions);
    QCOMPARE(file.files(), QStringList{QStringLiteral("photo.jpg")});
    // Directly after SOI, big-endian, in front of the image's own segments.
    QCOMPARE(out.mid(2, 2), QByteArray("\xFF\xE1"));
    // With no byte order read, the writer uses "MM".
    QCOMPARE(out.mid(12, 4), QByteArray("MM\0\x2A", 4));
    QCOMPARE(out.mid(4 + be16(out, 4)), image.mid(2));

    // The Exif directory got its pointer, so the reader finds it again.
    QVERIFY(reread.ExifIFDPointer() != 0);
    QCOMPARE(reread.Artist(), QStringLiteral("Abc"));
    QCOMPARE(reread.DateTimeOriginalText(), QStringLiteral("2009:01:02 03:04:05"));
    QCOMPARE(reread.UserComment(), QStringLiteral("memo"));
    // The generated thumbnail of a 48 x 32 image keeps its size.
    QCOMPARE(reread.ThmCompression(), quint16(6));
    QByteArray thumbnail;
    reread.GetThumbnail(thumbnail);
    QCOMPARE(imaging::readJpegInfo(thumbnail).width, 48);
}

void TestExifWriter::nothingHeldStillWritesAReadableSegment()
{
    TempJpeg file(makeJpegImage(16, 16));
    TExifInfo exif;
    TExifInfo reread;
    writeAndReread(exif, file.path, reread);
    QCOMPARE(reread.Entrys().Count(), 0);
    // Even with no entries, the segment is written right after SOI and reads back with an empty
    // list.
    QCOMPARE(reread.App1Position(), qint64(2));
}

// clang-format off
void TestExifWriter::app1Placement_data()
{
    QTest::addColumn<QList<quint8>>("before");   // segments in front of the old APP1
    QTest::addColumn<QList<quint8>>("expected"); // header markers afterwards, up to the image's APP0
    const QList<quint8> none;
    // With nothing ahead of it, APP1 goes directly after SOI and before the image's APP0.
    QTest::newRow("first segment") << none << QList<quint8>{0xE1, 0xE0};
    QTest::newRow("behind APP0") << QList<quint8>{0xE0} << QList<quint8>{0xE0, 0xE1, 0xE0};
    QTest::newRow("behind two APPn") << QList<quint8>{0xE0, 0xE2} << QList<quint8>{0xE0, 0xE2, 0xE1, 0xE0};
    // A short segment of another kind: the byte scan still finds APP1.
    QTest::newRow("behind a short DQT") << QList<quint8>{0xDB} << QList<quint8>{0xDB, 0xE1, 0xE0};
    // Too far for the byte scan: the new segment goes after SOI and the
    // old, unreachable Exif segment is dropped.
    QTest::newRow("behind a long comment") << QList<quint8>{0xFE} << QList<quint8>{0xE1, 0xFE, 0xE0};
    // An XMP segment in front of the Exif one stays in front of the new one.
    QTest::newRow("behind XMP") << QList<quint8>{0xE1} << QList<quint8>{0xE1, 0xE1, 0xE0};
}
// clang-format on

void TestExifWriter::app1Placement()
{
    QFETCH(QList<quint8>, before);
    QFETCH(QList<quint8>, expected);

    ExifJpegBuilder b(TiffByteOrder::Intel);
    b.ifd0().ascii(T::Make, "stale");
    for (quint8 marker : before) {
        QByteArray payload;
        switch (marker) {
        case 0xE0:
            payload = kJfifPayload;
            break;
        case 0xDB:
            // A 4-byte payload keeps the DQT segment short.
            payload = QByteArray(4, '\x01');
            break;
        case 0xFE:
            // A 60-byte comment puts the old APP1 further along the file.
            payload = QByteArray(60, 'c');
            break;
        case 0xE1:
            // An APP1 payload that starts with an XMP namespace header rather than "Exif".
            payload = QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41);
            break;
        default:
            payload = QByteArray(10, '\x02');
            break;
        }
        b.addSegmentBefore(marker, payload);
    }
    const QByteArray image = makeJpegImage(40, 30);
    TempJpeg file(b.jpeg(image));
    const QByteArray original = file.bytes();

    TExifInfo exif;
    // This reader has read nothing, so only Make "fresh" is written, replacing "stale".
    exif.SetMake(QStringLiteral("fresh"));
    QVERIFY(exif.WriteExif(file.path, false));
    const QByteArray out = file.bytes();
    QCOMPARE(headerMarkers(out).mid(0, expected.size()), expected);
    // Exactly one Exif header remains: the old segment is either replaced or dropped.
    QCOMPARE(out.count(QByteArray("Exif\0\0", 6)), 1);
    QVERIFY(out.endsWith(image.mid(2)));
    // Segments other than the old Exif one are kept as they were.
    if (expected.first() != 0xE1)
        QCOMPARE(out.mid(2, 4 + 4), original.mid(2, 4 + 4));
    // The XMP header starts at 6, right after its segment's marker and length, so that segment is
    // still the first.
    if (before == QList<quint8>{0xE1})
        QCOMPARE(out.indexOf("http://ns.adobe.com/xap/1.0/"), 2 + 4);

    TExifInfo reread;
    reread.SetImageFileName(file.path);
    // The reader finds the new segment.
    QCOMPARE(reread.Make(), QStringLiteral("fresh"));
}

void TestExifWriter::strayBytesBeforeTheOldSegment()
{
    // An editor left two bytes between APP0 and the Exif segment: the new
    // segment takes the old one's place, the stray bytes stay.
    const QByteArray stray("\x00\x0A", 2);
    ExifJpegBuilder b(TiffByteOrder::Intel);
    b.addSegmentBefore(0xE0, kJfifPayload);
    b.addBytesBefore(stray);
    b.ifd0().ascii(T::Make, "stale");
    const QByteArray image = makeJpegImage(40, 30);
    TempJpeg file(b.jpeg(image));
    // 2 for SOI, 4 + 14 for APP0 and 2 stray bytes: 22.
    const qsizetype oldApp1 = 2 + 4 + kJfifPayload.size() + stray.size();
    QCOMPARE(file.bytes().mid(oldApp1, 2), QByteArray("\xFF\xE1"));

    TExifInfo exif;
    exif.SetImageFileName(file.path);
    exif.SetMake(QStringLiteral("fresh"));
    QVERIFY(exif.WriteExif(file.path, false));
    const QByteArray out = file.bytes();
    QCOMPARE(out.count(QByteArray("Exif\0\0", 6)), 1);
    QCOMPARE(out.left(oldApp1), file.bytes().left(oldApp1));
    // The stray bytes stay directly in front of the new APP1 marker.
    QCOMPARE(out.mid(oldApp1 - stray.size(), stray.size() + 2), stray + QByteArray("\xFF\xE1"));
    QVERIFY(out.endsWith(image.mid(2)));
    TExifInfo reread;
    reread.SetImageFileName(file.path);
    QCOMPARE(reread.Make(), QStringLiteral("fresh"));
}

void TestExifWriter::fileThatIsNotAJpeg()
{
    const QByteArray gif("GIF89a\x01\0\x01\0\0\0\0;", 14);
    TempJpeg file(gif);
    TExifInfo exif;
    exif.SetMake(QStringLiteral("Velmont"));
    try {
        exif.WriteExif(file.path, true);
        QFAIL("a file that is not a JPEG image was rewritten");
    } catch (const EExifError& e) {
        // A file that is not a JPEG raises this message; the file is left unchanged and the held
        // entry is kept.
        QCOMPARE(e.message(), QStringLiteral("TExifInfo: 有効な画像ファイルではありません"));
    }
    QCOMPARE(file.bytes(), gif);
    QCOMPARE(exif.Entrys().Count(), 1);
}

void TestExifWriter::missingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.jpg");
    TExifInfo exif;
    exif.SetMake(QStringLiteral("Velmont"));
    // A missing file gives false rather than an error, and no file is created.
    QCOMPARE(exif.WriteExif(path, true), false);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(exif.Entrys().Count(), 1);
}

QTEST_GUILESS_MAIN(TestExifWriter)
#include "tst_exifwriter.moc"
