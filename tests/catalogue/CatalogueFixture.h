#pragma once

#include "catalogue/CatalogueSchema.h"
#include "catalogue/ConnectionParameters.h"
#include "db/Connection.h"
#include "db/Transaction.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A fresh, empty catalogue file in a temporary folder and a connection with
// one transaction on it, as the program opens it.
struct CatalogueFixture
{
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<db::Connection> connection;
    std::unique_ptr<db::Transaction> transaction;

    CatalogueFixture()
    {
        path = dir.filePath(QStringLiteral("MarrowinV3.fdb"));
        createCatalogue(path);
        reconnect();
    }

    ~CatalogueFixture()
    {
        if (connection)
            connection->close();
        transaction.reset();
        connection.reset();
    }

    // Closes (committing) and opens the file again, as a new run would.
    void reconnect()
    {
        if (connection)
            connection->close();
        transaction.reset();
        connection = std::make_unique<db::Connection>();
        connection->setDatabaseName(path);
        connection->setParameters(catalogueConnectionParameters());
        connection->open();
        transaction = std::make_unique<db::Transaction>(*connection);
    }
};
