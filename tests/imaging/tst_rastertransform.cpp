// Tests of imaging/ScaleNearest and imaging/RotateQuarter.
#include "imaging/RotateQuarter.h"
#include "imaging/ScaleNearest.h"

#include <QtTest>

#include <random>

using imaging::Raster;

namespace {

// Pixel i of a pattern raster is (i, i + 100, 255 - i): every pixel different.
Raster pattern(int w, int h)
{
    // The index is recovered from the first byte alone, so patterns stay distinguishable only up
    // to 256 pixels; every shape used here has at most 16.
    Raster r = Raster::allocate(w, h);
    for (int i = 0; i < w * h; ++i) {
        r.rgb[std::size_t(i) * 3] = static_cast<unsigned char>(i);
        r.rgb[std::size_t(i) * 3 + 1] = static_cast<unsigned char>(i + 100);
        r.rgb[std::size_t(i) * 3 + 2] = static_cast<unsigned char>(255 - i);
    }
    return r;
}

// Index (in pattern()) of the source pixel found at (x, y).
int indexAt(const Raster& r, int x, int y)
{
    const unsigned char* p = r.row(y) + 3 * x;
    const int i = p[0];
    // A pixel whose bytes came from different source pixels fails this check and reads as -1, so a
    // mixed-up byte order cannot pass as a valid index.
    if (p[1] != static_cast<unsigned char>(i + 100) || p[2] != static_cast<unsigned char>(255 - i))
        return -1;
    return i;
}

// All indices, row by row.
QList<int> indices(const Raster& r)
{
    QList<int> out;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            out << indexAt(r, x, y);
    return out;
}

Raster noise(int w, int h)
{
    Raster r = Raster::allocate(w, h);
    // A fixed seed gives the same bytes on every run; each byte keeps the low 8 bits of the
    // generator's 32-bit output.
    std::mt19937 gen(5);
    for (auto& b : r.rgb)
        b = static_cast<unsigned char>(gen());
    return r;
}

} // namespace

class TestRasterTransform : public QObject
{
    Q_OBJECT

private slots:
    void rotate3x2_data();
    void rotate3x2();
    void fourTurnsGiveTheOriginal_data();
    void fourTurnsGiveTheOriginal();
    void rotateNullAndBad();

    void scaleMapping_data();
    void scaleMapping();
    void scaleKeepsAllBytesOfAPixel();
    void scaleBadArguments();
};

// clang-format off
void TestRasterTransform::rotate3x2_data()
{
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<QList<int>>("expected");
    // Source (indices):  0 1 2
    //                    3 4 5
    // Clockwise (2 wide, 3 high): the left column becomes the top row, read
    // bottom to top; the top-left pixel ends up top-right.
    QTest::newRow("clockwise") << true << QList<int>{3, 0, 4, 1, 5, 2};
    // Counter-clockwise, the right column becomes the top row read top to bottom (2, 5), then the
    // middle column (1, 4), then the left (0, 3).
    QTest::newRow("counter-clockwise") << false << QList<int>{2, 5, 1, 4, 0, 3};
}
// clang-format on

void TestRasterTransform::rotate3x2()
{
    QFETCH(bool, clockwise);
    QFETCH(QList<int>, expected);
    const Raster source = pattern(3, 2);
    const Raster turned = imaging::rotateQuarter(source, clockwise);
    QCOMPARE(turned.width, 2);
    QCOMPARE(turned.height, 3);
    QCOMPARE(turned.rgb.size(), std::size_t(18));
    QCOMPARE(indices(turned), expected);
    QCOMPARE(indices(source), (QList<int>{0, 1, 2, 3, 4, 5})); // source untouched
    // The opposite turn undoes it.
    QCOMPARE(imaging::rotateQuarter(turned, !clockwise).rgb, source.rgb);
}

// clang-format off
void TestRasterTransform::fourTurnsGiveTheOriginal_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("clockwise");
    // Each shape runs in both directions, covering a single pixel, a single row, odd sizes and a
    // larger non-square picture.
    for (bool cw : {true, false}) {
        QTest::addRow("1x1 %s", cw ? "cw" : "ccw") << 1 << 1 << cw;
        QTest::addRow("7x1 %s", cw ? "cw" : "ccw") << 7 << 1 << cw;
        QTest::addRow("5x3 %s", cw ? "cw" : "ccw") << 5 << 3 << cw;
        QTest::addRow("64x37 %s", cw ? "cw" : "ccw") << 64 << 37 << cw;
    }
}
// clang-format on

void TestRasterTransform::fourTurnsGiveTheOriginal()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, clockwise);
    const Raster source = noise(width, height);
    // r is a copy, so source stays available for the half-turn and final comparisons.
    Raster r = source;
    for (int i = 0; i < 4; ++i) {
        r = imaging::rotateQuarter(r, clockwise);
        // After the first and third turns (i = 0 and 2) the sides are swapped; after the second
        // and fourth they are back.
        QCOMPARE(r.width, i % 2 == 0 ? height : width);
        QCOMPARE(r.height, i % 2 == 0 ? width : height);
        if (i == 1) // a half turn either way is the same picture
            QCOMPARE(r.rgb, imaging::rotateQuarter(imaging::rotateQuarter(source, !clockwise), !clockwise).rgb);
    }
    QCOMPARE(r.width, source.width);
    QCOMPARE(r.height, source.height);
    QCOMPARE(r.rgb, source.rgb);
}

