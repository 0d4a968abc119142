// quillmoor-catalogue [--help] [--version] create [--] PATH
// Creates an empty catalogue database; never overwrites an existing file.
// Exit code: 0 when created, 1 when it could not be (the reason on stderr,
// on one line), 2 for a usage error.

#include "catalogue/CatalogueSchema.h"
#include "core/CommandLine.h"
#include "db/DatabaseError.h"
#include "db/EngineLockFolder.h"

#include <QCoreApplication>
#include <QTextStream>

#include <exception>

namespace {

CommandLineSpec commandLine()
{
    return {
        QStringLiteral("quillmoor-catalogue"),
        QStringLiteral("[オプション] create [--] PATH"),
        QStringLiteral("PATH に空のカタログ（データベースファイル）を作成します。既にあるファイルは上書きしません。"),
        {},
    };
}

} // namespace

int main(int argc, char* argv[])
{
    // Before anything can load the database engine.
    db::useOwnEngineLockFolder();
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const CommandLineSpec spec = commandLine();
    CommandLineRequest request = parseCommandLine(spec, app.arguments());
    const QStringList& args = request.positional;
    if (request.action == CommandLineRequest::Action::Run && (args.size() != 2 || args[0] != QLatin1String("create")))
        request = refuseCommandLine(spec, QStringLiteral("create と作成するファイルのパスを指定してください。"));
    if (request.action != CommandLineRequest::Action::Run)
        return reportCommandLine(request);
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
