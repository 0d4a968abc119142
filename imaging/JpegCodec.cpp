// JPEG codec over libjpeg-turbo 2.1.5.
//
// How libjpeg errors become C++ exceptions
// ----------------------------------------
// libjpeg reports a fatal error by calling error_exit(), which must not
// return. Throwing a C++ exception from there would unwind through libjpeg's
// C frames, which is not supported, so the documented libjpeg way is used
// (doc/libjpeg.txt "Error handling", example.c, turbojpeg.c): error_exit
// longjmp()s back to a setjmp() point.
//
// Each setjmp() lives in one small "guarded step" function below. Between the
// setjmp() and any longjmp() there are only libjpeg's C frames, our callbacks
// and the step itself, and all of them hold trivially destructible locals
// only, so no C++ destructor is ever skipped ([csetjmp.syn]). A step returns
// false on error; its caller, ordinary C++, then throws. The libjpeg object,
// its memory and the jpeg_mem_dest buffer are owned by RAII holders (Decoder,
// Encoder) whose destructors run on every path, exception or not.
//
// error_exit aborts instead of jumping when no step is active: a libjpeg call
// outside a guarded step would be a bug here, and a jump to a stale jmp_buf is
// undefined behaviour.
//
// Corrupt-data warnings are counted and their first text kept, never printed
// and never fatal: see JpegCodec.h.

#include "imaging/JpegCodec.h"

#include "imaging/JpegCodec_p.h"
#include "imaging/RasterCheck_p.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <jpeglib.h>

namespace imaging {

namespace {

// ---------------------------------------------------------------- errors

struct ErrorManager
{
    jpeg_error_mgr pub; // first member: libjpeg knows only this part
    std::jmp_buf jump;  // valid while `armed`
    bool armed;
    char message[JMSG_LENGTH_MAX];      // fatal error text
    char firstWarning[JMSG_LENGTH_MAX]; // text of the first corrupt-data warning
};
static_assert(std::is_standard_layout_v<ErrorManager>);
static_assert(std::is_trivially_destructible_v<ErrorManager>);

ErrorManager& errorManagerOf(j_common_ptr cinfo)
{
    return *reinterpret_cast<ErrorManager*>(cinfo->err);
}

[[noreturn]] void jumpOut(ErrorManager& em)
{
    if (!em.armed)
        std::abort(); // libjpeg called outside a guarded step: a bug of ours
    em.armed = false;
    std::longjmp(em.jump, 1);
}

void onError(j_common_ptr cinfo)
{
    ErrorManager& em = errorManagerOf(cinfo);
    (*cinfo->err->format_message)(cinfo, em.message);
    jumpOut(em);
}

// Fails the current guarded step with our own text (Japanese).
[[noreturn]] void failWith(j_common_ptr cinfo, const char* text)
{
    ErrorManager& em = errorManagerOf(cinfo);
    std::snprintf(em.message, sizeof em.message, "%s", text);
    jumpOut(em);
}

void onMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace output
    ErrorManager& em = errorManagerOf(cinfo);
    if (em.pub.num_warnings++ == 0)
        (*cinfo->err->format_message)(cinfo, em.firstWarning);
}

void onOutput(j_common_ptr)
{ } // never write to stderr

jpeg_error_mgr* installErrorManager(ErrorManager& em)
{
    jpeg_std_error(&em.pub);
    em.pub.error_exit = onError;
    em.pub.emit_message = onMessage;
    em.pub.output_message = onOutput;
    em.armed = false;
    em.message[0] = '\0';
    em.firstWarning[0] = '\0';
    return &em.pub;
}

void onProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxProgressiveScans) {
        char text[JMSG_LENGTH_MAX];
        std::snprintf(text, sizeof text, "スキャン数が多すぎます (上限 %d)", kMaxProgressiveScans);
        failWith(cinfo, text);
    }
}

// ---------------------------------------------------------------- holders

struct Decoder
{
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    jpeg_progress_mgr progress{};

    Decoder()
    {
        cinfo.err = installErrorManager(err);
        progress.progress_monitor = onProgress;
    }
    // Safe whether or not jpeg_create_decompress ran or finished: the struct
    // is zeroed and jpeg_destroy ignores a null memory manager.
    ~Decoder() { jpeg_destroy_decompress(&cinfo); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    [[noreturn]] void throwError() const { throw JpegError(std::string("JPEG データを読めません: ") + err.message); }
};

struct Encoder
{
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    unsigned char* out = nullptr; // jpeg_mem_dest's buffer (malloc), ours to free
    unsigned long outSize = 0;
    bool memoryDestination = false; // jpeg_mem_dest() returned normally

