// Tests of imaging/JpegCodec: every JPEG used here is made in code, either by
// our encoder or by libjpeg directly (grayscale, CMYK, YCCK, progressive).
#include "imaging/JpegCodec.h"
#include "imaging/JpegCodec_p.h"

#include <QtTest>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

// ------------------------------------------------------------------------
// Largest single operator-new request, to show that a huge header is refused
// before the raster is allocated. (libjpeg allocates with malloc, but only
// from jpeg_start_decompress on, which the codec calls after its size guard.)
namespace {
// Largest size passed to any global operator new since it was last reset. The absurd-header test
// sets it to 0 right before one decode and reads it right after. Relaxed ordering is used because
// only the stored maximum is ever read.
std::atomic<std::size_t> g_largestNew{0};
// Raises g_largestNew to n if n is larger, and leaves it unchanged otherwise.
void noteAllocation(std::size_t n)
{
    std::size_t seen = g_largestNew.load(std::memory_order_relaxed);
    // compare_exchange_weak reloads `seen` when it fails, so the n > seen test is re-run against
    // the newest maximum. For example, with seen at 100 and n at 300, it stores 300. If another
    // thread has stored 500 in the meantime, `seen` becomes 500 and the loop exits without
    // storing.
    while (n > seen && !g_largestNew.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
    }
}
} // namespace

// Replaces the global throwing operator new so that every C++ allocation in the test process is
// measured.
void* operator new(std::size_t n)
{
    noteAllocation(n);
    // A request for zero bytes is turned into one byte so that a distinct non-null pointer is
    // still returned. malloc(0) may return null, which would wrongly lead to bad_alloc.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Forwards to the scalar form, so array allocations are counted the same way.
void* operator new[](std::size_t n)
{
    return ::operator new(n);
}
// The nothrow form also records the size, but returns null on failure instead of throwing.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    noteAllocation(n);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept
{
    return ::operator new(n, t);
}
// Every replaced new takes its memory from malloc, so every delete form, sized or nothrow, hands
// the pointer to std::free. The size argument is ignored.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

using imaging::JpegColorSpace;
using imaging::JpegError;
using imaging::Raster;

// Registers JpegColorSpace so it can serve as a QTest data column and be read back with QFETCH in
// cmyk_data and cmyk.
Q_DECLARE_METATYPE(JpegColorSpace)

namespace {

// ------------------------------------------------------------------ rasters

// Smooth gradients (at most 4 levels a pixel): survive JPEG nearly unchanged.
Raster gradient(int w, int h)
{
    // Red follows x and green follows y. Dividing by at least 47 keeps the step between
    // neighbouring pixels small even on narrow images: for w = 8, red only goes from 30 to 30 +
    // 7*190/47 = 58. Blue cycles over 100 to 102.
    Raster r = Raster::allocate(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = r.row(y) + 3 * x;
            p[0] = static_cast<unsigned char>(30 + x * 190 / std::max(w - 1, 47));
            p[1] = static_cast<unsigned char>(40 + y * 180 / std::max(h - 1, 47));
            p[2] = static_cast<unsigned char>(100 + (x + y) % 3);
        }
    return r;
}

// Fills every byte from a Mersenne Twister, keeping the low 8 bits. A fixed seed gives the same
// raster on every run. The result compresses poorly, which some tests depend on.
Raster noise(int w, int h, unsigned seed)
{
    Raster r = Raster::allocate(w, h);
    std::mt19937 gen(seed);
    for (auto& b : r.rgb)
        b = static_cast<unsigned char>(gen());
    return r;
}

// Plain integer colour used for expected pixel values. Components are compared as ints, so
// differences can go negative.
struct Rgb
{
    int r, g, b;
};

// 16x16 blocks of flat colour, `columns` blocks a row.
Raster blocks(const std::vector<Rgb>& colours, int columns)
{
    // Rows are rounded up, and cells with no colour stay black. Twelve colours in 4 columns give 3
    // rows, so the raster is 64x48.
    const int rows = (static_cast<int>(colours.size()) + columns - 1) / columns;
    Raster r = Raster::allocate(16 * columns, 16 * rows);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const std::size_t i = static_cast<std::size_t>((y / 16) * columns + x / 16);
            const Rgb c = i < colours.size() ? colours[i] : Rgb{0, 0, 0};
            unsigned char* p = r.row(y) + 3 * x;
            p[0] = static_cast<unsigned char>(c.r);
            p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.b);
        }
    return r;
}

// Mean of |a - b| over all bytes. A mismatch in byte count, or an empty raster, returns 1e9 so
// that every caller's "err < limit" check fails instead of dividing by zero.
double meanAbsDifference(const Raster& a, const Raster& b)
{
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return 1e9;
    double sum = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
        sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / double(a.rgb.size());
}

// Box average of `source` over n x n cells (partial cells at the edges), the
// reference for a 1/n DCT-scaled decode.
Raster boxDown(const Raster& source, int n)
{
    // The output size is rounded up in the same way as the decoder's 1/n scaling, so the two
    // rasters can be compared byte for byte.
    Raster r = Raster::allocate((source.width + n - 1) / n, (source.height + n - 1) / n);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0, count = 0;
                // Edge cells average only the source pixels that exist. With width 13 and n = 8,
                // the second column averages x = 8..12, which is 5 pixels. Each cell starts inside
                // the source, so count is never zero.
                for (int sy = y * n; sy < std::min(source.height, (y + 1) * n); ++sy)
                    for (int sx = x * n; sx < std::min(source.width, (x + 1) * n); ++sx, ++count)
                        sum += source.row(sy)[3 * sx + c];
                // Adding count/2 rounds the mean to the nearest integer instead of truncating it.
                r.row(y)[3 * x + c] = static_cast<unsigned char>((sum + count / 2) / count);
            }
    return r;
}

