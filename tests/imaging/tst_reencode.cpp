// Tests of the picture operations of the rotate buttons and the photo
// import: RotateBitmap, reencodePicture and SourcePicture.
#include "imaging/JpegCodec.h"
#include "imaging/RasterQImage.h"
#include "imaging/ReencodePicture.h"
#include "imaging/RotateBitmap.h"
#include "imaging/ScaleNearest.h"
#include "imaging/SourcePicture.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using imaging::QuarterTurn;
using imaging::Raster;

namespace {

// Every pixel tells where it came from: (x, y, 7).
Raster positions(int w, int h)
{
    // Coordinates are stored as bytes, so x and y wrap above 255; in a 400 x 300 picture values
    // repeat, which is why comparisons mask with 0xFF.
    Raster r = Raster::allocate(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = r.row(y) + 3 * x;
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = 7;
        }
    return r;
}

// Reads back the first two bytes as the (x, y) written by positions(), valid only modulo 256.
QPoint sourceOf(const Raster& r, int x, int y)
{
    const unsigned char* p = r.row(y) + 3 * x;
    return {p[0], p[1]};
}

// A photo-like picture: smooth shading, so that JPEG keeps it close.
Raster shading(int w, int h)
{
    Raster r = Raster::allocate(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = r.row(y) + 3 * x;
            // std::max(1, w - 1) avoids a division by zero for width 1; otherwise red runs from 0
            // in the first column to 255 in the last, e.g. x = 63 of 64 gives 255.
            p[0] = static_cast<unsigned char>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<unsigned char>(y * 255 / std::max(1, h - 1));
            p[2] = 128;
        }
    return r;
}

// A failed open or a short write stops the whole run through qFatal, since later checks would
// otherwise read a wrong file.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

bool hasMarker(const QByteArray& jpeg, unsigned char marker)
{
    // Markers before the scan: walk the segments from SOI.
    qsizetype i = 2;
    // Starting at 2 skips the SOI marker; each segment's two-byte big-endian length counts itself
    // but not the marker, so the next marker sits at i + 2 + length. The walk stops at SOS (0xDA),
    // after which entropy-coded data follows, at any byte that is not 0xFF, or when fewer than
    // four bytes remain for marker and length.
    while (i + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[i]) == 0xFF) {
        const auto m = static_cast<unsigned char>(jpeg[i + 1]);
        if (m == marker)
            return true;
        if (m == 0xDA)
            return false;
        i += 2 + ((static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]));
    }
    return false;
}

} // namespace

class tst_Reencode : public QObject
{
    Q_OBJECT

private slots:
    void rotateBitmapMapsPixels_data();
    void rotateBitmapMapsPixels();
    void rotateBitmapTurnAndBack();
    void rotateBitmapFailureLeavesPicture_data();
    void rotateBitmapFailureLeavesPicture();
    void reencodeIsScaledTurnedQuality90();
    void reencodeWritesBaselineWithoutMetadata();
    void reencodeRefusesBadSizes();
    void sourcePictureJpeg();
    void sourcePictureOtherFormat();
    void sourcePictureUnreadable_data();
    void sourcePictureUnreadable();
    void samplesMatchScaleNearest_data();
    void samplesMatchScaleNearest();
    void reducedHeight_data();
    void reducedHeight();
    void previewFitsRoom();
};

// clang-format off
void tst_Reencode::rotateBitmapMapsPixels_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("at");      // where in the turned picture
    QTest::addColumn<QPoint>("source");  // which source pixel is found there
    // 400 x 300 source; the turned picture is 300 x 400.
    QTest::newRow("clockwise: top left goes top right") << 0 << QPoint(299, 0) << QPoint(0, 0);
    // Clockwise, source (x, y) lands at (299 - y, x), so (0, 299) goes to (0, 0); direction code 0
    // is clockwise and 2 counter-clockwise.
    QTest::newRow("clockwise: bottom left goes top left") << 0 << QPoint(0, 0) << QPoint(0, 299);
    // (399, 0) lands at (299 - 0, 399), the bottom right.
    QTest::newRow("clockwise: top right goes bottom right") << 0 << QPoint(299, 399) << QPoint(399, 0);
    // (5, 7) goes to (299 - 7, 5) = (292, 5).
    QTest::newRow("clockwise: inner pixel") << 0 << QPoint(299 - 7, 5) << QPoint(5, 7);
    QTest::newRow("counter-clockwise: top left goes bottom left") << 2 << QPoint(0, 399) << QPoint(0, 0);
    QTest::newRow("counter-clockwise: top right goes top left") << 2 << QPoint(0, 0) << QPoint(399, 0);
    // Counter-clockwise, source (x, y) lands at (y, 399 - x), so (5, 7) goes to (7, 394).
    QTest::newRow("counter-clockwise: inner pixel") << 2 << QPoint(7, 399 - 5) << QPoint(5, 7);
}
// clang-format on

