/*
 * Runs one SQL statement on a transaction. prepare() builds the engine statement with its input
 * and output messages, setParam fills the input message, and execQuery or execute runs it, with
 * the current row read from the output message. Every run method prepares first, so callers may
 * skip that step. New text, a closing connection or lost handles drop the prepared state, and the
 * cursor opened by execQuery is dropped before its statement.
 */
#include "db/Statement.h"
#include "db/Blob.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/FirebirdApi.h"
#include "db/Transaction.h"

#include <ibase.h>

using namespace Firebird;

namespace db {

Statement::Statement(Transaction& transaction, QObject* parent)
    : QObject(parent)
    , m_transaction(transaction)
{
    // On close the handles are freed through the engine; when handles are lost they are only
    // dropped and eof is set, so later reads see no row.
    connect(&transaction.connection(), &Connection::aboutToClose, this, &Statement::free);
    connect(&transaction.connection(), &Connection::handlesLost, this, [this] {
        m_cursor.reset();
        m_statement.reset();
        m_eof = true;
    });
}

Statement::~Statement() = default;

void Statement::setSql(const QString& sql)
{
    // The same text keeps the prepared statement and the parameters already set; new text frees
    // both, so they are never run against other SQL.
    if (sql == m_sql)
        return;
    free();
    m_sql = sql;
}

void Statement::prepare()
{
    if (m_statement)
        return;
    if (m_sql.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("SQL 文が空です。"));
    IAttachment* att = m_transaction.connection().attachment();
    ITransaction* tra = m_transaction.handle();
    const QByteArray text = m_sql.toUtf8();
    // Nothing is kept until every part is made: a statement whose messages
    // cannot be described is freed, not left looking prepared.
    fb::guarded([&] {
        fb::Status st;
        fb::Handle<IStatement> statement(att->prepare(
            &st, tra, unsigned(text.size()), text.constData(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA));
        const fb::Handle<IMessageMetadata> in(statement->getInputMetadata(&st));
        Message params(in.get());
        const fb::Handle<IMessageMetadata> out(statement->getOutputMetadata(&st));
        Message row(out.get());
        m_in = std::move(params);
        m_out = std::move(row);
        m_statement = std::move(statement);
    });
}

int Statement::paramCount()
{
    prepare();
    return m_in.count();
}

void Statement::setParam(int index, const QVariant& value)
{
    prepare();
    if (index < 0 || index >= m_in.count())
        throw DatabaseError(QStringLiteral("パラメーター %1 はありません。").arg(index));
    // Only a blob parameter given a non-null value that is not already a BlobId is written as a
    // new blob in this transaction. A QString becomes UTF-8, any other value is taken as bytes,
    // and the new blob's id goes into the message.
    if (m_in.columns()[index].isBlob() && value.isValid() && !value.isNull()
        && value.typeId() != qMetaTypeId<BlobId>()) {
        const QByteArray content
            = value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
        m_in.setBlobId(index, writeBlob(m_transaction.connection().attachment(), m_transaction.handle(), content));
        return;
    }
    m_in.setValue(index, value);
}

void Statement::execQuery()
{
    prepare();
    close();
    ITransaction* tra = m_transaction.handle();
    fb::guarded([&] {
        fb::Status st;
        m_cursor.reset(m_statement->openCursor(&st, tra, m_in.metadata(), m_in.data(), m_out.metadata(), 0));
    });
    // Fetching at once makes the first row current, so eof() is already true for an empty result.
    m_eof = false;
    next();
}

bool Statement::next()
{
    if (!m_cursor) {
        m_eof = true;
        return false;
    }
    fb::guarded([&] {
        fb::Status st;
        // Any result other than OK, such as the end of the data, sets eof.
        m_eof = m_cursor->fetchNext(&st, m_out.data()) != IStatus::RESULT_OK;
    });
    return !m_eof;
}

void Statement::execute()
{
    prepare();
    close();
    ITransaction* tra = m_transaction.handle();
    fb::guarded([&] {
        fb::Status st;
        // The output message is passed only when the statement has output columns, as with
        // RETURNING, and only then is eof left false.
        const bool hasOutput = m_out.count() > 0;
        m_statement->execute(&st, tra, m_in.metadata(), m_in.data(), hasOutput ? m_out.metadata() : nullptr,
            hasOutput ? m_out.data() : nullptr);
    });
    m_eof = m_out.count() == 0;
}

quint64 Statement::affectedRows()
{
    prepare();
    return fb::guarded([&] {
        fb::Status st;
        return quint64(m_statement->getAffectedRecords(&st));
    });
}

void Statement::close()
{
    if (!m_cursor)
        return;
    fb::guarded([&] {
        fb::Status st;
        m_cursor->close(&st);
    });
    // After a successful engine close the handle is already gone, so it is only forgotten; when
    // close throws, the cursor and eof stay as they were.
    m_cursor.forgetReleased();
    m_eof = true;
}

void Statement::free()
{
    // A close or free the engine refuses still lets the handle go: it is
    // released instead, which closes or frees it in the engine too.
    if (m_cursor) {
        try {
            close();
        } catch (const DatabaseError&) {
            m_cursor.reset();
        }
    }
    if (m_statement) {
        try {
            fb::guarded([&] {
                fb::Status st;
                m_statement->free(&st);
            });
            m_statement.forgetReleased();
        } catch (const DatabaseError&) {
            m_statement.reset();
        }
    }
    // Both messages are cleared, so parameters must be set again after the next prepare.
    m_in = Message();
    m_out = Message();
    m_eof = true;
}

QVariant Statement::value(const QString& column) const
{
    const int i = m_out.indexOf(column);
    if (i < 0)
        throw DatabaseError(QStringLiteral("列 %1 はありません。").arg(column));
    return m_out.value(i);
}

QByteArray Statement::blob(int column) const
{
    if (m_out.isNull(column))
        return {};
    return readBlob(m_transaction.connection().attachment(), m_transaction.handle(), m_out.blobId(column));
}

} // namespace db