// ------------------------------------------------- JPEGs made with libjpeg

void abortOnLibjpegError(j_common_ptr cinfo)
{
    // Takes the place of libjpeg's error_exit, which must not return. qFatal ends the whole test
    // run, because a failure inside these helpers means a fixture could not be built, not that the
    // codec is at fault.
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    qFatal("libjpeg error in a test helper: %s", text);
}

// Describes a JPEG to be written by libjpeg directly, bypassing the codec, so that files the
// codec's encoder does not write (grayscale, CMYK, YCCK, RGB, progressive) can be fed to the
// decoder.
struct LibjpegSpec
{
    int width = 0;
    int height = 0;
    int components = 3;
    J_COLOR_SPACE inSpace = JCS_RGB;
    J_COLOR_SPACE jpegSpace = JCS_YCbCr;
    bool adobeMarker = true; // only looked at for CMYK / YCCK
    int quality = 95;
    bool progressive = false;
    std::vector<jpeg_scan_info> scans; // custom progressive script when not empty
    std::vector<unsigned char> pixels; // width * height * components
};

// Encodes s into memory and returns the bytes. Any libjpeg error aborts the run through
// abortOnLibjpegError.
QByteArray libjpegEncode(const LibjpegSpec& s)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    // Set after jpeg_std_error, which fills in the default handlers that this line then overrides.
    err.error_exit = abortOnLibjpegError;
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the output buffer itself. `out` and `size` are only final after
    // jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(s.width);
    cinfo.image_height = static_cast<JDIMENSION>(s.height);
    cinfo.input_components = s.components;
    cinfo.in_color_space = s.inSpace;
    // jpeg_set_defaults reads in_color_space, so that field must be set first. jpeg_set_colorspace
    // then overrides the stored colour space.
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, s.jpegSpace);
    // Must come after jpeg_set_colorspace, which sets write_Adobe_marker itself for CMYK and YCCK.
    if (s.jpegSpace == JCS_CMYK || s.jpegSpace == JCS_YCCK)
        cinfo.write_Adobe_marker = s.adobeMarker ? TRUE : FALSE;
    // TRUE limits the quantization table entries to the 8-bit range that baseline files allow.
    jpeg_set_quality(&cinfo, s.quality, TRUE);
    // A custom script takes precedence over `progressive`. scan_info points into s.scans, which
    // stays alive until compression ends because s is held for the whole call.
    if (!s.scans.empty()) {
        cinfo.scan_info = s.scans.data();
        cinfo.num_scans = static_cast<int>(s.scans.size());
    } else if (s.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    // TRUE writes a complete set of Huffman and quantization tables into the file.
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(s.width) * s.components;
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is non-const although compression only reads it. Each row starts at
        // next_scanline * width * components.
        JSAMPROW row = const_cast<JSAMPROW>(s.pixels.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The bytes are copied into the QByteArray before the malloc'ed buffer is freed.
    QByteArray result(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    std::free(out);
    jpeg_destroy_compress(&cinfo);
    return result;
}

// Keeps the LibjpegSpec defaults: RGB in, YCbCr stored, quality 95, baseline.
LibjpegSpec rgbSpec(const Raster& r)
{
    LibjpegSpec s;
    s.width = r.width;
    s.height = r.height;
    s.pixels.assign(r.rgb.begin(), r.rgb.end());
    return s;
}

// -------------------------------------------------------------- markers

int be16(const QByteArray& d, qsizetype at)
{
    // Big-endian 16-bit read with no bounds check, so the caller must guarantee that at + 1 is
    // within d.
    return (static_cast<unsigned char>(d[at]) << 8) | static_cast<unsigned char>(d[at + 1]);
}

// Offset of the first marker whose code satisfies `wanted`, walking the
// segments after SOI up to SOS; -1 when not found.
template <class Pred>
qsizetype findMarker(const QByteArray& d, Pred wanted)
{
    // Starts at 2 to skip the two SOI bytes.
    qsizetype pos = 2;
    // Needs 4 bytes for marker plus length. The walk stops as soon as a segment does not begin
    // with 0xFF.
    while (pos + 4 <= d.size() && static_cast<unsigned char>(d[pos]) == 0xFF) {
        const int code = static_cast<unsigned char>(d[pos + 1]);
        if (wanted(code))
            return pos;
        // After SOS comes entropy-coded data rather than segments, so the search ends there.
        if (code == 0xDA)
            return -1;
        // The length field counts its own two bytes but not the marker. An APP0 at offset 2 with
        // length 16 puts the next marker at 20.
        pos += 2 + be16(d, pos + 2);
    }
    return -1;
}

qsizetype sofOffset(const QByteArray& d)
{
    // Matches the SOF codes C0 to CF, leaving out C4 (Huffman tables), C8 (reserved) and CC
    // (arithmetic conditioning).
    return findMarker(d, [](int c) { return c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC; });
}
qsizetype sosOffset(const QByteArray& d)
{
    return findMarker(d, [](int c) { return c == 0xDA; });
}

// Returns a copy whose SOF announces width x height, while the scan data still encodes the
// original picture. Offsets follow the SOF layout: marker (2), length (2), precision (1), height
// (2), width (2). Q_ASSERT only checks in debug builds.
QByteArray withSofSize(QByteArray d, int width, int height)
{
    const qsizetype sof = sofOffset(d);
    Q_ASSERT(sof > 0);
    d[sof + 5] = char(height >> 8);
    d[sof + 6] = char(height & 0xFF);
    d[sof + 7] = char(width >> 8);
    d[sof + 8] = char(width & 0xFF);
    return d;
}

bool contains(const std::exception& e, const char* text)
{
    return std::string(e.what()).find(text) != std::string::npos;
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows that the slot of the
// same name runs once per row.
class TestJpegCodec : public QObject
{
    Q_OBJECT

private slots:
    void roundTripGradient();
    void roundTripColourBlocks();
    void encodedFileIsBaselineYCbCr();
    void readInfo();

    void scaledSizes_data();
    void scaledSizes();

    void grayscale_data();
    void grayscale();

    void cmyk_data();
    void cmyk();

    void rgbColourSpace();
    void progressive();
    void tooManyScansRefused();

    void truncated_data();
    void truncated();
    void truncatedProgressive();
    void garbage_data();
    void garbage();
    void mutatedFilesNeverCrash();

    void absurdHeaderRefusedBeforeAllocation_data();
    void absurdHeaderRefusedBeforeAllocation();

    void badScaleDenominator_data();
    void badScaleDenominator();

    void qualityBounds_data();
    void qualityBounds();
    void badRasters_data();
    void badRasters();
    void tooWideForJpeg();
    void failureInsideCompressionFreesBuffer_data();
    void failureInsideCompressionFreesBuffer();
};

// ============================================================ round trips

void TestJpegCodec::roundTripGradient()
{
    // 97x61 is not a multiple of the 16x16 MCU, so partial blocks on the right and bottom edges
    // are covered too.
    const Raster source = gradient(97, 61);
    const QByteArray jpeg = imaging::encodeJpeg(source, 90);
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    QVERIFY(jpeg.endsWith("\xFF\xD9"));

    imaging::JpegWarnings warnings;
    // Starting at -1 means the check for 0 below proves that decodeJpeg actually wrote the count.
    warnings.count = -1;
    const Raster decoded = imaging::decodeJpeg(jpeg, 1, &warnings);
    QCOMPARE(decoded.width, 97);
    QCOMPARE(decoded.height, 61);
    QCOMPARE(decoded.rgb.size(), std::size_t(97 * 61 * 3));
    QCOMPARE(warnings.count, 0);
    QVERIFY(warnings.first.empty());
    const double err = meanAbsDifference(source, decoded);
    QVERIFY2(err < 2.0, qPrintable(QString::number(err)));
}

void TestJpegCodec::roundTripColourBlocks()
{
    const std::vector<Rgb> colours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0},
        {128, 128, 128}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {200, 100, 50}, {20, 60, 120}, {250, 240, 230}};
    // Twelve colours in 4 columns make a 64x48 raster.
    const Raster source = blocks(colours, 4);
    const Raster decoded = imaging::decodeJpeg(imaging::encodeJpeg(source, 90));
    QCOMPARE(decoded.width, source.width);
    QCOMPARE(decoded.height, source.height);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Samples the centre pixel of each block, 8 pixels from every edge. There, chroma
        // subsampling and ringing from neighbouring colours have the least effect.
        const int cx = int(i % 4) * 16 + 8, cy = int(i / 4) * 16 + 8;
        const unsigned char* p = decoded.row(cy) + 3 * cx;
        const Rgb c = colours[i];
        const int d = std::max({std::abs(p[0] - c.r), std::abs(p[1] - c.g), std::abs(p[2] - c.b)});
        QVERIFY2(d <= 8,
            qPrintable(QStringLiteral("block %1: got %2,%3,%4 want %5,%6,%7")
                           .arg(i)
                           .arg(p[0])
                           .arg(p[1])
                           .arg(p[2])
                           .arg(c.r)
                           .arg(c.g)
                           .arg(c.b)));
    }
}

