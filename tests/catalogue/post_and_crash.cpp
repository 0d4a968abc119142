// Opens the catalogue given as the only argument, posts one row through the
// catalogue dataset and is killed before anything is closed.

#include "catalogue/CatalogueFields.h"
#include "catalogue/ConnectionParameters.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <csignal>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    auto* connection = new db::Connection;
    connection->setDatabaseName(app.arguments().value(1));
    connection->setParameters(catalogueConnectionParameters());
    connection->open();
    auto* transaction = new db::Transaction(*connection);
    auto* tavolin = new db::Dataset(*transaction, QStringLiteral("TAVOLIN"));
    tavolin->setFieldDefs(tavolinFields());
    tavolin->open();
    tavolin->append();
    tavolin->setValue(QStringLiteral("SATUEIBI"), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC));
    tavolin->setValue(QStringLiteral("TITLE"), QStringLiteral("生き残り"));
    tavolin->post();
    std::raise(SIGKILL);
    return 0;
}
