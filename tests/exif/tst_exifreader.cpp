// Tests of the Exif container reader: finding the APP1 segment, the frame
// size, the directory walk, how entries are held, errors and hostile files.
#include "ExifTestUtil.h"

#include "exif/ExifTags.h"
#include "exif/JpegMarkers.h"

#include <QTemporaryDir>
#include <QtTest>

#include <random>

using namespace exiftest;

namespace {

using Entries = QList<QPair<quint16, int>>; // (tag, directory number)

// Flattens a list into (tag, directory number) pairs in list order, so a whole list, order
// included, can be checked against an expected Entries value in one QCOMPARE.
Entries entriesOf(const TEntryItems& list)
{
    Entries out;
    for (int i = 0; i < list.Count(); ++i)
        out << qMakePair(list.Items(i).Tag(), int(list.Items(i).IFDNumber()));
    return out;
}

// The JPEG bytes after SOI, so that tests can put anything in front.
QByteArray imageAfterSoi()
{
    // Drops the two SOI bytes FF D8, so the rest can follow a hand-built SOI and segments and the
    // file still ends in a decodable image.
    return smallImage().mid(2);
}

// SOI, a DQT marker word (not APPn: the byte scan runs), filler bytes, then
// an APP1 segment and a real image. From 2 filler bytes on, the filler
// starts with its own length, so that it is a DQT segment the frame scan
// can pass.
QByteArray scanFile(int fillerBytes, const QByteArray& between = {})
{
    ExifJpegBuilder b;
    b.ifd0().ascii(ExifTag::Make, "Scan");
    QByteArray filler(fillerBytes, '\x11');
    // A segment length counts its own two bytes, so the length word equals fillerBytes:
    // scanFile(16) gives 00 10 and then 14 bytes of 0x11. Below 2 there is no room for the word,
    // and from 256 on its high byte would not be 0, so those fillers stay plain 0x11 bytes.
    if (fillerBytes >= 2 && fillerBytes < 256) {
        filler[0] = '\0';
        filler[1] = char(fillerBytes);
    }
    // SOI and FF DB take 4 bytes, so the APP1 segment starts at 4 + fillerBytes + between.size():
    // scanFile(16) puts it at 20, scanFile(3, FF) at 8.
    return QByteArray("\xFF\xD8\xFF\xDB", 4) + filler + between + b.app1Segment() + imageAfterSoi();
}

// A file whose directories hold a little of everything, in both lists.
ExifJpegBuilder richBuilder(TiffByteOrder order = TiffByteOrder::Motorola)
{
    // The main list of this file holds 13 entries, which readingAFile, onUpdate and
    // truncatedFilesNeverCrash count on: five in IFD0 (three set here plus the Exif and GPS
    // pointers), five in the Exif directory (four plus the Interoperability pointer), two GPS
    // entries and one Interoperability entry.
    ExifJpegBuilder b(order);
    b.ifd0().ascii(ExifTag::Make, "Canon").ascii(ExifTag::Model, "EOS").shorts(ExifTag::Orientation, {6});
    b.exif().rationals(ExifTag::ExposureTime, {{1, 250}}).shorts(ExifTag::ISOSpeedRatings, {100});
    b.exif().undefined(ExifTag::ExifVersion, "0230").ascii(ExifTag::DateTimeOriginal, "2016:11:03 10:22:33");
    b.gps().ascii(ExifTag::GPSLatitudeRef, "N").rationals(ExifTag::GPSLatitude, {{35, 1}, {40, 1}, {3000, 100}});
    b.interop().ascii(ExifTag::InteroperabilityIndex, "R98");
    // IFD1's Make goes only to the thumbnail list, so Make() still answers with IFD0's value.
    b.ifd1().shorts(ExifTag::Compression, {6}).ascii(ExifTag::Make, "Thumb");
    return b;
}

} // namespace

// QtTest fixture in which each private slot is one test; a slot ending in _data fills the row
// table, and QtTest runs the slot of the same name once per row. The class has no fields, so tests
// share no state and each builds its own TExifInfo.
class TestExifReader : public QObject
{
    Q_OBJECT

private slots:
    void byteOrdersGiveTheSameValues_data();
    void byteOrdersGiveTheSameValues();
    void listsHoldDirectoriesInReadOrder();
    void pointerEntries_data();
    void pointerEntries();
    void exifPointerBackAtIfd0ReadsItAgain();
    void directoryWithoutEntries();
    void asciiValues_data();
    void asciiValues();
    void userCommentStoredAsAsciiIsHeldAsUndefined();
    void duplicateTagsAreBothHeld();
    void undefinedTypeCodesKeepEntriesAligned_data();
    void undefinedTypeCodesKeepEntriesAligned();
    void loadFromStreamWithoutList();

    void findApp1_data();
    void findApp1();
    void searchBytesProperty();
    void isExif();
    void xmpSegmentsArePassedOver();
    void frameSize_data();
    void frameSize();
    void noFrameHeader_data();
    void noFrameHeader();

    void readingAFile();
    void errorCodes_data();
    void errorCodes();
    void entriesReadBeforeAFailureStay();
    void damagedDirectoriesBelowIfd0AreLeftOut_data();
    void damagedDirectoriesBelowIfd0AreLeftOut();
    void onUpdate();
    void readExifDataUsesAbsolutePositions();

    void hostileInput_data();
    void hostileInput();
    void pointerLoopsReadEachStepOnce();
    void truncatedFilesNeverCrash();
    void corruptedFilesNeverCrash();
};

// ------------------------------------------------------------- directory walk

// clang-format off
void TestExifReader::byteOrdersGiveTheSameValues_data()
{
    // order picks how the builder writes the values, mark overwrites the first two bytes of the
    // TIFF header, and byteOrderWord is what ByteOrder() must report afterwards.
    QTest::addColumn<int>("order");
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<int>("byteOrderWord");
    QTest::newRow("Intel II") << int(TiffByteOrder::Intel) << QByteArray("II") << 0x4949;
    QTest::newRow("Motorola MM") << int(TiffByteOrder::Motorola) << QByteArray("MM") << 0x4D4D;
    // This row is written big-endian under a mark that is neither II nor MM, so the values only
    // come back right if such a mark is read as big-endian; the reported word 0x5958 holds the
    // second byte in its high half.
    QTest::newRow("unknown mark XY is big-endian") << int(TiffByteOrder::Motorola) << QByteArray("XY") << 0x5958;
}
// clang-format on

