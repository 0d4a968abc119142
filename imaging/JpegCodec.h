// imaging/JpegCodec.h — JPEG decode and encode over libjpeg-turbo.
//
// Contract:
// - Every function is synchronous, keeps no state between calls and may be
//   called from several threads at once (each call has its own libjpeg object).
// - Bad JPEG data (garbage, empty input, truncated header, unsupported colour
//   space, a header announcing more than kMaxDecodePixels) throws JpegError,
//   whose what() is a Japanese text that can be shown to the user as is,
//   usually "JPEG データを読めません: " followed by libjpeg's own message.
// - A programmer's mistake (scale denominator other than 1, 2, 4, 8; quality
//   outside 1..100; a raster whose rgb.size() is not width*height*3) throws
//   std::invalid_argument with an English text. std::bad_alloc as usual.
// - Nothing leaks on any path: libjpeg's object and buffers are released
//   before the exception leaves the function.
// - The input bytes are only read during the call; the returned Raster and
//   QByteArray are owned by the caller.
// - Corrupt-data warnings (e.g. a truncated scan, extraneous bytes) do NOT
//   throw: the decoder returns what libjpeg could decode (missing parts come
//   out grey), like every image viewer does with a damaged photo. Callers that
//   need to know pass a JpegWarnings to the three-argument decodeJpeg.
// - CMYK and YCCK files are converted to RGB without colour management;
//   values are taken as inverted (as Photoshop writes them) when the file has
//   an Adobe APP14 marker, as plain ink amounts otherwise.
#pragma once

#include "imaging/Raster.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>

#include <stdexcept>
#include <string>

namespace imaging {

class JpegError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class JpegColorSpace { Unknown, Grayscale, YCbCr, RGB, CMYK, YCCK };

struct JpegInfo
{
    int width = 0; // as the header announces it (full size)
    int height = 0;
    int components = 0; // 1 grey, 3 YCbCr/RGB, 4 CMYK/YCCK
    JpegColorSpace colorSpace = JpegColorSpace::Unknown;
};

// What libjpeg complained about while still being able to decode.
struct JpegWarnings
{
    int count = 0;     // number of corrupt-data warnings
    std::string first; // libjpeg's text of the first one (English), empty when count == 0
};

// decodeJpeg refuses (JpegError) a header whose FULL size (before any DCT
// scaling) is over this many pixels. Counting the full size also bounds the
// memory libjpeg itself needs, which for progressive files is proportional to
// the full size whatever the scale.
inline constexpr long long kMaxDecodePixels = 200'000'000;

// Throws the JpegError decodeJpeg throws for a picture of more than
// kMaxDecodePixels; does nothing otherwise.
void requireDecodableSize(long long width, long long height);

// A progressive file with more scans than this is refused (JpegError): such
// files take minutes to decode and exist only to do so.
inline constexpr int kMaxProgressiveScans = 500;

const char* toString(JpegColorSpace cs);

// The largest scale denominator (8, 4, 2, else 1) whose decode of a
// picture of fullSize still has at least the pixels of shown, the size it
// is drawn at: the cheapest decode that needs no enlarging.
int coveringScale(const QSize& fullSize, const QSize& shown);

// Reads the header only; no pixel is decoded and no size limit is applied.
JpegInfo readJpegInfo(QByteArrayView jpeg);

// Decodes to RGB. scaleDenominator 1, 2, 4 or 8 decodes at 1/n size through
// libjpeg's DCT scaling; the result is ceil(width / n) x ceil(height / n).
Raster decodeJpeg(QByteArrayView jpeg, int scaleDenominator = 1);
// Same, and reports corrupt-data warnings in *warnings (when not null).
Raster decodeJpeg(QByteArrayView jpeg, int scaleDenominator, JpegWarnings* warnings);

// Told about each row of a full-size decode as soon as it is decoded, while
// it is still in the cache: reduced copies can be sampled from it then at
// almost no cost. row() must not throw.
class DecodedRows
{
public:
    virtual ~DecodedRows() = default;
    virtual void row(int y, const unsigned char* rgb) noexcept = 0;
};

// Decodes at full size like decodeJpeg, handing every row to rows and
// keeping none: the whole picture is never in memory at once. Throws like
// decodeJpeg, after which rows may have seen part of the picture.
void decodeJpegRows(QByteArrayView jpeg, DecodedRows& rows);

// Encodes a baseline JFIF JPEG: 3 components YCbCr, 4:2:0 chroma subsampling,
// libjpeg's standard Huffman tables. The program uses quality 90.
QByteArray encodeJpeg(const Raster& raster, int quality);

} // namespace imaging
