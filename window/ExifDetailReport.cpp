/*
 * Builds the lines of the Exif detail text. The shooting-time, maker, model and size lines always
 * come first, then one line for each further tag that is present, then a GPS block when the GPS
 * directory pointer is set. Numbers go through exifNumberText, which prints up to 15 significant
 * digits with the locale's decimal point and switches to E notation for very small or very large
 * values.
 */
#include "window/ExifDetailReport.h"

#include "exif/ExifInfo.h"
#include "exif/ExifTags.h"
#include "catalogue/ExifShootingDate.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

// Labels, aligned with ideographic spaces (U+3000) and blanks.
const QString kShootingTime = QStringLiteral("撮影日時\u3000 ：");
const QString kMaker = QStringLiteral("メーカー\u3000 ：");
const QString kModel = QStringLiteral("カメラ名\u3000 ：");
const QString kSize = QStringLiteral("大きさ\u3000\u3000 ：");
const QString kFNumber = QStringLiteral("絞り値\u3000\u3000 ：F");
const QString kExposureTime = QStringLiteral("露出時間\u3000 ：");
const QString kIso = QStringLiteral("ISO感度 \u3000 ：");
const QString kExposureBias = QStringLiteral("露出補正\u3000 ：");
const QString kFocalLength = QStringLiteral("焦点距離\u3000 ：");
const QString kFocalLength35 = QStringLiteral("35mm換算 ：");
const QString kMeteringMode = QStringLiteral("測光モード ：");
const QString kFlash = QStringLiteral("ﾌﾗｯｼｭ発光  ：");
const QString kExposureProgram = QStringLiteral("露出ﾌﾟﾛｸﾞﾗﾑ：");
const QString kLightSource = QStringLiteral("光源\u3000\u3000\u3000 ：");
const QString kWhiteBalance = QStringLiteral("ﾎﾜｲﾄﾊﾞﾗﾝｽ  ：");
const QString kExifVersion = QStringLiteral("Exifﾊﾞｰｼﾞｮﾝ：");
const QString kGps = QStringLiteral("GPS情報==============");
const QString kNorth = QStringLiteral("北緯\u3000\u3000\u3000 ：");
const QString kSouth = QStringLiteral("南緯\u3000\u3000\u3000 ：");
const QString kEast = QStringLiteral("東経\u3000\u3000\u3000 ：");
const QString kWest = QStringLiteral("西経\u3000\u3000\u3000 ：");
const QString kAltitude = QStringLiteral("高度\u3000\u3000\u3000 ：");

// Codes not listed, including the gaps between listed ones, read "----".
QString lightSourceText(int value)
{
    switch (value) {
    case 0:
        return QStringLiteral("不明");
    case 1:
        return QStringLiteral("昼光");
    case 2:
        return QStringLiteral("蛍光灯");
    case 3:
        return QStringLiteral("タングステン（白熱電球）");
    case 4:
        return QStringLiteral("フラッシュ");
    case 9:
        return QStringLiteral("晴れ");
    case 10:
        return QStringLiteral("曇り");
    case 11:
        return QStringLiteral("日陰");
    case 12:
        return QStringLiteral("昼光色蛍光灯");
    case 13:
        return QStringLiteral("中白色蛍光灯");
    case 14:
        return QStringLiteral("青白色蛍光灯");
    case 15:
        return QStringLiteral("白色蛍光灯");
    case 17:
        return QStringLiteral("標準光A");
    case 18:
        return QStringLiteral("標準光B");
    case 19:
        return QStringLiteral("標準光C");
    case 20:
        return QStringLiteral("D55");
    case 21:
        return QStringLiteral("D65");
    case 22:
        return QStringLiteral("D75");
    case 23:
        return QStringLiteral("D50");
    case 24:
        return QStringLiteral("ISOスタジオ・タングステン");
    case 255:
        return QStringLiteral("その他");
    default:
        return QStringLiteral("----");
    }
}