void TestJpegCodec::encodedFileIsBaselineYCbCr()
{
    const QByteArray jpeg = imaging::encodeJpeg(gradient(40, 30), 90);
    const qsizetype sof = sofOffset(jpeg);
    QVERIFY(sof > 0);
    // Offsets from the SOF marker: +1 code, +4 precision, +5 height, +7 width, +9 component count.
    // After that come 3 bytes per component (id, sampling, table), so the sampling bytes are at
    // +11, +14 and +17.
    QCOMPARE(static_cast<unsigned char>(jpeg[sof + 1]), 0xC0); // SOF0: baseline
    QCOMPARE(static_cast<unsigned char>(jpeg[sof + 4]), 8);    // 8 bits
    QCOMPARE(be16(jpeg, sof + 5), 30);
    QCOMPARE(be16(jpeg, sof + 7), 40);
    QCOMPARE(static_cast<unsigned char>(jpeg[sof + 9]), 3);     // 3 components
    // 0x22 is horizontal 2, vertical 2. With 0x11 for both chroma components, this is 4:2:0
    // subsampling.
    QCOMPARE(static_cast<unsigned char>(jpeg[sof + 11]), 0x22); // Y 2x2 (4:2:0)
    QCOMPARE(static_cast<unsigned char>(jpeg[sof + 14]), 0x11);
    QCOMPARE(static_cast<unsigned char>(jpeg[sof + 17]), 0x11);
    // Offset 2 means APP0 is the first segment, directly after SOI.
    QVERIFY(findMarker(jpeg, [](int c) { return c == 0xE0; }) == 2); // JFIF APP0 first
    // The identifier begins after the APP0 marker and its length, at byte 6.
    QVERIFY(jpeg.mid(2 + 4, 5) == QByteArray("JFIF\0", 5));
    QCOMPARE(findMarker(jpeg, [](int c) { return c == 0xC2; }), qsizetype(-1)); // not progressive
    QCOMPARE(findMarker(jpeg, [](int c) { return c == 0xEE; }), qsizetype(-1)); // no Adobe marker
}

