#include "exif/App1Splice.h"

#include <vector>

namespace {

struct Segment
{
    qsizetype position; // of the 0xFF byte
    quint8 marker;
    qsizetype end; // one past the segment's last byte
};

quint8 byteAt(QByteArrayView data, qsizetype i)
{
    return static_cast<quint8>(data[i]);
}

// Position of the 0xFF byte right before the next marker's code at or after
// pos, passing over stray bytes, fill bytes and stuffed zeros as the reader's
// segment walk does; -1 when there is none.
qsizetype nextMarker(QByteArrayView jpeg, qsizetype pos)
{
    for (; pos + 1 < jpeg.size(); ++pos) {
        if (byteAt(jpeg, pos) != 0xFF)
            continue;
        const quint8 code = byteAt(jpeg, pos + 1);
        if (code != 0xFF && code != 0x00)
            return pos;
    }
    return -1;
}

// The marker segments between 0xFFD8 and the start of scan, as far as their
// length fields hold together.
std::vector<Segment> headerSegments(QByteArrayView jpeg)
{
    std::vector<Segment> segments;
    qsizetype pos = nextMarker(jpeg, 2);
    while (pos >= 0 && pos + 4 <= jpeg.size()) {
        const quint8 marker = byteAt(jpeg, pos + 1);
        if (marker == 0xDA || marker == 0xD9)
            break;
        const qsizetype length = (qsizetype(byteAt(jpeg, pos + 2)) << 8) | byteAt(jpeg, pos + 3);
        if (length < 2 || pos + 2 + length > jpeg.size())
            break;
        segments.push_back({pos, marker, pos + 2 + length});
        pos = nextMarker(jpeg, pos + 2 + length);
    }
    return segments;
}

bool holdsExif(QByteArrayView jpeg, const Segment& segment)
{
    static constexpr QByteArrayView kSignature("Exif\0", 5);
    return segment.marker == 0xE1
        && jpeg.sliced(segment.position + 4, segment.end - segment.position - 4).startsWith(kSignature);
}

void appendOutside(QByteArray& out, QByteArrayView jpeg, qsizetype from, qsizetype to, const App1Splice& splice)
{
    for (qsizetype i = from; i < to;) {
        if (i >= splice.removeFrom && i < splice.removeTo) {
            i = splice.removeTo;
            continue;
        }
        const qsizetype stop = (i < splice.removeFrom && splice.removeFrom < to) ? splice.removeFrom : to;
        out.append(jpeg.sliced(i, stop - i));
        i = stop;
    }
}

} // namespace

App1Splice PlanApp1Splice(QByteArrayView jpeg, qint64 app1Position)
{
    const std::vector<Segment> segments = headerSegments(jpeg);
    App1Splice splice;
    for (const Segment& segment : segments) {
        if (app1Position > 0 && segment.position == app1Position)
            splice.insertAt = segment.position;
    }
    for (const Segment& segment : segments) {
        if (holdsExif(jpeg, segment)) {
            splice.removeFrom = segment.position;
            splice.removeTo = segment.end;
            break;
        }
    }
    return splice;
}

QByteArray ApplyApp1Splice(QByteArrayView jpeg, const App1Splice& splice, QByteArrayView segment)
{
    QByteArray out;
    out.reserve(jpeg.size() + segment.size());
    appendOutside(out, jpeg, 0, splice.insertAt, splice);
    out.append(segment);
    appendOutside(out, jpeg, splice.insertAt, jpeg.size(), splice);
    return out;
}
