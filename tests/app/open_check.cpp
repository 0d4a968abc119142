// Starts as the program does (a lock folder of the user's first) and opens a
// catalogue, for tests that need another process or another user:
//
//   open-check connection PATH
//       opens a connection on PATH and closes it again;
//   open-check datamodule [PATH]
//       creates the data module on the catalogue PATH (none: the default path
//       in the data folder) with a recording message service.
//
// Prints one JSON object: lockFolder (FIREBIRD_LOCK in use), opened, and
// error (connection) or boxes (datamodule, the texts of the boxes shown).
// Exit code: 0 when opened, 1 when not, 2 for a usage error.

#include "core/ProgramValues.h"
#include "core/SettingsStore.h"
#include "catalogue/ConnectionParameters.h"
#include "catalogue/DTMTavolin.h"
#include "core/DataLocation.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Dataset.h"
#include "db/EngineLockFolder.h"
#include "core/ScriptedMessageService.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void print(QJsonObject result)
{
    result.insert(QStringLiteral("lockFolder"), qEnvironmentVariable("FIREBIRD_LOCK"));
    QFile out;
    if (out.open(stdout, QIODevice::WriteOnly)) {
        out.write(QJsonDocument(result).toJson(QJsonDocument::Compact) + '\n');
        out.flush();
    }
}

int openConnection(const QString& path)
{
    db::Connection connection;
    connection.setDatabaseName(path);
    connection.setParameters(catalogueConnectionParameters());
    try {
        connection.open();
    } catch (const db::DatabaseError& e) {
        print({{"opened", false}, {"error", e.text()}});
        return 1;
    }
    print({{"opened", true}});
    connection.close();
    return 0;
}

int startDataModule(const QString& path)
{
    if (!path.isEmpty())
        SettingsStore().writeText(QStringLiteral("Database"), QStringLiteral("Databasename"), path);
    ProgramValues values;
    ScriptedMessageService messages;
    determineDataFolder(values, {}, qEnvironmentVariable("HOME"), messages);
    TDTMTavolin module(values, messages);
    module.DataModuleCreate();
    QJsonArray boxes;
    for (const ScriptedMessageService::Box& box : messages.boxes())
        boxes.append(box.text);
    const bool opened = module.IBDbTavolin->isOpen() && module.IBTableTavolin->isActive();
    print({{"opened", opened}, {"boxes", boxes}});
    return opened ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    db::useOwnEngineLockFolder();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("connection"))
        return openConnection(args[1]);
    if ((args.size() == 1 || args.size() == 2) && args[0] == QLatin1String("datamodule"))
        return startDataModule(args.value(1));
    QFile err;
    if (err.open(stderr, QIODevice::WriteOnly))
        err.write("usage: open-check connection PATH | open-check datamodule [PATH]\n");
    return 2;
}