void TestJpegCodec::readInfo()
{
    const QByteArray jpeg = imaging::encodeJpeg(gradient(123, 45), 90);
    // Reads only the header, which this encoder writes as three-component YCbCr.
    const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
    QCOMPARE(info.width, 123);
    QCOMPARE(info.height, 45);
    QCOMPARE(info.components, 3);
    QCOMPARE(info.colorSpace, JpegColorSpace::YCbCr);
    QCOMPARE(QByteArray(imaging::toString(info.colorSpace)), QByteArray("YCbCr"));
}

// =============================================================== scaling

// clang-format off
void TestJpegCodec::scaledSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("scale");
    // Eleven sizes times four scales give 44 rows. They include 1x1, single rows and columns, and
    // sizes just over a multiple of 8 or 16, where the rounding up matters.
    const QList<QPair<int, int>> sizes = {{1, 1},   {2, 3},  {7, 5},    {8, 8},    {13, 7},
                                          {16, 16}, {17, 9}, {33, 1},   {1, 29},   {100, 75},
                                          {257, 131}};
    for (const auto& s : sizes)
        for (int scale : {1, 2, 4, 8})
            QTest::addRow("%dx%d /%d", s.first, s.second, scale) << s.first << s.second << scale;
}
// clang-format on

void TestJpegCodec::scaledSizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, scale);
    const Raster source = gradient(width, height);
    const QByteArray jpeg = imaging::encodeJpeg(source, 90);
    const Raster decoded = imaging::decodeJpeg(jpeg, scale);
    // libjpeg rounds up: ceil(width / scale).
    QCOMPARE(decoded.width, (width + scale - 1) / scale);
    QCOMPARE(decoded.height, (height + scale - 1) / scale);
    QCOMPARE(decoded.rgb.size(), std::size_t(decoded.width) * decoded.height * 3);
    // And the pixels are the picture seen from further away.
    const double err = meanAbsDifference(boxDown(source, scale), decoded);
    // The limit is looser than in the unscaled round trip because DCT scaling only approximates a
    // box average.
    QVERIFY2(err < 6.0, qPrintable(QString::number(err)));
}

// ============================================================= grayscale

// clang-format off
void TestJpegCodec::grayscale_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("scale");
    QTest::newRow("48x32 /1") << 48 << 32 << 1;
    QTest::newRow("37x23 /1") << 37 << 23 << 1;
    QTest::newRow("37x23 /2") << 37 << 23 << 2;
    QTest::newRow("37x23 /4") << 37 << 23 << 4;
    QTest::newRow("37x23 /8") << 37 << 23 << 8;
}
// clang-format on

void TestJpegCodec::grayscale()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, scale);
    // libjpeg writes this file directly because it must have one component.
    LibjpegSpec s;
    s.width = width;
    s.height = height;
    s.components = 1;
    s.inSpace = JCS_GRAYSCALE;
    s.jpegSpace = JCS_GRAYSCALE;
    Raster expected = Raster::allocate(width, height); // grey as RGB, for comparison
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<unsigned char>(40 + 4 * x + 2 * y);
            s.pixels.push_back(v);
            std::memset(expected.row(y) + 3 * x, v, 3);
        }
    const QByteArray jpeg = libjpegEncode(s);

    const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
    QCOMPARE(info.components, 1);
    QCOMPARE(info.colorSpace, JpegColorSpace::Grayscale);

    const Raster decoded = imaging::decodeJpeg(jpeg, scale);
    QCOMPARE(decoded.width, (width + scale - 1) / scale);
    QCOMPARE(decoded.height, (height + scale - 1) / scale);
    // A grayscale source must decode to pixels whose R, G and B are equal.
    for (std::size_t i = 0; i < decoded.rgb.size(); i += 3) {
        QCOMPARE(decoded.rgb[i + 1], decoded.rgb[i]);
        QCOMPARE(decoded.rgb[i + 2], decoded.rgb[i]);
    }
    const double err = meanAbsDifference(boxDown(expected, scale), decoded);
    // The expected raster holds each grey value in all three channels, so it can be compared with
    // the RGB output.
    QVERIFY2(err < 3.0, qPrintable(QString::number(err)));
}

// ================================================================== CMYK

namespace {
struct Cmyk
{
    int c, m, y, k;
};
// Eight inks fill a 4x2 grid of 16x16 blocks on the 64x32 test picture, in the order the decode
// loop reads them.
const std::vector<Cmyk> kInks = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 255},
    {255, 255, 0, 0}, {0, 0, 0, 128}, {128, 64, 0, 64}};
Rgb expectedRgb(Cmyk ink)
{
    // Each channel is (255 - ink)(255 - k)/255, rounded. For ink {128, 64, 0, 64}: (127*191 +
    // 127)/255 = 95, (191*191 + 127)/255 = 143, (255*191 + 127)/255 = 191.
    auto channel = [&](int v) { return ((255 - v) * (255 - ink.k) + 127) / 255; };
    return {channel(ink.c), channel(ink.m), channel(ink.y)};
}
} // namespace

// clang-format off
void TestJpegCodec::cmyk_data()
{
    // J_COLOR_SPACE is not a registered metatype, so it is carried as int and cast back in cmyk.
    QTest::addColumn<int>("jpegSpace");
    QTest::addColumn<bool>("adobe");
    QTest::addColumn<int>("scale");
    QTest::addColumn<JpegColorSpace>("reported");
    // Three variants at two scales make six rows.
    for (int scale : {1, 2}) {
        QTest::addRow("plain CMYK, no Adobe marker /%d", scale)
            << int(JCS_CMYK) << false << scale << JpegColorSpace::CMYK;
        QTest::addRow("Adobe inverted CMYK /%d", scale)
            << int(JCS_CMYK) << true << scale << JpegColorSpace::CMYK;
        QTest::addRow("Adobe inverted YCCK /%d", scale)
            << int(JCS_YCCK) << true << scale << JpegColorSpace::YCCK;
    }
}
// clang-format on

