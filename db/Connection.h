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
// connection (so that nothing posted is lost) and detaches; a connection to
// a server that is lost just lets its handles go. Errors throw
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
        // Seconds to wait for a server to answer the attach; 0 for the
        // client's own default (three minutes).
        int connectTimeoutSeconds = 0;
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
    // detaches. When closed, does nothing unless a failed reattach left
    // datasets holding rows: they are posted and closed.
    void close();
    bool isOpen() const { return bool(m_attachment); }
    // Open, or closed by a failed reattach with datasets still holding the
    // lost server's rows: close() has something to do.
    bool isInUse() const;
    // Whether the database answers; false when closed or the server is lost.
    bool ping();
    // After the server was lost (see ping): lets every handle of the old
    // attachment go without asking the server, which would not answer, and
    // attaches anew with the same name and parameters. The datasets keep
    // their rows and the row being edited: a row read before is found again
    // by its key and the values read, so it can still be posted. Throws
    // DatabaseError when the server is still out of reach; the connection is
    // then closed.
    void reattach();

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
    // The attachment's handles are gone without a word to the server:
    // statements let theirs go.
    void handlesLost();

private:
    friend class Dataset;
    friend class Transaction;
    void addTransaction(Transaction* t);
    void removeTransaction(Transaction* t);
    void addDataset(Dataset* d);
    void removeDataset(Dataset* d);
    QByteArray connectionBlock(bool forCreate, const QString& charset) const;
    void forgetHandles();

    QString m_databaseName;
    Parameters m_parameters;
    fb::Handle<Firebird::IAttachment> m_attachment;
    QList<Transaction*> m_transactions;
    QList<Dataset*> m_datasets;
};

} // namespace db