void TestExifReader::byteOrdersGiveTheSameValues()
{
    QFETCH(int, order);
    QFETCH(QByteArray, mark);
    QFETCH(int, byteOrderWord);
    // Tags 1 to 11 each carry one TIFF type, so Items(i) below is the entry with tag i + 1 and
    // each check can go by index.
    ExifJpegBuilder b(static_cast<TiffByteOrder>(order));
    b.setByteOrderMark(mark);
    b.ifd0().bytes(0x0001, QByteArray("\x01\x02\x03\x04\x05", 5));
    b.ifd0().bytes(0x0002, QByteArray("\xFF", 1), TiffType::SByte);
    b.ifd0().shorts(0x0003, {0x1234, 0xFFFF});
    b.ifd0().sshorts(0x0004, {-2});
    b.ifd0().longs(0x0005, {0x89ABCDEF});
    b.ifd0().slongs(0x0006, {-5, 7});
    b.ifd0().rationals(0x0007, {{1, 250}, {0xFFFFFFFF, 3}});
    b.ifd0().srationals(0x0008, {{-1, 3}});
    b.ifd0().floats(0x0009, {1.5f});
    b.ifd0().doubles(0x000A, {-2.25, 1e300});
    b.ifd0().undefined(0x000B, QByteArray("\x00\x01\x02", 3));

    TExifInfo exif;
    readBuilt(exif, b);
    QCOMPARE(exif.ByteOrder(), quint16(byteOrderWord));
    const TEntryItems& list = exif.Entrys();
    // Eleven entries and no more: with only IFD0 filled, no Exif or GPS pointer entry appears in
    // the list.
    QCOMPARE(list.Count(), 11);
    auto values = [&](int i) -> const TEntryItem::TValues& { return list.Items(i).Datas(); };
    QCOMPARE(std::get<std::vector<quint8>>(values(0)), (std::vector<quint8>{1, 2, 3, 4, 5}));
    QCOMPARE(std::get<std::vector<qint8>>(values(1)), (std::vector<qint8>{-1}));
    QCOMPARE(std::get<std::vector<quint16>>(values(2)), (std::vector<quint16>{0x1234, 0xFFFF}));
    QCOMPARE(std::get<std::vector<qint16>>(values(3)), (std::vector<qint16>{-2}));
    QCOMPARE(std::get<std::vector<quint32>>(values(4)), (std::vector<quint32>{0x89ABCDEF}));
    QCOMPARE(std::get<std::vector<qint32>>(values(5)), (std::vector<qint32>{-5, 7}));
    QCOMPARE(std::get<std::vector<TExifPair>>(values(6)), (std::vector<TExifPair>{{1, 250}, {0xFFFFFFFF, 3}}));
    // The SRATIONAL -1/3 is held in the same TExifPair type as a RATIONAL, its numerator as the
    // 32-bit pattern 0xFFFFFFFF.
    QCOMPARE(std::get<std::vector<TExifPair>>(values(7)), (std::vector<TExifPair>{{0xFFFFFFFF, 3}}));
    QCOMPARE(std::get<std::vector<float>>(values(8)), (std::vector<float>{1.5f}));
    QCOMPARE(std::get<std::vector<double>>(values(9)), (std::vector<double>{-2.25, 1e300}));
    QCOMPARE(std::get<QByteArray>(values(10)), QByteArray("\x00\x01\x02", 3));
    QCOMPARE(list.Items(2).GetUShortData(1), quint16(0xFFFF));
    QCOMPARE(list.Items(4).GetULongData(0), quint32(0x89ABCDEF));
    QCOMPARE(list.Items(0).GetUByteData(4), quint8(5));
    // Only the exact unsigned type answers the unsigned getters.
    QCOMPARE(list.Items(1).GetUByteData(0), quint8(0));
    QCOMPARE(list.Items(3).GetUShortData(0), quint16(0));
    QCOMPARE(list.Items(5).GetULongData(0), quint32(0));
    // An index past the last value (the SHORT entry holds two) or below zero gives 0 instead of
    // failing.
    QCOMPARE(list.Items(2).GetUShortData(2), quint16(0));
    QCOMPARE(list.Items(2).GetUShortData(-1), quint16(0));
}

void TestExifReader::listsHoldDirectoriesInReadOrder()
{
    // Every directory gets its own tags so the expected lists show where each entry came from; the
    // pointers linking the directories are added by the builder.
    ExifJpegBuilder b;
    b.ifd0().shorts(0x0100, {1}).shorts(0x0101, {2});
    b.exif().shorts(0x9000, {3});
    b.gps().shorts(0x0001, {4});
    b.interop().shorts(0x0002, {5});
    b.ifd1().shorts(0x0103, {6});
    b.ifd1Exif().shorts(0x9001, {7});
    b.ifd1Interop().shorts(0x0003, {8});
    // IFD1's GPS pointer is never followed: here it points at IFD0.
    b.ifd1().longs(ExifTag::GPSInfoIFDPointer, {8});

    TExifInfo exif;
    readBuilt(exif, b);
    // The main list runs IFD0, Exif, GPS, Interoperability, entries in file order within each, and
    // a pointer entry is tagged with the directory that holds it, so 0xA005 counts as eiExif.
    QCOMPARE(entriesOf(exif.Entrys()),
        (Entries{{0x0100, eiTIFF}, {0x0101, eiTIFF}, {0x8769, eiTIFF}, {0x8825, eiTIFF}, {0x9000, eiExif},
            {0xA005, eiExif}, {0x0001, eiGPS}, {0x0002, eiInteroperability}}));
    // The thumbnail list holds IFD1, then its Exif and Interoperability directories. The explicit
    // GPS pointer 0x8825 stands before the Exif pointer added after it; had it been followed,
    // IFD0's entries would appear here again as GPS entries.
    QCOMPARE(entriesOf(exif.ThmEntrys()),
        (Entries{{0x0103, eiTIFF}, {0x8825, eiTIFF}, {0x8769, eiTIFF}, {0x9001, eiExif}, {0xA005, eiExif},
            {0x0003, eiInteroperability}}));
    // The two entries set above plus the Exif and GPS pointers.
    QCOMPARE(exif.Entrys().IFDEntryCount(eiTIFF), 4);
    QCOMPARE(exif.ThmEntrys().IFDEntryCount(eiGPS), 0);
    QVERIFY(exif.TagExists(0x0001, eiGPS));
    QVERIFY(!exif.TagExists(0x0001, eiTIFF));
    QVERIFY(exif.ThmTagExists(0x0003, eiInteroperability));
    QVERIFY(!exif.ThmTagExists(0x0100, eiTIFF));
}

// clang-format off
void TestExifReader::pointerEntries_data()
{
    // Only a LONG pointer with a nonzero value is followed; a SHORT or SLONG holding the same 8
    // stays a plain entry.
    QTest::addColumn<int>("pointerType");
    QTest::addColumn<quint32>("pointerValue");
    QTest::addColumn<bool>("followed");
    QTest::newRow("LONG pointer is followed") << int(TiffType::Long) << quint32(8) << true;
    QTest::newRow("SHORT pointer is not followed") << int(TiffType::Short) << quint32(8) << false;
    QTest::newRow("SLONG pointer is not followed") << int(TiffType::SLong) << quint32(8) << false;
    QTest::newRow("LONG pointer of 0 is not followed") << int(TiffType::Long) << quint32(0) << false;
}
// clang-format on

void TestExifReader::pointerEntries()
{
    QFETCH(int, pointerType);
    QFETCH(quint32, pointerValue);
    QFETCH(bool, followed);
    // The pointer aims at IFD0 (offset 8), so following it shows as IFD0's
    // entries held a second time as Exif entries.
    ExifJpegBuilder b;
    // Without automatic pointers the only pointer is the raw one written below, so any Exif entry
    // can only come from following it.
    b.setAutomaticPointers(false);
    // A SHORT value takes 2 bytes in the builder's byte order, the other types 4.
    QByteArray value
        = pointerType == TiffType::Short ? b.ifd0().u16(quint16(pointerValue)) : b.ifd0().u32(pointerValue);
    b.ifd0().shorts(0x0100, {640});
    b.ifd0().raw(ExifTag::ExifIFDPointer, quint16(pointerType), 1, value);

    TExifInfo exif;
    readBuilt(exif, b);
    // Following the pointer reads IFD0's two entries, 0x0100 and the pointer itself, a second time
    // under eiExif, which makes 2.
    QCOMPARE(exif.Entrys().IFDEntryCount(eiExif), followed ? 2 : 0);
    QCOMPARE(exif.TagExists(0x0100, eiExif), followed);
}

void TestExifReader::exifPointerBackAtIfd0ReadsItAgain()
{
    // The copy of the pointer read inside the Exif directory is not followed again, so the list
    // stops at four entries instead of looping.
    ExifJpegBuilder b;
    b.setAutomaticPointers(false);
    b.ifd0().ascii(ExifTag::Make, "Loop").longs(ExifTag::ExifIFDPointer, {8});
    TExifInfo exif;
    readBuilt(exif, b);
    QCOMPARE(
        entriesOf(exif.Entrys()), (Entries{{0x010F, eiTIFF}, {0x8769, eiTIFF}, {0x010F, eiExif}, {0x8769, eiExif}}));
    // The repeated Make entry carries its value as well as its tag.
    QCOMPARE(exif.Entrys().Items(2).GetStringData(), QStringLiteral("Loop"));
}

