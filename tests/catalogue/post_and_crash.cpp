// Opens the catalogue given as the only argument, posts one row through the
// catalogue dataset and is killed before anything is closed.

#include "catalogue/CatalogueFields.h"
#include "UnclosedDataset.h"

#include <QCoreApplication>
#include <QDateTime>
#include <csignal>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    db::Dataset* tavolin = openUnclosedDataset(app.arguments().value(1), QStringLiteral("TAVOLIN"), tavolinFields());
    tavolin->append();
    tavolin->setValue(QStringLiteral("SATUEIBI"), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC));
    tavolin->setValue(QStringLiteral("TITLE"), QStringLiteral("生き残り"));
    tavolin->post();
    std::raise(SIGKILL);
    return 0;
}