void TestJpegCodec::cmyk()
{
    QFETCH(int, jpegSpace);
    QFETCH(bool, adobe);
    QFETCH(int, scale);
    QFETCH(JpegColorSpace, reported);

    // 16x16 blocks of flat ink, 4 blocks a row; Adobe files store 255 - ink
    // as Photoshop does.
    LibjpegSpec s;
    s.width = 64;
    s.height = 32;
    s.components = 4;
    s.inSpace = JCS_CMYK;
    s.jpegSpace = static_cast<J_COLOR_SPACE>(jpegSpace);
    s.adobeMarker = adobe;
    // Quality 100 keeps each flat block close to its ink, so the 6-level tolerance below tests the
    // colour conversion rather than the compression.
    s.quality = 100;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const Cmyk ink = kInks[std::size_t((y / 16) * 4 + x / 16)];
            for (int v : {ink.c, ink.m, ink.y, ink.k})
                s.pixels.push_back(static_cast<unsigned char>(adobe ? 255 - v : v));
        }
    const QByteArray jpeg = libjpegEncode(s);
    // An Adobe APP14 segment must be present exactly when the row asks for the marker.
    QCOMPARE(findMarker(jpeg, [](int c) { return c == 0xEE; }) > 0, adobe);

    const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
    QCOMPARE(info.components, 4);
    QCOMPARE(info.colorSpace, reported);

    const Raster decoded = imaging::decodeJpeg(jpeg, scale);
    // 64 and 32 divide evenly by 1 and 2, so no rounding up is needed.
    QCOMPARE(decoded.width, 64 / scale);
    QCOMPARE(decoded.height, 32 / scale);
    // Blocks are 16 pixels at 1/1 and 8 at 1/2. The sample is taken at each block's centre.
    const int block = 16 / scale;
    for (std::size_t i = 0; i < kInks.size(); ++i) {
        const int cx = int(i % 4) * block + block / 2, cy = int(i / 4) * block + block / 2;
        const unsigned char* p = decoded.row(cy) + 3 * cx;
        const Rgb want = expectedRgb(kInks[i]);
        const int d = std::max({std::abs(p[0] - want.r), std::abs(p[1] - want.g), std::abs(p[2] - want.b)});
        QVERIFY2(d <= 6,
            qPrintable(QStringLiteral("ink %1: got %2,%3,%4 want %5,%6,%7")
                           .arg(i)
                           .arg(p[0])
                           .arg(p[1])
                           .arg(p[2])
                           .arg(want.r)
                           .arg(want.g)
                           .arg(want.b)));
    }
}

// ===================================================== RGB colour space

void TestJpegCodec::rgbColourSpace()
{
    // Stored as R, G, B (Adobe marker, transform 0) instead of YCbCr.
    const Raster source = gradient(40, 24);
    LibjpegSpec s = rgbSpec(source);
    s.jpegSpace = JCS_RGB;
    const QByteArray jpeg = libjpegEncode(s);
    // The header must report RGB rather than YCbCr, so the decoder must skip the YCbCr-to-RGB
    // conversion.
    QCOMPARE(imaging::readJpegInfo(jpeg).colorSpace, JpegColorSpace::RGB);
    const Raster decoded = imaging::decodeJpeg(jpeg);
    QVERIFY(meanAbsDifference(source, decoded) < 2.0);
}

// =========================================================== progressive

void TestJpegCodec::progressive()
{
    const Raster source = gradient(75, 50);
    LibjpegSpec s = rgbSpec(source);
    s.progressive = true;
    const QByteArray jpeg = libjpegEncode(s);
    // C2 is the progressive SOF, which shows jpeg_simple_progression took effect.
    QVERIFY(findMarker(jpeg, [](int c) { return c == 0xC2; }) > 0);
    for (int scale : {1, 2, 4, 8}) {
        const Raster decoded = imaging::decodeJpeg(jpeg, scale);
        QCOMPARE(decoded.width, (75 + scale - 1) / scale);
        QCOMPARE(decoded.height, (50 + scale - 1) / scale);
        QVERIFY(meanAbsDifference(boxDown(source, scale), decoded) < 6.0);
    }
}

void TestJpegCodec::tooManyScansRefused()
{
    // A valid grey progressive script of 568 scans: DC, then each AC
    // coefficient alone in 9 successive-approximation passes.
    LibjpegSpec s;
    s.width = s.height = 16;
    s.components = 1;
    s.inSpace = s.jpegSpace = JCS_GRAYSCALE;
    s.pixels.assign(16 * 16, 99);
    // DC scan: Ss = Se = 0 with no successive approximation.
    s.scans.push_back({1, {0, 0, 0, 0}, 0, 0, 0, 0});
    for (int k = 1; k <= 63; ++k) {
        // First pass for coefficient k alone, at point transform 8. The eight scans that follow
        // refine it one bit at a time, down to Al = 0.
        s.scans.push_back({1, {0, 0, 0, 0}, k, k, 0, 8});
        for (int al = 7; al >= 0; --al)
            s.scans.push_back({1, {0, 0, 0, 0}, k, k, al + 1, al});
    }
    // Without this the script could fit within the limit, and the refusal below would prove
    // nothing.
    QVERIFY(s.scans.size() > std::size_t(imaging::kMaxProgressiveScans));
    const QByteArray jpeg = libjpegEncode(s);

    // Reading only the header does not count scans, so it succeeds.
    QCOMPARE(imaging::readJpegInfo(jpeg).width, 16); // header only: fine
    try {
        imaging::decodeJpeg(jpeg);
        QFAIL("expected JpegError");
    } catch (const JpegError& e) {
        QVERIFY2(contains(e, "スキャン数が多すぎます"), e.what());
    }

    // The same picture with fewer scans than the limit decodes.
    s.scans.resize(1 + 9 * 40);
    const Raster ok = imaging::decodeJpeg(libjpegEncode(s));
    QCOMPARE(ok.width, 16);
}

