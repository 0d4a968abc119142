/*
 * Turns a stored rational into a double, refusing a zero denominator, and into "n/d" text that
 * carries the sign in front.
 */
#include "exif/ExifRational.h"

#include "exif/ExifError.h"

#include <QCoreApplication>

double TExifRational::Value() const
{
    if (FDenominator == 0)
        throw EExifError(QCoreApplication::translate("TExifInfo", "分母が0の有理数には値がありません"));
    // Each part becomes a double before the division, so no integer division truncates the result.
    return double(FNamerator) / double(FDenominator);
}

QString TExifRational::Text() const
{
    // 64-bit magnitudes: the absolute value of -2^31 does not fit in 32 bits.
    const qint64 n = FNamerator;
    const qint64 d = FDenominator;
    const bool negative = (n < 0) != (d < 0);
    return QStringLiteral("%1%2/%3").arg(negative ? QStringLiteral("-") : QString()).arg(qAbs(n)).arg(qAbs(d));
}
