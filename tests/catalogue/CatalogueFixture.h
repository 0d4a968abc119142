#pragma once

#include "catalogue/CatalogueSchema.h"
#include "catalogue/ConnectionParameters.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/FieldDef.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QTemporaryDir>
#include <QTest>
#include <QPair>
#include <QVariant>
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

    // An open dataset over table on this fixture's transaction.
    std::unique_ptr<db::Dataset> openDataset(
        const QString& table, const QList<db::FieldDef>& fields, const QString& orderBy) const
    {
        auto ds = std::make_unique<db::Dataset>(*transaction, table);
        ds->setFieldDefs(fields);
        ds->setOrderBy(orderBy);
        ds->open();
        return ds;
    }

    // The first column of the first row select gives, read through a new
    // connection as a new run would; "<none>" when there is no row.
    QVariant storedValue(const QString& select)
    {
        reconnect();
        db::Statement s(*transaction);
        s.setSql(select);
        s.execQuery();
        const QVariant value = s.eof() ? QVariant(QStringLiteral("<none>")) : s.value(0);
        s.close();
        return value;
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

// Appends a row with the given field values and posts it.
inline void addRow(db::Dataset& ds, const QList<QPair<QString, QVariant>>& values)
{
    ds.append();
    for (const auto& [field, value] : values)
        ds.setValue(field, value);
    ds.post();
}