// ====================================================== damaged input

// clang-format off
void TestJpegCodec::truncated_data()
{
    QTest::addColumn<int>("cut");     // bytes kept; negative: counted from the end
    QTest::addColumn<bool>("decodes"); // false: JpegError
    QTest::addColumn<bool>("topRowsIntact");

    // truncated() encodes the same 64x48 gradient again and cuts it at these offsets. The offsets
    // therefore hold only while encodeJpeg produces the same bytes for the same input.
    const QByteArray jpeg = imaging::encodeJpeg(gradient(64, 48), 90);
    const int sof = int(sofOffset(jpeg));
    const int sos = int(sosOffset(jpeg));
    // Entropy-coded data begins after the SOS marker and its header, whose length counts its own
    // two bytes.
    const int scanStart = sos + 2 + be16(jpeg, sos + 2);
    // The first four rows end before any scan data and must throw. Rows from the scan start onward
    // decode with a warning.
    QTest::newRow("SOI only") << 2 << false << false;
    QTest::newRow("cut before SOF") << sof << false << false;
    QTest::newRow("cut inside SOF") << sof + 7 << false << false;
    QTest::newRow("cut before SOS") << sos << false << false;
    // A cut exactly at the scan start still has a full header, so it decodes, but nothing of the
    // picture is present.
    QTest::newRow("cut at scan start") << scanStart << true << false;
    QTest::newRow("half of the scan") << scanStart + (int(jpeg.size()) - scanStart) / 2 << true << true;
    // -2 removes only EOI. -3 also removes the last entropy-coded byte.
    QTest::newRow("no EOI") << -2 << true << true;
    QTest::newRow("last scan byte missing") << -3 << true << true;
}
// clang-format on

void TestJpegCodec::truncated()
{
    QFETCH(int, cut);
    QFETCH(bool, decodes);
    QFETCH(bool, topRowsIntact);
    const QByteArray full = imaging::encodeJpeg(gradient(64, 48), 90);
    // A negative cut counts from the end.
    const QByteArray part = full.left(cut >= 0 ? cut : full.size() + cut);

    imaging::JpegWarnings warnings;
    if (!decodes) {
        QVERIFY_THROWS_EXCEPTION(JpegError, imaging::decodeJpeg(part, 1, &warnings));
        return;
    }
    const Raster decoded = imaging::decodeJpeg(part, 1, &warnings);
    QCOMPARE(decoded.width, 64);
    QCOMPARE(decoded.height, 48);
    // A file cut short decodes with libjpeg's premature-end warning, and `first` holds the text of
    // the first warning.
    QVERIFY(warnings.count >= 1);
    QVERIFY2(warnings.first.find("Premature end of JPEG file") != std::string::npos, warnings.first.c_str());
    for (int s : {2, 8}) // scaled decodes of damaged data work too
        QCOMPARE(imaging::decodeJpeg(part, s).width, (64 + s - 1) / s);
    if (topRowsIntact) {
        const Raster whole = imaging::decodeJpeg(full);
        // Rows are packed back to back, as the w*h*3 size checks elsewhere show, so 64*3*8 bytes
        // from row 0 cover the top 8 rows.
        QVERIFY(std::memcmp(whole.row(0), decoded.row(0), std::size_t(64 * 3 * 8)) == 0);
    }
}

void TestJpegCodec::truncatedProgressive()
{
    LibjpegSpec s = rgbSpec(gradient(64, 48));
    s.progressive = true;
    const QByteArray full = libjpegEncode(s);
    // Cuts at a quarter, at a half, and just before EOI.
    for (qsizetype keep : {full.size() / 4, full.size() / 2, full.size() - 2}) {
        const qsizetype sos = sosOffset(full);
        // Skips a cut that does not reach past the SOS header plus a few bytes, since that file
        // would carry no scan data.
        if (keep <= sos + 10)
            continue;
        imaging::JpegWarnings warnings;
        const Raster decoded = imaging::decodeJpeg(full.left(keep), 1, &warnings);
        QCOMPARE(decoded.width, 64);
        QCOMPARE(decoded.height, 48);
        QVERIFY(warnings.count >= 1);
    }
}

// clang-format off
void TestJpegCodec::garbage_data()
{
    QTest::addColumn<QByteArray>("data");
    // A null QByteArray and an empty one are separate rows. garbage turns the null one into a
    // default QByteArrayView.
    QTest::newRow("null view") << QByteArray();
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("one byte") << QByteArray("\xFF", 1);
    QTest::newRow("text") << QByteArray("これは JPEG ではありません");
    QTest::newRow("PNG signature") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("SOI then EOI") << QByteArray("\xFF\xD8\xFF\xD9", 4);
    std::mt19937 gen(20240611);
    QByteArray random(4096, '\0');
    for (auto& c : random)
        c = char(gen());
    // A first byte other than 0xFF means the random data can never begin with SOI.
    random[0] = 0x12;
    QTest::newRow("random bytes") << random;
    QByteArray afterSoi = random;
    // SOI plus the 0xFF of a marker, followed by random bytes, so that libjpeg gets as far as
    // parsing segments.
    afterSoi[0] = char(0xFF);
    afterSoi[1] = char(0xD8);
    afterSoi[2] = char(0xFF);
    QTest::newRow("SOI then random bytes") << afterSoi;
}
// clang-format on

