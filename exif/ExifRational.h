// exif/ExifRational.h — a rational value as the reader's accessors return it.
//
// TExifInfo owns one TExifRational and every rational accessor refills that
// same object and returns a reference to it: a caller that keeps the
// reference across two accessor calls sees the later value. Copy it to keep
// a value.
#pragma once

#include <QString>
#include <QtGlobal>

class TExifRational
{
public:
    TExifRational() = default;
    TExifRational(qint32 namerator, qint32 denominator)
        : FDenominator(denominator)
        , FNamerator(namerator)
    { }

    // Both numbers are held signed, also for RATIONAL entries: a stored
    // number of 2^31 or more reads as negative.
    qint32 Denominator() const { return FDenominator; }
    qint32 Namerator() const { return FNamerator; }

    // Namerator / Denominator. Throws EExifError when Denominator is 0: there
    // is no value, and an infinity or NaN would only travel on unnoticed.
    double Value() const;
    // "n/d" of the absolute values, with "-" in front when exactly one of
    // them is negative: 1/250, -1/3, 2/4 (for -2 over -4).
    QString Text() const;

    void Assign(const TExifRational& Source) { *this = Source; }

    friend bool operator==(const TExifRational&, const TExifRational&) = default;

private:
    qint32 FDenominator = 0;
    qint32 FNamerator = 0;
};
