// Tests of GetThumbnail: the embedded thumbnail, and the one made from the
// main image when there is none.
#include "ExifTestUtil.h"

#include "exif/ExifTags.h"
#include "exif/ExifThumbnail.h"
#include "imaging/JpegCodec.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace exiftest;

// Each `*_data` slot fills a table whose rows QtTest runs through the slot of the same name
// without the suffix; the other slots run once.
class TestExifThumbnail : public QObject
{
    Q_OBJECT

private slots:
    void thumbnailFit_data();
    void thumbnailFit();
    void generatedFromTheFile_data();
    void generatedFromTheFile();
    void generatedFromAStream();
    void embeddedIsReturnedAsStored();
    void embeddedNeedsJpegCompression();
    void embeddedWithoutOffsetTag();
    void embeddedPointingAstray_data();
    void embeddedPointingAstray();
    void imageThatCannotBeRead();
};

// clang-format off
void TestExifThumbnail::thumbnailFit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("thumbWidth");
    QTest::addColumn<int>("thumbHeight");
    // The box is 160 x 120 and the smaller of the two ratios wins. 4000 x 3000 scales by 160/4000
    // = 120/3000 = 0.04 and fills the box exactly, while 3000 x 4000 scales by 120/4000 = 0.03,
    // giving 90 x 120.
    QTest::newRow("4000 x 3000") << 4000 << 3000 << 160 << 120;
    QTest::newRow("3000 x 4000") << 3000 << 4000 << 90 << 120;
    // Images that already fit keep their size, because the fit only shrinks.
    QTest::newRow("100 x 50 is not enlarged") << 100 << 50 << 100 << 50;
    QTest::newRow("exactly 160 x 120") << 160 << 120 << 160 << 120;
    // Fractions are cut, not rounded: 50 × 160/161 = 49.7 gives 49, and 150 × 120/121 = 148.8
    // gives 148 in the next row.
    QTest::newRow("161 x 50, width decides") << 161 << 50 << 160 << 49;
    QTest::newRow("150 x 121, height decides") << 150 << 121 << 148 << 120;
    // A side that would shrink below one pixel is kept at 1; here 1 × 160/1000 = 0.16 would
    // otherwise become 0.
    QTest::newRow("a thin strip keeps one row") << 1000 << 1 << 160 << 1;
    QTest::newRow("a tall strip keeps one column") << 1 << 1000 << 1 << 120;
    // 4000 × 160/6000 = 106.67, cut to 106.
    QTest::newRow("6000 x 4000") << 6000 << 4000 << 160 << 106;
    // A zero-sized image gives a zero-sized thumbnail, not an error.
    QTest::newRow("no image") << 0 << 0 << 0 << 0;
}
// clang-format on

void TestExifThumbnail::thumbnailFit()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const ThumbnailSize size = ThumbnailFit(width, height);
    QTEST(size.width, "thumbWidth");
    QTEST(size.height, "thumbHeight");
}

// clang-format off
void TestExifThumbnail::generatedFromTheFile_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("thumbWidth");
    QTest::addColumn<int>("thumbHeight");
    // The same fit applied to real JPEG data: the generated thumbnail must come out at exactly the
    // size the fit gives, e.g. 300 x 400 becomes 90 x 120.
    QTest::newRow("800 x 600") << 800 << 600 << 160 << 120;
    QTest::newRow("300 x 400") << 300 << 400 << 90 << 120;
    QTest::newRow("100 x 50") << 100 << 50 << 100 << 50;
    // Width decides here, so the height becomes 9 × 160/1283 = 1.12, cut to 1; the expected size
    // is the fit rule's, whatever scaled decoding the generator uses on the way.
    QTest::newRow("1283 x 9 (DCT scale cannot reach)") << 1283 << 9 << 160 << 1;
}
// clang-format on

