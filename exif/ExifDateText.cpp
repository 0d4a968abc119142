#include "exif/ExifDateText.h"

#include "exif/ExifError.h"

namespace {

constexpr quint16 kNotANumber = 65535;

// A field as the unsigned 16-bit number it stands for; a field that is not
// a number, or comes out as 65535 modulo 65536, counts as not a number.
quint16 fieldValue(const QString& text, qsizetype position, qsizetype length)
{
    bool ok = false;
    const qint64 value = text.mid(position, length).trimmed().toLongLong(&ok);
    return ok ? static_cast<quint16>(value & 0xFFFF) : kNotANumber;
}

[[noreturn]] void dateUnknown()
{
    throw EExifError::fromCode(ExifErrorCode::DateUnknown);
}

} // namespace

QDateTime ParseExifDateTime(const QString& text)
{
    if (!text.contains(QLatin1Char(':')))
        dateUnknown();
    const quint16 fields[] = {
        fieldValue(text, 0, 4),
        fieldValue(text, 5, 2),
        fieldValue(text, 8, 2),
        fieldValue(text, 11, 2),
        fieldValue(text, 14, 2),
        fieldValue(text, 17, 2),
    };
    for (quint16 field : fields) {
        if (field == kNotANumber)
            dateUnknown();
    }
    const QDate date(fields[0], fields[1], fields[2]);
    const QTime time(fields[3], fields[4], fields[5]);
    if (!date.isValid() || !time.isValid())
        dateUnknown();
    return QDateTime(date, time);
}