void tst_Reencode::rotateBitmapMapsPixels()
{
    QFETCH(int, direction);
    QFETCH(QPoint, at);
    QFETCH(QPoint, source);
    // Coordinates below 256 only survive in a byte: use the low bytes and
    // check the picture's extent separately.
    Raster r = positions(400, 300);
    // The call turns r in place and reports success; the turned picture replaces the old sizes and
    // bytes.
    QVERIFY(imaging::RotateBitmap(r, static_cast<quint8>(direction)));
    QCOMPARE(r.width, 300);
    QCOMPARE(r.height, 400);
    QCOMPARE(r.rgb.size(), std::size_t(300 * 400 * 3));
    const QPoint found = sourceOf(r, at.x(), at.y());
    // Expected coordinates are masked because they were stored as bytes, e.g. 399 & 0xFF = 143.
    QCOMPARE(found, QPoint(source.x() & 0xFF, source.y() & 0xFF));
    // The third byte must still be 7, so the three bytes of a pixel move together and in order.
    QCOMPARE(r.row(at.y())[3 * at.x() + 2], 7);
}

void tst_Reencode::rotateBitmapTurnAndBack()
{
    const Raster first = positions(5, 3);
    Raster r = first;
    // Turning clockwise and then counter-clockwise must restore sizes and bytes exactly.
    QVERIFY(imaging::rotateBitmap(r, QuarterTurn::Clockwise));
    QCOMPARE(QSize(r.width, r.height), QSize(3, 5));
    QVERIFY(imaging::rotateBitmap(r, QuarterTurn::CounterClockwise));
    QVERIFY(r.width == first.width && r.height == first.height && r.rgb == first.rgb);

    Raster four = first;
    // Four counter-clockwise quarter turns by code must also give back the starting bytes.
    for (int i = 0; i < 4; ++i)
        QVERIFY(imaging::RotateBitmap(four, imaging::kTurnCounterClockwise));
    QVERIFY(four.rgb == first.rgb);
}

// clang-format off
void tst_Reencode::rotateBitmapFailureLeavesPicture_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("malformed");
    // Codes 1 and 3 are refused just like a picture with one pixel's bytes missing; each case
    // returns false.
    QTest::newRow("direction code 1") << 1 << false;
    QTest::newRow("direction code 3") << 3 << false;
    QTest::newRow("pixel bytes missing") << 0 << true;
}
// clang-format on

void tst_Reencode::rotateBitmapFailureLeavesPicture()
{
    QFETCH(int, direction);
    QFETCH(bool, malformed);
    Raster r = positions(4, 2);
    if (malformed)
        r.rgb.resize(r.rgb.size() - 3);
    // The copy is taken after any truncation, so the check is that a refused turn changes neither
    // sizes nor bytes.
    const Raster before = r;
    QVERIFY(!imaging::RotateBitmap(r, static_cast<quint8>(direction)));
    QVERIFY(r.width == before.width && r.height == before.height && r.rgb == before.rgb);
}