void TestRasterTransform::rotateNullAndBad()
{
    const Raster null = imaging::rotateQuarter(Raster{}, true);
    QVERIFY(null.isNull());
    // Width 4 with height 0 and no bytes: the turn swaps the sides, so the result has height 4 yet
    // still no pixels and counts as null.
    Raster empty;
    empty.width = 4;
    const Raster turned = imaging::rotateQuarter(empty, false);
    QVERIFY(turned.isNull());
    QCOMPARE(turned.height, 4);

    Raster bad;
    bad.width = 2;
    bad.height = 2;
    // A 2 x 2 raster needs 12 bytes; 11 must throw.
    bad.rgb.resize(11);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, imaging::rotateQuarter(bad, true));
}

// clang-format off
void TestRasterTransform::scaleMapping_data()
{
    QTest::addColumn<int>("srcWidth");
    QTest::addColumn<int>("srcHeight");
    QTest::addColumn<int>("newWidth");
    QTest::addColumn<int>("newHeight");
    QTest::addColumn<QList<int>>("expected"); // source index of each destination pixel
    QTest::newRow("same size") << 3 << 2 << 3 << 2 << QList<int>{0, 1, 2, 3, 4, 5};
    // Doubling maps each source pixel to a 2 x 2 block: sx = floor((x + 0.5) / 2) = x / 2.
    QTest::newRow("2x enlarge") << 2 << 2 << 4 << 4
                                << QList<int>{0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3};
    // Halving takes the pixel under each destination centre: odd columns/rows.
    QTest::newRow("halve 4x4") << 4 << 4 << 2 << 2 << QList<int>{5, 7, 13, 15};
    // 3 -> 5: sx = floor((x + 0.5) * 3 / 5) = 0 0 1 2 2
    QTest::newRow("3x1 to 5x1") << 3 << 1 << 5 << 1 << QList<int>{0, 0, 1, 2, 2};
    // 5 -> 3: sx = floor((x + 0.5) * 5 / 3) = 0 2 4
    QTest::newRow("5x1 to 3x1") << 5 << 1 << 3 << 1 << QList<int>{0, 2, 4};
    // The single destination pixel takes the source centre: sx = floor(0.5 * 3) = 1, sy =
    // floor(0.5 * 2) = 1, index 1 * 3 + 1 = 4.
    QTest::newRow("3x2 to 1x1") << 3 << 2 << 1 << 1 << QList<int>{4};
    QTest::newRow("1x1 to 2x3") << 1 << 1 << 2 << 3 << QList<int>{0, 0, 0, 0, 0, 0};
    // Independent axes: 4x2 -> 2x4
    QTest::newRow("4x2 to 2x4") << 4 << 2 << 2 << 4 << QList<int>{1, 3, 1, 3, 5, 7, 5, 7};
}
// clang-format on

void TestRasterTransform::scaleMapping()
{
    QFETCH(int, srcWidth);
    QFETCH(int, srcHeight);
    QFETCH(int, newWidth);
    QFETCH(int, newHeight);
    QFETCH(QList<int>, expected);
    const Raster scaled = imaging::scaleNearest(pattern(srcWidth, srcHeight), newWidth, newHeight);
    QCOMPARE(scaled.width, newWidth);
    QCOMPARE(scaled.height, newHeight);
    // The byte count also catches row padding or extra bytes in the result.
    QCOMPARE(scaled.rgb.size(), std::size_t(newWidth) * newHeight * 3);
    QCOMPARE(indices(scaled), expected);
}

void TestRasterTransform::scaleKeepsAllBytesOfAPixel()
{
    const Raster source = noise(37, 23);
    const Raster up = imaging::scaleNearest(source, 74, 46); // exactly 2x
    // For an exact doubling floor((x + 0.5) * 37 / 74) equals x / 2, so each output pixel must
    // match all three bytes of source pixel (x / 2, y / 2).
    for (int y = 0; y < 46; ++y)
        for (int x = 0; x < 74; ++x)
            QVERIFY(std::memcmp(up.row(y) + 3 * x, source.row(y / 2) + 3 * (x / 2), 3) == 0);
    // Halving samples floor((x + 0.5) * 2) = 2x, the top-left copy of each block, so the original
    // comes back exactly.
    QCOMPARE(imaging::scaleNearest(up, 37, 23).rgb, source.rgb); // and back
}

void TestRasterTransform::scaleBadArguments()
{
    const Raster source = pattern(3, 2);
    // Zero or negative target sizes, a null source and a source one byte short all throw
    // std::invalid_argument.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, imaging::scaleNearest(source, 0, 2));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, imaging::scaleNearest(source, 2, -1));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, imaging::scaleNearest(Raster{}, 2, 2));
    Raster bad = source;
    bad.rgb.pop_back();
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, imaging::scaleNearest(bad, 2, 2));
}

QTEST_APPLESS_MAIN(TestRasterTransform)
#include "tst_rastertransform.moc"
