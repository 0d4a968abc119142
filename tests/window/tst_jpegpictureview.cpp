#include "imaging/JpegCodec.h"
#include "window/DecodedPictureCache.h"
#include "window/JpegPictureView.h"

#include <QTest>

Q_DECLARE_METATYPE(QSize)

namespace {

// A real JPEG: left half red, right half blue.
QByteArray twoColourJpeg(int width, int height)
{
    imaging::Raster r = imaging::Raster::allocate(width, height);
    for (int y = 0; y < height; ++y) {
        unsigned char* p = r.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            const bool left = x < width / 2;
            p[0] = left ? 230 : 20;
            p[1] = 20;
            p[2] = left ? 20 : 230;
        }
    }
    return imaging::encodeJpeg(r, 90);
}

} // namespace

class tst_JpegPictureView : public QObject
{
    Q_OBJECT

private slots:
    void decodesAtTheSmallestScaleThatFills_data();
    void decodesAtTheSmallestScaleThatFills();
    void keepsAspectRatioCentred();
    void noPictureOrBrokenBytesShowNothing();
    void preparedPicturesAreTheSame();
    void resizeWithinTheScaleOnlyRescales();
};

void tst_JpegPictureView::decodesAtTheSmallestScaleThatFills_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<int>("scale");
    QTest::newRow("tiny view: eighth") << QSize(1600, 1200) << QSize(200, 150) << 8;
    QTest::newRow("just over an eighth: quarter") << QSize(1600, 1200) << QSize(201, 151) << 4;
    QTest::newRow("half") << QSize(1600, 1200) << QSize(700, 525) << 2;
    QTest::newRow("view larger than picture: full") << QSize(320, 240) << QSize(640, 480) << 1;
    QTest::newRow("tall view, wide picture: by width") << QSize(1600, 400) << QSize(400, 900) << 4;
}

void tst_JpegPictureView::decodesAtTheSmallestScaleThatFills()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, view);
    QFETCH(int, scale);
    JpegPictureView w;
    w.resize(view);
    w.setJpeg(twoColourJpeg(picture.width(), picture.height()));
    const QImage image = w.decodedImage();
    QCOMPARE(w.decodedScale(), scale);
    QCOMPARE(image.size(), QSize((picture.width() + scale - 1) / scale, (picture.height() + scale - 1) / scale));
    // A reduced decode still covers the space it is shown in.
    const QSize fitted = picture.scaled(view, Qt::KeepAspectRatio);
    if (scale > 1)
        QVERIFY(image.width() >= fitted.width() && image.height() >= fitted.height());
}

void tst_JpegPictureView::keepsAspectRatioCentred()
{
    JpegPictureView w;
    QPalette p = w.palette();
    p.setColor(QPalette::Window, Qt::white);
    w.setPalette(p);
    w.resize(400, 400);
    w.setJpeg(twoColourJpeg(800, 400));
    const QImage shot = w.grab().toImage();
    // 400 x 200, centred: white bands above and below, red left, blue right.
    QCOMPARE(shot.pixelColor(200, 50), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(200, 350), QColor(Qt::white));
    const QColor left = shot.pixelColor(50, 200);
    const QColor right = shot.pixelColor(350, 200);
    QVERIFY2(left.red() > 180 && left.blue() < 80, qPrintable(left.name()));
    QVERIFY2(right.blue() > 180 && right.red() < 80, qPrintable(right.name()));
}

void tst_JpegPictureView::noPictureOrBrokenBytesShowNothing()
{
    JpegPictureView w;
    w.resize(100, 100);
    w.setJpeg(twoColourJpeg(64, 64));
    QVERIFY(!w.decodedImage().isNull());
    w.setJpeg(QByteArray());
    QVERIFY(w.decodedImage().isNull());
    QByteArray truncated = twoColourJpeg(64, 64).left(20);
    w.setJpeg(truncated);
    QVERIFY(w.decodedImage().isNull());
    w.setJpeg(QByteArray("not a picture"));
    QVERIFY(w.decodedImage().isNull());
    w.grab(); // paints without throwing
}

void tst_JpegPictureView::preparedPicturesAreTheSame()
{
    // Made ahead on a worker or made when asked: the same pixels.
    QList<QByteArray> pictures;
    for (int i = 0; i < 6; ++i)
        pictures << twoColourJpeg(640 + 16 * i, 480);
    const QSize space(300, 225);
    DecodedPictureCache cache;
    for (const QByteArray& jpeg : pictures)
        cache.prepare(jpeg, space);  // more than it keeps: the oldest go
    for (const QByteArray& jpeg : pictures) {
        const DecodedPicture made = cache.take(jpeg, space);
        const DecodedPicture direct = decodePictureFor(jpeg, space);
        QCOMPARE(made.scale, 2);
        QCOMPARE(made.decoded, direct.decoded);
        QCOMPARE(made.shown, direct.shown);
        QCOMPARE(made.shown.size(), space);
    }
    QVERIFY(cache.take(QByteArray("no picture"), space).decoded.isNull());
    cache.prepare(QByteArray("no picture either"), space);
    QVERIFY(cache.take(QByteArray("no picture either"), space).shown.isNull());

    // The view takes what it prepared.
    JpegPictureView w;
    w.resize(400, 300);
    w.prepare({pictures[1], QByteArray("not a picture")});
    w.setJpeg(pictures[1]);
    QCOMPARE(w.decodedImage(), decodePictureFor(pictures[1], QSize(400, 300)).decoded);
}

void tst_JpegPictureView::resizeWithinTheScaleOnlyRescales()
{
    JpegPictureView w;
    w.resize(300, 225);
    w.setJpeg(twoColourJpeg(1600, 1200));
    const QImage first = w.decodedImage();
    QCOMPARE(w.decodedScale(), 4);
    // Still a quarter: the same decode serves, only scaled anew.
    w.resize(360, 270);
    QCOMPARE(w.decodedImage().constBits(), first.constBits());
    QCOMPARE(w.grab().size(), QSize(360, 270));
    // Beyond a quarter's pixels: decoded again at half size.
    w.resize(600, 450);
    QCOMPARE(w.decodedImage().size(), QSize(800, 600));
    QCOMPARE(w.decodedScale(), 2);
}

QTEST_MAIN(tst_JpegPictureView)
#include "tst_jpegpictureview.moc"