void tst_Reencode::reencodeIsScaledTurnedQuality90()
{
    const Raster source = shading(64, 48);
    // Reduced and turned: the bytes are those of the nearest-sampled,
    // turned picture encoded at quality 90, nothing else.
    const imaging::Reencoded reduced = imaging::reencodePicture(source, 32, 24, QuarterTurn::Clockwise);
    // The expected picture is scaled first and then turned with code 0, clockwise; equal bytes at
    // quality 90 show that reencodePicture adds no other step and that encoding the same pixels
    // gives the same bytes.
    Raster expected = imaging::scaleNearest(source, 32, 24);
    QVERIFY(imaging::RotateBitmap(expected, 0));
    QCOMPARE(reduced.jpeg, imaging::encodeJpeg(expected, 90));
    // Scaling to 32 x 24 and turning swaps the sides to 24 x 32.
    QCOMPARE(QSize(reduced.width, reduced.height), QSize(24, 32));
    QVERIFY(reduced.turned);

    // At its own size without a turn it is a plain copy, encoded.
    const imaging::Reencoded same = imaging::reencodePicture(source, 64, 48, QuarterTurn::None);
    QCOMPARE(same.jpeg, imaging::encodeJpeg(source, 90));

    // Enlarged: rows and columns repeated.
    const imaging::Reencoded larger = imaging::reencodePicture(source, 128, 96, QuarterTurn::CounterClockwise);
    // Only the header is read here: 128 x 96 turned gives 96 x 128.
    const imaging::JpegInfo info = imaging::readJpegInfo(larger.jpeg);
    QCOMPARE(QSize(info.width, info.height), QSize(96, 128));
}

void tst_Reencode::reencodeWritesBaselineWithoutMetadata()
{
    // Same size and no turn, so only the form of the encoder's output is checked, by walking the
    // markers before the scan.
    const imaging::Reencoded r = imaging::reencodePicture(shading(40, 30), 40, 30, QuarterTurn::None);
    const imaging::JpegInfo info = imaging::readJpegInfo(r.jpeg);
    QCOMPARE(info.components, 3);
    QCOMPARE(info.colorSpace, imaging::JpegColorSpace::YCbCr);
    QVERIFY(hasMarker(r.jpeg, 0xC0));  // baseline sequential
    QVERIFY(!hasMarker(r.jpeg, 0xC2)); // not progressive
    QVERIFY(!hasMarker(r.jpeg, 0xE1)); // no Exif
    QVERIFY(!hasMarker(r.jpeg, 0xE2)); // no colour profile
    QVERIFY(!hasMarker(r.jpeg, 0xFE)); // no comment
}

void tst_Reencode::reencodeRefusesBadSizes()
{
    // A null source and zero or negative target sizes throw std::invalid_argument.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, imaging::reencodePicture(Raster(), 10, 10, QuarterTurn::None));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, imaging::reencodePicture(shading(8, 8), 0, 8, QuarterTurn::None));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, imaging::reencodePicture(shading(8, 8), 8, -1, QuarterTurn::None));
}

void tst_Reencode::sourcePictureJpeg()
{
    QTemporaryDir dir;
    const QByteArray bytes = imaging::encodeJpeg(shading(50, 20), 85);
    // The name has non-ASCII characters and a space, so the path must reach the file unchanged.
    const QString path = writeFile(dir, QStringLiteral("写真 1.jpg"), bytes);
    imaging::SourcePicture picture = imaging::SourcePicture::load(path);
    QVERIFY(picture.isJpeg());
    // fileBytes must return exactly the bytes written to the file.
    QCOMPARE(picture.fileBytes(), bytes);
    QCOMPARE(QSize(picture.width(), picture.height()), QSize(50, 20));
    // At its own size: the full decode with the decoder's best settings.
    QVERIFY(picture.takeDrawn(50, 20).rgb == imaging::decodeJpeg(bytes, 1).rgb);
    QVERIFY(picture.preview().isNull()); // no room asked for
}

void tst_Reencode::sourcePictureOtherFormat()
{
    QTemporaryDir dir;
    const Raster pixels = positions(12, 9);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so the decoded pixels can be compared byte for byte below.
    QVERIFY(imaging::toQImage(pixels).save(&buffer, "PNG"));
    // Named .jpg on purpose: the data decides, not the name.
    const QString path = writeFile(dir, QStringLiteral("not-really.jpg"), png);
    const imaging::SourcePicture picture = imaging::SourcePicture::load(path);
    QVERIFY(!picture.isJpeg());
    QCOMPARE(QSize(picture.width(), picture.height()), QSize(12, 9));
    // takeDrawn is called on a copy because picture is const and takeDrawn cannot be called on it.
    imaging::SourcePicture copy = picture;
    QVERIFY(copy.takeDrawn(12, 9).rgb == pixels.rgb);
}

