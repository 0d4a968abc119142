// exif/ExifDateText.h — the Exif date-time text "YYYY:MM:DD HH:MM:SS".
#pragma once

#include <QDateTime>
#include <QString>

// The date and time the text names, as local wall-clock time. The six fields
// are cut by position (year at 1, month 6, day 9, hour 12, minute 15,
// second 18, counting from 1) and trimmed; separators are not examined.
// Throws EExifError "日時は不明です" (code -8) when the text has no ":", when
// a field is not a number, or when the fields name no real date or time
// (0000:00:00 00:00:00, an hour of 24, 31 February).
QDateTime ParseExifDateTime(const QString& text);