// Rounds to the nearest integer, halves to the even one, whatever the
// floating-point rounding mode happens to be.
double roundHalfEven(double x)
{
    const double below = std::floor(x);
    const double rest = x - below;
    if (rest > 0.5)
        return below + 1;
    if (rest < 0.5)
        return below;
    // Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// Shutter speeds read as fractions of a second ("1/250秒"); a long exposure
// has no such fraction (1/0 for two seconds would say nothing), so it is
// given in seconds.
QString exposureTimeText(double seconds)
{
    // !(seconds > 0) also catches NaN, which a test of seconds <= 0 would let through.
    if (!(seconds > 0))
        throw std::domain_error("露出時間が 0 以下です");
    // For example 2.5 gives 2.5秒; exactly 1 goes the fraction way and gives 1/1秒.
    if (seconds > 1)
        return exifNumberText(seconds) + QStringLiteral("秒");
    // For example 0.004 gives 1/0.004 = 250, so 1/250秒; 0.3 gives 3.33…, so 1/3秒.
    const auto denominator = static_cast<qint64>(roundHalfEven(1.0 / seconds));
    return QStringLiteral("1/") + QString::number(denominator) + QStringLiteral("秒");
}

QString exposureBiasText(double steps)
{
    // The sign is written here and the magnitude passed on: 0.7 gives +0.7ステップ and -1.3 gives
    // -1.3ステップ.
    if (steps > 0)
        return u'+' + exifNumberText(steps) + QStringLiteral("ステップ");
    if (steps < 0)
        return u'-' + exifNumberText(-steps) + QStringLiteral("ステップ");
    return QStringLiteral("なし");
}

using CoordinateAccessor = const TExifRational& (TExifInfo::*)(int) const;

// Degrees, minutes and seconds; nullopt when all three have denominator 0,
// as cameras without a GPS fix write them (0/0). Only some of them with
// denominator 0 is a broken value and throws.
std::optional<QString> degreesText(const TExifInfo& exif, CoordinateAccessor part)
{
    // Each call refills the reader's one rational, so copy each at once.
    const TExifRational degrees = (exif.*part)(0);
    const TExifRational minutes = (exif.*part)(1);
    const TExifRational seconds = (exif.*part)(2);
    if (degrees.Denominator() == 0 && minutes.Denominator() == 0 && seconds.Denominator() == 0)
        return std::nullopt;
    return exifNumberText(degrees.Value()) + QStringLiteral("度") + exifNumberText(minutes.Value())
        + QStringLiteral("分") + exifNumberText(seconds.Value()) + QStringLiteral("秒");
}

void appendGpsLines(const TExifInfo& exif, QStringList& lines)
{
    lines << kGps;
    // Phones with location switched off write a GPS directory with little or
    // nothing in it: show what is there.
    // Cameras without a fix write their values as 0/0; those lines are left
    // out as if the tag were absent.
    auto has = [&exif](quint16 tag) { return exif.TagExists(tag, eiGPS); };
    if (has(ExifTag::GPSLatitudeRef) && has(ExifTag::GPSLatitude)) {
        // Any reference other than 'N' is labelled south; in the same way, longitude below takes
        // west for anything but 'E'.
        const QString label = exif.GPSLatitudeRef() == u'N' ? kNorth : kSouth;
        if (const std::optional<QString> position = degreesText(exif, &TExifInfo::GPSLatitude))
            lines << label + *position;
    }
    if (has(ExifTag::GPSLongitudeRef) && has(ExifTag::GPSLongitude)) {
        const QString label = exif.GPSLongitudeRef() == u'E' ? kEast : kWest;
        if (const std::optional<QString> position = degreesText(exif, &TExifInfo::GPSLongitude))
            lines << label + *position;
    }
    // Denominator 0 is treated as no fix, as in degreesText; an altitude of 0 or less also gives
    // no line.
    if (has(ExifTag::GPSAltitude) && exif.GPSAltitude().Denominator() != 0) {
        const double metres = exif.GPSAltitude().Value();
        // Reference 1 counts the altitude below sea level.
        if (metres > 0)
            lines << kAltitude + (exif.GPSAltitudeRef() == 1 ? QStringLiteral("-") : QString()) + exifNumberText(metres)
                    + u'm';
    }
}

} // namespace

