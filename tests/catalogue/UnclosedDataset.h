#pragma once

#include "catalogue/ConnectionParameters.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Transaction.h"

// For the child processes that die half way through a write: a dataset on
// the catalogue file at path, over a connection and a transaction that are
// never closed (the process is killed with them open).
inline db::Dataset* openUnclosedDataset(
    const QString& path, const QString& table, const QList<db::FieldDef>& fields, const QString& orderBy = {})
{
    auto* connection = new db::Connection;
    connection->setDatabaseName(path);
    connection->setParameters(catalogueConnectionParameters());
    connection->open();
    auto* transaction = new db::Transaction(*connection);
    auto* dataset = new db::Dataset(*transaction, table);
    dataset->setFieldDefs(fields);
    dataset->setOrderBy(orderBy);
    dataset->open();
    return dataset;
}
