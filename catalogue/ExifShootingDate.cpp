/*
 * Turns an Exif shooting-time text into a UTC wall-clock timestamp by rearranging it with slashes,
 * then parsing its date and time halves separately.
 */
#include "catalogue/ExifShootingDate.h"

#include <stdexcept>

QString slashedShootingTime(const QString& text)
{
    return text.mid(0, 4) + u'/' + text.mid(5, 2) + u'/' + text.mid(8, 2) + u' ' + text.mid(11, 8);
}

QDateTime shootingDateFromExif(const QString& text)
{
    const QString slashed = slashedShootingTime(text);
    const QDate date = QDate::fromString(slashed.left(10), QStringLiteral("yyyy/MM/dd"));
    const QTime time = QTime::fromString(slashed.mid(11), QStringLiteral("HH:mm:ss"));
    // If either half fails to parse, such as a month of "00", the whole value is refused with a
    // Japanese message.
    if (!date.isValid() || !time.isValid())
        throw std::runtime_error(QStringLiteral("'%1' は正しい日付と時刻ではありません。撮影日時を読めませんでした。")
                                     .arg(slashed)
                                     .toStdString());
    return QDateTime(date, time, Qt::UTC);
}
