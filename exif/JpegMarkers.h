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

struct JpegFrameSize
{
    int width = 0;
    int height = 0;
};

// The segment walks go from marker to marker as JPEG decoders do: bytes
// that are not 0xFF between two segments (stray bytes an image editor left
// behind), fill bytes 0xFF before a marker and markers without a length
// (TEM, RST0-7) are passed over; a length below 2 moves back into the
// length field, so every step still advances.

// Size of the main image from its frame header (SOF0-3, 5-7, 9-11, 13-15).
// Data that does not start with 0xFFD8 gives 0 x 0. Throws ExifStreamError
// when the start of scan, the end of the image or the end of the data comes
// before a frame header.
JpegFrameSize ScanJpegFrameSize(QIODevice& device);
JpegFrameSize ScanJpegFrameSize(ExifStream& stream);

// Absolute position of the 0xFF byte of the first APP1 marker whose segment
// holds Exif data ("Exif" and two zero bytes after its length), or -1. An
// APP1 segment holding anything else (XMP) is passed over like any other.
//  - After 0xFFD8 an APPn marker starts a walk over the segments up to the
//    start of scan.
//  - Any other second word starts a byte scan from offset 4 for an APP1
//    marker that examines at most searchBytes + 1 starting bytes (0xFF 0xFF
//    0xE1 is found); the walk goes on from the marker it finds.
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
