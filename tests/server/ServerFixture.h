#pragma once

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QUuid>

// The Firebird server that tests/server/start-server.sh started for this test
// run (CTest fixture quillmoor_server; register a test with
// quillmoor_use_server). It listens on 127.0.0.1 and a port of its own and
// keeps its databases in one temporary folder; its administrator is SYSDBA
// with a password made for the run. Users created here stay until the run
// ends, so each test names its own. The tests take the server in turn; one
// that stops it starts it again before it ends.
//
//   ServerFixture server;
//   QVERIFY2(server.ready(), qPrintable(server.problem));
//   const QString name = server.freshDatabaseName();   // 127.0.0.1/port:/tmp/…/data/….fdb
//   server.createUser("ALICE", "pw");
struct ServerFixture
{
    int port = 0;
    QString dataFolder;
    QString administratorName;
    QString administratorPassword;
    // Why the server cannot be used; empty when ready().
    QString problem;

    ServerFixture() { readState(); }

    bool ready() const { return problem.isEmpty(); }

    // The name that reaches file on this server, e.g. "127.0.0.1/41234:/tmp/x/data/c.fdb".
    QString databaseName(const QString& file) const
    {
        return QStringLiteral("127.0.0.1/%1:%2/%3").arg(port).arg(dataFolder, file);
    }

    // The name that reaches an alias of this server's databases.conf; its
    // security database is "security.db".
    QString aliasName(const QString& alias) const { return QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(alias); }

    // The name of a database file no test of this run has used.
    QString freshDatabaseName() const
    {
        return databaseName(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".fdb"));
    }

    // Whether the file of a database on this server exists.
    bool databaseFileExists(const QString& name) const { return QFile::exists(name.mid(name.indexOf(u':') + 1)); }

    db::Connection::Parameters administrator() const
    {
        db::Connection::Parameters p;
        p.userName = administratorName;
        p.password = administratorPassword;
        return p;
    }

    static db::Connection::Parameters user(
        const QString& name, const QString& password, const QString& role = QString())
    {
        db::Connection::Parameters p;
        p.userName = name;
        p.password = password;
        p.role = role;
        return p;
    }

    // Runs statements as the administrator on the database name, each
    // committed before the next; throws db::DatabaseError.
    void runAsAdministrator(const QString& name, const QStringList& statements) const
    {
        db::Connection connection;
        connection.setDatabaseName(name);
        connection.setParameters(administrator());
        connection.open();
        db::Transaction transaction(connection);
        for (const QString& sql : statements) {
            db::Statement statement(transaction);
            statement.setSql(sql);
            statement.execute();
            transaction.commitRetaining();
        }
        connection.close();
    }

    // Makes an ordinary user of the server (SRP), or gives an existing one
    // this password. Users live in the server's security database, reached
    // here through its alias.
    void createUser(const QString& name, const QString& password) const
    {
        QString quoted = password;
        quoted.replace(u'\'', QStringLiteral("''"));
        runAsAdministrator(aliasName(QStringLiteral("security.db")),
            {QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2' USING PLUGIN Srp").arg(name, quoted)});
    }

    // Stops the server, keeping its folder and databases: connections to it
    // fail until start(). False (with problem set) when it did not stop.
    bool stop() { return runScript(QStringLiteral("stop-server.sh"), QStringLiteral("--keep")); }

    // Starts the server stopped by stop() again, on the same port and folder.
    // False (with problem set) when it did not come back.
    bool start()
    {
        if (!runScript(QStringLiteral("start-server.sh"), QStringLiteral("--again")))
            return false;
        readState();
        return ready();
    }

    // Stops the server and starts it again, as after a restart of the
    // machine it runs on.
    bool restart() { return stop() && start(); }

private:
    void readState()
    {
        QFile file(QStringLiteral(QUILLMOOR_SERVER_STATE));
        if (!file.open(QIODevice::ReadOnly)) {
            problem = QStringLiteral("No test server: %1 is missing. Run the test through ctest, whose fixture "
                                     "quillmoor_server starts the server.")
                          .arg(file.fileName());
            return;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            const QByteArray key = line.left(eq);
            const QString value = QString::fromUtf8(line.mid(eq + 1));
            if (key == "PORT")
                port = value.toInt();
            else if (key == "DATA")
                dataFolder = value;
            else if (key == "USER")
                administratorName = value;
            else if (key == "PASSWORD")
                administratorPassword = value;
        }
        problem = port > 0 && !dataFolder.isEmpty() && !administratorPassword.isEmpty()
            ? QString()
            : QStringLiteral("Incomplete test server state in %1").arg(file.fileName());
    }

    bool runScript(const QString& script, const QString& option)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(
            QStringLiteral(QUILLMOOR_SERVER_SCRIPTS "/") + script, {QStringLiteral(QUILLMOOR_SERVER_STATE), option});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            problem = script + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAll());
            return false;
        }
        return true;
    }
};