// Trace of the hand-made block: the header's IFD0 offset 8 leads to a count of 0, then directly to
// the next offset 0x0E = 8 + 2 + 4; at 14 a count of 1, one SHORT 0x0103 with value 6, and a next
// offset of 0. An IFD0 with no entries must still lead on to IFD1.
void TestExifReader::directoryWithoutEntries()
{
    // Hand-made TIFF block: IFD0 with no entry whose next offset leads to an
    // IFD1 with one entry.
    const QByteArray tiff = QByteArray("MM\x00\x2A\x00\x00\x00\x08", 8) + QByteArray("\x00\x00", 2)
        + QByteArray("\x00\x00\x00\x0E", 4) + QByteArray("\x00\x01", 2)
        + QByteArray("\x01\x03\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00", 12) + QByteArray(4, '\0');
    // The signature and the block become the payload of an APP1 (0xE1) segment right after SOI.
    const QByteArray file
        = QByteArray("\xFF\xD8", 2) + markerSegment(0xE1, QByteArray("Exif\0\0", 6) + tiff) + imageAfterSoi();
    TExifInfo exif;
    readBytes(exif, file);
    QCOMPARE(exif.Entrys().Count(), 0);
    QCOMPARE(entriesOf(exif.ThmEntrys()), (Entries{{0x0103, eiTIFF}}));
}

// clang-format off
void TestExifReader::asciiValues_data()
{
    // dataCount is what DataCount() reports, 1 for any text and 0 for none, while ExifDataCount()
    // must equal the raw byte count.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("dataCount");
    QTest::addColumn<bool>("outOfLine");
    QTest::addColumn<QString>("text");
    // Four bytes fit the entry's own 4-byte value field, so Offset() stays 0; five or more go out
    // of line and give a nonzero offset.
    QTest::newRow("three letters and zero in the entry") << QByteArray("abc\0", 4) << 1 << false << "abc";
    QTest::newRow("four letters and zero out of line") << QByteArray("abcd\0", 5) << 1 << true << "abcd";
    QTest::newRow("no terminating zero gives every byte") << QByteArray("abcdefg") << 1 << true << "abcdefg";
    QTest::newRow("text ends at the first zero") << QByteArray("ab\0cd\0", 6) << 1 << true << "ab";
    QTest::newRow("count 0 holds nothing") << QByteArray() << 0 << false << "";
}
// clang-format on

void TestExifReader::asciiValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, dataCount);
    QFETCH(bool, outOfLine);
    QFETCH(QString, text);
    ExifJpegBuilder b;
    // Artist is written first so Items(0) is it; the Orientation entry after it checks the
    // reader's position after each size of value.
    b.ifd0().asciiBytes(ExifTag::Artist, bytes).shorts(ExifTag::Orientation, {3});
    TExifInfo exif;
    readBuilt(exif, b);
    const TEntryItem& entry = exif.Entrys().Items(0);
    QCOMPARE(entry.Format(), quint8(TiffType::Ascii));
    QCOMPARE(entry.DataCount(), dataCount);
    QCOMPARE(entry.ExifDataCount(), quint32(bytes.size()));
    QCOMPARE(entry.Offset() != 0, outOfLine);
    QCOMPARE(entry.GetStringData(), text);
    // The next entry is read from the right place either way.
    QCOMPARE(exif.Entrys().Items(1).GetUShortData(0), quint16(3));
}

void TestExifReader::userCommentStoredAsAsciiIsHeldAsUndefined()
{
    // An 8-byte character code block and five letters, 13 bytes in all, with zero bytes inside
    // that would cut an ASCII reading short.
    const QByteArray comment("ASCII\0\0\0Hello", 13);
    ExifJpegBuilder b;
    b.exif().asciiBytes(ExifTag::UserComment, comment);
    b.ifd0().asciiBytes(ExifTag::UserComment, comment); // outside the Exif directory it stays ASCII
    TExifInfo exif;
    readBuilt(exif, b);
    const TEntryItem* inExif = exif.Entrys().Find(ExifTag::UserComment, eiExif);
    QVERIFY(inExif);
    // In the Exif directory a UserComment written as ASCII is held as UNDEFINED: all 13 bytes stay
    // in the byte block and the string getter gives nothing.
    QCOMPARE(inExif->Format(), quint8(TiffType::Undefined));
    QCOMPARE(inExif->DataCount(), 1);
    QCOMPARE(inExif->GetByteBlock(), comment);
    QCOMPARE(inExif->GetStringData(), QString());
    QCOMPARE(exif.Entrys().Find(ExifTag::UserComment, eiTIFF)->Format(), quint8(TiffType::Ascii));
}

void TestExifReader::duplicateTagsAreBothHeld()
{
    ExifJpegBuilder b;
    // The same tag twice in one directory; both entries are held, in file order.
    b.ifd0().ascii(ExifTag::Make, "First").ascii(ExifTag::Make, "Second");
    TExifInfo exif;
    readBuilt(exif, b);
    QCOMPARE(exif.Entrys().Count(), 2);
    // IndexOfTag and Make() both go to the first match, so the second value is only reachable by
    // index.
    QCOMPARE(exif.Entrys().IndexOfTag(ExifTag::Make, eiTIFF), 0);
    QCOMPARE(exif.Make(), QStringLiteral("First"));
    QCOMPARE(exif.Entrys().Items(1).GetStringData(), QStringLiteral("Second"));
}

// clang-format off
void TestExifReader::undefinedTypeCodesKeepEntriesAligned_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<quint8>("format");
    QTest::newRow("type 0") << 0 << quint8(0);
    QTest::newRow("type 13") << 13 << quint8(13);
    QTest::newRow("type 255") << 255 << quint8(255);
    // Only the low byte of the type word is kept, so 0x0102 becomes 2 and the value is read as
    // text; the other rows keep their unknown code as Format and hold the value as a byte block.
    QTest::newRow("type 0x0102 is ASCII by its low byte") << 0x0102 << quint8(2);
}
// clang-format on

void TestExifReader::undefinedTypeCodesKeepEntriesAligned()
{
    QFETCH(int, type);
    QFETCH(quint8, format);
    ExifJpegBuilder b;
    // A count of 4 keeps the value inside the entry, so the reader must step exactly 12 bytes to
    // reach Make whatever the type code.
    b.ifd0().raw(0x1234, quint16(type), 4, QByteArray("ab\0\0", 4)).ascii(ExifTag::Make, "After");
    TExifInfo exif;
    readBuilt(exif, b);
    const TEntryItem& odd = exif.Entrys().Items(0);
    QCOMPARE(odd.Format(), format);
    QCOMPARE(odd.ExifDataCount(), quint32(4));
    QCOMPARE(odd.DataCount(), 1);
    if (format == TiffType::Ascii)
        QCOMPARE(odd.GetStringData(), QStringLiteral("ab"));
    else
        QCOMPARE(std::get<QByteArray>(odd.Datas()), QByteArray("ab\0\0", 4));
    QCOMPARE(exif.Make(), QStringLiteral("After"));
}

void TestExifReader::loadFromStreamWithoutList()
{
    // Without a list an entry reads little-endian and leaves the stream at
    // the next entry.
    QBuffer buffer;
    // Little-endian trace: 12 01 is tag 0x0112, 03 00 type SHORT, 01 00 00 00 count 1, 06 00 00 00
    // value 6. The trailing 0xAA must stay unread, so the position ends at 12.
    buffer.setData(QByteArray("\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00\xAA", 13));
    buffer.open(QIODevice::ReadOnly);
    TEntryItem entry;
    entry.LoadFromStream(buffer);
    QCOMPARE(entry.Tag(), quint16(0x0112));
    QCOMPARE(entry.GetUShortData(0), quint16(6));
    QCOMPARE(buffer.pos(), qint64(12));
}

// ---------------------------------------------------------- finding the APP1

