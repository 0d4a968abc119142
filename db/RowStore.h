#pragma once

#include "db/Column.h"
#include "db/Message.h"

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <vector>

namespace db {

// The fetched rows of a dataset, each packed into one compact byte array:
// per column a null flag, then the value (texts as UTF-8 with a 16-bit
// length, numbers and dates in their engine form, blobs as their 8-byte id).
// A hundred thousand catalogue rows take a few tens of megabytes this way,
// where a QVariant per cell would take several times that.
class RowStore
{
public:
    RowStore() = default;
    explicit RowStore(QList<Column> columns);

    const QList<Column>& columns() const { return m_columns; }
    int size() const { return int(m_rows.size()); }
    void clear() { m_rows.clear(); }
    void reserve(int n) { m_rows.reserve(size_t(n)); }

    // Packs the current row of a message laid out like columns().
    QByteArray pack(const Message& message) const;
    // A row whose every column is null.
    QByteArray nullRow() const;

    void append(QByteArray packed) { m_rows.push_back(std::move(packed)); }
    void insert(int index, QByteArray packed);
    void replace(int index, QByteArray packed) { m_rows[size_t(index)] = std::move(packed); }
    void remove(int index);

    bool isNull(int row, int column) const;
    QVariant value(int row, int column) const;
    // The raw bytes of an Octets column (the row's RDB$DB_KEY), or a blob id.
    QByteArray octets(int row, int column) const;
    BlobId blobId(int row, int column) const;

    // Bytes held by the packed rows, for the memory benchmark.
    size_t payloadBytes() const;

private:
    // Start of a column's flag byte within a packed row.
    int offsetOf(const QByteArray& row, int column) const;
    int payloadSize(const Column& c, const char* p) const;

    QList<Column> m_columns;
    std::vector<QByteArray> m_rows;
};

} // namespace db
