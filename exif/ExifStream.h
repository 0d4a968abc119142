// exif/ExifStream.h — checked reads of Exif and JPEG structures from a device.
//
// Every number read from a file is distrusted: a read or seek that would leave
// the device's data throws ExifStreamError before anything is allocated, and
// positions are computed in 64 bits so that no offset sum can wrap. The owner
// of the device decides what such a failure means (an error code, a "not
// found" result, ...); TExifInfo's operations turn it into EExifError or an
// error code, so callers of the reader never see ExifStreamError.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <stdexcept>

class ExifStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ExifStream {
public:
    // The device must be open for reading and allow seeking (a file or a
    // buffer). Its size is taken once; the stream reads nothing beyond it.
    explicit ExifStream(QIODevice& device);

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

    // Values held in memory are budgeted: claim() refuses (ExifStreamError)
    // a value of n bytes that does not fit in the remaining data or would
    // bring the total claimed over the budget. A budget below 0 means none.
    void setBudget(qint64 bytes) { m_budget = bytes; }
    void claim(qint64 n);

private:
    QIODevice& m_device;
    qint64 m_size;
    qint64 m_pos;
    qint64 m_budget = -1;
    qint64 m_claimed = 0;
};

// Restores a device's position when it goes out of scope, on every path.
class DevicePositionGuard {
public:
    explicit DevicePositionGuard(QIODevice& device) : m_device(device), m_pos(device.pos()) {}
    ~DevicePositionGuard() { m_device.seek(m_pos); }
    DevicePositionGuard(const DevicePositionGuard&) = delete;
    DevicePositionGuard& operator=(const DevicePositionGuard&) = delete;

private:
    QIODevice& m_device;
    qint64 m_pos;
};
