#include "imaging/JpegCodec.h"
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

QTEST_MAIN(tst_JpegPictureView)
#include "tst_jpegpictureview.moc"
