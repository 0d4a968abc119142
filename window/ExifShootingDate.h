#pragma once

#include <QDateTime>
#include <QString>

// The shooting date an import writes from the Exif text "YYYY:MM:DD HH:MM:SS":
// year, month and day from characters 1-4, 6-7 and 9-10, the time of day
// from characters 12-19; the separators are not looked at. Returned as the
// wall-clock time the camera wrote (Qt::UTC, as every stored timestamp).
// Throws std::runtime_error with a Japanese text when the pieces make no
// valid date and time (an empty text when the tag is missing, blanks, a
// zero month).
QDateTime shootingDateFromExif(const QString& dateTimeOriginalText);
