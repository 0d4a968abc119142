/*
 * Builds the Exif summary of one file by running fixed tables of readers against a TExifInfo, then
 * renders it as JSON or as an aligned text table. summarizeFile calls IsExif, then
 * SetImageFileName, then collectValues, which walks kMainValues and, when GPSInfoIFDPointer is
 * non-zero, kGpsValues. For each Source, evaluate tests its tag if it has one and runs its reader
 * inside guarded, so an exception turns into a ValueError for that key alone. toJson and toTable
 * visit each Value with an Overloaded set of lambdas, and they rewrap coordinate parts as Values
 * so every alternative has one formatting. The order of the tables is the order of the output.
 */
#include "tools/ExifSummary.h"

#include "exif/ExifError.h"
#include "exif/ExifInfo.h"
#include "exif/ExifTags.h"

#include <QLocale>

#include <algorithm>
#include <exception>
#include <iterator>

namespace exiftool {
namespace {

using Reader = Value (*)(const TExifInfo&);

// Where a value comes from. Untagged values have no single tag whose absence
// means "no value"; their reader decides for itself.
struct Source
{
    // Serves as both the JSON key and the table label. It views the string literal passed to
    // tagged or untagged, so it depends on that literal's static storage.
    QLatin1StringView key;
    // When true, evaluate calls TagExists(tag, ifd) first and yields Absent without ever running
    // read.
    bool tagged;
    // tag and ifd are read only when tagged is true.
    quint16 tag;
    TExifIFD ifd;
    Reader read;
};

// A constexpr helper that keeps each table entry to a single expression.
constexpr Source tagged(const char* key, quint16 tag, TExifIFD ifd, Reader read)
{
    return {QLatin1StringView(key), true, tag, ifd, read};
}

constexpr Source untagged(const char* key, Reader read)
{
    // tag and ifd are filled but never consulted, because evaluate skips the tag test when tagged
    // is false.
    return {QLatin1StringView(key), false, 0, eiTIFF, read};
}

// Runs one accessor; whatever it raises becomes the value's error, so one
// bad value never hides the others.
template <typename Result, typename F>
Result guarded(F&& read)
{
    // Result is given explicitly so that a reader returning, say, a Rational converts to Value or
    // CoordinatePart. ValueError converts into either variant.
    try {
        return read();
    } catch (const EExifError& e) {
        // The error code is kept. A plain std::exception has no code and gets 0.
        return ValueError{e.message(), e.errorCode()};
    } catch (const std::exception& e) {
        return ValueError{QString::fromUtf8(e.what()), 0};
    }
}

// Copied at once: every rational accessor refills the reader's one shared
// result object.
Rational rational(const TExifRational& r)
{
    // Copies both numbers into a Rational before the next accessor call can refill the shared
    // object.
    return {r.Namerator(), r.Denominator()};
}

Value character(QChar c)
{
    // A null character becomes an empty QString, not Absent. The table then shows "" for it.
    return c.isNull() ? QString() : QString(c);
}

template <typename At>
Value coordinate(At&& at)
{
    // Each of the three parts is guarded on its own. If at(2) throws, dms[2] becomes a ValueError
    // while dms[0] and dms[1] stay Rationals.
    Coordinate dms;
    for (int i = 0; i < 3; ++i)
        dms[i] = guarded<CoordinatePart>([&] { return rational(at(i)); });
    return dms;
}

Value frameSize(int pixels)
{
    // A non-positive count means no frame header was found. For example, 0 gives Absent and 4000
    // gives 4000.
    return pixels > 0 ? Value(qint64(pixels)) : Value(Absent{});
}

namespace T = ExifTag;

// In the order of the Exif detail report, the import's values first.
const Source kMainValues[] = {
    tagged("DateTimeOriginalText", T::DateTimeOriginal, eiExif,
        [](const TExifInfo& e) -> Value { return e.DateTimeOriginalText(); }),
    tagged("Make", T::Make, eiTIFF, [](const TExifInfo& e) -> Value { return e.Make(); }),
    tagged("Model", T::Model, eiTIFF, [](const TExifInfo& e) -> Value { return e.Model(); }),
    tagged("Orientation", T::Orientation, eiTIFF, [](const TExifInfo& e) -> Value { return qint64(e.Orientation()); }),
    tagged("ImageWidth", T::ImageWidth, eiTIFF, [](const TExifInfo& e) -> Value { return qint64(e.ImageWidth()); }),
    tagged("ImageLength", T::ImageLength, eiTIFF, [](const TExifInfo& e) -> Value { return qint64(e.ImageLength()); }),
    untagged("JpegWidth", [](const TExifInfo& e) { return frameSize(e.JpegWidth()); }),
    untagged("JpegHeight", [](const TExifInfo& e) { return frameSize(e.JpegHeight()); }),
    tagged("FNumber", T::FNumber, eiExif, [](const TExifInfo& e) -> Value { return rational(e.FNumber()); }),
    tagged("ExposureTime", T::ExposureTime, eiExif,
        [](const TExifInfo& e) -> Value { return rational(e.ExposureTime()); }),
    tagged("ISOSpeedRatings", T::ISOSpeedRatings, eiExif,
        [](const TExifInfo& e) -> Value { return qint64(e.ISOSpeedRatings(0)); }),
    tagged("ExposureBiasValue", T::ExposureBiasValue, eiExif,
        [](const TExifInfo& e) -> Value { return rational(e.ExposureBiasValue()); }),
    tagged(
        "FocalLength", T::FocalLength, eiExif, [](const TExifInfo& e) -> Value { return rational(e.FocalLength()); }),
    untagged("FocalLengthIn35mmFilm",
        [](const TExifInfo& e) -> Value {
            const std::optional<quint16> mm = e.FocalLengthIn35mmFilm();
            // An empty optional is the reader's way of saying it found no value, so it maps to
            // Absent.
            return mm ? Value(qint64(*mm)) : Value(Absent{});
        }),
    tagged(
        "MeteringMode", T::MeteringMode, eiExif, [](const TExifInfo& e) -> Value { return qint64(e.MeteringMode()); }),
    tagged("Flash", T::Flash, eiExif, [](const TExifInfo& e) -> Value { return e.Flash(); }),
    tagged("ExposureProgram", T::ExposureProgram, eiExif,
        [](const TExifInfo& e) -> Value { return qint64(e.ExposureProgram()); }),
    tagged("LightSource", T::LightSource, eiExif, [](const TExifInfo& e) -> Value { return qint64(e.LightSource()); }),
    tagged(
        "WhiteBalance", T::WhiteBalance, eiExif, [](const TExifInfo& e) -> Value { return qint64(e.WhiteBalance()); }),
    tagged("ExifVersionText", T::ExifVersion, eiExif, [](const TExifInfo& e) -> Value { return e.ExifVersionText(); }),
    tagged("GPSInfoIFDPointer", T::GPSInfoIFDPointer, eiTIFF,
        [](const TExifInfo& e) -> Value { return qint64(e.GPSInfoIFDPointer()); }),
};

// These entries are appended only when GPSInfoIFDPointer is non-zero.
const Source kGpsValues[] = {
    tagged(
        "GPSLatitudeRef", T::GPSLatitudeRef, eiGPS, [](const TExifInfo& e) { return character(e.GPSLatitudeRef()); }),
    tagged("GPSLatitude", T::GPSLatitude, eiGPS,
        [](const TExifInfo& e) {
            // The lambda returns a reference, which coordinate passes straight to rational to
            // copy.
            return coordinate([&e](int i) -> const TExifRational& { return e.GPSLatitude(i); });
        }),
    tagged("GPSLongitudeRef", T::GPSLongitudeRef, eiGPS,
        [](const TExifInfo& e) { return character(e.GPSLongitudeRef()); }),
    tagged("GPSLongitude", T::GPSLongitude, eiGPS,
        [](const TExifInfo& e) {
            return coordinate([&e](int i) -> const TExifRational& { return e.GPSLongitude(i); });
        }),
    tagged("GPSAltitude", T::GPSAltitude, eiGPS, [](const TExifInfo& e) -> Value { return rational(e.GPSAltitude()); }),
};

Value evaluate(const Source& source, const TExifInfo& exif)
{
    // A missing tag yields Absent without calling the accessor, so no accessor default shows up as
    // a value.
    if (source.tagged && !exif.TagExists(source.tag, source.ifd))
        return Absent{};
    return guarded<Value>([&] { return source.read(exif); });
}

template <std::size_t N>
void appendValues(QList<SummaryValue>& out, const Source (&sources)[N], const TExifInfo& exif)
{
    // Appends in table order, which is the print order.
    for (const Source& source : sources)
        out.append({source.key, evaluate(source, exif)});
}

// Used for a file without Exif data. Only the main keys are listed, all Absent, and the GPS keys
// are left out just as when GPSInfoIFDPointer is 0.
QList<SummaryValue> absentValues()
{
    QList<SummaryValue> out;
    for (const Source& source : kMainValues)
        out.append({source.key, Absent{}});
    return out;
}

// Merges several lambdas into one visitor for std::visit. The deduction guide below lets the
// lambdas' types be inferred.
template <typename... F>
struct Overloaded : F...
{
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>; // clang 14 does not deduce aggregates yet

// ------------------------------------------------------------------- JSON

void appendJsonString(QByteArray& out, const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    // Walks the UTF-8 bytes. Bytes of 0x80 and above pass through unchanged, so multibyte
    // characters stay intact.
    for (const char c : text.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendJsonNumber(QByteArray& out, double v)
{
    // Writes the shortest form that reads back to the same double. For example, 28/10 is written
    // as 2.8.
    out += QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
}

// Declared ahead because appendJson and appendJsonPart call each other.
void appendJsonPart(QByteArray& out, const CoordinatePart& part);

void appendJson(QByteArray& out, const Value& value)
{
    std::visit(Overloaded{
                   [&](Absent) { out += "null"; },
                   [&](const ValueError& e) {
                       out += "{\"error\": ";
                       appendJsonString(out, e.text);
                       out += ", \"code\": ";
                       out += QByteArray::number(e.code);
                       out += '}';
                   },
                   [&](const QString& s) { appendJsonString(out, s); },
                   [&](qint64 n) { out += QByteArray::number(n); },
                   [&](bool b) { out += b ? "true" : "false"; },
                   [&](Rational r) {
                       out += "{\"numerator\": ";
                       out += QByteArray::number(r.numerator);
                       out += ", \"denominator\": ";
                       out += QByteArray::number(r.denominator);
                       out += ", \"value\": ";
                       // A zero denominator gives "value": null, while numerator and denominator
                       // are still written.
                       if (r.denominator == 0)
                           out += "null";
                       else
                           appendJsonNumber(out, double(r.numerator) / r.denominator);
                       out += '}';
                   },
                   [&](const Coordinate& dms) {
                       out += '[';
                       for (std::size_t i = 0; i < dms.size(); ++i) {
                           if (i > 0)
                               out += ", ";
                           appendJsonPart(out, dms[i]);
                       }
                       out += ']';
                   },
               },
        value);
}

void appendJsonPart(QByteArray& out, const CoordinatePart& part)
{
    // Rewraps the part as a Value so that a Rational or ValueError inside a coordinate gets the
    // same JSON as a top-level value.
    std::visit([&](const auto& v) { appendJson(out, Value(v)); }, part);
}

// ------------------------------------------------------------------ table

QString numberText(double v)
{
    // Uses 15 significant digits, so 1/3 shows as 0.333333333333333.
    return QString::number(v, 'g', 15);
}

QString partText(const CoordinatePart& part);

QString valueText(const Value& value)
{
    return std::visit(
        Overloaded{
            [](Absent) { return QStringLiteral("-"); },
            [](const ValueError& e) { return QStringLiteral("エラー: %1 (%2)").arg(e.text).arg(e.code); },
            // Quoted, so that an empty or blank text stays visible.
            [](const QString& s) { return u'"' + s + u'"'; },
            [](qint64 n) { return QString::number(n); },
            [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); },
            [](Rational r) {
                // For example, 1/250 shows as "1/250 (0.004)" and 5/0 as "5/0 (-)".
                return QStringLiteral("%1/%2 (%3)")
                    .arg(r.numerator)
                    .arg(r.denominator)
                    .arg(r.denominator == 0 ? QStringLiteral("-") : numberText(double(r.numerator) / r.denominator));
            },
            [](const Coordinate& dms) {
                return partText(dms[0]) + QStringLiteral(", ") + partText(dms[1]) + QStringLiteral(", ")
                    + partText(dms[2]);
            },
        },
        value);
}

QString partText(const CoordinatePart& part)
{
    return std::visit([](const auto& v) { return valueText(Value(v)); }, part);
}

} // namespace

QList<SummaryValue> collectValues(const TExifInfo& exif)
{
    QList<SummaryValue> out;
    // Reserves for the largest case, where both tables are listed.
    out.reserve(std::size(kMainValues) + std::size(kGpsValues));
    appendValues(out, kMainValues, exif);
    // When the pointer is zero, the GPS keys are missing from the output rather than listed as
    // Absent.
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
        // IsExif must come before SetImageFileName; the file name is set only for a file that
        // holds Exif data.
        summary.isExif = exif.IsExif(path);
        if (!summary.isExif) {
            // A file without Exif data still counts as read: error stays empty and every main
            // value is Absent.
            summary.values = absentValues();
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
    // Runs outside the try block because collectValues turns each value's exception into a
    // ValueError.
    summary.values = collectValues(exif);
    return summary;
}

QByteArray toJson(const FileSummary& summary)
{
    QByteArray out;
    out.reserve(2048);
    // The object is indented four spaces and its members eight, to match its place as an element
    // of a top-level array.
    out += "    {\n        \"file\": ";
    appendJsonString(out, summary.file);
    if (!summary.read()) {
        out += ",\n        \"error\": ";
        appendJsonString(out, summary.error);
    } else {
        out += ",\n        \"IsExif\": ";
        out += summary.isExif ? "true" : "false";
        for (const SummaryValue& v : summary.values) {
            out += ",\n        \"";
            // Keys are written without escaping. This works because every key is a plain
            // identifier literal from the tables.
            out.append(v.key.data(), v.key.size());
            out += "\": ";
            appendJson(out, v.value);
        }
    }
    // No trailing newline, so the caller decides what separates one element from the next.
    out += "\n    }";
    return out;
}

QString toTable(const FileSummary& summary)
{
    QString out = QStringLiteral("== %1\n").arg(summary.file);
    if (!summary.read())
        return out + QStringLiteral("エラー: %1\n").arg(summary.error);

    const QLatin1StringView isExif("IsExif");
    // The width is that of the longest key, counting "IsExif". With FocalLengthIn35mmFilm (21
    // characters), every key is padded to 23.
    qsizetype width = isExif.size();
    for (const SummaryValue& v : summary.values)
        width = std::max(width, v.key.size());
    const auto line = [&](QLatin1StringView key, const QString& text) {
        // leftJustified only pads here and never cuts, because no key is longer than width.
        out += QString(key).leftJustified(width + 2) + text + u'\n';
    };
    line(isExif, summary.isExif ? QStringLiteral("true") : QStringLiteral("false"));
    for (const SummaryValue& v : summary.values)
        line(v.key, valueText(v.value));
    return out;
}

} // namespace exiftool
