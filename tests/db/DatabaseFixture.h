#pragma once

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A new, empty database file in a temporary folder, made by the layer
// itself, with one connection and one transaction on it. Tests make the
// tables they need with run(). Members go in reverse order: the
// transaction (rolling back what was not committed), the connection, then
// the folder.
struct DatabaseFixture
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("layer.fdb"));
    std::unique_ptr<db::Connection> connection;
    std::unique_ptr<db::Transaction> transaction;

    DatabaseFixture()
    {
        connection = std::make_unique<db::Connection>();
        connection->setDatabaseName(path);
        connection->createDatabase(QStringLiteral("UNICODE_FSS"));
        transaction = std::make_unique<db::Transaction>(*connection);
    }

    // Runs one statement without a result and commits it, so that DDL takes
    // effect for the statements after it.
    void run(const QString& sql)
    {
        db::Statement statement(*transaction);
        statement.setSql(sql);
        statement.execute();
        transaction->commitRetaining();
    }

    // The first column of the first row of a query (null when no row).
    QVariant scalar(const QString& sql)
    {
        db::Statement statement(*transaction);
        statement.setSql(sql);
        statement.execQuery();
        const QVariant v = statement.eof() ? QVariant() : statement.value(0);
        statement.close();
        return v;
    }

    // Closes (committing) and opens the file again, as a new run would.
    void reconnect()
    {
        connection->close();
        transaction.reset();
        connection = std::make_unique<db::Connection>();
        connection->setDatabaseName(path);
        connection->open();
        transaction = std::make_unique<db::Transaction>(*connection);
    }
};
