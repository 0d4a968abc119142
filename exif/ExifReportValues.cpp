// The three values the Exif detail report needs beyond the plain fields.
// None of them reports an error: a value that cannot be had is "missing".
#include "exif/ExifInfo.h"

#include "exif/ExifTags.h"

#include <QLocale>

#include <cmath>

namespace {

// These are the 8- and 16-bit formats, signed or not. LONG and SLONG are not among them, so a
// value stored in 32 bits counts as absent.
bool isSmallInteger(const TEntryItem& e)
{
    const quint8 f = e.Format();
    return f == ExifFormat::Byte || f == ExifFormat::SByte || f == ExifFormat::Short || f == ExifFormat::SShort;
}

// Signed formats are refused here rather than read as negative. Pixel counts and the resolution
// unit rely on this.
bool isUnsignedInteger(const TEntryItem& e)
{
    const quint8 f = e.Format();
    return f == ExifFormat::Byte || f == ExifFormat::Short || f == ExifFormat::Long;
}

// Gives nullopt for a null entry or a wrong format. GetIntegerData(0) can itself give nothing, and
// that passes through.
std::optional<qint64> smallIntegerOf(const TEntryItem* e)
{
    if (!e || !isSmallInteger(*e))
        return std::nullopt;
    return e->GetIntegerData(0);
}

// A pixel count of tag A002/A003; 0 when absent or unusable.
quint32 pixelCount(const TEntryItem* e)
{
    if (!e || !isUnsignedInteger(*e))
        return 0;
    // A value GetIntegerData cannot give also becomes 0, which callers treat as unusable.
    return static_cast<quint32>(e->GetIntegerData(0).value_or(0));
}

// numerator / denominator taken unsigned; nullopt when absent or undefined.
std::optional<long double> unsignedRatio(const TEntryItem* e)
{
    const std::optional<TExifPair> pair = e ? e->GetRationalData(0) : std::nullopt;
    if (!pair || pair->Denominator == 0)
        return std::nullopt;
    return static_cast<long double>(pair->Numerator) / pair->Denominator;
}

} // namespace

std::optional<quint16> TExifInfo::FocalLengthIn35mmFilm() const
{
    // A usable stored value wins. Only without one is a length computed from the focal length, the
    // pixel dimensions and the focal plane resolution.
    if (const std::optional<qint64> stored = smallIntegerOf(Entry(ExifTag::FocalLengthIn35mmFilm, eiExif))) {
        // A negative focal length is no length; compute one instead.
        if (*stored >= 0 && *stored <= 65535)
            return static_cast<quint16>(*stored);
    }

    const std::optional<long double> focalLength = unsignedRatio(Entry(ExifTag::FocalLength, eiExif));
    if (!focalLength)
        return std::nullopt;

    const quint32 pixelWidth = pixelCount(Entry(ExifTag::PixelXDimension, eiExif));
    const quint32 pixelHeight = pixelCount(Entry(ExifTag::PixelYDimension, eiExif));
    if (pixelWidth == 0 || pixelHeight == 0)
        return std::nullopt;

    const TEntryItem* unitEntry = Entry(ExifTag::FocalPlaneResolutionUnit, eiExif);
    // An absent unit entry counts as 1, and a present one of a signed or rational format counts as
    // 0. Both reach the final else and give no value.
    const qint64 unit = unitEntry ? (isUnsignedInteger(*unitEntry) ? unitEntry->GetIntegerData(0).value_or(0) : 0) : 1;
    long double unitLength;
    if (unit == 2)
        unitLength = 25.4L;
    else if (unit == 3)
        unitLength = 10.0L;
    else
        return std::nullopt;

    const long double xResolution = unsignedRatio(Entry(ExifTag::FocalPlaneXResolution, eiExif)).value_or(0);
    const long double yResolution = unsignedRatio(Entry(ExifTag::FocalPlaneYResolution, eiExif)).value_or(0);
    if (xResolution == 0 || yResolution == 0)
        return std::nullopt;

    // Example: 6000 pixels at 4000 per inch (unit 2) is 6000 * 25.4 / 4000 = 38.1 mm wide, and
    // 4000 pixels at the same resolution is 25.4 mm high.
    const long double sensorWidth = pixelWidth * unitLength / xResolution;
    const long double sensorHeight = pixelHeight * unitLength / yResolution;
    // sqrt(36^2 + 24^2): the diagonal of a 35 mm frame.
    const long double equivalent
        = *focalLength * std::sqrt(1872.0L) / std::sqrt(sensorWidth * sensorWidth + sensorHeight * sensorHeight);
    // Continuing the example at 50 mm: 50 * 43.27 / sqrt(38.1^2 + 25.4^2) = 50 * 43.27 / 45.79 ≈
    // 47.24. The range check keeps the cast below within quint16.
    if (!(equivalent >= 0 && equivalent <= 65535))
        return std::nullopt;
    // The cast truncates, so 47.24 gives 47.
    return static_cast<quint16>(equivalent);
}

QString TExifInfo::FocalLengthIn35mmFilmText() const
{
    const std::optional<quint16> value = FocalLengthIn35mmFilm();
    // With no value, the text is empty rather than "0".
    return value ? QString::number(*value) : QString();
}

int TExifInfo::WhiteBalance() const
{
    const std::optional<qint64> value = smallIntegerOf(Entry(ExifTag::WhiteBalance, eiExif));
    // Only 0 and 1 pass. A missing entry, a 32-bit format or any other number gives -1.
    return value && (*value == 0 || *value == 1) ? static_cast<int>(*value) : -1;
}

QString TExifInfo::ExifVersionText() const
{
    const TEntryItem* entry = Entry(ExifTag::ExifVersion, eiExif);
    QByteArray bytes;
    if (entry
        && (entry->Format() == ExifFormat::Byte || entry->Format() == ExifFormat::SByte
            || entry->Format() == ExifFormat::Undefined))
        bytes = entry->GetByteBlock();
    // Digit characters 48..57 become 0..9, and smaller bytes are kept as they are. A byte past the
    // end counts as 0.
    auto digit = [&bytes](int index) {
        int b = index < bytes.size() ? static_cast<quint8>(bytes[index]) : 0;
        return b >= 48 ? b - 48 : b;
    };
    // Byte 0 is skipped. Example: bytes "0230" give major 2, minor 3 and release 0.
    const int major = digit(1);
    const int minor = digit(2);
    const int release = digit(3);
    // A zero second byte means no version. So does an entry of another format, because it leaves
    // bytes empty.
    if (major == 0)
        return {};
    // The decimal point follows the default locale, so "0230" becomes "2.30", or "2,30" under a
    // decimal-comma locale.
    return QString::number(major % 128) + QLocale().decimalPoint() + QString::number(minor % 128)
        + QString::number(release % 128);
}
