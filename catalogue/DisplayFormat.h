#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Display texts of dates and times in the catalogue's own format strings,
// such as "yyyy年m月d日(ddd) hh:mm:ss", "yyyy/m/d" and "yyyy/m/d(ddd)".
//
// Format codes (letters in either case; a run of the same letter is one
// code, everything else is copied, text in '…' or "…" unchanged):
//   yy / yyyy   year, two / four digits
//   m / mm      month without / with leading zero; minutes instead when the
//               previous code is an hour or the next one is seconds
//   mmm / mmmm  month name, short / long
//   d / dd      day without / with leading zero
//   ddd / dddd  weekday name, short / long ("土" / "土曜日")
//   h / hh      hour of 24 without / with leading zero
//   n / nn      minutes without / with leading zero
//   s / ss      seconds without / with leading zero
//   z / zzz     milliseconds without / with leading zeros
// Names come from the Japanese locale whatever the system locale, since the
// whole interface is Japanese.

QString formatDateTime(const QDateTime& value, const QString& format);
QString formatDate(const QDate& value, const QString& format);

// Display text of a field value: a QDate or QDateTime in format (or
// "yyyy/mm/dd", "yyyy/mm/dd hh:mm:ss" when format is empty), a null value as
// an empty text, anything else as its plain text.
QString displayText(const QVariant& value, const QString& format);