QString exifNumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");

    // d.dddddddddddddde±x: the 15 significant digits, rounded once.
    char buffer[32];
    // Precision 14 after the point gives 15 significant digits. The buffer holds the longest such
    // text, e.g. 1.23456789012345e+308 at 21 characters.
    const std::to_chars_result result
        = std::to_chars(std::begin(buffer), std::end(buffer), std::fabs(value), std::chars_format::scientific, 14);
    const QString scientific = QString::fromLatin1(buffer, result.ptr - buffer);
    const qsizetype e = scientific.indexOf(u'e');
    // The mantissa with its point removed: "4.00000000000000e-03" gives digits 400000000000000 and
    // exponent -3, and the trailing zeros are then cut to 4.
    QString digits = scientific.first(e).remove(1, 1);
    const int exponent = scientific.sliced(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    const QString point = QLocale().decimalPoint();
    QString text;
    // E notation is used below 1e-4 and from 1e15 up: 0.00001 gives 1E-5, and positive exponents
    // get no '+' (1.5e20 gives 1.5E20).
    if (exponent < -4 || exponent >= 15) {
        text = digits.first(1);
        if (digits.size() > 1)
            text += point + digits.sliced(1);
        text += u'E' + QString::number(exponent);
    } else if (exponent < 0) {
        // For example 0.004: exponent -3 gives 0, the point, two zeros and 4, so 0.004.
        text = u'0' + point + QString(-exponent - 1, u'0') + digits;
    } else if (digits.size() <= exponent + 1) {
        // A whole number is padded with zeros: 250 has digits 25 and exponent 2, so 250.
        text = digits + QString(exponent + 1 - digits.size(), u'0');
    } else {
        // For example 2.8: digits 28 and exponent 0 give 2.8.
        text = digits.first(exponent + 1) + point + digits.sliced(exponent + 1);
    }
    // The sign was set aside by fabs and is put back here.
    return value < 0 ? u'-' + text : text;
}

QString WhiteBalanceText(int value)
{
    switch (value) {
    case -1:
        // An empty text makes exifDetailReport leave out the white balance line.
        return {};
    case 0:
        return QStringLiteral("自動");
    case 1:
        return QStringLiteral("マニュアル");
    default:
        // Unknown codes show their number, e.g. 5 gives [Unrecognised value (5)].
        return QStringLiteral("[Unrecognised value (%1)]").arg(value);
    }
}

QStringList exifDetailReport(const TExifInfo& exif)
{
    // has() looks only in the Exif directory; GPS tags are checked in appendGpsLines.
    auto has = [&exif](quint16 tag) { return exif.TagExists(tag, eiExif); };
    QStringList lines;
    // The first four lines are written whether or not their tags are present.
    lines << kShootingTime + slashedShootingTime(exif.DateTimeOriginalText());
    lines << kMaker + exif.Make();
    lines << kModel + exif.Model();
    lines << kSize + QString::number(exif.ImageWidth()) + u'×' + QString::number(exif.ImageLength())
            + QStringLiteral("ピクセル");
    if (has(ExifTag::FNumber))
        lines << kFNumber + exifNumberText(exif.FNumber().Value());
    if (has(ExifTag::ExposureTime))
        lines << kExposureTime + exposureTimeText(exif.ExposureTime().Value());
    if (has(ExifTag::ISOSpeedRatings))
        lines << kIso + QString::number(exif.ISOSpeedRatings(0));
    if (has(ExifTag::ExposureBiasValue))
        lines << kExposureBias + exposureBiasText(exif.ExposureBiasValue().Value());
    if (has(ExifTag::FocalLength))
        lines << kFocalLength + exifNumberText(exif.FocalLength().Value()) + QStringLiteral("mm");
    // No tag check here: only an optional holding a value gives a line.
    if (const std::optional<quint16> focal35 = exif.FocalLengthIn35mmFilm())
        lines << kFocalLength35 + QString::number(*focal35) + QStringLiteral("mm");
    if (has(ExifTag::MeteringMode))
        lines << kMeteringMode + exif.MeteringModeText();
    // Flash() is taken as a truth value: true gives あり, false gives なし.
    if (has(ExifTag::Flash))
        lines << kFlash + (exif.Flash() ? QStringLiteral("あり") : QStringLiteral("なし"));
    if (has(ExifTag::ExposureProgram))
        lines << kExposureProgram + exif.ExposureProgramText();
    if (has(ExifTag::LightSource))
        lines << kLightSource + lightSourceText(exif.LightSource());
    // trimmed, so a text of blanks also gives no line.
    if (const QString whiteBalance = WhiteBalanceText(exif.WhiteBalance()).trimmed(); !whiteBalance.isEmpty())
        lines << kWhiteBalance + whiteBalance;
    lines << kExifVersion + exif.ExifVersionText();
    // A zero GPS directory pointer means no GPS block at all, not even its heading.
    if (exif.GPSInfoIFDPointer() != 0)
        appendGpsLines(exif, lines);
    return lines;
}
