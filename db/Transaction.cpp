/*
 * Starts a transaction lazily in handle(), using the isolation and reservations set beforehand. It
 * ends by commit, rollback or commit retaining, each of which emits ended() only after the engine
 * call succeeds. The object registers with its connection on construction, and unregisters on
 * destruction while that connection still exists.
 */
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

void Transaction::setIsolation(Isolation isolation, int lockTimeoutSeconds)
{
    m_isolation = isolation;
    m_lockTimeout = lockTimeoutSeconds;
}

void Transaction::reserveForWriting(const QString& table)
{
    // Names are never removed and a repeated name is added again; they apply to every later start.
    m_reserved << table;
}

ITransaction* Transaction::handle()
{
    if (!m_handle) {
        IAttachment* att = connection().attachment();
        fb::guarded([&] {
            fb::Status st;
            // With snapshot isolation and no reserved tables, no parameter buffer is passed and
            // the engine's defaults apply.
            if (m_isolation == Isolation::Snapshot && m_reserved.isEmpty()) {
                m_handle.reset(att->startTransaction(&st, 0, nullptr));
                return;
            }
            // Otherwise each start asks for write access, lock waiting for m_lockTimeout seconds
            // and one protected write lock per reserved table; the timeout is sent in snapshot
            // mode too whenever tables are reserved.
            const fb::Disposable<IXpbBuilder> tpb(fb::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0));
            tpb->insertTag(&st, isc_tpb_write);
            if (m_isolation == Isolation::Snapshot) {
                tpb->insertTag(&st, isc_tpb_concurrency);
            } else {
                tpb->insertTag(&st, isc_tpb_read_committed);
                tpb->insertTag(&st, isc_tpb_rec_version);
            }
            tpb->insertTag(&st, isc_tpb_wait);
            tpb->insertInt(&st, isc_tpb_lock_timeout, m_lockTimeout);
            for (const QString& table : std::as_const(m_reserved)) {
                tpb->insertString(&st, isc_tpb_lock_write, table.toUtf8().constData());
                tpb->insertTag(&st, isc_tpb_protected);
            }
            m_handle.reset(att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st)));
        });
    }
    return m_handle.get();
}

void Transaction::commitRetaining()
{
    if (!m_handle)
        return;
    fb::guarded([&] {
        fb::Status st;
        m_handle->commitRetaining(&st);
    });
    // The handle stays: the same transaction goes on after the commit.
    emit ended();
}

void Transaction::forgetHandle()
{
    m_handle.reset();
}

void Transaction::commit()
{
    if (!m_handle)
        return;
    fb::guarded([&] {
        fb::Status st;
        m_handle->commit(&st);
    });
    // Only reached when the commit succeeded; a failing commit throws with the handle still held
    // and no ended().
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