// clang-format off
void tst_Reencode::sourcePictureUnreadable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fragment");
    // A 16 x 16 JPEG whose SOF0 segment holds, after the FF C0 marker, a two-byte length, one
    // precision byte, then height and width as two big-endian bytes each, at offsets 5 to 8.
    QByteArray huge = imaging::encodeJpeg(shading(16, 16), 90);
    // Patch the frame header to announce 30000 x 30000 pixels.
    const qsizetype sof = huge.indexOf(QByteArray("\xFF\xC0", 2));
    huge[sof + 5] = char(0x75);
    huge[sof + 6] = char(0x30);
    huge[sof + 7] = char(0x75);
    huge[sof + 8] = char(0x30);
    QTest::newRow("garbage") << QByteArray("this is no picture at all") << QStringLiteral("画像として読めない");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("画像として読めない");
    // The first 20 bytes cut the file inside its header.
    QTest::newRow("truncated JPEG header") << huge.left(20) << QStringLiteral("JPEG");
    // 30000 x 30000 is 900 million pixels, which load must refuse by throwing with this fragment
    // in its message.
    QTest::newRow("header of 900 megapixels") << huge << QStringLiteral("大きすぎて");
}
// clang-format on

void tst_Reencode::sourcePictureUnreadable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fragment);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("bad.jpg"), bytes);
    // Any std::runtime_error is accepted; its message must contain the row's fragment, and
    // e.what() is printed when it does not.
    try {
        imaging::SourcePicture::load(path);
        QFAIL("a picture was read");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromStdString(e.what()).contains(fragment), e.what());
    }

    try {
        // A file that does not exist must throw SourcePictureError with its own message.
        imaging::SourcePicture::load(dir.filePath(QStringLiteral("missing.jpg")));
        QFAIL("a missing file was read");
    } catch (const imaging::SourcePictureError& e) {
        QVERIFY2(QString::fromStdString(e.what()).contains(QStringLiteral("ファイルを読めません")), e.what());
    }
}

// clang-format off
void tst_Reencode::samplesMatchScaleNearest_data()
{
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<QSize>("full");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<int>("reducedWidth");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("reduced");   // empty: nothing sampled
    // Room 200 x 200 fits 400 x 100 at half size, 200 x 50; reduced width 160 gives height 100 *
    // 160 / 400 = 40.
    QTest::newRow("JPEG wide") << true << QSize(400, 100) << QSize(200, 200) << 160 << QSize(200, 50) << QSize(160, 40);
    // 61 / 199 is smaller than 97 / 301, so height limits: 301 * 61 / 199 = 92.3 gives 92 x 61;
    // reduced height 199 * 233 / 301 = 154.04 floors to 154.
    QTest::newRow("JPEG odd sizes") << true << QSize(301, 199) << QSize(97, 61) << 233 << QSize(92, 61) << QSize(233, 154);
    // Height limits again: 90 * 50 / 250 = 18; reduced height 250 * 64 / 90 = 177.8 floors to 177.
    QTest::newRow("JPEG portrait") << true << QSize(90, 250) << QSize(50, 50) << 64 << QSize(18, 50) << QSize(64, 177);
    // A reduced width equal to the full width leaves nothing to sample, so reduced is empty.
    QTest::newRow("JPEG narrower than the width") << true << QSize(120, 80) << QSize(60, 60) << 120 << QSize(60, 40) << QSize();
    // Room larger than the picture leaves the preview at full size, and reduced width 0 gives no
    // reduced picture.
    QTest::newRow("JPEG fits the room") << true << QSize(40, 30) << QSize(400, 300) << 0 << QSize(40, 30) << QSize();
    // No room gives no preview, while the 20 x 15 reduced picture is still sampled.
    QTest::newRow("JPEG no room") << true << QSize(40, 30) << QSize() << 20 << QSize() << QSize(20, 15);
    // PNG takes the other decoder: 150 x 100 into 75 x 75 is 75 x 50, and 100 * 100 / 150 = 66.7
    // floors to 66.
    QTest::newRow("PNG") << false << QSize(150, 100) << QSize(75, 75) << 100 << QSize(75, 50) << QSize(100, 66);
}
// clang-format on

