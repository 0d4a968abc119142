#pragma once

#include <QDateTime>
#include <QString>

// The Exif shooting time "YYYY:MM:DD HH:MM:SS" rearranged as
// "YYYY/MM/DD HH:MM:SS": characters 1-4, 6-7 and 9-10 and 12-19, whatever
// stands between them; a missing text gives "// ".
QString slashedShootingTime(const QString& dateTimeOriginalText);

// The shooting date an import writes, from the same pieces: the wall-clock
// time the camera wrote (Qt::UTC, as every stored timestamp), with no time
// zone involved, so a time inside a daylight-saving gap stays what it says.
// Throws std::runtime_error with a Japanese text when the pieces make no
// valid date and time (an empty text when the tag is missing, blanks, a zero
// month).
QDateTime shootingDateFromExif(const QString& dateTimeOriginalText);
