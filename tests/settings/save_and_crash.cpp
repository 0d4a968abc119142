// Opens the catalogue given as the first argument and writes the theme list
// "新1", "新2", "新3" through the settings dialog's list saving, killing
// itself as the second new row is about to be posted: the old list is
// deleted and the first new row inserted, the save is not over.

#include "catalogue/CatalogueFields.h"
#include "catalogue/ConnectionParameters.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/EntryHolder.h"
#include "db/Transaction.h"
#include "settings/MasterListSave.h"

#include <QCoreApplication>
#include <csignal>

namespace {

// Every post asks the dataset's entry holders first.
class KillOnSecondPost : public db::EntryHolder
{
public:
    void takeEntry() override
    {
        if (++m_posts == 2)
            std::raise(SIGKILL);
    }

private:
    int m_posts = 0;
};

} // namespace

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
    KillOnSecondPost killer;
    themes->addEntryHolder(&killer);
    replaceMasterList(*themes, QStringLiteral("THEME"),
        {QStringLiteral("新1"), QStringLiteral("新2"), QStringLiteral("新3")}, std::nullopt);
    return 0;
}