// clang-format off
void TestExifReader::findApp1_data()
{
    // position is where FindApp1Marker must report the APP1 segment, or -1 when none is found.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("searchBytes");
    QTest::addColumn<qint64>("position");

    ExifJpegBuilder b;
    b.ifd0().ascii(ExifTag::Make, "X");
    const QByteArray app1 = b.app1Segment();
    const QByteArray soi("\xFF\xD8", 2);
    // markerSegment adds 4 bytes, marker and length, to the payload, so this APP0 is 18 bytes.
    const QByteArray jfif = markerSegment(0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
    // 60000 payload bytes, far beyond the 16 a byte scan would examine, so the APP1 after it is
    // only reached by jumping by the length field.
    const QByteArray bigApp0 = markerSegment(0xE0, QByteArray(60000, '\xFF'));

    QTest::newRow("APP1 right after SOI") << soi + app1 << 16 << qint64(2);
    QTest::newRow("APP0 before APP1") << soi + jfif + app1 << 16 << qint64(2 + jfif.size());
    QTest::newRow("long APP0 before APP1") << soi + bigApp0 + app1 << 16 << qint64(2 + bigApp0.size());
    // 71 = 2 marker bytes + 2 length bytes + 67 payload bytes.
    QTest::newRow("walk skips any marker segment")
        << soi + jfif + markerSegment(0xDB, QByteArray(67, '\x01')) + app1 << 16 << qint64(2 + jfif.size() + 71);
    QTest::newRow("walk passes stray bytes between segments")
        << soi + jfif + QByteArray("\x12\x00\x34", 3) + app1 << 16 << qint64(2 + jfif.size() + 3);
    // QByteArray("\xFF\xFF") stops at the terminating zero, so exactly two fill bytes go in.
    QTest::newRow("walk passes fill bytes before a marker")
        << soi + jfif + QByteArray("\xFF\xFF") + app1 << 16 << qint64(2 + jfif.size() + 2);
    QTest::newRow("walk passes an XMP APP1 segment") << soi + jfif + xmpSegment() + app1 << 16
                                                   << qint64(2 + jfif.size() + xmpSegment().size());
    // An APP1 segment without the Exif signature does not count, even as the only APP1.
    QTest::newRow("XMP APP1 segment only") << soi + jfif + xmpSegment() << 16 << qint64(-1);
    // Four payload bytes cannot hold the six-byte signature "Exif\0\0".
    QTest::newRow("APP1 segment too short for the signature")
        << soi + markerSegment(0xE1, QByteArray("Exif", 4)) << 16 << qint64(-1);
    QTest::newRow("walk stops at the start of scan")
        << soi + jfif + markerSegment(0xDA, QByteArray(4, '\x01')) + app1 << 16 << qint64(-1);
    QTest::newRow("walk reaching the end") << soi + jfif << 16 << qint64(-1);
    // The byte scan starts after FF D8 FF DB at position 4 and examines SearchBytes + 1 positions,
    // 4 to 20 here, so the APP1 at 20 is the last one found; scanFile(17) puts it at 21, one past.
    QTest::newRow("scan finds APP1 at the last examined byte") << scanFile(16) << 16 << qint64(20);
    QTest::newRow("scan misses APP1 one byte further") << scanFile(17) << 16 << qint64(-1);
    // With SearchBytes 0 only position 4 is examined: scanFile(0) has the APP1 there, scanFile(1)
    // one byte later.
    QTest::newRow("scan with SearchBytes 0 examines one byte") << scanFile(0) << 0 << qint64(4);
    QTest::newRow("scan with SearchBytes 0 misses the next byte") << scanFile(1) << 0 << qint64(-1);
    // Filler 00 03 11, then an extra FF: in FF FF E1 the position reported is that of the FF
    // directly before E1, 4 + 3 + 1 = 8.
    QTest::newRow("scan finds FF FF E1") << scanFile(3, QByteArray("\xFF", 1)) << 16 << qint64(8);
    // The scan meets the XMP APP1 at 6, rejects it and carries on to the Exif APP1 right after it.
    QTest::newRow("scan goes on from an XMP APP1 segment it finds")
        << scanFile(2, xmpSegment()) << 16 << qint64(6 + xmpSegment().size());
    QTest::newRow("no SOI") << app1 << 16 << qint64(-1);
    QTest::newRow("empty data") << QByteArray() << 16 << qint64(-1);
    // The DQT word starts the byte scan, then the data ends one byte later.
    QTest::newRow("data ends inside the scan") << QByteArray("\xFF\xD8\xFF\xDB\x00", 5) << 16 << qint64(-1);
}
// clang-format on

void TestExifReader::findApp1()
{
    QFETCH(QByteArray, file);
    QFETCH(int, searchBytes);
    QFETCH(qint64, position);
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    // Besides the position, the search must leave the buffer where it found it.
    QCOMPARE(FindApp1Marker(buffer, searchBytes), position);
    QCOMPARE(buffer.pos(), qint64(0));

    TExifInfo exif;
    exif.SetSearchBytes(searchBytes);
    // A found segment always lies after SOI, at 2 or beyond, so position > 0 means found and
    // IsExif must agree.
    QCOMPARE(exif.IsExif(buffer), position > 0);
}

void TestExifReader::searchBytesProperty()
{
    TExifInfo exif;
    // Default 16; a negative value is clamped to 0, and a value above the default is kept.
    QCOMPARE(exif.SearchBytes(), 16);
    exif.SetSearchBytes(-5);
    QCOMPARE(exif.SearchBytes(), 0);
    exif.SetSearchBytes(40);
    QCOMPARE(exif.SearchBytes(), 40);

    // The reader's search honours the property: 30 filler bytes need 30.
    const QByteArray file = scanFile(30);
    // The APP1 lies 30 bytes past the scan's start at 4, so 29 fails with NotExif and 30 finds it.
    exif.SetSearchBytes(29);
    QCOMPARE(errorCodeOf([&] { readBytes(exif, file); }), ExifErrorCode::NotExif);
    exif.SetSearchBytes(30);
    readBytes(exif, file);
    QCOMPARE(exif.Make(), QStringLiteral("Scan"));
}

void TestExifReader::isExif()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ExifJpegBuilder b;
    b.ifd0().ascii(ExifTag::Make, "X");
    // Three files: one with an Exif APP1, the bare image, and a file that is not a JPEG at all.
    const QString withExif = writeTestFile(dir, "with.jpg", b.jpeg(smallImage()));
    const QString without = writeTestFile(dir, "without.jpg", smallImage());
    const QString notJpeg = writeTestFile(dir, "text.jpg", "hello");

    TExifInfo exif;
    QVERIFY(exif.IsExif(withExif));
    QVERIFY(!exif.IsExif(without));
    QVERIFY(!exif.IsExif(notJpeg));
    // A missing file makes IsExif raise nothing.
    QCOMPARE(errorCodeOf([&] { exif.IsExif(dir.filePath("missing.jpg")); }), ExifErrorCode::None);
    QCOMPARE(exif.Entrys().Count(), 0); // IsExif reads no entries

    // The stream form searches from the current position and restores it.
    QBuffer buffer;
    buffer.setData(QByteArray("garbage") + b.jpeg(smallImage()));
    buffer.open(QIODevice::ReadOnly);
    // From position 0 the seven bytes of text stand where SOI should be, so nothing is found; from
    // 7 the JPEG begins.
    QVERIFY(!exif.IsExif(buffer));
    buffer.seek(7);
    QVERIFY(exif.IsExif(buffer));
    QCOMPARE(buffer.pos(), qint64(7));
}

void TestExifReader::xmpSegmentsArePassedOver()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ExifJpegBuilder b(TiffByteOrder::Intel);
    b.ifd0().ascii(ExifTag::Make, "Velmont").ascii(ExifTag::Model, "QM-1");
    b.exif().ascii(ExifTag::DateTimeOriginal, "2016:11:03 10:22:33");
    // The XMP payload is 29 + 12 = 41 bytes, so this segment takes 45 bytes and the Exif APP1
    // after it starts at 2 + 45 = 47.
    b.addSegmentBefore(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + "<x:xmpmeta/>");
    const QString xmpFirst = writeTestFile(dir, "xmp-first.jpg", b.jpeg(smallImage()));
    const QString xmpOnly = writeTestFile(dir, "xmp-only.jpg", insertAfterSoi(smallImage(), xmpSegment()));

    // XMP in front of the Exif segment: the Exif segment is read.
    TExifInfo exif;
    QVERIFY(exif.IsExif(xmpFirst));
    exif.SetImageFileName(xmpFirst);
    QCOMPARE(exif.App1Position(), qint64(2 + 4 + 41));
    QCOMPARE(exif.Make(), QStringLiteral("Velmont"));
    QCOMPARE(exif.Model(), QStringLiteral("QM-1"));
    QCOMPARE(exif.DateTimeOriginalText(), QStringLiteral("2016:11:03 10:22:33"));
    QVERIFY(!exif.HasSkippedDirectories());

    // An XMP segment alone is no Exif data.
    QVERIFY(!exif.IsExif(xmpOnly));
    try {
        exif.SetImageFileName(xmpOnly);
        QFAIL("no error raised");
    } catch (const EExifError& e) {
        // The not-Exif text, the same as for code -2 in errorCodes_data.
        QCOMPARE(e.message(), QStringLiteral("TExifInfo: Exif、またはDCF形式ではありません"));
    }
    QCOMPARE(exif.Entrys().Count(), 0);
    // The entries stay empty, yet the frame size is still read from the image.
    QCOMPARE(exif.JpegWidth(), 32);
}

