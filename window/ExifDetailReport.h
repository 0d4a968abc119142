#pragma once

#include <QString>
#include <QStringList>

class TExifInfo;

// The Exif detail report: the main shooting parameters of a photo file, one
// labelled line each, as the Exif text dialog shows them. Pure text, no
// widgets, so every line can be checked on its own.
//
//     TExifInfo exif;
//     exif.SetImageFileName(path);          // the caller reads the file
//     QStringList lines = exifDetailReport(exif);
//
// The labels are aligned for a proportional Japanese font with ideographic
// spaces (U+3000) and blanks; their texts are fixed.

// The report of the file exif has read. Lines that depend on a tag appear
// only when the tag is there; the shooting time, maker, model, size and Exif
// version always do. Inside a GPS directory, a coordinate without its value
// or its reference, and a missing altitude, leave out their line only; so do
// a coordinate whose three parts and an altitude whose value have
// denominator 0 (0/0 is what cameras without a GPS fix write).
// Throws when a value cannot be had: an EExifError from the reader (a value
// of the wrong type, a rational with denominator 0 elsewhere, a coordinate
// with only some parts of denominator 0), or std::domain_error for an
// exposure time of 0 or below.
QStringList exifDetailReport(const TExifInfo& exif);

// A number as the report writes it: at most 15 significant digits, no
// trailing zeros or separator, the locale's decimal separator; exponent
// form ("1E-5", "1.5E20") below 0.0001 and from 10^15 up. 4, 5.6,
// 0.333333333333333, 18.5.
QString exifNumberText(double value);

// The text of a white-balance value: empty for -1 (absent), "自動" for 0,
// "マニュアル" for 1, "[Unrecognised value (n)]" for any other n.
QString WhiteBalanceText(int value);
