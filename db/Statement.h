#pragma once

#include "db/FirebirdHandle.h"
#include "db/Message.h"

#include <QObject>
#include <QString>

namespace Firebird {
class IStatement;
class IResultSet;
} // namespace Firebird

namespace db {

class Transaction;

// One SQL statement on a transaction: prepared on first use, with parameters
// set by position, and for a SELECT a cursor whose current row is read by
// column name. Handles are freed when the statement text changes, when the
// connection closes and in the destructor.
//
//   Statement count(transaction);
//   count.setSql("SELECT COUNT(*) FROM TAVOLIN");
//   count.execQuery();
//   int n = count.value("COUNT").toInt();
//   count.close();
class Statement : public QObject
{
    Q_OBJECT
public:
    explicit Statement(Transaction& transaction, QObject* parent = nullptr);
    ~Statement() override;

    Transaction& transaction() const { return m_transaction; }

    void setSql(const QString& sql);
    QString sql() const { return m_sql; }

    void prepare();
    bool isPrepared() const { return bool(m_statement); }

    // Parameters, by 0-based position. A QByteArray or QString given for a
    // blob parameter is written as a new blob first.
    int paramCount();
    void setParam(int index, const QVariant& value);
    const Message& params() const { return m_in; }

    // Runs a SELECT and makes its first row current (eof() when none).
    void execQuery();
    // Moves to the next row; false at the end.
    bool next();
    bool eof() const { return m_eof; }
    // Runs a statement without a cursor; a RETURNING clause fills row().
    void execute();
    // Rows the last execute() inserted, updated or deleted.
    quint64 affectedRows();
    // Closes the cursor; the statement stays prepared.
    void close();
    // Frees the prepared statement.
    void free();

    const Message& row() const { return m_out; }
    QVariant value(const QString& column) const;
    QVariant value(int column) const { return m_out.value(column); }

    // Reads a blob of the current row.
    QByteArray blob(int column) const;

private:
    Transaction& m_transaction;
    QString m_sql;
    // Members go in reverse order: the cursor before its statement.
    fb::Handle<Firebird::IStatement> m_statement;
    fb::Handle<Firebird::IResultSet> m_cursor;
    Message m_in;
    Message m_out;
    bool m_eof = true;
};

} // namespace db
