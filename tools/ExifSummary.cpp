#include "tools/ExifSummary.h"

#include "exif/ExifError.h"
#include "exif/ExifInfo.h"
#include "exif/ExifTags.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <exception>

namespace exiftool {
namespace {

using Reader = QJsonValue (*)(const TExifInfo&);

// Where a value comes from. Untagged values have no single tag whose absence
// means "no value"; their reader decides for itself.
struct Source {
    const char* key;
    bool tagged;
    quint16 tag;
    TExifIFD ifd;
    Reader read;
};

constexpr Source tagged(const char* key, quint16 tag, TExifIFD ifd, Reader read)
{
    return {key, true, tag, ifd, read};
}

constexpr Source untagged(const char* key, Reader read)
{
    return {key, false, 0, eiTIFF, read};
}

QJsonValue errorValue(const QString& text, int code)
{
    return QJsonObject{{QStringLiteral("error"), text}, {QStringLiteral("code"), code}};
}

// Runs one accessor; whatever it raises becomes the value's error object, so
// one bad value never hides the others.
template <typename F>
QJsonValue guarded(F&& read)
{
    try {
        return read();
    } catch (const EExifError& e) {
        return errorValue(e.message(), e.errorCode());
    } catch (const std::exception& e) {
        return errorValue(QString::fromUtf8(e.what()), 0);
    }
}

QJsonValue rational(const TExifRational& r)
{
    // Copied at once: every rational accessor refills the reader's one
    // shared result object.
    const qint32 n = r.Namerator();
    const qint32 d = r.Denominator();
    return QJsonObject{
        {QStringLiteral("numerator"), n},
        {QStringLiteral("denominator"), d},
        {QStringLiteral("value"), d == 0 ? QJsonValue() : QJsonValue(r.Value())},
    };
}

QJsonValue character(QChar c)
{
    return c.isNull() ? QString() : QString(c);
}

template <typename Coordinate>
QJsonValue coordinate(Coordinate&& at)
{
    QJsonArray dms;
    for (int i = 0; i < 3; ++i)
        dms.append(guarded([&] { return rational(at(i)); }));
    return dms;
}

QJsonValue frameSize(int pixels)
{
    return pixels > 0 ? QJsonValue(pixels) : QJsonValue();
}

namespace T = ExifTag;

// In the order of the Exif detail report, the import's values first.
const Source kMainValues[] = {
    tagged("DateTimeOriginalText", T::DateTimeOriginal, eiExif, [](const TExifInfo& e) -> QJsonValue { return e.DateTimeOriginalText(); }),
    tagged("Make", T::Make, eiTIFF, [](const TExifInfo& e) -> QJsonValue { return e.Make(); }),
    tagged("Model", T::Model, eiTIFF, [](const TExifInfo& e) -> QJsonValue { return e.Model(); }),
    tagged("Orientation", T::Orientation, eiTIFF, [](const TExifInfo& e) -> QJsonValue { return int(e.Orientation()); }),
    tagged("ImageWidth", T::ImageWidth, eiTIFF, [](const TExifInfo& e) -> QJsonValue { return qint64(e.ImageWidth()); }),
    tagged("ImageLength", T::ImageLength, eiTIFF, [](const TExifInfo& e) -> QJsonValue { return qint64(e.ImageLength()); }),
    untagged("JpegWidth", [](const TExifInfo& e) { return frameSize(e.JpegWidth()); }),
    untagged("JpegHeight", [](const TExifInfo& e) { return frameSize(e.JpegHeight()); }),
    tagged("FNumber", T::FNumber, eiExif, [](const TExifInfo& e) { return rational(e.FNumber()); }),
    tagged("ExposureTime", T::ExposureTime, eiExif, [](const TExifInfo& e) { return rational(e.ExposureTime()); }),
    tagged("ISOSpeedRatings", T::ISOSpeedRatings, eiExif, [](const TExifInfo& e) -> QJsonValue { return e.ISOSpeedRatings(0); }),
    tagged("ExposureBiasValue", T::ExposureBiasValue, eiExif, [](const TExifInfo& e) { return rational(e.ExposureBiasValue()); }),
    tagged("FocalLength", T::FocalLength, eiExif, [](const TExifInfo& e) { return rational(e.FocalLength()); }),
    untagged("FocalLengthIn35mmFilm", [](const TExifInfo& e) -> QJsonValue {
        const std::optional<quint16> mm = e.FocalLengthIn35mmFilm();
        return mm ? QJsonValue(*mm) : QJsonValue();
    }),
    tagged("MeteringMode", T::MeteringMode, eiExif, [](const TExifInfo& e) -> QJsonValue { return e.MeteringMode(); }),
    tagged("Flash", T::Flash, eiExif, [](const TExifInfo& e) -> QJsonValue { return e.Flash(); }),
    tagged("ExposureProgram", T::ExposureProgram, eiExif, [](const TExifInfo& e) -> QJsonValue { return e.ExposureProgram(); }),
    tagged("LightSource", T::LightSource, eiExif, [](const TExifInfo& e) -> QJsonValue { return e.LightSource(); }),
    tagged("WhiteBalance", T::WhiteBalance, eiExif, [](const TExifInfo& e) -> QJsonValue { return e.WhiteBalance(); }),
    tagged("ExifVersionText", T::ExifVersion, eiExif, [](const TExifInfo& e) -> QJsonValue { return e.ExifVersionText(); }),
    tagged("GPSInfoIFDPointer", T::GPSInfoIFDPointer, eiTIFF, [](const TExifInfo& e) -> QJsonValue { return qint64(e.GPSInfoIFDPointer()); }),
};

const Source kGpsValues[] = {
    tagged("GPSLatitudeRef", T::GPSLatitudeRef, eiGPS, [](const TExifInfo& e) { return character(e.GPSLatitudeRef()); }),
    tagged("GPSLatitude", T::GPSLatitude, eiGPS, [](const TExifInfo& e) {
        return coordinate([&e](int i) -> const TExifRational& { return e.GPSLatitude(i); });
    }),
    tagged("GPSLongitudeRef", T::GPSLongitudeRef, eiGPS, [](const TExifInfo& e) { return character(e.GPSLongitudeRef()); }),
    tagged("GPSLongitude", T::GPSLongitude, eiGPS, [](const TExifInfo& e) {
        return coordinate([&e](int i) -> const TExifRational& { return e.GPSLongitude(i); });
    }),
    tagged("GPSAltitude", T::GPSAltitude, eiGPS, [](const TExifInfo& e) { return rational(e.GPSAltitude()); }),
};

QJsonValue evaluate(const Source& source, const TExifInfo& exif)
{
    if (source.tagged && !exif.TagExists(source.tag, source.ifd))
        return QJsonValue();
    return guarded([&] { return source.read(exif); });
}

template <std::size_t N>
void appendValues(QList<SummaryValue>& out, const Source (&sources)[N], const TExifInfo& exif)
{
    for (const Source& source : sources)
        out.append({QString::fromLatin1(source.key), evaluate(source, exif)});
}

QList<SummaryValue> nullValues()
{
    QList<SummaryValue> out;
    for (const Source& source : kMainValues)
        out.append({QString::fromLatin1(source.key), QJsonValue()});
    return out;
}

QString numberText(double v)
{
    return QString::number(v, 'g', 15);
}

QString valueText(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("-");
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return numberText(v.toDouble());
    case QJsonValue::String:
        // Quoted, so that an empty or blank text stays visible.
        return u'"' + v.toString() + u'"';
    case QJsonValue::Array: {
        QStringList parts;
        for (const QJsonValue& element : v.toArray())
            parts << valueText(element);
        return parts.join(QStringLiteral(", "));
    }
    case QJsonValue::Object: {
        const QJsonObject o = v.toObject();
        if (o.contains(QStringLiteral("error")))
            return QStringLiteral("エラー: %1 (%2)").arg(o.value(QStringLiteral("error")).toString()).arg(o.value(QStringLiteral("code")).toInt());
        return QStringLiteral("%1/%2 (%3)")
            .arg(o.value(QStringLiteral("numerator")).toInteger())
            .arg(o.value(QStringLiteral("denominator")).toInteger())
            .arg(valueText(o.value(QStringLiteral("value"))));
    }
    }
    return QString();
}

} // namespace

