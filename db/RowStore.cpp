#include "db/RowStore.h"

#include <QDateTime>
#include <cstring>
#include <ibase.h>

namespace db {

namespace {

template<typename T>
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
{
}

int RowStore::payloadSize(const Column& c, const char* p) const
{
    if (isVariableLength(c))
        return 2 + load<quint16>(p);
    return int(c.length);
}

QByteArray RowStore::pack(const Message& message) const
{
    const unsigned char* buf = message.data();
    qsizetype total = 0;
    for (const Column& c : m_columns) {
        total += 1;
        if (load<short>(reinterpret_cast<const char*>(buf + c.nullOffset)))
            continue;
        if (isVariableLength(c))
            total += 2 + (c.sqlType == SQL_VARYING ? load<quint16>(reinterpret_cast<const char*>(buf + c.offset)) : c.length);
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
    switch (c.kind) {
    case ColumnKind::Text: {
        QString s = QString::fromUtf8(p + 2, load<quint16>(p));
        if (c.sqlType == SQL_TEXT) {
            qsizetype end = s.size();
            while (end > 0 && s.at(end - 1) == u' ')
                --end;
            s.truncate(end);
        }
        return s;
    }
    case ColumnKind::Octets: return QByteArray(p + 2, load<quint16>(p));
    case ColumnKind::SmallInt: return int(load<qint16>(p));
    case ColumnKind::Integer: return int(load<qint32>(p));
    case ColumnKind::BigInt: return qlonglong(load<qint64>(p));
    case ColumnKind::Scaled: {
        double raw = c.sqlType == SQL_SHORT ? load<qint16>(p)
                   : c.sqlType == SQL_LONG  ? load<qint32>(p)
                                            : double(load<qint64>(p));
        for (int i = 0; i < -c.scale; ++i)
            raw /= 10;
        return raw;
    }
    case ColumnKind::Float: return c.sqlType == SQL_FLOAT ? double(load<float>(p)) : load<double>(p);
    case ColumnKind::Boolean: return *p != 0;
    case ColumnKind::Date: return dateFromIsc(load<qint32>(p));
    case ColumnKind::Time: return timeFromIsc(load<quint32>(p));
    case ColumnKind::Timestamp: {
        const auto ts = load<ISC_TIMESTAMP>(p);
        return QDateTime(dateFromIsc(ts.timestamp_date), timeFromIsc(ts.timestamp_time), Qt::UTC);
    }
    case ColumnKind::TextBlob:
    case ColumnKind::BinaryBlob: return QVariant::fromValue(blobId(row, column));
    }
    return {};
}

size_t RowStore::payloadBytes() const
{
    size_t n = 0;
    for (const QByteArray& r : m_rows)
        n += size_t(r.size());
    return n;
}

} // namespace db
