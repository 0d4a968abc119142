/*
 * Packs each fetched row from an engine output message into one byte array, and reads cells back
 * by walking that packed layout. pack() sizes the array in a first pass and fills it in a second.
 * offsetOf() reaches a column by stepping over each earlier column's flag and payload, using
 * payloadSize() for present values; isNull, octets, blobId and value all start from that offset.
 * The column list given at construction must match every message packed and every row inserted,
 * since a packed row records no types.
 */
#include "db/RowStore.h"

#include <QDateTime>
#include <cstring>
#include <ibase.h>

namespace db {

namespace {

template <typename T>
T load(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool isVariableLength(const Column& c)
{
    return c.kind == ColumnKind::Text || c.kind == ColumnKind::Octets;
}

} // namespace

RowStore::RowStore(QList<Column> columns)
    : m_columns(std::move(columns))
{ }

int RowStore::payloadSize(const Column& c, const char* p) const
{
    // A present variable-length value is its 2-byte length followed by that many bytes, so its
    // payload is 2 plus that length; every other kind takes its fixed column length.
    if (isVariableLength(c))
        return 2 + load<quint16>(p);
    return int(c.length);
}

QByteArray RowStore::pack(const Message& message) const
{
    const unsigned char* buf = message.data();
    qsizetype total = 0;
    // First pass: one flag byte per column plus the payload of each present value, so the
    // uninitialized array below is filled exactly. A nonzero null indicator in the message means
    // null.
    for (const Column& c : m_columns) {
        total += 1;
        if (load<short>(reinterpret_cast<const char*>(buf + c.nullOffset)))
            continue;
        if (isVariableLength(c))
            total += 2
                + (c.sqlType == SQL_VARYING ? load<quint16>(reinterpret_cast<const char*>(buf + c.offset)) : c.length);
        else
            total += c.length;
    }
    QByteArray row(total, Qt::Uninitialized);
    char* out = row.data();
    for (const Column& c : m_columns) {
        const char* src = reinterpret_cast<const char*>(buf + c.offset);
        if (load<short>(reinterpret_cast<const char*>(buf + c.nullOffset))) {
            *out++ = 0;
            continue;
        }
        *out++ = 1;
        if (isVariableLength(c)) {
            quint16 n;
            const char* bytes;
            // A VARYING value in the message carries its own 2-byte length before its bytes; a
            // fixed-length text column is stored with its full declared length.
            if (c.sqlType == SQL_VARYING) {
                n = load<quint16>(src);
                bytes = src + 2;
            } else {
                n = quint16(c.length);
                bytes = src;
            }
            std::memcpy(out, &n, 2);
            std::memcpy(out + 2, bytes, n);
            out += 2 + n;
        } else {
            std::memcpy(out, src, c.length);
            out += c.length;
        }
    }
    return row;
}

QByteArray RowStore::nullRow() const
{
    return QByteArray(m_columns.size(), '\0');
}

void RowStore::insert(int index, QByteArray packed)
{
    m_rows.insert(m_rows.begin() + index, std::move(packed));
}

void RowStore::remove(int index)
{
    m_rows.erase(m_rows.begin() + index);
}

int RowStore::offsetOf(const QByteArray& row, int column) const
{
    const char* p = row.constData();
    int off = 0;
    // Example: an int column of length 4 with a value, then a varchar holding two bytes, put
    // column 2 at 1+4 + 1+2+2 = 10; a null column adds only its flag byte.
    for (int i = 0; i < column; ++i) {
        if (p[off] == 0)
            off += 1;
        else
            off += 1 + payloadSize(m_columns[i], p + off + 1);
    }
    return off;
}

bool RowStore::isNull(int row, int column) const
{
    const QByteArray& r = m_rows[size_t(row)];
    return r.constData()[offsetOf(r, column)] == 0;
}

QByteArray RowStore::octets(int row, int column) const
{
    const QByteArray& r = m_rows[size_t(row)];
    const int off = offsetOf(r, column);
    const char* p = r.constData() + off;
    if (*p == 0)
        return {};
    // Skips the flag byte and, for variable-length columns, the 2-byte length as well.
    if (isVariableLength(m_columns[column]))
        return QByteArray(p + 3, load<quint16>(p + 1));
    return QByteArray(p + 1, int(m_columns[column].length));
}

BlobId RowStore::blobId(int row, int column) const
{
    const QByteArray& r = m_rows[size_t(row)];
    const char* p = r.constData() + offsetOf(r, column);
    if (*p == 0)
        return {};
    const auto q = load<ISC_QUAD>(p + 1);
    return BlobId{quint32(q.gds_quad_high), quint32(q.gds_quad_low)};
}

QVariant RowStore::value(int row, int column) const
{
    const QByteArray& r = m_rows[size_t(row)];
    const char* p = r.constData() + offsetOf(r, column);
    if (*p == 0)
        return {};
    ++p;
    const Column& c = m_columns[column];
    if (isVariableLength(c))
        return decodeText(c, p + 2, load<quint16>(p));
    if (c.isBlob())
        return QVariant::fromValue(blobId(row, column));
    return decodeNumberOrDate(c, p);
}

size_t RowStore::payloadBytes() const
{
    size_t n = 0;
    // Counts only the packed row bytes, not the vector's or the arrays' own overhead.
    for (const QByteArray& r : m_rows)
        n += size_t(r.size());
    return n;
}

} // namespace db
