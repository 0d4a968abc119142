// Tests of imaging/RasterQImage (target quillmoor_imaging_qt).
#include "imaging/RasterQImage.h"

#include <QtTest>

using imaging::Raster;

class TestRasterQImage : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void fromOtherFormats();
    void nulls();
};

void TestRasterQImage::roundTrip()
{
    Raster r = Raster::allocate(5, 3); // odd width: QImage rows are padded, ours are not
    // Each byte gets i * 11 cut to 8 bits, so neighbouring bytes differ and any shift by a byte
    // changes the comparison.
    for (std::size_t i = 0; i < r.rgb.size(); ++i)
        r.rgb[i] = static_cast<unsigned char>(i * 11);
    const QImage image = imaging::toQImage(r);
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.size(), QSize(5, 3));
    QCOMPARE(image.pixel(0, 0), qRgb(0, 11, 22));
    // Pixel (4, 2) is pixel 2 * 5 + 4 = 14, whose bytes are 42, 43 and 44 times 11, modulo 256.
    QCOMPARE(image.pixel(4, 2), qRgb((14 * 3) * 11 % 256, (14 * 3 + 1) * 11 % 256, (14 * 3 + 2) * 11 % 256));
    // Each 15-byte QImage row carries padding, so this matches only if it is dropped again.
    QCOMPARE(imaging::fromQImage(image).rgb, r.rgb);
}

void TestRasterQImage::fromOtherFormats()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(2, 1, qRgb(200, 150, 100));
    const Raster r = imaging::fromQImage(image);
    QCOMPARE(r.width, 3);
    QCOMPARE(r.height, 2);
    QCOMPARE(r.rgb[0], 10);
    QCOMPARE(r.rgb[1], 20);
    QCOMPARE(r.rgb[2], 30);
    // In a 3-wide raster (2, 1) is pixel 5, starting at byte 15.
    QCOMPARE(r.rgb[15], 200);
    QCOMPARE(r.rgb[16], 150);
    QCOMPARE(r.rgb[17], 100);
}

void TestRasterQImage::nulls()
{
    QVERIFY(imaging::toQImage(Raster{}).isNull());
    QVERIFY(imaging::fromQImage(QImage()).isNull());
    Raster bad;
    bad.width = 2;
    bad.height = 1;
    bad.rgb.resize(5);
    // A 2 x 1 raster needs 6 bytes; 5 must throw.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, imaging::toQImage(bad));
}

QTEST_APPLESS_MAIN(TestRasterQImage)
#include "tst_rasterqimage.moc"