// ----------------------------------------------------------------- frame size

// clang-format off
void TestExifReader::frameSize_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    const QByteArray soi("\xFF\xD8", 2);
    // SOF payload: precision 8, then height before width, each big-endian, then 3 components, 6
    // bytes in all.
    auto sof = [](quint8 marker, int w, int h) {
        return markerSegment(marker, QByteArray("\x08", 1) + char(h >> 8) + char(h & 0xFF) + char(w >> 8)
                                         + char(w & 0xFF) + QByteArray("\x03", 1));
    };
    QTest::newRow("encoder output") << makeJpegImage(70, 30) << 70 << 30;
    // DHT (C4) and, in the row after, DAC (CC) use codes inside C0 to CF that are not frame
    // headers, so the scan must pass them by their length and go on.
    QTest::newRow("progressive SOF2 after DHT (C4 is not a frame)")
        << soi + markerSegment(0xC4, QByteArray(20, '\x01')) + sof(0xC2, 4000, 3000) << 4000 << 3000;
    QTest::newRow("lossless SOF3") << soi + sof(0xC3, 1, 2) << 1 << 2;
    QTest::newRow("arithmetic SOF9 after DAC (CC is not a frame)")
        << soi + markerSegment(0xCC, QByteArray(2, '\x01')) + sof(0xC9, 640, 480) << 640 << 480;
    // A COM marker (FF FE) whose length word is 0, less than the 2 bytes the word itself covers;
    // the scan steps back two bytes onto that word and must then pass 00 00 00 02 as stray bytes
    // to reach SOF0 without looping.
    QTest::newRow("length 0 steps back two bytes")
        << soi + QByteArray("\xFF\xFE\x00\x00\x00\x02", 6) + sof(0xC0, 5, 6) << 5 << 6;
    QTest::newRow("stray bytes between two segments")
        << soi + markerSegment(0xE0, QByteArray(14, '\x01')) + QByteArray("\x00\x00\x0D\x0A", 4) + sof(0xC0, 7, 9)
        << 7 << 9;
    // FF 00 is a stuffed byte pair, not a marker, so it is passed like any stray byte.
    QTest::newRow("stray 0xFF 0x00 between two segments")
        << soi + markerSegment(0xDB, QByteArray(5, '\x01')) + QByteArray("\xFF\x00\x12", 3) + sof(0xC0, 7, 9)
        << 7 << 9;
    // mid(1) drops the SOF's own FF, so the last of the three FF bytes begins the SOF1 marker and
    // the two before it are fill bytes.
    QTest::newRow("fill bytes before the frame header") << soi + QByteArray(3, '\xFF') + sof(0xC1, 8, 2).mid(1) << 8
                                                        << 2;
    // RST3 has no length field; reading one there would jump over the SOF0.
    QTest::newRow("restart marker without a length") << soi + QByteArray("\xFF\xD3", 2) + sof(0xC0, 3, 4) << 3 << 4;
    // Data that is not a JPEG gives 0 by 0 and no exception.
    QTest::newRow("not a JPEG") << QByteArray("GIF89a....") << 0 << 0;
}
// clang-format on

void TestExifReader::frameSize()
{
    QFETCH(QByteArray, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    // The scan must also restore the buffer's position.
    const JpegFrameSize size = ScanJpegFrameSize(buffer);
    QCOMPARE(size.width, width);
    QCOMPARE(size.height, height);
    QCOMPARE(buffer.pos(), qint64(0));
}

// clang-format off
void TestExifReader::noFrameHeader_data()
{
    QTest::addColumn<QByteArray>("file");
    ExifJpegBuilder b;
    b.ifd0().ascii(ExifTag::Make, "Cut");
    // SOI and an Exif APP1 but no frame header yet; each row adds data that ends the frame scan
    // before any header.
    const QByteArray start = QByteArray("\xFF\xD8", 2) + b.app1Segment();
    QTest::newRow("data cut off after the APP1 segment") << start;
    // The SOF0 after SOS, or after EOI in the next row, lies past where the scan stops, so it is
    // never found.
    QTest::newRow("start of scan before a frame header")
        << start + markerSegment(0xDA, QByteArray(4, '\x01')) + markerSegment(0xC0, QByteArray(6, '\x10'));
    QTest::newRow("end of image before a frame header")
        << start + QByteArray("\xFF\xD9", 2) + markerSegment(0xC0, QByteArray(6, '\x10'));
    // 5000 bytes with no FF at all run to the end of the data.
    QTest::newRow("stray bytes to the end") << start + QByteArray(5000, '\x42');
}
// clang-format on

void TestExifReader::noFrameHeader()
{
    // The frame scan finds no frame header. That is an EExifError raised
    // directly, not a code for OnError.
    QFETCH(QByteArray, file);
    TExifInfo exif;
    // The recorder would collect any code passed to OnError; it stays empty because this failure
    // does not go through OnError.
    ErrorRecorder recorder;
    recorder.attach(exif);
    try {
        readBytes(exif, file);
        QFAIL("no error raised");
    } catch (const EExifError& e) {
        // The bad-stream text, the same as for code -5.
        QCOMPARE(e.message(), QStringLiteral("TExifInfo: 不正なストリーム"));
    }
    QVERIFY(recorder.codes.isEmpty());
    // Neither entries nor a frame size remain after this failure.
    QCOMPARE(exif.Entrys().Count(), 0);
    QCOMPARE(exif.JpegWidth(), 0);
}

// ------------------------------------------------------------- reading files

void TestExifReader::readingAFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeTestFile(dir, "photo.jpg", richBuilder().jpeg(makeJpegImage(64, 48)));
    TExifInfo exif;
    exif.SetImageFileName(path);
    QCOMPARE(exif.ImageFileName(), path);
    QCOMPARE(exif.Make(), QStringLiteral("Canon"));
    QCOMPARE(exif.JpegWidth(), 64);
    QCOMPARE(exif.JpegHeight(), 48);
    // APP1 at 2, right after SOI; value offsets count from 12 = 2 + 2 marker bytes + 2 length
    // bytes + 6 signature bytes, the start of the TIFF header, and both lists share that point.
    QCOMPARE(exif.App1Position(), qint64(2));
    QCOMPARE(exif.OffsetCardinalPoint(), qint64(12));
    QCOMPARE(exif.Entrys().CardinalPoint(), qint64(12));
    QCOMPARE(exif.ThmEntrys().CardinalPoint(), qint64(12));

    // An empty name reads nothing and keeps what is held.
    exif.SetImageFileName(QString());
    // An empty name clears the stored name but reads nothing, so the held entries remain.
    QCOMPARE(exif.ImageFileName(), QString());
    QCOMPARE(exif.Make(), QStringLiteral("Canon"));

    // A second read replaces every entry.
    ExifJpegBuilder other;
    // Only Model in IFD0, so no pointer is added: the main list holds one entry and the old Make
    // is gone.
    other.ifd0().ascii(ExifTag::Model, "Other");
    exif.SetImageFileName(writeTestFile(dir, "other.jpg", other.jpeg(smallImage())));
    QCOMPARE(exif.Entrys().Count(), 1);
    QCOMPARE(exif.ThmEntrys().Count(), 0);
    QCOMPARE(exif.Make(), QString());

    // A file without JPEG start: -2, lists cleared, size 0.
    exif.SetImageFileName(path);
    QCOMPARE(
        errorCodeOf([&] { exif.SetImageFileName(writeTestFile(dir, "text.jpg", "hello")); }), ExifErrorCode::NotExif);
    // The failed read leaves the lists empty and the size 0.
    QCOMPARE(exif.Entrys().Count(), 0);
    QCOMPARE(exif.JpegWidth(), 0);

    // A path that exists but cannot be opened as a file.
    QCOMPARE(errorCodeOf([&] { exif.SetImageFileName(dir.path()); }), ExifErrorCode::None);
}

