#pragma once

#include "db/FirebirdHandle.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace Firebird {
class ITransaction;
}

namespace db {

class Connection;

// A transaction on one connection that starts by itself on first use.
// By default no isolation parameters are given, so the engine's default
// (snapshot, waiting on locks) applies; read committed with a lock timeout
// lets a transaction that lives long see what other users commit. Committing with retain keeps the same transaction context going.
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

    enum class Isolation { Snapshot, ReadCommitted };
    // Applies from the next start of the transaction. lockTimeoutSeconds
    // bounds the wait for a row another transaction holds (read committed).
    void setIsolation(Isolation isolation, int lockTimeoutSeconds = 5);
    Isolation isolation() const { return m_isolation; }
    // Reserves a table for this transaction's writes from its next start:
    // others may read it but not write it until this one ends, and a second
    // reserving transaction waits (up to the lock timeout) to start.
    void reserveForWriting(const QString& table);

    // The running transaction, started now when none is active.
    Firebird::ITransaction* handle();
    bool isActive() const { return bool(m_handle); }

    // Makes everything done so far durable and keeps the context; no-op when
    // inactive.
    void commitRetaining();
    void commit();
    void rollback();
    // Lets the handle go without a word to the server (the connection to it
    // is lost); the next use starts a new transaction.
    void forgetHandle();

signals:
    // Emitted after commit, rollback or commit retaining.
    void ended();

private:
    // The connection may go first when both are children of one owner.
    QPointer<Connection> m_connection;
    fb::Handle<Firebird::ITransaction> m_handle;
    Isolation m_isolation = Isolation::Snapshot;
    int m_lockTimeout = 5;
    QStringList m_reserved;
};

} // namespace db
