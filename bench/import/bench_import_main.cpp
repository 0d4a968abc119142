// bench-import
// The photo import of a 6000 x 4000 camera JPEG with orientation 6, reduced
// to the import width 1024 and turned upright: from reading the file to the
// encoded bytes, the picture shown while the size is chosen included, against
// decoding that file once the way `djpeg -ppm -outfile /dev/null` does, in
// the same process. A second figure is the import's peak memory over the
// full-size raster. Prints one RESULT line per figure.

#include "bench/catalogue/Figure.h"
#include "bench/catalogue/ProcessMemory.h"
#include "bench/catalogue/Timing.h"
#include "bench/import/DjpegDecode.h"
#include "bench/import/LargePhoto.h"
#include "exif/ExifInfo.h"
#include "imaging/ReencodePicture.h"
#include "imaging/SourcePicture.h"
#include "window/ImportStoring.h"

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

struct Imported
{
    QImage shown;
    imaging::Reencoded stored;
};

// The import's own steps, in its order: the file decoded once and shown,
// the Exif fields read, then the picture reduced, turned and encoded.
Imported importPicture(const QString& path)
{
    Imported out;
    imaging::SourcePicture picture = imaging::SourcePicture::load(path, {kShownRoom, kImportWidth});
    out.shown = picture.preview();
    TExifInfo exif;
    const bool hasExif = exif.IsExif(path);
    int orientation = 1;
    if (hasExif) {
        exif.SetImageFileName(path);
        orientation = static_cast<int>(exif.Orientation());
        expect(!exif.DateTimeOriginalText().isEmpty() && !exif.Make().isEmpty(),
               QStringLiteral("import: the Exif fields were not read"));
    }
    const StoringPlan plan =
        planStoring(hasExif, true, picture.width(), picture.height(), kImportWidth, orientation);
    expect(!plan.action.fileBytes, QStringLiteral("import: the plan keeps the file's bytes"));
    out.stored = imaging::reencodePicture(picture.takeDrawn(plan.action.width, plan.action.height),
                                          plan.action.width, plan.action.height, plan.action.turn);
    return out;
}

void checkImported(const Imported& imported)
{
    const int reduced = kHeight * kImportWidth / kWidth;
    expect(imported.stored.width == reduced && imported.stored.height == kImportWidth && imported.stored.turned,
           QStringLiteral("import: stored %1x%2, expected %3x%4 turned")
               .arg(imported.stored.width).arg(imported.stored.height).arg(reduced).arg(kImportWidth));
    expect(!imported.shown.isNull() && imported.shown.width() <= kShownRoom.width(),
           QStringLiteral("import: no picture shown"));
}

double djpegProcessMs(const QString& path)
{
    QProcess djpeg;
    QElapsedTimer timer;
    timer.start();
    djpeg.start(QStringLiteral("djpeg"), {QStringLiteral("-ppm"), QStringLiteral("-outfile"),
                                          QStringLiteral("/dev/null"), path});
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

        const PairedTimes t = timeAlternately(
            kRuns,
            [&](int) {
                int rows = 0;
                const double ms = timeMs([&] { rows = djpegToDevNull(path); });
                expect(rows == kHeight, QStringLiteral("djpeg-like decode wrote %1 rows").arg(rows));
                return ms;
            },
            [&](int) {
                Imported imported;
                const double ms = timeMs([&] { imported = importPicture(path); });
                checkImported(imported);
                return ms;
            });
        const double processMs = djpegProcessMs(path);
        out << resultLine(timedFigure(
                   QStringLiteral("import-reduced-turned"), kTimeTarget, t,
                   QStringLiteral("file read, decoded, shown, Exif read, reduced to %1 and turned, encoded")
                       .arg(kImportWidth),
                   QStringLiteral("djpeg -ppm -outfile /dev/null, in process"),
                   processMs > 0 ? QStringLiteral("djpeg as a process %1").arg(milliseconds(processMs))
                                 : QStringLiteral("djpeg not found")))
            << '\n';

        releaseFreeHeap();
        const qint64 before = residentBytes();
        const bool reset = resetPeakResident();
        checkImported(importPicture(path));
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
