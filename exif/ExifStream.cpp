/*
 * Carries out the stream's bounded reads. Every read is first checked against m_size, the end that
 * setEnd may narrow. Small reads come from memory: first the range keepInMemory holds, else the
 * last block read from the device, which a miss replaces. Reads larger than a block that the kept
 * range doesn't cover go to the device in one call. claim only counts bytes against the budget and
 * holds none.
 */
#include "exif/ExifStream.h"

#include <algorithm>
#include <cstring>

// m_size starts at the device size, and only setEnd changes it later. m_pos starts at the device
// position; from then on the stream tracks its position itself.
ExifStream::ExifStream(QIODevice& device)
    : m_device(device)
    , m_deviceSize(device.size())
    , m_size(m_deviceSize)
    , m_pos(device.pos())
{
    if (!device.isReadable() || device.isSequential())
        throw ExifStreamError("device is not open for random-access reading");
}

void ExifStream::seek(qint64 position)
{
    // position == m_size is accepted: it is the end, where any further read fails.
    if (position < 0 || position > m_size)
        throw ExifStreamError("seek outside the data");
    m_pos = position;
}

void ExifStream::setEnd(qint64 end)
{
    // Clamping keeps the end within the device's data. Pulling m_pos in keeps remaining() from
    // going negative.
    m_size = std::clamp<qint64>(end, 0, m_deviceSize);
    m_pos = std::min(m_pos, m_size);
}

void ExifStream::skip(qint64 delta)
{
    seek(m_pos + delta);
}

QByteArray ExifStream::readDevice(qint64 position, qint64 n)
{
    // The read is cut at m_size. Example: with m_size 5000, a block read at 3000 gets 2000 bytes,
    // none beyond a narrowed end.
    n = std::min(n, m_size - position);
    if (n <= 0)
        return {};
    // The device is moved only when it is not already in place, so consecutive blocks need no
    // seek.
    if (m_device.pos() != position && !m_device.seek(position))
        return {};
    QByteArray bytes(n, Qt::Uninitialized);
    const qint64 got = m_device.read(bytes.data(), n);
    // A failed read (-1) leaves an empty array, and a short read keeps what arrived. Callers
    // compare sizes.
    bytes.truncate(std::max<qint64>(got, 0));
    return bytes;
}

const char* ExifStream::take(qint64 n)
{
    if (n > remaining())
        throw ExifStreamError("unexpected end of data");
    const qint64 at = m_pos;
    // A miss loads at most kBlockBytes starting at the position. So a take larger than a block
    // that the kept range doesn't cover fails as a short read.
    if (!m_kept.covers(at, n) && !m_recent.covers(at, n)) {
        m_recent.start = at;
        m_recent.bytes = readDevice(at, kBlockBytes);
        if (!m_recent.covers(at, n))
            throw ExifStreamError("short read");
    }
    m_pos += n;
    // The pointer stays valid only until the next miss replaces the recent block.
    return m_kept.covers(at, n) ? m_kept.at(at) : m_recent.at(at);
}

quint8 ExifStream::readU8()
{
    return static_cast<quint8>(*take(1));
}

quint16 ExifStream::readU16(bool littleEndian)
{
    const auto* b = reinterpret_cast<const unsigned char*>(take(2));
    return littleEndian ? quint16(b[0] | (b[1] << 8)) : quint16((b[0] << 8) | b[1]);
}

quint32 ExifStream::readU32(bool littleEndian)
{
    const auto* b = reinterpret_cast<const unsigned char*>(take(4));
    if (littleEndian)
        return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

QByteArray ExifStream::readLarge(qint64 n)
{
    QByteArray bytes = readDevice(m_pos, n);
    if (bytes.size() != n)
        throw ExifStreamError("short read");
    m_pos += n;
    return bytes;
}

QByteArray ExifStream::readBytes(qint64 n)
{
    if (n < 0 || n > remaining())
        throw ExifStreamError("value larger than the remaining data");
    if (n == 0)
        return QByteArray(0, Qt::Uninitialized);
    // Large values (a maker note, a thumbnail) go straight to the caller.
    if (isLargeRead(n))
        return readLarge(n);
    const char* bytes = take(n);
    return QByteArray(bytes, n);
}

QByteArrayView ExifStream::readView(qint64 n)
{
    if (n < 0 || n > remaining())
        throw ExifStreamError("value larger than the remaining data");
    if (n == 0)
        return QByteArrayView("", 0);
    if (isLargeRead(n)) {
        // The bytes are kept in m_large so the view outlives this call. The next large readView
        // replaces them.
        m_large = readLarge(n);
        return m_large;
    }
    return QByteArrayView(take(n), n);
}

void ExifStream::keepInMemory(qint64 position, qint64 n)
{
    position = std::clamp<qint64>(position, 0, m_size);
    n = std::clamp<qint64>(n, 0, m_size - position);
    if (m_recent.covers(position, n)) {
        // QByteArray shares the data implicitly, so no copy and no device read happen when the
        // last block already holds the range.
        m_kept = m_recent; // shares the bytes
        return;
    }
    m_kept.start = position;
    m_kept.bytes = readDevice(position, n);
}

void ExifStream::claim(qint64 n)
{
    if (n < 0 || n > remaining())
        throw ExifStreamError("value larger than the remaining data");
    // Example: with a budget of 8000 and 7000 claimed, n = 1000 is accepted and n = 1001 is
    // refused.
    if (m_budget >= 0 && n > m_budget - m_claimed)
        throw ExifStreamError("values exceed the memory budget of one read");
    m_claimed += n;
}
