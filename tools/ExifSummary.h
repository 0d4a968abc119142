// tools/ExifSummary.h — the Exif values of one file as quillmoor-exif prints
// them: the values the photo import and the Exif detail report take from
// TExifInfo, collected through the reader's own accessors so that the tool
// shows exactly what the program would see.
//
// Each value is one of (JSON form in brackets):
//   - Absent          [null] the tag the value comes from is absent
//                     (TagExists is false), or the file holds no Exif data at
//                     all; never 0 or an empty text in place of a missing value;
//   - ValueError      [{"error": text, "code": n}] the accessor raised; text is
//                     the EExifError message ("TExifInfo: ..."), n its error
//                     code (0 when raised without a code);
//   - QString         DateTimeOriginalText, Make, Model, ExifVersionText,
//                     GPSLatitudeRef, GPSLongitudeRef;
//   - qint64          integers, Orientation as its ordinal;
//   - bool            Flash (bit 0 of the flash value: the flash fired);
//   - Rational        [{"numerator": n, "denominator": d, "value": x}] the two
//                     numbers as the reader holds them (signed) and
//                     x = n / d, null when d is 0;
//   - Coordinate      [an array of three] GPSLatitude and GPSLongitude:
//                     degrees, minutes, seconds, each a Rational or a
//                     ValueError of its own.
//
// FocalLengthIn35mmFilm has no tag of its own to test (it may be computed
// from the sensor size): it is Absent when the reader finds no value.
// JpegWidth and JpegHeight, the frame header's size that ImageWidth and
// ImageLength fall back on, are Absent when no frame header was found.
// The GPS values are listed only when GPSInfoIFDPointer is non-zero, the
// test the Exif detail report uses for "this file has GPS data".
#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <array>
#include <variant>

class TExifInfo;

namespace exiftool {

struct Absent
{
    friend bool operator==(Absent, Absent) = default;
};

struct ValueError
{
    QString text;
    int code = 0;
    friend bool operator==(const ValueError&, const ValueError&) = default;
};

struct Rational
{
    qint32 numerator = 0;
    qint32 denominator = 0;
    friend bool operator==(Rational, Rational) = default;
};

using CoordinatePart = std::variant<Rational, ValueError>;
using Coordinate = std::array<CoordinatePart, 3>;

using Value = std::variant<Absent, ValueError, QString, qint64, bool, Rational, Coordinate>;

struct SummaryValue
{
    QLatin1StringView key; // the accessor's name, also the JSON key
    Value value;
};

struct FileSummary
{
    QString file; // the path as given
    // Empty when the file was read; otherwise why not (a missing or
    // unreadable file, Exif data the reader refused). values is then empty.
    QString error;
    bool isExif = false;        // TExifInfo::IsExif; false gives all values Absent
    QList<SummaryValue> values; // in print order

    bool read() const { return error.isEmpty(); }
};

// The values of a reader that has read a file (or stream), in print order.
// Never throws for a value: an accessor's exception becomes that value's
// ValueError.
QList<SummaryValue> collectValues(const TExifInfo& exif);

// The program's calling order: IsExif(path) first, ImageFileName assigned
// only when it is true. A JPEG (or any file) without an APP1 marker counts
// as read, with every value Absent. A missing or unreadable file, and Exif
// data the reader fails on, give a summary with error set.
FileSummary summarizeFile(const QString& path);

// One JSON object, UTF-8, indented as an element of a top-level array and
// without a line break at the end: {"file": ..., "IsExif": ..., <values>} in
// print order, or {"file": ..., "error": ...} for a file that was not read.
QByteArray toJson(const FileSummary& summary);

// A readable block: the path, then one "key  value" line per value.
QString toTable(const FileSummary& summary);

} // namespace exiftool
