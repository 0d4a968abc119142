// bench-report
// Printing the catalogue list in the default layout: preparing 1,000 records
// (a picture in each) and writing them as a PDF, against decoding their
// pictures at the printed size alone, each side reading the pictures from
// the catalogue dataset; and the peak memory of preparing and writing
// 10,000 records against that of 1,000. Prints one RESULT line per figure.

#include "bench/catalogue/BenchEnvironment.h"
#include "bench/catalogue/CatalogueGenerator.h"
#include "bench/catalogue/Figure.h"
#include "bench/catalogue/ProcessMemory.h"
#include "bench/catalogue/Timing.h"
#include "catalogue/CatalogueColumns.h"
#include "catalogue/CatalogueSchema.h"
#include "catalogue/DTMTavolin.h"
#include "db/Dataset.h"
#include "imaging/JpegCodec.h"
#include "report/CatalogueRowSource.h"
#include "report/DefaultLayout.h"
#include "report/PagePainter.h"
#include "report/ReportPreparer.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

namespace {

constexpr int kTimedRecords = 1'000;
constexpr int kLargeRecords = 10'000;
constexpr int kRuns = 5;
constexpr double kTimeTarget = 2.0;
constexpr double kMemoryTarget = 1.5;
// The PDF's resolution, at which the picture box of 33 x 28 mm is drawn.
constexpr double kDpi = 300;

QSize printedPictureSize()
{
    return QSize(qRound(33 / 25.4 * kDpi), qRound(28 / 25.4 * kDpi));
}

// Prepares the records in view and writes them as a PDF; returns the pages.
int printToPdf(const db::Dataset& photos, const QString& pdf)
{
    const report::CatalogueRowSource rows(photos);
    const report::PreparedReport prepared = report::prepareReport(report::defaultLayout(), rows);
    report::exportPdf(prepared, pdf);
    return int(prepared.pages.size());
}

// Reads every picture from the dataset and decodes it at the printed size,
// as the painting does; returns the pictures decoded.
int decodePictures(const db::Dataset& photos)
{
    const int field = photos.fieldIndex(catalogue::col::GAZOU);
    int decoded = 0;
    for (int row = 0; row < photos.recordCount(); ++row) {
        const QByteArray jpeg = photos.valueAt(row, field).toByteArray();
        if (jpeg.isEmpty())
            continue;
        const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
        const imaging::Raster raster
            = imaging::decodeJpeg(jpeg, imaging::coveringScale({info.width, info.height}, printedPictureSize()));
        decoded += raster.width > 0 ? 1 : 0;
    }
    return decoded;
}

// A catalogue of records rows, every pictureEvery-th with a picture, opened
// by the data module as the program opens it.
struct BenchCatalogue
{
    BenchCatalogue(const BenchEnvironment& environment, const QString& name, int records, int pictureEvery)
        : path(environment.filePath(name))
    {
        createCatalogue(path);
        GeneratorOptions options;
        options.rowCount = records;
        options.pictureEvery = pictureEvery;
        fillCatalogue(path, options);
        module = std::make_unique<BenchDataModule>(path);
    }
    db::Dataset& photos() { return *module->module().IBTableTavolin; }

    QString path;
    std::unique_ptr<BenchDataModule> module;
};

// The most memory resident at once while printing the catalogue's records.
qint64 printingPeak(db::Dataset& photos, const QString& pdf, bool& reset)
{
    releaseFreeHeap();
    reset = resetPeakResident();
    const int pages = printToPdf(photos, pdf);
    expect(pages == (photos.recordCount() + 15) / 16, QStringLiteral("printed %1 pages").arg(pages));
    QFile::remove(pdf);
    return peakResidentBytes();
}

} // namespace

int main(int argc, char* argv[])
{
    // Fonts and painting need a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        BenchEnvironment environment;
        const QString pdf = environment.filePath(QStringLiteral("list.pdf"));
        err << "# filling " << kTimedRecords << " records with pictures\n";
        err.flush();
        BenchCatalogue timed(environment, QStringLiteral("timed.fdb"), kTimedRecords, 1);
        db::Dataset& photos = timed.photos();
        expect(photos.recordCount() == kTimedRecords, QStringLiteral("%1 records in view").arg(photos.recordCount()));

        const PairedTimes t = timeAlternately(
            kRuns,
            [&](int) {
                int decoded = 0;
                const double ms = timeMs([&] { decoded = decodePictures(photos); });
                expect(decoded == kTimedRecords, QStringLiteral("decoded %1 pictures").arg(decoded));
                return ms;
            },
            [&](int) {
                int pages = 0;
                const double ms = timeMs([&] { pages = printToPdf(photos, pdf); });
                expect(pages == kTimedRecords / 16 + 1, QStringLiteral("printed %1 pages").arg(pages));
                expect(QFile(pdf).size() > 0, QStringLiteral("no PDF written"));
                QFile::remove(pdf);
                return ms;
            });
        out << resultLine(timedFigure(QStringLiteral("report-pdf-1000"), kTimeTarget, t,
            QStringLiteral("%1 records prepared in the default layout and written as PDF").arg(kTimedRecords),
            QStringLiteral("their pictures read and decoded at %1x%2")
                .arg(printedPictureSize().width())
                .arg(printedPictureSize().height())))
            << '\n';
        out.flush();

        bool resetSmall = false;
        const qint64 small = printingPeak(photos, pdf, resetSmall);
        timed.module.reset();

        err << "# filling " << kLargeRecords << " records, a picture in every tenth\n";
        err.flush();
        BenchCatalogue large(environment, QStringLiteral("large.fdb"), kLargeRecords, 10);
        expect(large.photos().recordCount() == kLargeRecords,
            QStringLiteral("%1 records in view").arg(large.photos().recordCount()));
        bool resetLarge = false;
        const qint64 big = printingPeak(large.photos(), pdf, resetLarge);
        Figure memory;
        memory.name = QStringLiteral("report-peak-memory-10000");
        memory.ratio = double(big) / double(small);
        memory.target = kMemoryTarget;
        memory.detail
            = QStringLiteral("peak resident %1 preparing and writing %2 records (%3 pictures) over %4 for %5 "
                             "(%5 pictures)%6")
                  .arg(megabytes(big))
                  .arg(kLargeRecords)
                  .arg(kLargeRecords / 10)
                  .arg(megabytes(small))
                  .arg(kTimedRecords)
                  .arg(resetSmall && resetLarge ? QString() : QStringLiteral(" (peak counted from process start)"));
        out << resultLine(memory) << '\n';
    } catch (const std::exception& e) {
        err << "bench-report: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
