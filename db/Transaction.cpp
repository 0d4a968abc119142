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
    // Releasing an active transaction rolls it back.
    fb::releaseQuietly(m_handle);
}

ITransaction* Transaction::handle()
{
    if (!m_handle) {
        IAttachment* att = connection().attachment();
        fb::guarded([&] {
            fb::Status st;
            m_handle = att->startTransaction(&st, 0, nullptr);
        });
    }
    return m_handle;
}

void Transaction::commitRetaining()
{
    if (!m_handle)
        return;
    fb::guarded([&] {
        fb::Status st;
        m_handle->commitRetaining(&st);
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
    // A successful commit releases the interface.
    m_handle = nullptr;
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
    m_handle = nullptr;
    emit ended();
}

} // namespace db