void TestExifThumbnail::generatedFromTheFile()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, thumbWidth);
    QFETCH(int, thumbHeight);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ExifJpegBuilder b;
    // There is only a Make entry in IFD0 and no IFD1, so the file has no embedded thumbnail and
    // GetThumbnail has to make one from the main image.
    b.ifd0().ascii(ExifTag::Make, "NoThumb");
    TExifInfo exif;
    // SetImageFileName reads the written file; the GetThumbnail calls below pass no stream and
    // take the image from that file.
    exif.SetImageFileName(writeTestFile(dir, "photo.jpg", b.jpeg(makeJpegImage(width, height))));

    QByteArray jpeg;
    exif.GetThumbnail(jpeg);
    const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
    QCOMPARE(info.width, thumbWidth);
    QCOMPARE(info.height, thumbHeight);

    imaging::Raster raster;
    // The Raster overload gives decoded pixels of three bytes each, red first as the checks below
    // use, so the bottom row's last pixel starts at 3 × (width − 1).
    exif.GetThumbnail(raster);
    QCOMPARE(raster.width, thumbWidth);
    QCOMPARE(raster.height, thumbHeight);
    // The picture is the image's own: the gradient of makeJpegImage has no
    // red at the left edge and full red at the right.
    const unsigned char* last = raster.row(thumbHeight - 1) + 3 * (thumbWidth - 1);
    // Little red on the left and much on the right show the thumbnail is scaled from the image's
    // own picture.
    QVERIFY(raster.row(0)[0] < 40);
    QVERIFY(last[0] > 200);
}

void TestExifThumbnail::generatedFromAStream()
{
    ExifJpegBuilder b;
    b.ifd0().ascii(ExifTag::Make, "NoThumb");
    QBuffer buffer;
    // Six bytes of "prefix" come before the JPEG data, and the stream is placed past them, so the
    // data the reader sees starts at stream position 6 rather than 0.
    buffer.setData(QByteArray("prefix") + b.jpeg(makeJpegImage(320, 240)));
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(6);
    TExifInfo exif;
    exif.ReadExifData(buffer);
    QByteArray jpeg;
    exif.GetThumbnail(jpeg, &buffer);
    // After GetThumbnail the stream is back at position 6, where the JPEG data starts.
    QCOMPARE(buffer.pos(), qint64(6));
    const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
    // 320 x 240 halves exactly to 160 x 120.
    QCOMPARE(info.width, 160);
    QCOMPARE(info.height, 120);
}

void TestExifThumbnail::embeddedIsReturnedAsStored()
{
    const QByteArray thumbnail = makeJpegImage(40, 30);
    // The stored thumbnail must come back unchanged in both TIFF byte orders.
    for (TiffByteOrder order : {TiffByteOrder::Intel, TiffByteOrder::Motorola}) {
        ExifJpegBuilder b(order);
        b.ifd0().ascii(ExifTag::Make, "WithThumb");
        b.setThumbnail(thumbnail);
        const QByteArray file = b.jpeg(makeJpegImage(640, 480));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TExifInfo exif;
        exif.SetImageFileName(writeTestFile(dir, "photo.jpg", file));
        QByteArray fromFile;
        // The embedded JPEG is returned byte for byte, not decoded and encoded again.
        exif.GetThumbnail(fromFile);
        QCOMPARE(fromFile, thumbnail);

        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        QByteArray fromStream;
        // With a stream the same bytes come from the buffer, which stands at position 0, where the
        // file's SOI is.
        exif.GetThumbnail(fromStream, &buffer);
        QCOMPARE(fromStream, thumbnail);

        imaging::Raster raster;
        // The Raster overload decodes the embedded 40 x 30 picture as it is; it is smaller than
        // 160 x 120 and is not enlarged.
        exif.GetThumbnail(raster);
        QCOMPARE(raster.width, 40);
        QCOMPARE(raster.height, 30);
    }
}

