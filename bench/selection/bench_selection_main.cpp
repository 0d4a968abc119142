// bench-selection [ROWS]
// Generates a catalogue of ROWS records (default 100,000) without pictures
// in a temporary folder, starts the catalogue window on it headless and
// prints the RESULT line of the select button. Progress goes to stderr.

#include "bench/catalogue/BenchEnvironment.h"
#include "bench/catalogue/CatalogueGenerator.h"
#include "bench/catalogue/RowsArgument.h"
#include "bench/catalogue/Timing.h"
#include "bench/selection/SelectionFigure.h"
#include "bench/window/StartedWindow.h"
#include "core/SettingsStore.h"
#include "catalogue/CatalogueSchema.h"

#include <QApplication>
#include <QTextStream>

namespace {

constexpr int kDefaultRows = 100'000;
constexpr int kRuns = 9;

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::optional<int> rowsGiven = rowsArgument(app.arguments(), kDefaultRows, 1000, err);
    if (!rowsGiven)
        return 2;
    const int rows = *rowsGiven;
    try {
        BenchEnvironment environment;
        const QString path = environment.filePath(QStringLiteral("catalogue.fdb"));
        GeneratorOptions options;
        options.rowCount = rows;
        // The selection reads no picture; the rows' text columns are what
        // the database scans.
        options.pictureEvery = 0;
        const double ms = timeMs([&] {
            createCatalogue(path);
            fillCatalogue(path, options);
        });
        err << "# generated " << rows << " rows in " << QString::number(ms / 1000, 'f', 1) << " s\n";
        err.flush();

        SettingsStore().writeText(QStringLiteral("Database"), QStringLiteral("Databasename"), path);
        StartedWindow started;
        out << resultLine(selectionFigure(started, kRuns)) << '\n';
        out.flush();
    } catch (const std::exception& e) {
        err << "bench-selection: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