    Encoder() { cinfo.err = installErrorManager(err); }
    ~Encoder()
    {
        // jpeg_mem_dest reallocates its buffer as the output grows, frees the
        // old one itself, and tells the new address only through
        // term_destination(), which jpeg_finish_compress calls but an error
        // exit does not: after a growth `out` would point to freed memory.
        // term_destination of the memory destination only stores the current
        // pointer and size (it cannot fail), so calling it here makes `out`
        // the one live buffer on every path.
        if (memoryDestination && cinfo.dest != nullptr)
            (*cinfo.dest->term_destination)(&cinfo);
        std::free(out);
        jpeg_destroy_compress(&cinfo);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// ------------------------------------------------------ colour conversion

inline unsigned char mul255(unsigned a, unsigned b)
{
    return static_cast<unsigned char>((a * b + 127) / 255);
}

// CMYK -> RGB without colour management. `inverted` (Adobe/Photoshop) files
// store 255 - ink, plain ones store the ink amount.
void cmykRowToRgb(const unsigned char* cmyk, unsigned char* rgb, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        rgb[0] = mul255(c, k);
        rgb[1] = mul255(m, k);
        rgb[2] = mul255(y, k);
    }
}

// ------------------------------------------------------- guarded steps
// Each one: setjmp first, then libjpeg calls; only trivially destructible
// locals; returns false when libjpeg (or failWith) reported an error.

bool openDecoder(Decoder& d, const unsigned char* data, unsigned long size) noexcept
{
    if (setjmp(d.err.jump))
        return false;
    d.err.armed = true;
    jpeg_create_decompress(&d.cinfo);
    d.cinfo.progress = &d.progress;
    jpeg_mem_src(&d.cinfo, data, size); // fails on empty input
    jpeg_read_header(&d.cinfo, TRUE);
    d.err.armed = false;
    return true;
}

bool computeOutputSize(Decoder& d) noexcept
{
    if (setjmp(d.err.jump))
        return false;
    d.err.armed = true;
    jpeg_calc_output_dimensions(&d.cinfo);
    d.err.armed = false;
    return true;
}

struct PixelTarget
{
    unsigned char* pixels; // raster bytes, already sized output_width x output_height x 3;
                           // null: rows go through a strip and only to `rows`
    JDIMENSION width;
    JDIMENSION height;
    bool cmyk;
    bool inverted;
    DecodedRows* rows;
};

bool decodePixels(Decoder& d, const PixelTarget& t) noexcept
{
    if (setjmp(d.err.jump))
        return false;
    d.err.armed = true;
    jpeg_start_decompress(&d.cinfo);
    if (d.cinfo.output_width != t.width || d.cinfo.output_height != t.height
        || d.cinfo.output_components != (t.cmyk ? 4 : 3))
        failWith(reinterpret_cast<j_common_ptr>(&d.cinfo), "出力形式が想定と違います");

    const std::size_t stride = static_cast<std::size_t>(t.width) * 3;
    JSAMPROW scratch = nullptr;
    if (t.cmyk)
        scratch
            = (*d.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.cinfo), JPOOL_IMAGE, t.width * 4, 1)[0];
    // RGB rows are read as many at a time as libjpeg produces at once
    // (two for 4:2:0 with fancy upsampling), straight into the raster: one
    // row at a time would make it go through a spare row and copy.
    constexpr int kMaxRowsAtOnce = 16;
    const int rowsAtOnce = t.cmyk ? 1 : std::clamp(d.cinfo.rec_outbuf_height, 1, kMaxRowsAtOnce);
    JSAMPARRAY strip = nullptr;
    if (!t.pixels)
        strip = (*d.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.cinfo), JPOOL_IMAGE,
            static_cast<JDIMENSION>(stride), static_cast<JDIMENSION>(rowsAtOnce));
    const auto rgbRow = [&](JDIMENSION y, int i) {
        return strip ? strip[i] : t.pixels + static_cast<std::size_t>(y + static_cast<JDIMENSION>(i)) * stride;
    };
    JSAMPROW rows[kMaxRowsAtOnce];
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        const JDIMENSION y = d.cinfo.output_scanline;
        const int wanted
            = static_cast<int>(std::min<JDIMENSION>(static_cast<JDIMENSION>(rowsAtOnce), d.cinfo.output_height - y));
        for (int i = 0; i < wanted; ++i)
            rows[i] = t.cmyk ? scratch : rgbRow(y, i);
        // The memory source never suspends, so 0 rows would mean a broken state.
        const JDIMENSION got = jpeg_read_scanlines(&d.cinfo, rows, static_cast<JDIMENSION>(wanted));
        if (got == 0)
            failWith(reinterpret_cast<j_common_ptr>(&d.cinfo), "データの途中で読めなくなりました");
        for (int i = 0; i < static_cast<int>(got); ++i) {
            unsigned char* dst = rgbRow(y, i);
            if (t.cmyk)
                cmykRowToRgb(scratch, dst, t.width, t.inverted);
            if (t.rows)
                t.rows->row(static_cast<int>(y) + i, dst);
        }
    }
    jpeg_finish_decompress(&d.cinfo);
    d.err.armed = false;
    return true;
}

