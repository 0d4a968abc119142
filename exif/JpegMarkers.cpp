#include "exif/JpegMarkers.h"

#include "exif/ExifStream.h"

namespace {

constexpr quint16 kStartOfImage = 0xFFD8;
constexpr quint8 kApp1 = 0xE1;
constexpr quint8 kStartOfScan = 0xDA;
constexpr quint8 kEndOfImage = 0xD9;

bool isFrameHeader(quint8 code)
{
    // SOF markers; C4 (DHT), C8 (JPG) and CC (DAC) share the range but are not.
    if (code < 0xC0 || code > 0xCF)
        return false;
    return code != 0xC4 && code != 0xC8 && code != 0xCC;
}

bool isAppMarker(quint16 word)
{
    return (word >> 8) == 0xFF && (word & 0xFF) >= 0xE0 && (word & 0xFF) <= 0xEF;
}

// TEM and the restart markers stand alone: no length follows them.
bool hasNoLength(quint8 code)
{
    return code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

// Past the next marker, as JPEG decoders find it: bytes other than 0xFF
// (stray bytes an editor left between two segments), fill bytes 0xFF and a
// stuffed 0xFF 0x00 are passed over. Returns the marker's code, with the
// stream just after it. Throws ExifStreamError at the end of the data.
quint8 nextMarker(ExifStream& stream)
{
    for (;;) {
        if (stream.readU8() != 0xFF)
            continue;
        quint8 code = stream.readU8();
        while (code == 0xFF)
            code = stream.readU8();
        if (code != 0x00)
            return code;
    }
}

// Moves past the rest of a segment whose length field has just been read.
// A length below 2 moves back (to within the length field), so the search
// for the next marker starts there and still gets past this marker.
void skipSegment(ExifStream& stream, quint16 length)
{
    stream.skip(qint64(length) - 2);
}

// Whether the segment whose length has just been read, leaving the stream
// at its contents, holds Exif data: "Exif" and two zero bytes first. An XMP
// packet (or anything else) in an APP1 segment is not it. The stream's
// position is kept.
bool startsWithExifSignature(ExifStream& stream, quint16 length)
{
    static constexpr char kSignature[] = {'E', 'x', 'i', 'f', '\0', '\0'};
    if (length < 2 + sizeof kSignature)
        return false;
    StreamPositionGuard back(stream);
    for (char c : kSignature) {
        if (stream.readU8() != quint8(c))
            return false;
    }
    return true;
}

// Walks the marker segments from the stream's position (the 0xFF of a
// marker, or stray bytes before one) to the first APP1 segment that holds
// Exif data and returns the position of its marker's 0xFF byte; -1 when the
// image data or its end comes first.
qint64 walkToExifSegment(ExifStream& stream)
{
    for (;;) {
        const quint8 code = nextMarker(stream);
        if (code == kStartOfScan || code == kEndOfImage)
            return -1;
        if (hasNoLength(code))
            continue;
        const qint64 marker = stream.pos() - 2;
        const quint16 length = stream.readU16BE();
        if (code == kApp1 && startsWithExifSignature(stream, length))
            return marker;
        skipSegment(stream, length);
    }
}

} // namespace

JpegFrameSize ScanJpegFrameSize(QIODevice& device)
{
    DevicePositionGuard restore(device);
    ExifStream stream(device);
    return ScanJpegFrameSize(stream);
}

JpegFrameSize ScanJpegFrameSize(ExifStream& stream)
{
    StreamPositionGuard restore(stream);
    JpegFrameSize size;
    if (stream.readU16BE() != kStartOfImage)
        return size;
    for (;;) {
        const quint8 code = nextMarker(stream);
        if (code == kStartOfScan || code == kEndOfImage)
            throw ExifStreamError("no frame header before the image data");
        if (hasNoLength(code))
            continue;
        const quint16 length = stream.readU16BE();
        if (isFrameHeader(code))
            break;
        skipSegment(stream, length);
    }
    stream.skip(1); // sample precision
    size.height = stream.readU16BE();
    size.width = stream.readU16BE();
    return size;
}

qint64 FindApp1Marker(QIODevice& device, int searchBytes)
{
    DevicePositionGuard restore(device);
    try {
        ExifStream stream(device);
        return FindApp1Marker(stream, searchBytes);
    } catch (const ExifStreamError&) {
        return -1;
    }
}

qint64 FindApp1Marker(ExifStream& stream, int searchBytes)
{
    StreamPositionGuard restore(stream);
    try {
        if (stream.readU16BE() != kStartOfImage)
            return -1;
        const quint16 word = stream.readU16BE();
        if (isAppMarker(word)) {
            stream.skip(-2);
            return walkToExifSegment(stream);
        }
        // Not a file that starts with its application segments: look for an
        // APP1 marker among the next few bytes only, then walk on from it.
        qint64 examined = 0;
        bool found = false;
        do {
            const quint8 byte = stream.readU8();
            ++examined;
            if (byte == 0xFF) {
                if (stream.readU8() == kApp1)
                    found = true;
                else
                    stream.skip(-1); // the second byte may start the marker itself
            }
        } while (!found && examined <= searchBytes);
        if (!found)
            return -1;
        stream.skip(-2);
        return walkToExifSegment(stream);
    } catch (const ExifStreamError&) {
        return -1;
    }
}

qint64 JpegDataLength(QIODevice& device)
{
    DevicePositionGuard restore(device);
    ExifStream stream(device);
    return JpegDataLength(stream);
}

qint64 JpegDataLength(ExifStream& stream)
{
    StreamPositionGuard restore(stream);
    const qint64 start = stream.pos();
    if (stream.readU16BE() != kStartOfImage)
        throw ExifStreamError("no JPEG data at the given position");
    try {
        for (;;) {
            if (stream.readU8() != 0xFF)
                continue; // not at a marker: garbage between segments
            quint8 code = stream.readU8();
            while (code == 0xFF) // fill bytes
                code = stream.readU8();
            if (code == 0xD9)
                return stream.pos() - start;
            if (code == 0x01 || code == 0xD8 || (code >= 0xD0 && code <= 0xD7))
                continue; // markers without a length
            const quint16 length = stream.readU16BE();
            if (length < 2)
                continue;
            stream.skip(length - 2);
            if (code != 0xDA)
                continue;
            // Entropy-coded data runs to the next marker that is not a
            // stuffed zero or a restart marker.
            for (;;) {
                if (stream.readU8() != 0xFF)
                    continue;
                const quint8 next = stream.readU8();
                if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                    continue;
                stream.skip(-2);
                break;
            }
        }
    } catch (const ExifStreamError&) {
        return stream.size() - start; // no end-of-image marker: all that is there
    }
}
