#include "db/Transaction.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/FirebirdApi.h"

using namespace Firebird;

namespace db {

Transaction::Transaction(Connection& connection, QObject* parent)
    : QObject(parent)
    , m_connection(&connection)
{
    connection.addTransaction(this);
}

Transaction::~Transaction()
{
    if (m_connection)
        m_connection->removeTransaction(this);
    // The handle goes with the object; releasing an active transaction rolls
    // it back.
}

Connection& Transaction::connection() const
{
    if (!m_connection)
        throw DatabaseError(QStringLiteral("トランザクションの接続がもうありません。"));
    return *m_connection;
}

ITransaction* Transaction::handle()
{
    if (!m_handle) {
        IAttachment* att = connection().attachment();
        fb::guarded([&] {
            fb::Status st;
            m_handle.reset(att->startTransaction(&st, 0, nullptr));
        });
    }
    return m_handle.get();
}

void Transaction::commitRetaining()
{
    if (!m_handle || m_commitHolds > 0)
        return;
    fb::guarded([&] {
        fb::Status st;
        m_handle->commitRetaining(&st);
    });
    emit ended();
}

void Transaction::rollbackRetaining()
{
    if (!m_handle)
        return;
    fb::guarded([&] {
        fb::Status st;
        m_handle->rollbackRetaining(&st);
    });
    emit ended();
}

void Transaction::commit()
{
    if (!m_handle)
        return;
    fb::guarded([&] {
        fb::Status st;
        m_handle->commit(&st);
    });
    m_handle.forgetReleased();
    emit ended();
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    fb::guarded([&] {
        fb::Status st;
        m_handle->rollback(&st);
    });
    m_handle.forgetReleased();
    emit ended();
}

} // namespace db