void TestJpegCodec::garbage()
{
    QFETCH(QByteArray, data);
    // Passes a view with no data for the null row and a view of the bytes otherwise.
    const QByteArrayView view = data.isNull() ? QByteArrayView() : QByteArrayView(data);
    for (int scale : {1, 8}) {
        try {
            imaging::decodeJpeg(view, scale);
            QFAIL("expected JpegError");
        } catch (const JpegError& e) {
            QVERIFY2(contains(e, "JPEG データを読めません: "), e.what());
            // The prefix must be followed by a reason, not end the message.
            QVERIFY(std::strlen(e.what()) > std::strlen("JPEG データを読めません: "));
        }
    }
    QVERIFY_THROWS_EXCEPTION(JpegError, imaging::readJpegInfo(view));
}

void TestJpegCodec::mutatedFilesNeverCrash()
{
    // Damage small valid files at random places. Reading memory it should
    // not, or leaking, is for the sanitizer build to catch. Here each damaged
    // file must either decode to the size its header announces or be refused
    // with JpegError (never another exception), and the damage must lead to
    // both outcomes, or the files were not damaged where it matters.
    LibjpegSpec prog = rgbSpec(noise(40, 24, 7));
    prog.progressive = true;
    LibjpegSpec grey;
    grey.width = 24;
    grey.height = 16;
    grey.components = 1;
    grey.inSpace = grey.jpegSpace = JCS_GRAYSCALE;
    grey.pixels.assign(24 * 16, 0);
    for (std::size_t i = 0; i < grey.pixels.size(); ++i)
        grey.pixels[i] = static_cast<unsigned char>(i * 7);
    // The three seeds are a baseline noise file from the codec, a progressive noise file, and a
    // grayscale ramp.
    const QList<QByteArray> seeds
        = {imaging::encodeJpeg(noise(40, 24, 3), 90), libjpegEncode(prog), libjpegEncode(grey)};
    std::mt19937 gen(99);
    int thrown = 0, decoded = 0;
    for (qsizetype s = 0; s < seeds.size(); ++s)
        for (int round = 0; round < 150; ++round) {
            QByteArray d = seeds.at(s);
            const int changes = 1 + int(gen() % 4);
            for (int i = 0; i < changes; ++i)
                d[2 + qsizetype(gen() % std::uint32_t(d.size() - 2))] = char(gen());
            // Every tenth round also cuts the file, always keeping at least the two SOI bytes.
            if (round % 10 == 0)
                d.truncate(2 + qsizetype(gen() % std::uint32_t(d.size() - 2)));
            // The scale cycles through 1, 2, 4 and 8 as the rounds go by.
            const int scale = 1 << (round % 4);
            const QString where = QStringLiteral("seed %1, round %2").arg(s).arg(round);
            std::optional<imaging::JpegInfo> header;
            try {
                // A refused header is not a failure by itself. It becomes one only if the full
                // decode then succeeds.
                header = imaging::readJpegInfo(d);
            } catch (const JpegError&) {
            }
            try {
                const Raster r = imaging::decodeJpeg(d, scale);
                QVERIFY2(header, qPrintable(where + ": decoded, but its header was refused"));
                // The expected size is the header size at 1/scale, rounded up, the same rule as in
                // scaledSizes.
                const int width = (header->width + scale - 1) / scale;
                const int height = (header->height + scale - 1) / scale;
                QVERIFY2(r.width == width && r.height == height
                        && r.rgb.size() == std::size_t(width) * std::size_t(height) * 3,
                    qPrintable(where
                        + QStringLiteral(": %1x%2 (%3 bytes) decoded at 1/%4, the header says %5x%6")
                              .arg(r.width)
                              .arg(r.height)
                              .arg(r.rgb.size())
                              .arg(scale)
                              .arg(header->width)
                              .arg(header->height)));
                ++decoded;
            } catch (const JpegError&) {
                ++thrown;
            } catch (const std::exception& e) {
                QFAIL(qPrintable(where + ": refused with another exception: " + QString::fromUtf8(e.what())));
            }
        }
    qInfo("%d decoded, %d refused", decoded, thrown);
    QVERIFY(decoded > 0);
    QVERIFY(thrown > 0);
}

// clang-format off
void TestJpegCodec::absurdHeaderRefusedBeforeAllocation_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("scale");
    for (int scale : {1, 8}) { // counted on the full size, whatever the scale
        QTest::addRow("60000x60000 /%d", scale) << 60000 << 60000 << scale;
        QTest::addRow("65500x65500 /%d", scale) << 65500 << 65500 << scale;
        // 20000 * 10001 = 200,020,000 pixels.
        QTest::addRow("20000x10001 (just over 200 MP) /%d", scale) << 20000 << 10001 << scale;
        // 65500 * 3054 = 200,037,000 pixels.
        QTest::addRow("65500x3054 /%d", scale) << 65500 << 3054 << scale;
    }
}
// clang-format on

void TestJpegCodec::absurdHeaderRefusedBeforeAllocation()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, scale);
    // Checks that every row of the table really exceeds the codec's pixel limit.
    QVERIFY(qint64(width) * height > imaging::kMaxDecodePixels);
    // A valid 16x16 file whose SOF claims the huge size. The scan data is left as it was.
    const QByteArray jpeg = withSofSize(imaging::encodeJpeg(gradient(16, 16), 90), width, height);

    const imaging::JpegInfo info = imaging::readJpegInfo(jpeg); // header only: reports it
    QCOMPARE(info.width, width);
    QCOMPARE(info.height, height);

    // Reset here so that the maximum covers only the decode, not the encoding and header read
    // above.
    g_largestNew = 0;
    try {
        imaging::decodeJpeg(jpeg, scale);
        QFAIL("expected JpegError");
    } catch (const JpegError& e) {
        QVERIFY2(contains(e, "大きすぎて開けません"), e.what());
        // The message must name the claimed size as width×height, with the multiplication sign.
        QVERIFY2(contains(e, (std::to_string(width) + "×" + std::to_string(height)).c_str()), e.what());
    }
    // A 60000x60000 RGB raster would need about 10.8 GB. Any single request under 64 KiB shows the
    // refusal came before the raster was allocated.
    QVERIFY2(g_largestNew.load() < 64 * 1024, qPrintable(QString::number(g_largestNew.load())));
}

