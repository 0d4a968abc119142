// exif/ExifStream.h — checked reads of Exif and JPEG structures from a device.
//
// Every number read from a file is distrusted: a read or seek that would leave
// the device's data throws ExifStreamError before anything is allocated, and
// positions are computed in 64 bits so that no offset sum can wrap. The owner
// of the device decides what such a failure means (an error code, a "not
// found" result, ...); TExifInfo's operations turn it into EExifError or an
// error code, so callers of the reader never see ExifStreamError.
//
// Directories point back and forth, and a marker walk reads a few bytes per
// segment; going to the device for each of them costs a system call (and, on
// a buffered QFile, the device's whole buffer at every backward seek). So the
// stream reads the device in blocks and serves small reads from memory: the
// block last read, and one range the owner asks it to keep (the Exif segment).
// Seeking costs nothing; the device is moved only when a block is read. Hence
// the device's position is unspecified while a stream works on it: pos() is
// the stream's position, and whoever hands the device on afterwards seeks it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <algorithm>
#include <stdexcept>

class ExifStreamError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ExifStream
{
public:
    // Bytes read from the device at a time for small reads.
    static constexpr qint64 kBlockBytes = 4096;

    // The device must be open for reading and allow seeking (a file or a
    // buffer). Its size is taken once; the stream reads nothing beyond it.
    // The stream starts at the device's position.
    explicit ExifStream(QIODevice& device);
    ExifStream(const ExifStream&) = delete;
    ExifStream& operator=(const ExifStream&) = delete;

    qint64 pos() const { return m_pos; }
    qint64 size() const { return m_size; }
    qint64 remaining() const { return m_size - m_pos; }

    // Moves to an absolute position in [0, size()].
    void seek(qint64 position);
    // Moves by delta bytes (negative moves back).
    void skip(qint64 delta);

    quint8 readU8();
    quint16 readU16(bool littleEndian);
    quint32 readU32(bool littleEndian);
    quint16 readU16BE() { return readU16(false); }
    // Reads exactly n bytes; refuses n larger than what remains.
    QByteArray readBytes(qint64 n);
    // The same without a copy of its own: the view stays valid until the
    // stream's next read.
    QByteArrayView readView(qint64 n);

    // Reads the bytes [position, position + n), as far as the data has them,
    // in one device read and keeps them for every later read there (until
    // the next call). Nothing is checked or thrown: bytes it cannot get are
    // left to the ordinary reads, which report them when they are needed.
    void keepInMemory(qint64 position, qint64 n);

    // Values held in memory are budgeted: claim() refuses (ExifStreamError)
    // a value of n bytes that does not fit in the remaining data or would
    // bring the total claimed over the budget. A budget below 0 means none.
    void setBudget(qint64 bytes) { m_budget = bytes; }
    void claim(qint64 n);
    // The total claimed so far. Values that are dropped again (a directory
    // left out) give their claims back with releaseClaimsTo(total before).
    qint64 claimed() const { return m_claimed; }
    void releaseClaimsTo(qint64 total) { m_claimed = std::min(m_claimed, total); }

    // Narrows the data to [0, end) (at most the device's size): reads and
    // seeks beyond it fail as at the end of the data, and size() is end,
    // until a later call widens it again. A position beyond end moves to
    // end. See StreamEndGuard.
    void setEnd(qint64 end);

private:
    // Bytes of the device held in memory, starting at an absolute position.
    struct Block
    {
        qint64 start = 0;
        QByteArray bytes;
        bool covers(qint64 position, qint64 n) const
        {
            return position >= start && position + n <= start + bytes.size();
        }
        const char* at(qint64 position) const { return bytes.constData() + (position - start); }
    };

    // The n bytes at pos(), from memory, and moves past them; reads a block
    // when none covers them. n is at most kBlockBytes.
    const char* take(qint64 n);
    // Whether n bytes at pos() are best read from the device directly: more
    // than a block, and not kept in memory.
    bool isLargeRead(qint64 n) const { return n > kBlockBytes && !m_kept.covers(m_pos, n); }
    // Up to n bytes of the device from position (fewer at its end or when
    // the device fails).
    QByteArray readDevice(qint64 position, qint64 n);
    // Exactly n bytes from pos() by one device read, moving past them.
    QByteArray readLarge(qint64 n);

    QIODevice& m_device;
    qint64 m_deviceSize;
    qint64 m_size; // the end of the data as narrowed by setEnd()
    qint64 m_pos;
    Block m_kept;
    Block m_recent;
    QByteArray m_large; // what the last large readView() returned
    qint64 m_budget = -1;
    qint64 m_claimed = 0;
};

// Restores a device's position when it goes out of scope, on every path.
class DevicePositionGuard
{
public:
    explicit DevicePositionGuard(QIODevice& device)
        : m_device(device)
        , m_pos(device.pos())
    { }
    ~DevicePositionGuard()
    {
        if (m_device.pos() != m_pos)
            m_device.seek(m_pos);
    }
    DevicePositionGuard(const DevicePositionGuard&) = delete;
    DevicePositionGuard& operator=(const DevicePositionGuard&) = delete;

private:
    QIODevice& m_device;
    qint64 m_pos;
};

// Restores a stream's position when it goes out of scope, on every path.
class StreamPositionGuard
{
public:
    explicit StreamPositionGuard(ExifStream& stream)
        : m_stream(stream)
        , m_pos(stream.pos())
    { }
    // A position the stream once had is always within its data: seek cannot
    // throw here.
    ~StreamPositionGuard() { m_stream.seek(m_pos); }
    StreamPositionGuard(const StreamPositionGuard&) = delete;
    StreamPositionGuard& operator=(const StreamPositionGuard&) = delete;

private:
    ExifStream& m_stream;
    qint64 m_pos;
};

// Narrows a stream's data to [0, end) while it is in scope, on every path.
class StreamEndGuard
{
public:
    StreamEndGuard(ExifStream& stream, qint64 end)
        : m_stream(stream)
        , m_end(stream.size())
    {
        stream.setEnd(end);
    }
    ~StreamEndGuard() { m_stream.setEnd(m_end); }
    StreamEndGuard(const StreamEndGuard&) = delete;
    StreamEndGuard& operator=(const StreamEndGuard&) = delete;

private:
    ExifStream& m_stream;
    qint64 m_end;
};