// clang-format off
void TestExifReader::errorCodes_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    ExifJpegBuilder broken;
    // An ASCII Make of 100 bytes whose value offset lies far beyond the data.
    broken.ifd0().field(ExifTag::Make, TiffType::Ascii, 100, 0x00FFFFFF);
    // Empty content means no file is written, so the path does not exist.
    QTest::newRow("missing file") << "missing.jpg" << QByteArray() << -1 << "TExifInfo: ファイルが見つかりません";
    QTest::newRow("no APP1 segment") << "plain.jpg" << smallImage() << -2
                                     << "TExifInfo: Exif、またはDCF形式ではありません";
    QTest::newRow("value beyond the data") << "broken.jpg" << broken.jpeg(smallImage()) << -5
                                           << "TExifInfo: 不正なストリーム";
    ExifJpegBuilder brokenExif;
    brokenExif.ifd0().ascii(ExifTag::Make, "Velmont");
    // setCountOverride raises the Exif directory's entry count to 0x7FFF; unlike the GPS,
    // Interoperability and IFD1 cases in damagedDirectoriesBelowIfd0AreLeftOut, damage in the Exif
    // directory fails the whole read with -5.
    brokenExif.exif().ascii(ExifTag::DateTimeOriginal, "2016:11:03 10:22:33").setCountOverride(0x7FFF);
    QTest::newRow("Exif directory running off the data") << "exif.jpg" << brokenExif.jpeg(smallImage()) << -5
                                                        << "TExifInfo: 不正なストリーム";
}
// clang-format on

void TestExifReader::errorCodes()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = content.isEmpty() ? dir.filePath(fileName) : writeTestFile(dir, fileName, content);

    TExifInfo exif;
    try {
        exif.SetImageFileName(path);
        QFAIL("no error raised");
    } catch (const EExifError& e) {
        QCOMPARE(e.errorCode(), code);
        QCOMPARE(e.message(), message);
        // what() gives the same message, encoded as UTF-8.
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }

    // A handler that clears AllowError gets the code and nothing is raised.
    ErrorRecorder recorder;
    // With the recorder attached the read runs to its end without a raise, and the code arrives
    // exactly once.
    recorder.attach(exif);
    exif.SetImageFileName(path);
    QCOMPARE(recorder.codes, QList<int>{code});

    // A handler that leaves AllowError set still gets the error raised.
    int seen = 0;
    // This handler leaves allow as it came, so the read still raises after calling it; QVERIFY
    // checks that allow starts out true.
    exif.SetOnError([&seen](const TExifInfo&, int c, bool& allow) {
        seen = c;
        QVERIFY(allow);
    });
    QCOMPARE(errorCodeOf([&] { exif.SetImageFileName(path); }), code);
    QCOMPARE(seen, code);
}

void TestExifReader::entriesReadBeforeAFailureStay()
{
    ExifJpegBuilder b;
    b.ifd0().ascii(ExifTag::Make, "Kept").shorts(ExifTag::Orientation, {6});
    // Artist's 10-byte value lies far beyond the data, between two entries that are fine.
    b.ifd0().field(ExifTag::Artist, TiffType::Ascii, 10, 0x7FFFFFF0);
    b.ifd0().ascii(ExifTag::Model, "Never");
    b.exif().shorts(ExifTag::ISOSpeedRatings, {100});
    TExifInfo exif;
    QCOMPARE(errorCodeOf([&] { readBuilt(exif, b); }), ExifErrorCode::BadStream);
    // Entries read before the bad Artist stay, in order; the Artist itself, the Model after it and
    // everything later, the Exif directory included, are never held.
    QCOMPARE(entriesOf(exif.Entrys()), (Entries{{ExifTag::Make, eiTIFF}, {ExifTag::Orientation, eiTIFF}}));
    QCOMPARE(exif.Make(), QStringLiteral("Kept"));
}

// clang-format off
void TestExifReader::damagedDirectoriesBelowIfd0AreLeftOut_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Entries>("mainList");
    QTest::addColumn<Entries>("thumbnailList");

    using Setup = std::function<void(ExifJpegBuilder&)>;
    // A camera's IFD0 and Exif directory, then the damage; an IFD1 that
    // survives holds Make "Thumb".
    auto make = [](const Setup& damage) {
        // Little-endian, so offsetOf below measures positions in an Intel-ordered TIFF block.
        ExifJpegBuilder b(TiffByteOrder::Intel);
        b.ifd0().ascii(ExifTag::Make, "Velmont").ascii(ExifTag::Model, "QM-1");
        b.exif().ascii(ExifTag::DateTimeOriginal, "2016:11:03 10:22:33");
        damage(b);
        return b;
    };
    // The TIFF offset of the first occurrence of `bytes` in the built file,
    // so that a pointer can aim at the garbage there (the pointer's own
    // value does not move anything).
    auto offsetOf = [&make](const Setup& damage, const QByteArray& bytes) {
        // Aiming the pointer elsewhere changes no byte's position, so the MakerNote's 40 0xEE
        // bytes found with interopAt(0) lie at the same offset in the file built with
        // interopAt(garbage).
        return quint32(make(damage).tiff().indexOf(bytes));
    };
    auto row = [&make](const char* name, const Setup& damage, const Entries& main, const Entries& thumbnail) {
        QTest::newRow(name) << make(damage).jpeg(smallImage()) << main << thumbnail;
    };

    // What every IFD1 row keeps in the main list: IFD0's two entries, the Exif pointer and the
    // Exif directory's one entry.
    const Entries ifd0AndExif{{ExifTag::Make, eiTIFF}, {ExifTag::Model, eiTIFF}, {ExifTag::ExifIFDPointer, eiTIFF},
                              {ExifTag::DateTimeOriginal, eiExif}};
    const Entries withInteropPointer = ifd0AndExif + Entries{{ExifTag::InteroperabilityIFDPointer, eiExif}};
    // Adds an Interoperability pointer with the given value and a 40-byte MakerNote; both entries
    // stay in the Exif list and only the directory the pointer aims at is dropped.
    auto interopAt = [](quint32 offset) {
        return [offset](ExifJpegBuilder& b) {
            b.exif().field(ExifTag::InteroperabilityIFDPointer, TiffType::Long, 1, offset);
            b.exif().undefined(ExifTag::MakerNote, QByteArray(40, '\xEE'));
        };
    };
    const Entries withMakerNote = withInteropPointer + Entries{{ExifTag::MakerNote, eiExif}};
    row("Interoperability pointer beyond the data", interopAt(0xFFFFFF00), withMakerNote, {});
    const quint32 garbage = offsetOf(interopAt(0), QByteArray(40, '\xEE'));
    row("Interoperability pointer into garbage", interopAt(garbage), withMakerNote, {});
    // The TIFF block's size is the first offset past the APP1 segment; a pointer at or beyond it
    // reaches into image data, which must not be read as a directory.
    const quint32 segmentEnd = quint32(make(interopAt(0)).tiff().size());
    row("Interoperability pointer past the Exif segment, into the image", interopAt(segmentEnd + 20), withMakerNote,
        {});
    row("Interoperability pointer at the end of the Exif segment", interopAt(segmentEnd), withMakerNote, {});

    const Entries withGpsPointer{{ExifTag::Make, eiTIFF},         {ExifTag::Model, eiTIFF},
                                 {ExifTag::ExifIFDPointer, eiTIFF}, {ExifTag::GPSInfoIFDPointer, eiTIFF},
                                 {ExifTag::DateTimeOriginal, eiExif}};
    // The GPS directory fails on its second value; GPSLatitudeRef, read before it, is dropped too,
    // so here the whole directory goes, unlike the IFD0 entries kept in
    // entriesReadBeforeAFailureStay. Only the GPS pointer in IFD0 remains.
    row("GPS directory whose second value lies beyond the data",
        [](ExifJpegBuilder& b) {
            b.gps()
                .ascii(ExifTag::GPSLatitudeRef, "N")
                .field(ExifTag::GPSLatitude, TiffType::Rational, 3, 0x7FFFFFF0)
                .ascii(ExifTag::GPSLongitudeRef, "E");
        },
        withGpsPointer, {});
    row("GPS entry count running off the data",
        [](ExifJpegBuilder& b) { b.gps().ascii(ExifTag::GPSLatitudeRef, "N").setCountOverride(0xFFF0); },
        withGpsPointer, {});

    // IFD0's next offset lies far past the data, so the thumbnail list stays empty.
    row("IFD1 offset beyond the data",
        [](ExifJpegBuilder& b) {
            b.ifd1().ascii(ExifTag::Make, "Thumb");
            b.setIfd0NextOffset(0x7FFFFFFF);
        },
        ifd0AndExif, {});
    // IFD1's count is raised to 0x7000; its Exif directory, reachable only through IFD1, is not
    // read either.
    row("IFD1 whose entry count runs off the data",
        [](ExifJpegBuilder& b) {
            b.ifd1().ascii(ExifTag::Make, "Thumb").shorts(ExifTag::Compression, {6}).setCountOverride(0x7000);
            b.ifd1Exif().shorts(ExifTag::ISOSpeedRatings, {100});
        },
        ifd0AndExif, {});
    // IFD1 is kept whole, its Exif pointer included; only the directory it points at is dropped.
    row("Exif directory of IFD1 beyond the data",
        [](ExifJpegBuilder& b) {
            b.ifd1().ascii(ExifTag::Make, "Thumb").field(ExifTag::ExifIFDPointer, TiffType::Long, 1, 0x00FFFFF0);
        },
        ifd0AndExif, Entries{{ExifTag::Make, eiTIFF}, {ExifTag::ExifIFDPointer, eiTIFF}});
    // IFD1 and its Exif directory are kept, the Interoperability pointer included; only the
    // directory that pointer aims at is dropped.
    row("Interoperability directory of IFD1 beyond the data",
        [](ExifJpegBuilder& b) {
            b.ifd1().ascii(ExifTag::Make, "Thumb");
            b.ifd1Exif().shorts(ExifTag::ISOSpeedRatings, {100}).field(ExifTag::InteroperabilityIFDPointer,
                                                                        TiffType::Long, 1, 0x00FFFFF0);
        },
        ifd0AndExif,
        Entries{{ExifTag::Make, eiTIFF},
                {ExifTag::ExifIFDPointer, eiTIFF},
                {ExifTag::ISOSpeedRatings, eiExif},
                {ExifTag::InteroperabilityIFDPointer, eiExif}});
    // Two damaged directories in one read: both are left out, and IFD0 and the Exif directory stay
    // whole.
    row("GPS and IFD1 both damaged",
        [](ExifJpegBuilder& b) {
            b.gps().ascii(ExifTag::GPSLatitudeRef, "N").setCountOverride(0xFFF0);
            b.ifd1().ascii(ExifTag::Make, "Thumb");
            b.setIfd0NextOffset(0x7FFFFFFF);
        },
        withGpsPointer, {});
}
// clang-format on

