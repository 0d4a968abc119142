// exif/ExifTypes.h — directory numbers and value types of Exif entries.
#pragma once

#include <QtGlobal>

// The directory an entry belongs to. In the thumbnail list eiTIFF stands for
// IFD1 and the others for the directories IFD1 points to.
enum TExifIFD : quint8 {
    eiTIFF = 0,
    eiExif = 1,
    eiGPS = 2,
    eiInteroperability = 3,
};

// Type codes of a directory entry (the low byte of its 16-bit type field).
// Codes 0 and above 12 are not defined by TIFF; such entries are held as the
// raw 4 bytes of their value field so that a rewrite keeps every later entry
// where it was.
namespace ExifFormat {
inline constexpr quint8 Byte = 1;
inline constexpr quint8 Ascii = 2;
inline constexpr quint8 Short = 3;
inline constexpr quint8 Long = 4;
inline constexpr quint8 Rational = 5;
inline constexpr quint8 SByte = 6;
inline constexpr quint8 Undefined = 7;
inline constexpr quint8 SShort = 8;
inline constexpr quint8 SLong = 9;
inline constexpr quint8 SRational = 10;
inline constexpr quint8 Float = 11;
inline constexpr quint8 Double = 12;

// Bytes one value of the type occupies in the file; 0 for an undefined code.
constexpr int valueSize(quint8 format)
{
    switch (format) {
    case Byte:
    case Ascii:
    case SByte:
    case Undefined:
        return 1;
    case Short:
    case SShort:
        return 2;
    case Long:
    case SLong:
    case Float:
        return 4;
    case Rational:
    case SRational:
    case Double:
        return 8;
    default:
        return 0;
    }
}
} // namespace ExifFormat

// One RATIONAL or SRATIONAL value as stored: the 32-bit patterns of numerator
// and denominator. The entry's type says whether they are signed.
struct TExifPair
{
    quint32 Numerator = 0;
    quint32 Denominator = 0;
    friend bool operator==(const TExifPair&, const TExifPair&) = default;
};