bool compress(Encoder& e, const Raster& r, int quality, int rowsToWrite) noexcept
{
    if (setjmp(e.err.jump))
        return false;
    e.err.armed = true;
    jpeg_create_compress(&e.cinfo);
    jpeg_mem_dest(&e.cinfo, &e.out, &e.outSize);
    e.memoryDestination = true;

    e.cinfo.image_width = static_cast<JDIMENSION>(r.width);
    e.cinfo.image_height = static_cast<JDIMENSION>(r.height);
    e.cinfo.input_components = 3;
    e.cinfo.in_color_space = JCS_EXT_RGB;
    jpeg_set_defaults(&e.cinfo); // YCbCr, 2x2 (4:2:0) chroma, Huffman, JFIF APP0
    jpeg_set_quality(&e.cinfo, quality, TRUE /* force baseline tables */);
    // Standard Huffman tables (optimize_coding off): the image streams through
    // row by row instead of being held whole as DCT coefficients.
    jpeg_start_compress(&e.cinfo, TRUE);
    while (e.cinfo.next_scanline < static_cast<JDIMENSION>(rowsToWrite)) {
        // libjpeg reads the rows only; its API just is not const-correct.
        JSAMPROW row = const_cast<JSAMPROW>(r.row(static_cast<int>(e.cinfo.next_scanline)));
        jpeg_write_scanlines(&e.cinfo, &row, 1);
    }
    jpeg_finish_compress(&e.cinfo); // fails if rows are missing
    e.err.armed = false;
    return true;
}

// ------------------------------------------------------------ helpers

JpegColorSpace toColorSpace(J_COLOR_SPACE cs)
{
    switch (cs) {
    case JCS_GRAYSCALE:
        return JpegColorSpace::Grayscale;
    case JCS_YCbCr:
        return JpegColorSpace::YCbCr;
    case JCS_RGB:
        return JpegColorSpace::RGB;
    case JCS_CMYK:
        return JpegColorSpace::CMYK;
    case JCS_YCCK:
        return JpegColorSpace::YCCK;
    default:
        return JpegColorSpace::Unknown;
    }
}

void open(Decoder& d, QByteArrayView jpeg)
{
    const auto* data = reinterpret_cast<const unsigned char*>(jpeg.data());
    if (!openDecoder(d, data, static_cast<unsigned long>(jpeg.size())))
        d.throwError();
}

} // namespace

const char* toString(JpegColorSpace cs)
{
    switch (cs) {
    case JpegColorSpace::Grayscale:
        return "Grayscale";
    case JpegColorSpace::YCbCr:
        return "YCbCr";
    case JpegColorSpace::RGB:
        return "RGB";
    case JpegColorSpace::CMYK:
        return "CMYK";
    case JpegColorSpace::YCCK:
        return "YCCK";
    case JpegColorSpace::Unknown:
        break;
    }
    return "Unknown";
}

JpegInfo readJpegInfo(QByteArrayView jpeg)
{
    Decoder d;
    open(d, jpeg);
    JpegInfo info;
    info.width = static_cast<int>(d.cinfo.image_width);
    info.height = static_cast<int>(d.cinfo.image_height);
    info.components = d.cinfo.num_components;
    info.colorSpace = toColorSpace(d.cinfo.jpeg_color_space);
    return info;
}

