// bench-catalogue [N]
// Generates a catalogue of N rows (default 100,000) and one of 1,000 in a
// temporary folder, opens the data module on each and prints one RESULT line
// per figure. Progress goes to stderr.

#include "bench/catalogue/BenchEnvironment.h"
#include "bench/catalogue/GenerateTimed.h"
#include "bench/catalogue/CatalogueFigures.h"
#include "bench/catalogue/CatalogueGenerator.h"
#include "bench/catalogue/RowsArgument.h"
#include "bench/catalogue/Timing.h"
#include "catalogue/CatalogueSchema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Row count of the large catalogue when no argument is given.
constexpr int kDefaultRows = 100'000;
// Size of the small catalogue; it is capped below at the large one's row count.
constexpr int kSmallRows = 1'000;
constexpr int kRuns = 9;
// Runs for the navigation step, which is measured on both the small and the large catalogue.
constexpr int kNavigationRuns = 9;

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Exit code 2 means a bad argument, given before any file is made; 1 means a failure while
    // running; 0 means success.
    const std::optional<int> rowsGiven = rowsArgument(app.arguments(), kDefaultRows, 2, err);
    if (!rowsGiven)
        return 2;
    const int rows = *rowsGiven;
    try {
        BenchEnvironment environment;
        const QString largePath = environment.filePath(QStringLiteral("large.fdb"));
        const QString smallPath = environment.filePath(QStringLiteral("small.fdb"));
        // The small catalogue is made first. With N below 1,000 both catalogues get N rows; for
        // example, N=500 makes two 500-row files.
        generateTimed(smallPath, qMin(kSmallRows, rows), err);
        generateTimed(largePath, rows, err);

        BenchDataModule large(largePath);
        BenchDataModule small(smallPath);
        // Each line is flushed at once, so figures already printed stay visible even if a later
        // figure throws.
        auto report = [&](const Figure& f) {
            out << resultLine(f) << '\n';
            out.flush();
        };
        report(openMemoryFigure(large.module()));
        report(openAndLastFigure(large.module(), kRuns));
        report(refreshFigure(large.module(), kRuns));
        report(likeRereadFigure(large.module(), kRuns));
        report(navigationStepFigure(small.module(), large.module(), kNavigationRuns));
    } catch (const std::exception& e) {
        err << "bench-catalogue: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
