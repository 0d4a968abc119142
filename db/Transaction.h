#pragma once

#include "db/FirebirdHandle.h"

#include <QObject>
#include <QPointer>

namespace Firebird {
class ITransaction;
}

namespace db {

class Connection;

// A transaction on one connection that starts by itself on first use.
// No isolation parameters are given, so the server's default (snapshot)
// applies. Committing with retain keeps the same transaction context going.
// Closing the connection commits it; destroying an active transaction rolls
// it back (the engine's own rule for a released transaction).
class Transaction : public QObject
{
    Q_OBJECT
public:
    explicit Transaction(Connection& connection, QObject* parent = nullptr);
    ~Transaction() override;

    // The connection the transaction was made on; throws when that
    // connection object is gone.
    Connection& connection() const;

    // The running transaction, started now when none is active.
    Firebird::ITransaction* handle();
    bool isActive() const { return bool(m_handle); }

    // Makes everything done so far durable and keeps the context; no-op when
    // inactive. While commits are held (HeldCommits) it does nothing: the
    // holder commits the whole series at its end.
    void commitRetaining();
    // Undoes everything not yet committed and keeps the context.
    void rollbackRetaining();
    void commit();
    void rollback();

signals:
    // Emitted after commit, rollback or commit retaining.
    void ended();

private:
    friend class HeldCommits;

    // The connection may go first when both are children of one owner.
    QPointer<Connection> m_connection;
    fb::Handle<Firebird::ITransaction> m_handle;
    int m_commitHolds = 0;
};

} // namespace db
