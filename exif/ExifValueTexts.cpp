// Japanese texts of coded Exif values.
#include "exif/ExifInfo.h"

#include <QCoreApplication>

namespace {

// One row of a code table: the stored value and the untranslated text shown for it.
struct CodeText
{
    int code;
    const char* text;
};

// Linear search of a table taken by reference, so the range-for knows its N rows; the first row
// whose code matches wins. The text is translated in the "TExifInfo" context only now, at lookup
// time, since QT_TRANSLATE_NOOP merely marks the literals for extraction and leaves them
// untranslated.
template <std::size_t N>
QString lookup(const CodeText (&table)[N], int code)
{
    for (const CodeText& entry : table) {
        if (entry.code == code)
            return QCoreApplication::translate("TExifInfo", entry.text);
    }
    // A code that no row lists, such as 0 in the metering-mode table, yields an empty string
    // rather than an error.
    return {};
}

// Codes 0 to 8 run without gaps, so every value in that range has a text.
constexpr CodeText kExposurePrograms[] = {
    {0, QT_TRANSLATE_NOOP("TExifInfo", "未定義")},
    {1, QT_TRANSLATE_NOOP("TExifInfo", "マニュアル")},
    {2, QT_TRANSLATE_NOOP("TExifInfo", "ノーマルプログラム")},
    {3, QT_TRANSLATE_NOOP("TExifInfo", "露出優先")},
    {4, QT_TRANSLATE_NOOP("TExifInfo", "シャッタ優先")},
    {5, QT_TRANSLATE_NOOP("TExifInfo", "creativeプログラム")},
    {6, QT_TRANSLATE_NOOP("TExifInfo", "actionプログラム")},
    {7, QT_TRANSLATE_NOOP("TExifInfo", "ポートレイトモード")},
    {8, QT_TRANSLATE_NOOP("TExifInfo", "ランドスケープモード")},
};

// There is no row for 0, so an entry holding 0 gets an empty text.
constexpr CodeText kMeteringModes[] = {
    {1, QT_TRANSLATE_NOOP("TExifInfo", "平均")},
    {2, QT_TRANSLATE_NOOP("TExifInfo", "中央重点")},
    {3, QT_TRANSLATE_NOOP("TExifInfo", "スポット")},
    {4, QT_TRANSLATE_NOOP("TExifInfo", "マルチスポット")},
    {5, QT_TRANSLATE_NOOP("TExifInfo", "分割測光")},
    {6, QT_TRANSLATE_NOOP("TExifInfo", "部分測光")},
    {255, QT_TRANSLATE_NOOP("TExifInfo", "その他")},
};

constexpr CodeText kLightSources[] = {
    {1, QT_TRANSLATE_NOOP("TExifInfo", "昼光")},
    {2, QT_TRANSLATE_NOOP("TExifInfo", "蛍光灯")},
    {3, QT_TRANSLATE_NOOP("TExifInfo", "タングステン")},
    {17, QT_TRANSLATE_NOOP("TExifInfo", "標準光 A")},
    {18, QT_TRANSLATE_NOOP("TExifInfo", "標準光 B")},
    {19, QT_TRANSLATE_NOOP("TExifInfo", "標準光 C")},
    {20, QT_TRANSLATE_NOOP("TExifInfo", "D55")},
    {21, QT_TRANSLATE_NOOP("TExifInfo", "D65")},
    {22, QT_TRANSLATE_NOOP("TExifInfo", "D75")},
    {255, QT_TRANSLATE_NOOP("TExifInfo", "その他")},
};

// 6 has no row and gives an empty text.
constexpr CodeText kSensingMethods[] = {
    {1, QT_TRANSLATE_NOOP("TExifInfo", "未定義")},
    {2, QT_TRANSLATE_NOOP("TExifInfo", "単チップカラーセンサ")},
    {3, QT_TRANSLATE_NOOP("TExifInfo", "2チップカラーセンサ")},
    {4, QT_TRANSLATE_NOOP("TExifInfo", "3チップカラーセンサ")},
    {5, QT_TRANSLATE_NOOP("TExifInfo", "色順次カラーセンサ")},
    {7, QT_TRANSLATE_NOOP("TExifInfo", "3線リニアセンサ")},
    {8, QT_TRANSLATE_NOOP("TExifInfo", "色順次リニアセンサ")},
};

// 65535 fits in CodeText's int code, as every code in these tables does.
constexpr CodeText kColorSpaces[] = {
    {1, QT_TRANSLATE_NOOP("TExifInfo", "sRGB")},
    {65535, QT_TRANSLATE_NOOP("TExifInfo", "Uncalibrated")},
};

// Shared by the main image's and the thumbnail's compression getters.
constexpr CodeText kCompressions[] = {
    {1, QT_TRANSLATE_NOOP("TExifInfo", "非圧縮")},
    {6, QT_TRANSLATE_NOOP("TExifInfo", "JPEG")},
};

constexpr CodeText kPhotometrics[] = {
    {2, QT_TRANSLATE_NOOP("TExifInfo", "RGB")},
    {6, QT_TRANSLATE_NOOP("TExifInfo", "YCbCr")},
};

// Only 2 and 3 are listed, so a stored 1 gets an empty text; three getters share this table.
constexpr CodeText kResolutionUnits[] = {
    {2, QT_TRANSLATE_NOOP("TExifInfo", "インチ")},
    {3, QT_TRANSLATE_NOOP("TExifInfo", "センチメートル")},
};

} // namespace

// Each getter below passes its value straight to lookup with no range check first, so any unlisted
// value gives an empty string.
QString TExifInfo::ExposureProgramText() const
{
    return lookup(kExposurePrograms, ExposureProgram());
}
QString TExifInfo::MeteringModeText() const
{
    return lookup(kMeteringModes, MeteringMode());
}
QString TExifInfo::LightSourceText() const
{
    return lookup(kLightSources, LightSource());
}
QString TExifInfo::SensingMethodText() const
{
    return lookup(kSensingMethods, SensingMethod());
}
QString TExifInfo::ColorSpaceText() const
{
    return lookup(kColorSpaces, ColorSpace());
}
QString TExifInfo::CompressionText() const
{
    return lookup(kCompressions, Compression());
}
QString TExifInfo::ThmCompressionText() const
{
    return lookup(kCompressions, ThmCompression());
}
QString TExifInfo::PhotometricText() const
{
    return lookup(kPhotometrics, Photometric());
}
QString TExifInfo::ThmPhotometricText() const
{
    return lookup(kPhotometrics, ThmPhotometric());
}
QString TExifInfo::ResolutionUnitText() const
{
    return lookup(kResolutionUnits, ResolutionUnit());
}
QString TExifInfo::ThmResolutionUnitText() const
{
    return lookup(kResolutionUnits, ThmResolutionUnit());
}
QString TExifInfo::FocalPlaneResolutionUnitText() const
{
    return lookup(kResolutionUnits, FocalPlaneResolutionUnit());
}
