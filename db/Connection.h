#pragma once

#include "db/FirebirdHandle.h"

#include <QObject>
#include <QString>

namespace Firebird {
class IAttachment;
}

namespace db {

class Dataset;
class Transaction;

// One attachment to a Firebird database. A plain file path opens the file
// through the embedded engine; "host:/path/file.fdb" reaches a server. The
// database name is passed to the client unchanged.
//
// Closing first posts the row each dataset on the connection is editing; a
// row that cannot be posted stops the close with its error, and the
// connection stays open. Then it commits every transaction started on the
// connection (so that nothing posted is lost) and detaches. Errors throw
// db::DatabaseError.
class Connection : public QObject
{
    Q_OBJECT
public:
    struct Parameters
    {
        QString userName = QStringLiteral("SYSDBA");
        QString password;
        QString lcCtype = QStringLiteral("UNICODE_FSS");
        // SQL role to connect with; empty for none.
        QString role;
    };

    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    void setDatabaseName(const QString& name) { m_databaseName = name; }
    QString databaseName() const { return m_databaseName; }
    void setParameters(const Parameters& p) { m_parameters = p; }
    const Parameters& parameters() const { return m_parameters; }

    // Attaches to the database; does nothing when already open.
    void open();
    // Posts the datasets' rows, commits the connection's transactions and
    // detaches; does nothing when closed.
    void close();
    bool isOpen() const { return bool(m_attachment); }

    // The attachment; throws when the connection is closed.
    Firebird::IAttachment* attachment() const;

    // Creates a new database file (dialect 3) with the given default character
    // set and leaves the connection open on it.
    void createDatabase(const QString& defaultCharset);

signals:
    // Emitted before the transactions are committed and the attachment goes:
    // datasets close and statements free their handles here.
    void aboutToClose();
    void opened();

private:
    friend class Dataset;
    friend class Transaction;
    void addTransaction(Transaction* t);
    void removeTransaction(Transaction* t);
    void addDataset(Dataset* d);
    void removeDataset(Dataset* d);
    QByteArray connectionBlock(bool forCreate, const QString& charset) const;

    QString m_databaseName;
    Parameters m_parameters;
    fb::Handle<Firebird::IAttachment> m_attachment;
    QList<Transaction*> m_transactions;
    QList<Dataset*> m_datasets;
};

} // namespace db