int coveringScale(const QSize& fullSize, const QSize& shown)
{
    for (int n : {8, 4, 2}) {
        if ((fullSize.width() + n - 1) / n >= shown.width() && (fullSize.height() + n - 1) / n >= shown.height())
            return n;
    }
    return 1;
}

void requireDecodableSize(long long width, long long height)
{
    if (width * height > kMaxDecodePixels)
        throw JpegError("JPEG の画像が大きすぎて開けません: " + std::to_string(width) + "×" + std::to_string(height)
            + " ピクセル (上限 " + std::to_string(kMaxDecodePixels / 1'000'000) + " メガピクセル)");
}

Raster decodeJpeg(QByteArrayView jpeg, int scaleDenominator)
{
    return decodeJpeg(jpeg, scaleDenominator, nullptr);
}

namespace {

enum class KeepPicture { No, Yes };

Raster decode(QByteArrayView jpeg, int scaleDenominator, JpegWarnings* warnings, DecodedRows* rows, KeepPicture keep)
{
    if (scaleDenominator != 1 && scaleDenominator != 2 && scaleDenominator != 4 && scaleDenominator != 8)
        throw std::invalid_argument(
            "imaging::decodeJpeg: scaleDenominator must be 1, 2, 4 or 8, not " + std::to_string(scaleDenominator));

    Decoder d;
    open(d, jpeg);

    // Size guard on the full size, before libjpeg or we allocate anything big.
    requireDecodableSize(d.cinfo.image_width, d.cinfo.image_height);

    bool cmyk = false;
    bool inverted = false;
    switch (d.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        d.cinfo.out_color_space = JCS_EXT_RGB;
        break;
    case JCS_CMYK:
    case JCS_YCCK: // libjpeg turns YCCK into CMYK; RGB is our job
        d.cinfo.out_color_space = JCS_CMYK;
        cmyk = true;
        inverted = d.cinfo.saw_Adobe_marker != 0;
        break;
    default:
        throw JpegError("JPEG データを読めません: 対応していない色空間です (成分数 "
            + std::to_string(d.cinfo.num_components) + ")");
    }
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = static_cast<unsigned>(scaleDenominator);
    if (!computeOutputSize(d))
        d.throwError();

    Raster raster;
    if (keep == KeepPicture::Yes)
        raster = Raster::allocateUninitialized(
            static_cast<int>(d.cinfo.output_width), static_cast<int>(d.cinfo.output_height));
    const PixelTarget target{keep == KeepPicture::Yes ? raster.rgb.data() : nullptr, d.cinfo.output_width,
        d.cinfo.output_height, cmyk, inverted, rows};
    if (!decodePixels(d, target))
        d.throwError();

    if (warnings) {
        warnings->count = static_cast<int>(std::min<long>(d.err.pub.num_warnings, 1'000'000'000L));
        warnings->first = d.err.firstWarning;
    }
    return raster;
}

} // namespace

Raster decodeJpeg(QByteArrayView jpeg, int scaleDenominator, JpegWarnings* warnings)
{
    return decode(jpeg, scaleDenominator, warnings, nullptr, KeepPicture::Yes);
}

void decodeJpegRows(QByteArrayView jpeg, DecodedRows& rows)
{
    decode(jpeg, 1, nullptr, &rows, KeepPicture::No);
}

QByteArray encodeJpeg(const Raster& raster, int quality)
{
    return detail::encodeJpegWritingRows(raster, quality, raster.height);
}

namespace detail {

QByteArray encodeJpegWritingRows(const Raster& raster, int quality, int rowsToWrite)
{
    requireWellFormed(raster, "imaging::encodeJpeg");
    if (raster.isNull())
        throw std::invalid_argument("imaging::encodeJpeg: empty raster");
    if (quality < 1 || quality > 100)
        throw std::invalid_argument("imaging::encodeJpeg: quality must be 1..100, not " + std::to_string(quality));
    rowsToWrite = std::clamp(rowsToWrite, 0, raster.height);

    Encoder e;
    if (!compress(e, raster, quality, rowsToWrite))
        throw JpegError(std::string("JPEG に書き出せません: ") + e.err.message);
    return QByteArray(reinterpret_cast<const char*>(e.out), static_cast<qsizetype>(e.outSize));
}

} // namespace detail

} // namespace imaging
