// quillmoor-catalogue create PATH
// Creates an empty catalogue database; never overwrites an existing file.

#include "catalogue/CatalogueSchema.h"
#include "db/DatabaseError.h"
#include "db/EngineLockFolder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // Before anything can load the database engine.
    db::useOwnEngineLockFolder();
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2 || args[0] != QLatin1String("create")) {
        err << "使い方: quillmoor-catalogue create PATH\n";
        return 2;
    }
    try {
        createCatalogue(args[1]);
    } catch (const db::DatabaseError& e) {
        err << "quillmoor-catalogue: " << e.text() << '\n';
        return 1;
    }
    QTextStream(stdout) << "空のカタログを作成しました: " << args[1] << '\n';
    return 0;
}