// clang-format off
void TestJpegCodec::badScaleDenominator_data()
{
    QTest::addColumn<int>("scale");
    // Only 1, 2, 4 and 8 are accepted, so zero, negatives, the other values up to 8, and larger
    // powers of two must all be refused.
    for (int s : {0, -1, 3, 5, 6, 7, 16, 1000})
        QTest::addRow("%d", s) << s;
}
// clang-format on

void TestJpegCodec::badScaleDenominator()
{
    QFETCH(int, scale);
    const QByteArray jpeg = imaging::encodeJpeg(gradient(8, 8), 90);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, imaging::decodeJpeg(jpeg, scale));
    // An empty view with a bad scale still gets invalid_argument, so the scale is checked before
    // the data.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, imaging::decodeJpeg(QByteArrayView(), scale));
}

// ============================================================== encoding

// clang-format off
void TestJpegCodec::qualityBounds_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("valid");
    // Quality must lie in 1 to 100.
    for (int q : {-5, 0, 101, 1000})
        QTest::addRow("%d", q) << q << false;
    for (int q : {1, 2, 50, 90, 99, 100})
        QTest::addRow("%d", q) << q << true;
}
// clang-format on

void TestJpegCodec::qualityBounds()
{
    QFETCH(int, quality);
    QFETCH(bool, valid);
    const Raster source = gradient(50, 40);
    if (!valid) {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, imaging::encodeJpeg(source, quality));
        return;
    }
    const QByteArray jpeg = imaging::encodeJpeg(source, quality);
    QCOMPARE(static_cast<unsigned char>(jpeg[sofOffset(jpeg) + 1]), 0xC0); // baseline at any quality
    const Raster decoded = imaging::decodeJpeg(jpeg);
    QCOMPARE(decoded.width, 50);
    // Low qualities are allowed far more error.
    QVERIFY(meanAbsDifference(source, decoded) < (quality >= 50 ? 3.0 : 20.0));
    // Any quality below 100 must give a smaller file than quality 100 for the same source.
    if (quality < 100)
        QVERIFY(jpeg.size() < imaging::encodeJpeg(source, 100).size());
}

// clang-format off
void TestJpegCodec::badRasters_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bytes");
    // The byte count must equal width * height * 3. For 4x4 that is 48, so 47, 49 and 0 are wrong.
    QTest::newRow("null") << 0 << 0 << 0;
    QTest::newRow("0 wide") << 0 << 5 << 0;
    QTest::newRow("negative") << -4 << 4 << 48;
    QTest::newRow("too few bytes") << 4 << 4 << 47;
    QTest::newRow("too many bytes") << 4 << 4 << 49;
    QTest::newRow("no bytes") << 4 << 4 << 0;
}
// clang-format on

void TestJpegCodec::badRasters()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bytes);
    // Built by hand rather than with Raster::allocate, so that size and bytes can disagree.
    Raster r;
    r.width = width;
    r.height = height;
    r.rgb.assign(std::size_t(bytes), 128);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, imaging::encodeJpeg(r, 90));
}

void TestJpegCodec::tooWideForJpeg()
{
    // One pixel wider than the largest dimension libjpeg supports.
    const Raster r = Raster::allocate(65501, 1);
    try {
        imaging::encodeJpeg(r, 90);
        QFAIL("expected JpegError");
    } catch (const JpegError& e) {
        QVERIFY2(contains(e, "JPEG に書き出せません: "), e.what());
        QVERIFY2(contains(e, "65500"), e.what()); // libjpeg's "Maximum supported image dimension"
    }
    // The limit itself, 65500, must still encode and decode.
    QCOMPARE(imaging::decodeJpeg(imaging::encodeJpeg(Raster::allocate(65500, 1), 90)).width, 65500);
}

// clang-format off
void TestJpegCodec::failureInsideCompressionFreesBuffer_data()
{
    QTest::addColumn<int>("rows");
    // Rows are the number of scanlines written before compression is finished: none, one, half,
    // and all but one of 256.
    QTest::newRow("no row") << 0;
    QTest::newRow("1 row") << 1;
    QTest::newRow("half, after the output buffer grew") << 128;
    QTest::newRow("all but one") << 255;
}
// clang-format on

void TestJpegCodec::failureInsideCompressionFreesBuffer()
{
    // jpeg_finish_compress fails when rows are missing. By then libjpeg has
    // replaced its 4 KiB output buffer several times (noise compresses badly),
    // which is where freeing the pointer jpeg_mem_dest first handed out would
    // be a double free and leak the live buffer. ASan/LSan check the rest.
    QFETCH(int, rows);
    const Raster source = noise(256, 256, 1);
    // Noise at quality 90 must exceed 32 KiB, so the output buffer has been replaced several times
    // before the failure.
    QVERIFY(imaging::encodeJpeg(source, 90).size() > 8 * 4096);
    try {
        // Writes only `rows` of the 256 scanlines, then finishes, which must throw.
        imaging::detail::encodeJpegWritingRows(source, 90, rows);
        QFAIL("expected JpegError");
    } catch (const JpegError& e) {
        QVERIFY2(contains(e, "JPEG に書き出せません: "), e.what());
    }
    // Writing all 256 rows through the same path must give exactly encodeJpeg's bytes.
    QCOMPARE(imaging::detail::encodeJpegWritingRows(source, 90, 256), imaging::encodeJpeg(source, 90));
}

// Creates a QCoreApplication, with no GUI, and runs every slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestJpegCodec)
#include "tst_jpegcodec.moc"
