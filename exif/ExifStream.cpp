#include "exif/ExifStream.h"

ExifStream::ExifStream(QIODevice& device)
    : m_device(device)
    , m_size(device.size())
    , m_pos(device.pos())
{
    if (!device.isReadable() || device.isSequential())
        throw ExifStreamError("device is not open for random-access reading");
}

void ExifStream::seek(qint64 position)
{
    if (position < 0 || position > m_size)
        throw ExifStreamError("seek outside the data");
    if (!m_device.seek(position))
        throw ExifStreamError("seek failed");
    m_pos = position;
}

void ExifStream::skip(qint64 delta)
{
    seek(m_pos + delta);
}

quint8 ExifStream::readU8()
{
    char c;
    if (m_pos >= m_size || !m_device.getChar(&c))
        throw ExifStreamError("unexpected end of data");
    ++m_pos;
    return static_cast<quint8>(c);
}

quint16 ExifStream::readU16(bool littleEndian)
{
    const quint8 a = readU8();
    const quint8 b = readU8();
    return littleEndian ? quint16(a | (b << 8)) : quint16((a << 8) | b);
}

quint32 ExifStream::readU32(bool littleEndian)
{
    const quint32 a = readU16(littleEndian);
    const quint32 b = readU16(littleEndian);
    return littleEndian ? (a | (b << 16)) : ((a << 16) | b);
}

QByteArray ExifStream::readBytes(qint64 n)
{
    if (n < 0 || n > remaining())
        throw ExifStreamError("value larger than the remaining data");
    QByteArray bytes(n, Qt::Uninitialized);
    if (n > 0 && m_device.read(bytes.data(), n) != n)
        throw ExifStreamError("short read");
    m_pos += n;
    return bytes;
}

void ExifStream::claim(qint64 n)
{
    if (n < 0 || n > remaining())
        throw ExifStreamError("value larger than the remaining data");
    if (m_budget >= 0 && n > m_budget - m_claimed)
        throw ExifStreamError("values exceed the memory budget of one read");
    m_claimed += n;
}
