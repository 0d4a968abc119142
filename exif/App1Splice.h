// exif/App1Splice.h — where TExifInfo::WriteExif puts its APP1 segment in a
// JPEG file, and which old segment it replaces.
//
// The new segment goes where the reader's APP1 search found the old one, so
// that the same search finds the new one; when the search found nothing,
// or something that is not the start of a marker segment (its byte scan can
// hit 0xFF 0xE1 inside another segment's data), it goes directly after
// 0xFFD8. Only a segment that holds Exif data ("Exif\0" after the length)
// is dropped: an XMP APP1 segment stays where it is, and an Exif segment the
// search could not reach (for example behind a quantization table) is
// dropped too, so that the file never ends up with a fresh and a stale Exif
// block. Stray bytes between segments are passed over as the search passes
// them, and kept.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

struct App1Splice
{
    qsizetype insertAt = 2;
    // The old Exif segment, [removeFrom, removeTo); empty when there is none.
    qsizetype removeFrom = 0;
    qsizetype removeTo = 0;
};

// jpeg must start with 0xFFD8; app1Position is the reader's APP1 search
// result on it (-1 for none).
App1Splice PlanApp1Splice(QByteArrayView jpeg, qint64 app1Position);

// The file with the segment inserted and the old one left out.
QByteArray ApplyApp1Splice(QByteArrayView jpeg, const App1Splice& splice, QByteArrayView segment);
