// bench-exif [COUNT]
// How fast quillmoor-exif reads the Exif data of a folder of camera files,
// against exiv2 -pa over the same files: both read every file's Exif block
// and print its values, each in one process for the whole folder, so start-up
// counts once. COUNT files (default 200) of a few megabytes each are made in
// a temporary folder. Goal: ours takes at most a third of exiv2's time.
#include "bench/catalogue/Figure.h"
#include "bench/exif/CameraFiles.h"
#include "bench/exif/ProcessTiming.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <stdexcept>

#include <unistd.h>

namespace {

constexpr int kDefaultFileCount = 200;
constexpr int kRuns = 7;
constexpr double kTarget = 0.33;
// 4000 x 3000 pixels with grain: about 4 MB at quality 90, like a 12 MP photo.
constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;

const QString kQuillmoorExif = QStringLiteral(QUILLMOOR_EXIF);

// The comparison means nothing unless our tool read every file.
void checkOurOutput(const QByteArray& json, const QStringList& paths)
{
    const QJsonArray files = QJsonDocument::fromJson(json).array();
    if (files.size() != paths.size())
        throw std::runtime_error("quillmoor-exif printed " + std::to_string(files.size()) + " objects for "
            + std::to_string(paths.size()) + " files");
    for (const QJsonValue& v : files) {
        const QJsonObject o = v.toObject();
        if (o.contains(QStringLiteral("error")) || !o.value(QStringLiteral("FNumber")).isObject()
            || !o.value(QStringLiteral("GPSLatitude")).isArray())
            throw std::runtime_error(
                "quillmoor-exif did not read " + o.value(QStringLiteral("file")).toString().toStdString());
    }
}

QString seconds(double s)
{
    return QString::number(s * 1000, 'f', 1) + QStringLiteral(" ms");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        const QStringList args = app.arguments();
        const int count = args.size() > 1 ? args[1].toInt() : kDefaultFileCount;
        if (count <= 0)
            throw std::invalid_argument("usage: bench-exif [COUNT]");
        const QString exiv2 = QStandardPaths::findExecutable(QStringLiteral("exiv2"));
        if (exiv2.isEmpty())
            throw std::runtime_error("exiv2 not found (Debian package exiv2)");

        QTemporaryDir dir;
        if (!dir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        const QByteArray body = exifbench::makePhotoBody(kPhotoWidth, kPhotoHeight);
        const QStringList paths = exifbench::writeCameraFiles(dir.path(), count, body);
        const qint64 fileSize = QFileInfo(paths.first()).size();
        // Gigabytes just written would otherwise go to disk during the runs.
        ::sync();

        // Also the warm-up: afterwards both sides read from the page cache.
        const QStringList ourArgs = QStringList{QStringLiteral("--json")} + paths;
        const QStringList exiv2Args = QStringList{QStringLiteral("-pa")} + paths;
        checkOurOutput(exifbench::runOutput(kQuillmoorExif, ourArgs), paths);
        exifbench::runSeconds(exiv2, exiv2Args);

        // Alternating, so that load from other users of the machine falls on
        // both sides alike.
        QList<double> ours, theirs;
        for (int run = 0; run < kRuns; ++run) {
            ours << exifbench::runSeconds(kQuillmoorExif, ourArgs);
            theirs << exifbench::runSeconds(exiv2, exiv2Args);
        }
        const double ourMedian = median(ours);
        const double theirMedian = median(theirs);

        out << QStringLiteral("RESULT exif-read-vs-exiv2 ratio=%1 target=%2 quillmoor-exif --json %3 files "
                              "(%4 MB each) median of %5 runs %6; exiv2 -pa same files %7")
                   .arg(ourMedian / theirMedian, 0, 'f', 2)
                   .arg(kTarget, 0, 'f', 2)
                   .arg(count)
                   .arg(double(fileSize) / (1024 * 1024), 0, 'f', 1)
                   .arg(kRuns)
                   .arg(seconds(ourMedian), seconds(theirMedian))
            << Qt::endl;
    } catch (const std::exception& e) {
        err << "bench-exif: " << e.what() << Qt::endl;
        return 1;
    }
    return 0;
}
