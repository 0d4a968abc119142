// Opens the catalogue given as the first argument and writes a theme list of
// 20,000 rows through the settings dialog's list saving. It says "saving"
// on standard output as it starts; the test kills it then, long before so
// many rows are written.

#include "catalogue/CatalogueFields.h"
#include "UnclosedDataset.h"
#include "settings/MasterListSave.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    db::Dataset* themes = openUnclosedDataset(
        app.arguments().value(1), QStringLiteral("THEME"), themeFields(), QStringLiteral("DISPORDER"));
    QStringList rows;
    for (int i = 0; i < 20000; ++i)
        rows << QStringLiteral("新%1").arg(i);
    std::puts("saving");
    std::fflush(stdout);
    replaceMasterList(*themes, QStringLiteral("THEME"), rows, std::nullopt);
    return 0;
}
