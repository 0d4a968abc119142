// exif/ExifEnums.h — coded Exif values the accessors return as enumerations.
// Each enumeration's ordinal is the value the file stores, where there is one.
#pragma once

#include <QtGlobal>

// Orientation (tag 0x0112): where row 0 and column 0 of the stored pixels
// are when the picture is shown upright. eoRightTop (6) needs a clockwise
// quarter turn, eoLeftBottom (8) a counter-clockwise one.
enum TExifOrientation : quint8 {
    eoReserved,
    eoTopLeft,
    eoTopRight,
    eoBottomRight,
    eoBottomLeft,
    eoLeftTop,
    eoRightTop,
    eoRightBottom,
    eoLeftBottom,
};

enum TExifPlanarConfiguration : quint8 { pcReserved, pcChunkey, pcPlanar };

enum TExifSubSampling : quint8 { ssReserved, ss422, ss420 };

enum TExifYCbCrPositioning : quint8 { epReserved, epCentered, epCosited };

// The character code named in the first 8 bytes of a user comment.
enum TExifUserCommentStyle : quint8 { ucAscii, ucJIS, ucUnicode, ucUndefined, ucUnknown };

// Bits 1-2 of the Flash value: whether a strobe return was detected.
enum TExifFlashReturn : quint8 { frNoDetector, frUndetect, frDetect, frReserved };
