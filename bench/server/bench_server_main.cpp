// bench-server [N]
// Generates a catalogue of N rows (default 100,000) in a temporary folder,
// starts a Firebird server of its own (the tests' scripts), copies the file
// into the server's data folder and opens the data module on both: the
// copy on the server as its administrator, the original through the
// embedded engine. Prints one RESULT line per figure; progress goes to
// stderr. The server is stopped on every way out.

#include "bench/catalogue/BenchEnvironment.h"
#include "bench/catalogue/GenerateTimed.h"
#include "bench/catalogue/CatalogueGenerator.h"
#include "bench/catalogue/RowsArgument.h"
#include "bench/catalogue/Timing.h"
#include "bench/server/BenchServer.h"
#include "bench/server/ScopedEnvironment.h"
#include "bench/server/ServerFigures.h"
#include "catalogue/CatalogueSchema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <stdexcept>

namespace {

constexpr int kDefaultRows = 100'000;
constexpr int kRuns = 9;
constexpr int kNavigationRuns = 9;

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::optional<int> rowsGiven = rowsArgument(app.arguments(), kDefaultRows, 2, err);
    if (!rowsGiven)
        return 2;
    const int rows = *rowsGiven;
    try {
        BenchEnvironment environment;
        const QString localPath = environment.filePath(QStringLiteral("catalogue.fdb"));
        generateTimed(localPath, rows, err);

        BenchServer server;
        // Far quicker than the same inserts over the network; the server runs
        // as this user, so the copy is its own.
        const QString fileName = QStringLiteral("catalogue.fdb");
        QFile local(localPath);
        if (!local.copy(server.dataFolder() + u'/' + fileName))
            throw std::runtime_error(
                "cannot copy the catalogue into the server's data folder: " + local.errorString().toStdString());

        // The data module takes a server's login from the environment. The
        // file was made locally, so the administrator owns it and needs no role.
        ScopedEnvironment user("ISC_USER", server.administratorName().toUtf8());
        ScopedEnvironment password("ISC_PASSWORD", server.administratorPassword().toUtf8());
        BenchDataModule embedded(localPath);
        BenchDataModule remote(server.databaseName(fileName));
        auto report = [&](const Figure& f) {
            out << resultLine(f) << '\n';
            out.flush();
        };
        report(serverOpenAndLastFigure(remote.module(), kRuns));
        report(serverNavigationStepFigure(embedded.module(), remote.module(), kNavigationRuns));
    } catch (const std::exception& e) {
        err << "bench-server: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
