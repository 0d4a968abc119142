#include "exif/JpegMarkers.h"

#include "exif/ExifStream.h"

namespace {

constexpr quint16 kStartOfImage = 0xFFD8;
constexpr quint16 kApp1 = 0xFFE1;

bool isFrameHeader(quint16 marker)
{
    // SOF markers; C4 (DHT), C8 (JPG) and CC (DAC) share the range but are not.
    if (marker < 0xFFC0 || marker > 0xFFCF)
        return false;
    return marker != 0xFFC4 && marker != 0xFFC8 && marker != 0xFFCC;
}

bool isAppMarker(quint16 word)
{
    return (word >> 8) == 0xFF && (word & 0xFF) >= 0xE0 && (word & 0xFF) <= 0xEF;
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
        const quint16 marker = stream.readU16BE();
        const quint16 length = stream.readU16BE();
        if (isFrameHeader(marker))
            break;
        stream.skip(qint64(length) - 2);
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
        quint16 word = stream.readU16BE();
        bool found = false;
        if (isAppMarker(word)) {
            while (word != kApp1 && (word >> 8) == 0xFF) {
                const quint16 length = stream.readU16BE();
                stream.skip(qint64(length) - 2);
                word = stream.readU16BE();
            }
            found = word == kApp1;
        } else {
            qint64 examined = 0;
            do {
                const quint8 byte = stream.readU8();
                ++examined;
                if (byte == 0xFF) {
                    if (stream.readU8() == 0xE1)
                        found = true;
                    else
                        stream.skip(-1); // the second byte may start the marker itself
                }
            } while (!found && examined <= searchBytes);
        }
        return found ? stream.pos() - 2 : -1;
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
