// exif/JpegMarkers.h — the walks over a JPEG file's marker segments that the
// Exif reader (and its writer) need. Each starts at the device's (or the
// stream's) current position, which counts as the first byte of the image,
// and puts the device (or stream) back there when it returns or throws. The
// stream forms let the reader run all of them over one ExifStream, so that
// the bytes they share are read from the device once.
#pragma once

#include <QtGlobal>

class ExifStream;
class QIODevice;

struct JpegFrameSize {
    int width = 0;
    int height = 0;
};

// Size of the main image from its frame header (SOF0-3, 5-7, 9-11, 13-15).
// Data that does not start with 0xFFD8 gives 0 x 0. Segments are skipped by
// their length fields without checking that a marker starts with 0xFF; a
// length below 2 moves back, so every step still advances by 2 bytes.
// Throws ExifStreamError when the data ends before a frame header.
JpegFrameSize ScanJpegFrameSize(QIODevice& device);
JpegFrameSize ScanJpegFrameSize(ExifStream& stream);

// Absolute position of the 0xFF byte of the APP1 marker, or -1.
//  - After 0xFFD8 an APPn marker starts a walk over the segments (any marker
//    whose first byte is 0xFF is skipped by its length) until 0xFFE1 or a
//    word not starting with 0xFF.
//  - Any other second word starts a byte scan from offset 4 that examines at
//    most searchBytes + 1 starting bytes (0xFF 0xFF 0xE1 is found).
// Running out of data, or data that does not start with 0xFFD8, gives -1.
qint64 FindApp1Marker(QIODevice& device, int searchBytes);
qint64 FindApp1Marker(ExifStream& stream, int searchBytes);

// Number of bytes of the JPEG data that starts at the device's position:
// through its end-of-image marker, or to the end of the data when there is
// none. The entropy-coded data after each start-of-scan is walked byte by
// byte (0xFF 0x00 and restart markers belong to it). Throws ExifStreamError
// when the data there does not start with 0xFFD8.
qint64 JpegDataLength(QIODevice& device);
qint64 JpegDataLength(ExifStream& stream);