QList<SummaryValue> collectValues(const TExifInfo& exif)
{
    QList<SummaryValue> out;
    appendValues(out, kMainValues, exif);
    if (exif.GPSInfoIFDPointer() != 0)
        appendValues(out, kGpsValues, exif);
    return out;
}

FileSummary summarizeFile(const QString& path)
{
    FileSummary summary;
    summary.file = path;
    TExifInfo exif;
    try {
        summary.isExif = exif.IsExif(path);
        if (!summary.isExif) {
            summary.values = nullValues();
            return summary;
        }
        exif.SetImageFileName(path);
    } catch (const EExifError& e) {
        summary.error = e.message();
        return summary;
    } catch (const std::exception& e) {
        summary.error = QString::fromUtf8(e.what());
        return summary;
    }
    summary.values = collectValues(exif);
    return summary;
}

QJsonObject toJson(const FileSummary& summary)
{
    QJsonObject o{{QStringLiteral("file"), summary.file}};
    if (!summary.read()) {
        o.insert(QStringLiteral("error"), summary.error);
        return o;
    }
    o.insert(QStringLiteral("IsExif"), summary.isExif);
    for (const SummaryValue& v : summary.values)
        o.insert(v.key, v.value);
    return o;
}

QString toTable(const FileSummary& summary)
{
    QString out = QStringLiteral("== %1\n").arg(summary.file);
    if (!summary.read())
        return out + QStringLiteral("エラー: %1\n").arg(summary.error);

    qsizetype width = QStringLiteral("IsExif").size();
    for (const SummaryValue& v : summary.values)
        width = std::max(width, v.key.size());
    const auto line = [&](const QString& key, const QString& text) {
        out += key.leftJustified(width + 2) + text + u'\n';
    };
    line(QStringLiteral("IsExif"), summary.isExif ? QStringLiteral("true") : QStringLiteral("false"));
    for (const SummaryValue& v : summary.values)
        line(v.key, valueText(v.value));
    return out;
}

} // namespace exiftool