void TestExifReader::damagedDirectoriesBelowIfd0AreLeftOut()
{
    QFETCH(QByteArray, file);
    QFETCH(Entries, mainList);
    QFETCH(Entries, thumbnailList);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeTestFile(dir, "damaged.jpg", file);

    // What IFD0 and the Exif directory hold is read; the damaged directory
    // is left out whole, and nothing is reported.
    TExifInfo exif;
    ErrorRecorder recorder;
    recorder.attach(exif);
    exif.SetImageFileName(path);
    // No code reaches OnError for any of these rows.
    QCOMPARE(recorder.codes, QList<int>());
    QCOMPARE(entriesOf(exif.Entrys()), mainList);
    QCOMPARE(entriesOf(exif.ThmEntrys()), thumbnailList);
    // HasSkippedDirectories is the only sign to a caller that a directory was dropped.
    QVERIFY(exif.HasSkippedDirectories());
    QCOMPARE(exif.Make(), QStringLiteral("Velmont"));
    QCOMPARE(exif.Model(), QStringLiteral("QM-1"));
    QCOMPARE(exif.DateTimeOriginalText(), QStringLiteral("2016:11:03 10:22:33"));
    QCOMPARE(exif.JpegWidth(), 32);

    // The stream form reads the same.
    TExifInfo fromStream;
    // The same bytes read from memory instead of from a file.
    readBytes(fromStream, file);
    QCOMPARE(entriesOf(fromStream.Entrys()), mainList);
    QVERIFY(fromStream.HasSkippedDirectories());

    // The next read starts afresh.
    readBuilt(exif, richBuilder());
    // A clean read resets the flag.
    QVERIFY(!exif.HasSkippedDirectories());
    QCOMPARE(exif.Make(), QStringLiteral("Canon"));
}

void TestExifReader::onUpdate()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray file = richBuilder().jpeg(smallImage());
    const QString path = writeTestFile(dir, "photo.jpg", file);
    TExifInfo exif;
    QList<int> countsSeen; // entries held at each notification
    exif.SetOnUpdate([&countsSeen](TExifInfo& sender) { countsSeen << sender.Entrys().Count(); });

    exif.SetImageFileName(path);
    // A read from a file notifies once, after the entries are held.
    QCOMPARE(countsSeen, QList<int>{13});
    countsSeen.clear();
    readBytes(exif, file);
    // A read from bytes notifies twice: first with the lists emptied, then after the read with all
    // 13 entries.
    QCOMPARE(countsSeen, (QList<int>{0, 13}));
    countsSeen.clear();
    QCOMPARE(errorCodeOf([&] { exif.SetImageFileName(dir.filePath("missing.jpg")); }), -1);
    // A missing file still notifies once, with the lists emptied, and then -1 is raised.
    QCOMPARE(countsSeen, QList<int>{0});

    // A listener that throws after a complete read does not fail the read.
    exif.SetOnUpdate([](TExifInfo&) { throw std::runtime_error("listener failed"); });
    // The read completes and the values stay held despite the listener's exception.
    exif.SetImageFileName(path);
    QCOMPARE(exif.Make(), QStringLiteral("Canon"));
}

void TestExifReader::readExifDataUsesAbsolutePositions()
{
    const QByteArray prefix(100, 'x');
    QBuffer buffer;
    buffer.setData(prefix + richBuilder(TiffByteOrder::Intel).jpeg(makeJpegImage(40, 20)));
    buffer.open(QIODevice::ReadOnly);
    // The JPEG begins after 100 bytes of prefix.
    buffer.seek(100);
    TExifInfo exif;
    exif.ReadExifData(buffer);
    // ReadExifData puts the position back where it was.
    QCOMPARE(buffer.pos(), qint64(100));
    // Positions count from the start of the device, not from where reading began: APP1 at 100 + 2,
    // TIFF header at 102 + 10 = 112.
    QCOMPARE(exif.App1Position(), qint64(102));
    QCOMPARE(exif.OffsetCardinalPoint(), qint64(112));
    QCOMPARE(exif.Entrys().CardinalPoint(), qint64(112));
    QCOMPARE(exif.JpegWidth(), 40);
    QCOMPARE(exif.Model(), QStringLiteral("EOS"));

    // A device that is not open cannot be read.
    QBuffer closed;
    // A QBuffer that was never opened fails with BadStream.
    QCOMPARE(errorCodeOf([&] { exif.ReadExifData(closed); }), ExifErrorCode::BadStream);
}

// ---------------------------------------------------------------- hostile data