void tst_Reencode::samplesMatchScaleNearest()
{
    QFETCH(bool, jpeg);
    QFETCH(QSize, full);
    QFETCH(QSize, room);
    QFETCH(int, reducedWidth);
    QFETCH(QSize, shown);
    QFETCH(QSize, reduced);
    QTemporaryDir dir;
    QByteArray bytes;
    if (jpeg) {
        bytes = imaging::encodeJpeg(shading(full.width(), full.height()), 90);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(imaging::toQImage(positions(full.width(), full.height())).save(&buffer, "PNG"));
    }
    const QString path = writeFile(dir, QStringLiteral("sample"), bytes);
    // The second argument pairs the room for the preview with the reduced width.
    imaging::SourcePicture picture = imaging::SourcePicture::load(path, {room, reducedWidth});
    // The whole picture is decoded separately as the reference; for PNG the lossless source pixels
    // serve directly.
    const Raster whole = jpeg ? imaging::decodeJpeg(bytes) : positions(full.width(), full.height());

    // Sampled while decoding, yet exactly what the whole picture scales to.
    QCOMPARE(picture.preview().size(), shown.isEmpty() ? QSize(0, 0) : shown);
    // When the preview is at full size it is compared with the whole picture unscaled.
    if (!shown.isEmpty())
        QCOMPARE(picture.preview(),
            imaging::toQImage(shown == full ? whole : imaging::scaleNearest(whole, shown.width(), shown.height())));
    if (!reduced.isEmpty()) {
        // reducedHeight must agree with the row's height, so the size asked for below is the one
        // load sampled.
        QCOMPARE(imaging::reducedHeight(full.width(), full.height(), reducedWidth), reduced.height());
        const Raster drawn = picture.takeDrawn(reduced.width(), reduced.height());
        QVERIFY(drawn.rgb == imaging::scaleNearest(whole, reduced.width(), reduced.height()).rgb);
    }
    // Any other size is drawn from the whole picture then.
    const Raster other = picture.takeDrawn(33, 21);
    QVERIFY(other.rgb == imaging::scaleNearest(whole, 33, 21).rgb);
    QVERIFY(picture.takeDrawn(full.width(), full.height()).rgb == whole.rgb);
}

// clang-format off
void tst_Reencode::reducedHeight_data()
{
    QTest::addColumn<QSize>("full");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The height is the full height times the width over the full width, floored: 4000 * 1024 /
    // 3000 = 1365.3 gives 1365, and 768 * 1024 / 1025 = 767.25 gives 767.
    QTest::newRow("3000x4000 to 1024") << QSize(3000, 4000) << 1024 << 1365;
    QTest::newRow("4000x3000 to 1024") << QSize(4000, 3000) << 1024 << 768;
    QTest::newRow("1025x768 to 1024") << QSize(1025, 768) << 1024 << 767;
    QTest::newRow("a strip rounds to 1, not 0") << QSize(2000, 1) << 1024 << 1;
    QTest::newRow("32-bit product wraps: still 1 pixel") << QSize(2, 3'000'000) << 1024 << 1;
}
// clang-format on

void tst_Reencode::reducedHeight()
{
    QFETCH(QSize, full);
    QFETCH(int, width);
    QFETCH(int, height);
    QCOMPARE(imaging::reducedHeight(full.width(), full.height(), width), height);
}

void tst_Reencode::previewFitsRoom()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("p.jpg"), imaging::encodeJpeg(shading(400, 100), 90));
    // Reduced width 0, so each load builds only a preview for the given room.
    const auto preview = [&](const QSize& room) { return imaging::SourcePicture::load(path, {room, 0}).preview(); };
    // 400 x 100 in 200 x 200 is half size, 200 x 50.
    QCOMPARE(preview(QSize(200, 200)).size(), QSize(200, 50));
    // Never enlarged, and nothing for no room.
    QCOMPARE(preview(QSize(1000, 1000)).size(), QSize(400, 100));
    // A room of zero width counts as no room.
    QVERIFY(preview(QSize(0, 10)).isNull());
}

QTEST_GUILESS_MAIN(tst_Reencode)
#include "tst_reencode.moc"