void TestExifThumbnail::embeddedNeedsJpegCompression()
{
    // IFD1 says uncompressed: the thumbnail is made from the main image.
    ExifJpegBuilder b;
    // Compression 1 means uncompressed, so the JPEG thumbnail added next is not used even though
    // it is in the file; 200 x 100 scales by 0.8 to 160 x 80.
    b.ifd1().shorts(ExifTag::Compression, {1});
    b.setThumbnail(makeJpegImage(40, 30));
    TExifInfo exif;
    QBuffer buffer;
    buffer.setData(b.jpeg(makeJpegImage(200, 100)));
    buffer.open(QIODevice::ReadOnly);
    exif.ReadExifData(buffer);
    imaging::Raster raster;
    exif.GetThumbnail(raster, &buffer);
    QCOMPARE(raster.width, 160);
    QCOMPARE(raster.height, 80);
}

void TestExifThumbnail::embeddedWithoutOffsetTag()
{
    ExifJpegBuilder b;
    // Compression 6 says JPEG, but no JPEGInterchangeFormat entry says where the data is.
    b.ifd1().shorts(ExifTag::Compression, {6});
    QBuffer buffer;
    buffer.setData(b.jpeg(makeJpegImage(200, 100)));
    buffer.open(QIODevice::ReadOnly);
    TExifInfo exif;
    exif.ReadExifData(buffer);
    QByteArray jpeg;
    // errorCodeOf runs the call and reports the code of the EExifError it raises.
    QCOMPARE(errorCodeOf([&] { exif.GetThumbnail(jpeg, &buffer); }), ExifErrorCode::TagNotFound);

    // Suppressed, the offset counts as 0 and a thumbnail is made instead.
    ErrorRecorder recorder;
    // With the recorder attached, the error is recorded instead of raised and the call carries on.
    recorder.attach(exif);
    exif.GetThumbnail(jpeg, &buffer);
    QCOMPARE(recorder.codes, QList<int>{ExifErrorCode::TagNotFound});
    QCOMPARE(imaging::readJpegInfo(jpeg).width, 160);
}

// clang-format off
void TestExifThumbnail::embeddedPointingAstray_data()
{
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<int>("code");
    // An offset far past the end of the buffer and one pointing into the TIFF header, where there
    // is no JPEG SOI, are both refused as a bad stream.
    QTest::newRow("beyond the data") << quint32(0x7FFFFFF0) << int(ExifErrorCode::BadStream);
    QTest::newRow("inside the TIFF data, not a JPEG") << quint32(1) << int(ExifErrorCode::BadStream);
}
// clang-format on

void TestExifThumbnail::embeddedPointingAstray()
{
    QFETCH(quint32, offset);
    QFETCH(int, code);
    ExifJpegBuilder b;
    b.ifd1().shorts(ExifTag::Compression, {6}).longs(ExifTag::JPEGInterchangeFormat, {offset});
    QBuffer buffer;
    buffer.setData(b.jpeg(smallImage()));
    buffer.open(QIODevice::ReadOnly);
    TExifInfo exif;
    exif.ReadExifData(buffer);
    QByteArray jpeg;
    QCOMPARE(errorCodeOf([&] { exif.GetThumbnail(jpeg, &buffer); }), code);
}

void TestExifThumbnail::imageThatCannotBeRead()
{
    TExifInfo exif;
    QByteArray jpeg;
    // No stream and no file name: there is no file to open.
    QTest::ignoreMessage(QtWarningMsg, "QFSFileEngine::open: No file name specified");
    // With neither a stream nor a file name, opening the file fails; Qt prints the warning matched
    // above, and the raised error carries the code None rather than a numbered code.
    QCOMPARE(errorCodeOf([&] { exif.GetThumbnail(jpeg); }), ExifErrorCode::None);

    // A main image that is not JPEG data.
    QBuffer buffer;
    // A stream whose bytes are not JPEG data makes GetThumbnail raise an error instead of
    // returning an empty result.
    buffer.setData("not a JPEG at all");
    buffer.open(QIODevice::ReadOnly);
    try {
        exif.GetThumbnail(jpeg, &buffer);
        QFAIL("no error raised");
    } catch (const EExifError& e) {
        // The message carries the same "TExifInfo: " prefix as the coded errors.
        QVERIFY(e.message().startsWith(QStringLiteral("TExifInfo: ")));
    }
}

// The slots run under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestExifThumbnail)
#include "tst_exifthumbnail.moc"
