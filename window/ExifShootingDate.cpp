/*
 * Turns the Exif shooting-time text into a QDateTime: it cuts the fields out by fixed position,
 * rejoins them with known separators and parses the result.
 */
#include "window/ExifShootingDate.h"

#include <stdexcept>

QDateTime shootingDateFromExif(const QString& text)
{
    const QString joined = QStringLiteral("%1/%2/%3 %4")
                               .arg(text.mid(0, 4), text.mid(5, 2), text.mid(8, 2), text.mid(11, 8));
    const QDateTime local = QDateTime::fromString(joined, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    if (!local.isValid())
        throw std::runtime_error(
            QStringLiteral("'%1' は正しい日付と時刻ではありません。撮影日時を読めませんでした。").arg(joined).toStdString());
    // The clock fields are kept exactly as parsed and only the time spec becomes UTC, so no zone
    // offset is ever applied.
    return QDateTime(local.date(), local.time(), Qt::UTC);
}
