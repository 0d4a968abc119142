// bench-window [ROWS]
// Generates a catalogue of ROWS records (default 100,000) in a temporary
// folder, with a picture in each of the last few hundred, starts the
// catalogue window on it headless and prints one RESULT line per figure.
// Progress goes to stderr.

#include "bench/catalogue/BenchEnvironment.h"
#include "bench/catalogue/CatalogueGenerator.h"
#include "bench/catalogue/RowsArgument.h"
#include "bench/catalogue/Timing.h"
#include "bench/window/DistinctPictures.h"
#include "bench/window/StartedWindow.h"
#include "bench/window/WindowFigures.h"
#include "catalogue/CatalogueSchema.h"
#include "catalogue/DTMTavolin.h"
#include "db/Dataset.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

constexpr int kDefaultRows = 100'000;
// The figures move back from the last record: navigation one record a run,
// the grid one screen (a handful of records) a run, warm-ups included.
constexpr int kPictureRows = 300;
constexpr int kRuns = 9;

void generate(const QString& path, int rows, QTextStream& progress)
{
    GeneratorOptions options;
    options.rowCount = rows;
    options.pictureRows = PictureRange{std::max(1, rows - kPictureRows + 1), rows};
    const double ms = timeMs([&] {
        createCatalogue(path);
        fillCatalogue(path, options);
    });
    progress << "# generated " << rows << " rows (pictures in rows " << options.pictureRows->first << "-"
             << options.pictureRows->last << " and every " << options.pictureEvery << "th) in "
             << QString::number(ms / 1000, 'f', 1) << " s, " << QFileInfo(path).size() / (1024 * 1024) << " MB\n";
    progress.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    // Headless unless the caller chose a platform: the figures paint into
    // the offscreen backing store just as into a screen's.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::optional<int> rowsGiven = rowsArgument(app.arguments(), kDefaultRows, 100, err);
    if (!rowsGiven)
        return 2;
    const int rows = *rowsGiven;
    try {
        BenchEnvironment environment;
        const QString path = environment.filePath(QStringLiteral("catalogue.fdb"));
        generate(path, rows, err);
        {
            BenchDataModule module(path);
            const int n
                = makePicturesDistinct(*module.module().IBTableTavolin, std::max(1, rows - kPictureRows + 1), rows);
            err << "# made the pictures of " << n << " records differ in their bytes\n";
            err.flush();
        }

        auto report = [&](const Figure& f) {
            out << resultLine(f) << '\n';
            out.flush();
        };
        // QUILLMOOR_BENCH_ONLY=<figure name> runs one figure, and
        // QUILLMOOR_BENCH_RUNS more runs of it, e.g. under a profiler.
        const QString only = qEnvironmentVariable("QUILLMOOR_BENCH_ONLY");
        const int runs = qEnvironmentVariableIntValue("QUILLMOOR_BENCH_RUNS") > 0
            ? qEnvironmentVariableIntValue("QUILLMOOR_BENCH_RUNS")
            : kRuns;
        const auto wanted = [&](const char* name) { return only.isEmpty() || only == QLatin1String(name); };
        if (wanted("startup-first-card"))
            report(startupFigure(path, runs));
        {
            StartedWindow started;
            if (wanted("navigation-step"))
                report(navigationStepFigure(started, runs));
            if (wanted("grid-screen"))
                report(gridScreenFigure(started, runs));
        }
    } catch (const std::exception& e) {
        err << "bench-window: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
