#pragma once

#include "db/Column.h"
#include "db/FirebirdHandle.h"

#include <QList>
#include <QVariant>
#include <vector>

namespace Firebird {
class IMessageMetadata;
}

namespace db {

// A blob id as stored in a row; its content is read separately.
struct BlobId
{
    quint32 high = 0;
    quint32 low = 0;
    quint64 key() const { return (quint64(high) << 32) | low; }
    bool operator==(const BlobId&) const = default;
};

// The layout of one message (a row of a result or a statement's parameters)
// and a buffer for it. Values come in and out as QVariant; a null QVariant is
// SQL NULL. Blob columns hold a BlobId here: writing blob content is the
// statement's job, since it needs a transaction.
class Message
{
public:
    Message() = default;
    // Takes a reference to the metadata (it is released when the message goes).
    explicit Message(Firebird::IMessageMetadata* metadata);
    ~Message();
    Message(Message&& other) noexcept;
    Message& operator=(Message&& other) noexcept;
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    Firebird::IMessageMetadata* metadata() const { return m_metadata.get(); }
    const QList<Column>& columns() const { return m_columns; }
    int count() const { return int(m_columns.size()); }
    int indexOf(const QString& name) const;

    unsigned char* data() { return m_buffer.data(); }
    const unsigned char* data() const { return m_buffer.data(); }

    bool isNull(int i) const;
    QVariant value(int i) const;
    BlobId blobId(int i) const;
    // Stores v (null QVariant for NULL). Throws DatabaseError when a text is
    // longer than the column, a number does not fit it (see scaledInteger)
    // or the value cannot be converted.
    void setValue(int i, const QVariant& v);
    void setBlobId(int i, const BlobId& id);
    void setNull(int i);

    static QList<Column> describe(Firebird::IMessageMetadata* metadata);

private:
    fb::Handle<Firebird::IMessageMetadata> m_metadata;
    QList<Column> m_columns;
    std::vector<unsigned char> m_buffer;
};

// Firebird's day count starts on 1858-11-17; its time counts 1/10000 s.
QDate dateFromIsc(qint32 days);
qint32 iscFromDate(const QDate& date);
QTime timeFromIsc(quint32 ticks);
quint32 iscFromTime(const QTime& time);

// Decoding of one value in the engine's own layout, shared by messages and
// packed rows. decodeText trims the padding of CHAR columns; decodeNumberOrDate
// handles every kind but texts, octets and blobs.
QVariant decodeText(const Column& column, const char* bytes, int size);
QVariant decodeNumberOrDate(const Column& column, const char* p);

// The integer a NUMERIC/DECIMAL column (ColumnKind::Scaled) stores for a
// value: the value times ten to the column's number of decimals, rounded half
// away from zero as the engine rounds. Throws DatabaseError naming the column
// when the value is no finite number or the integer does not fit the column's
// storage (SMALLINT, INTEGER or BIGINT, by the declared precision); nothing is
// ever cut down to fit.
qint64 scaledInteger(const Column& column, const QVariant& value);

// Number of characters (code points) of a text as the engine counts them.
int characterCount(const QString& text);

} // namespace db

Q_DECLARE_METATYPE(db::BlobId)
