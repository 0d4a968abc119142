// bench-import
// The photo import of a 6000 x 4000 camera JPEG with orientation 6, reduced
// to the import width 1024 and turned upright: from reading the file to the
// encoded bytes, the picture shown while the size is chosen included, against
// decoding that file once the way `djpeg -ppm -outfile /dev/null` does, in
// the same process. A second figure is the import's peak memory over the
// full-size raster. Prints one RESULT line per figure.

#include "bench/catalogue/BenchEnvironment.h"
#include "bench/catalogue/Figure.h"
#include "bench/catalogue/ProcessMemory.h"
#include "bench/catalogue/Timing.h"
#include "bench/import/DjpegDecode.h"
#include "bench/import/LargePhoto.h"
#include "catalogue/CatalogueColumns.h"
#include "catalogue/CatalogueSchema.h"
#include "catalogue/DTMTavolin.h"
#include "db/Dataset.h"
#include "exif/ExifInfo.h"
#include "imaging/JpegCodec.h"
#include "imaging/SourcePicture.h"
#include "catalogue/ExifShootingDate.h"
#include "catalogue/ImportStoring.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kOrientation = 6;
constexpr int kImportWidth = 1024;
constexpr int kRuns = 7;
constexpr double kTimeTarget = 1.1;
constexpr double kMemoryTarget = 2.0;
// About the card's picture box on a full-HD screen.
const QSize kShownRoom(640, 520);

// The import's own steps, in its order and through its own functions: the
// file decoded once and shown, the Exif fields read, then the picture
// reduced, turned and encoded into the new record's GAZOU.
QImage importPicture(const QString& path, db::Dataset& photos)
{
    imaging::SourcePicture picture = imaging::SourcePicture::load(path, {kShownRoom, kImportWidth});
    const QImage shown = picture.preview();
    TExifInfo exif;
    const bool hasExif = exif.IsExif(path);
    int orientation = 1;
    if (hasExif) {
        exif.SetImageFileName(path);
        orientation = static_cast<int>(exif.Orientation());
        expect(shootingDateFromExif(exif.DateTimeOriginalText()).isValid() && !exif.Make().isEmpty(),
            QStringLiteral("import: the Exif fields were not read"));
    }
    const StoringPlan plan = planStoring(hasExif, true, picture.width(), picture.height(), kImportWidth, orientation);
    expect(!plan.action.fileBytes, QStringLiteral("import: the plan keeps the file's bytes"));
    storeImportedPicture(photos, picture, plan.action);
    return shown;
}

void checkImported(const QImage& shown, const db::Dataset& photos)
{
    const int reduced = kHeight * kImportWidth / kWidth;
    const imaging::JpegInfo stored = imaging::readJpegInfo(photos.value(catalogue::col::GAZOU).toByteArray());
    expect(stored.width == reduced && stored.height == kImportWidth,
        QStringLiteral("import: stored %1x%2, expected %3x%4 turned")
            .arg(stored.width)
            .arg(stored.height)
            .arg(reduced)
            .arg(kImportWidth));
    expect(!shown.isNull() && shown.width() <= kShownRoom.width(), QStringLiteral("import: no picture shown"));
}

double djpegProcessMs(const QString& path)
{
    QProcess djpeg;
    QElapsedTimer timer;
    timer.start();
    djpeg.start(QStringLiteral("djpeg"),
        {QStringLiteral("-ppm"), QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path});
    if (!djpeg.waitForFinished(60'000) || djpeg.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        QTemporaryDir dir;
        expect(dir.isValid(), QStringLiteral("no temporary folder"));
        const QString path = dir.filePath(QStringLiteral("DSC00001.JPG"));
        {
            QFile file(path);
            expect(file.open(QIODevice::WriteOnly), QStringLiteral("cannot write %1").arg(path));
            file.write(makeLargePhoto(kWidth, kHeight, kOrientation));
        }
        err << "# " << kWidth << "x" << kHeight << " photo, " << QFile(path).size() / 1024 << " KB\n";
        err.flush();

        // A real catalogue record to store into: each run appends one
        // outside the clock and drops it afterwards.
        BenchEnvironment environment;
        const QString catalogue = environment.filePath(QStringLiteral("catalogue.fdb"));
        createCatalogue(catalogue);
        BenchDataModule module(catalogue);
        db::Dataset& photos = *module.module().IBTableTavolin;

        const PairedTimes t = timeAlternately(
            kRuns,
            [&](int) {
                int rows = 0;
                const double ms = timeMs([&] { rows = djpegToDevNull(path); });
                expect(rows == kHeight, QStringLiteral("djpeg-like decode wrote %1 rows").arg(rows));
                return ms;
            },
            [&](int) {
                photos.append();
                QImage shown;
                const double ms = timeMs([&] { shown = importPicture(path, photos); });
                checkImported(shown, photos);
                photos.cancel();
                return ms;
            });
        const double processMs = djpegProcessMs(path);
        out << resultLine(timedFigure(QStringLiteral("import-reduced-turned"), kTimeTarget, t,
            QStringLiteral("file read, decoded, shown, Exif read, reduced to %1 and turned, encoded").arg(kImportWidth),
            QStringLiteral("djpeg -ppm -outfile /dev/null, in process"),
            processMs > 0 ? QStringLiteral("djpeg as a process %1").arg(milliseconds(processMs))
                          : QStringLiteral("djpeg not found")))
            << '\n';

        photos.append();
        releaseFreeHeap();
        const qint64 before = residentBytes();
        const bool reset = resetPeakResident();
        const QImage shown = importPicture(path, photos);
        checkImported(shown, photos);
        photos.cancel();
        const qint64 peak = peakResidentBytes() - before;
        const qint64 raster = qint64(kWidth) * kHeight * 3;
        Figure memory;
        memory.name = QStringLiteral("import-peak-memory");
        memory.ratio = double(peak) / double(raster);
        memory.target = kMemoryTarget;
        memory.detail = QStringLiteral("peak resident growth %1 over the full-size raster %2%3")
                            .arg(megabytes(peak), megabytes(raster),
                                reset ? QString() : QStringLiteral(" (peak counted from process start)"));
        out << resultLine(memory) << '\n';
    } catch (const std::exception& e) {
        err << "bench-import: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
