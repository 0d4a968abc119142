// quillmoor-catalogue create PATH
// Creates an empty catalogue database; never overwrites an existing file.
// Exit code: 0 when created, 1 when it could not be (the reason on stderr,
// on one line), 2 for a usage error.

#include "catalogue/CatalogueSchema.h"
#include "db/DatabaseError.h"
#include "db/EngineLockFolder.h"

#include <QCoreApplication>
#include <QTextStream>

#include <exception>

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
        err << "quillmoor-catalogue: " << e.reason() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << "quillmoor-catalogue: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    QTextStream(stdout) << "空のカタログを作成しました: " << args[1] << '\n';
    return 0;
}