// clang-format off
void TestExifReader::hostileInput_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("code");   // 1: read succeeds
    QTest::addColumn<int>("entries"); // main list afterwards

    const QByteArray image = smallImage();
    // Every file puts Make first in IFD0, so it shows in the count whenever IFD0 is read at all.
    auto make = [&image](const std::function<void(ExifJpegBuilder&)>& setup, TiffByteOrder order) {
        ExifJpegBuilder b(order);
        b.ifd0().ascii(ExifTag::Make, "Before");
        setup(b);
        return b.jpeg(image);
    };
    for (TiffByteOrder order : {TiffByteOrder::Intel, TiffByteOrder::Motorola}) {
        const QByteArray o = order == TiffByteOrder::Intel ? " II" : " MM";
        QTest::newRow("entry count larger than the data" + o)
            << make([](ExifJpegBuilder& b) { b.exif().shorts(1, {1}).setCountOverride(0xFFFF); }, order) << -5 << 2;
        QTest::newRow("value count larger than the data" + o)
            << make([](ExifJpegBuilder& b) { b.ifd0().field(ExifTag::MakerNote, TiffType::Undefined, 0x7FFFFFFF, 8); },
                    order)
            << -5 << 1;
        // 0x40000001 LONGs need 0x100000004 bytes, which wraps to 4 in 32 bits and would look like
        // a value fitting the entry's own field; the read must fail instead.
        QTest::newRow("LONG count whose size wraps 32 bits" + o)
            << make([](ExifJpegBuilder& b) { b.ifd0().field(0x0111, TiffType::Long, 0x40000001, 8); }, order) << -5 << 1;
        // 0x20000000 RATIONALs of 8 bytes each are exactly 2^32 bytes, which wraps to 0.
        QTest::newRow("RATIONAL count whose size wraps to 0" + o)
            << make([](ExifJpegBuilder& b) { b.ifd0().field(0x011A, TiffType::Rational, 0x20000000, 8); }, order) << -5
            << 1;
        QTest::newRow("value offset beyond the data" + o)
            << make([](ExifJpegBuilder& b) { b.ifd0().field(ExifTag::Model, TiffType::Ascii, 20, 0xFFFFFF00); }, order)
            << -5 << 1;
        // With IFD0 out of reach nothing at all is held.
        QTest::newRow("IFD0 offset beyond the data" + o)
            << make([](ExifJpegBuilder& b) { b.setIfd0Offset(0xFFFFFFF0); }, order) << -5 << 0;
        // Losing only IFD1 is no error: the read succeeds and Make stays.
        QTest::newRow("IFD1 offset beyond the data is left out" + o)
            << make([](ExifJpegBuilder& b) { b.setIfd0NextOffset(0x7FFFFFFF); }, order) << 1 << 1;
        // An Exif pointer of 0xFFFFFFFF: -5, with Make and the pointer entry held.
        QTest::newRow("Exif pointer beyond the data" + o)
            << make([](ExifJpegBuilder& b) { b.ifd0().longs(ExifTag::ExifIFDPointer, {0xFFFFFFFF}); }, order) << -5
            << 2;
    }
    // One large value shared by many entries would multiply the memory held.
    {
        ExifJpegBuilder b;
        b.ifd0().undefined(ExifTag::MakerNote, QByteArray(60000, 'm'));
        // 8 header bytes + 2 count bytes + 300 entries of 12 bytes + 4 next-offset bytes = 3614,
        // where the first out-of-line value, the 60000 MakerNote bytes, lands; all 300 entries aim
        // there, so a copy for each would be 300 × 60000 = 18,000,000 bytes.
        const quint32 valueOffset = 8 + 2 + 12 * 300 + 4;
        for (int i = 0; i < 299; ++i)
            b.ifd0().field(ExifTag::MakerNote, TiffType::Undefined, 60000, valueOffset);
        // -1 asks only that fewer than 300 entries remain after the -5.
        QTest::newRow("many entries sharing one large value") << b.jpeg(image) << -5 << -1;
    }
    // The TIFF header is found by zero bytes. A frame header in front of the
    // APP1 segment lets these files end right after it.
    const QByteArray sofFirst = QByteArray("\xFF\xD8", 2) + markerSegment(0xC0, QByteArray("\x08\x00\x10\x00\x10\x01", 6));
    // 100 bytes of E with no signature: NotExif, nothing held.
    QTest::newRow("APP1 without the Exif signature is no Exif segment")
        << sofFirst + markerSegment(0xE1, QByteArray(100, 'E')) << -2 << 0;
    // The signature followed by only three bytes of TIFF header: -5, nothing held.
    QTest::newRow("TIFF header cut short")
        << sofFirst + markerSegment(0xE1, QByteArray("Exif\0\0MM\0", 9)) << -5 << 0;
}
// clang-format on

void TestExifReader::hostileInput()
{
    QFETCH(QByteArray, file);
    QFETCH(int, code);
    QFETCH(int, entries);
    TExifInfo exif;
    QCOMPARE(errorCodeOf([&] { readBytes(exif, file); }), code);
    // A negative count asks only for fewer than 300 entries, for the shared-value row.
    if (entries >= 0)
        QCOMPARE(exif.Entrys().Count(), entries);
    else
        QVERIFY(exif.Entrys().Count() < 300);
}

void TestExifReader::pointerLoopsReadEachStepOnce()
{
    // Every pointer, IFD1 included, leads back to IFD0: each fixed step
    // reads it once more and nothing loops.
    ExifJpegBuilder b;
    // IFD0 holds the three pointers, all at 8, and its next offset is 8 as well, so IFD1 is IFD0
    // read again.
    b.setAutomaticPointers(false);
    b.setIfd0NextOffset(8);
    b.ifd0()
        .longs(ExifTag::ExifIFDPointer, {8})
        .longs(ExifTag::GPSInfoIFDPointer, {8})
        .longs(ExifTag::InteroperabilityIFDPointer, {8});
    TExifInfo exif;
    readBuilt(exif, b);
    // IFD0, Exif, GPS and Interoperability each read IFD0's three entries: 4 × 3 = 12.
    QCOMPARE(exif.Entrys().Count(), 4 * 3);    // IFD0, Exif, GPS, Interoperability
    // IFD1, its Exif and its Interoperability directory read them again, 9; IFD1's GPS pointer is
    // not followed, and nothing beyond those three is read.
    QCOMPARE(exif.ThmEntrys().Count(), 3 * 3); // IFD1, its Exif and Interoperability
    QCOMPARE(exif.ThmEntrys().IFDEntryCount(eiGPS), 0);
}

void TestExifReader::truncatedFilesNeverCrash()
{
    ExifJpegBuilder b = richBuilder();
    b.setThumbnail(makeJpegImage(16, 8));
    const QByteArray file = b.jpeg(smallImage());
    int completeReads = 0;
    // Every prefix of the file, from empty to whole.
    for (qsizetype length = 0; length <= file.size(); ++length) {
        TExifInfo exif;
        ErrorRecorder recorder;
        recorder.attach(exif);
        try {
            readBytes(exif, file.left(length));
        } catch (const EExifError&) {
            continue; // the frame scan ran out of data
        }
        // A read that passes no code to OnError must hold all 13 entries of richBuilder.
        if (recorder.codes.isEmpty()) {
            ++completeReads;
            QCOMPARE(exif.Entrys().Count(), 13);
        }
    }
    // At least the whole file has to read completely.
    QVERIFY(completeReads > 0);
}

void TestExifReader::corruptedFilesNeverCrash()
{
    ExifJpegBuilder b = richBuilder(TiffByteOrder::Intel);
    b.setThumbnail(makeJpegImage(16, 8));
    const QByteArray file = b.jpeg(smallImage());
    const qsizetype app1End = b.tiffOffsetInJpeg() + b.tiff().size();
    // A fixed seed, so each run damages the same bytes.
    std::mt19937 random(20240601);
    // Positions from just after SOI to the last byte of the APP1 segment.
    std::uniform_int_distribution<qsizetype> position(2, app1End - 1);
    std::uniform_int_distribution<int> value(0, 255);
    for (int round = 0; round < 3000; ++round) {
        QByteArray damaged = file;
        // 1 to 4 bytes change per round, cycling with round.
        for (int flips = 1 + round % 4; flips > 0; --flips)
            damaged[position(random)] = char(value(random));
        TExifInfo exif;
        ErrorRecorder recorder;
        recorder.attach(exif);
        try {
            readBytes(exif, damaged);
            // Every held value is read as text and a few getters are called, so damage can also
            // show up in the accessors, not only in the read.
            for (int i = 0; i < exif.Entrys().Count(); ++i)
                exif.Entrys().Items(i).GetStringData();
            exif.Make();
            exif.Orientation();
            exif.UserComment();
            exif.FocalLengthIn35mmFilm();
        } catch (const EExifError&) {
        }
    }
}

// Runs the fixture under QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestExifReader)
#include "tst_exifreader.moc"
