// Opens the catalogue given as the first argument and writes a theme list of
// 20,000 rows through the settings dialog's list saving. It says "saving"
// on standard output as it starts; the test kills it then, long before so
// many rows are written.

#include "catalogue/CatalogueFields.h"
#include "catalogue/ConnectionParameters.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Transaction.h"
#include "settings/MasterListSave.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    auto* connection = new db::Connection;
    connection->setDatabaseName(app.arguments().value(1));
    connection->setParameters(catalogueConnectionParameters());
    connection->open();
    auto* transaction = new db::Transaction(*connection);
    auto* themes = new db::Dataset(*transaction, QStringLiteral("THEME"));
    themes->setFieldDefs(themeFields());
    themes->setOrderBy(QStringLiteral("DISPORDER"));
    themes->open();
    QStringList rows;
    for (int i = 0; i < 20000; ++i)
        rows << QStringLiteral("新%1").arg(i);
    std::puts("saving");
    std::fflush(stdout);
    replaceMasterList(*themes, QStringLiteral("THEME"), rows, std::nullopt);
    return 0;
}
