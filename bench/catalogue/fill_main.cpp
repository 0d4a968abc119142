// quillmoor-fill PATH N [--pictures FIRST-LAST]
// Creates a catalogue at PATH and fills it with N generated rows, a picture
// in every hundredth row and, with --pictures, in every row FIRST..LAST
// (record numbers in shooting-date order).

#include "bench/catalogue/CatalogueGenerator.h"
#include "catalogue/CatalogueSchema.h"
#include "db/DatabaseError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

const char* const kUsage = "使い方: quillmoor-fill PATH N [--pictures FIRST-LAST]\n";

std::optional<GeneratorOptions> parse(const QStringList& args, QString& path)
{
    if (args.size() != 2 && args.size() != 4)
        return std::nullopt;
    path = args[0];
    GeneratorOptions options;
    bool ok = false;
    options.rowCount = args[1].toInt(&ok);
    if (!ok || options.rowCount < 0)
        return std::nullopt;
    if (args.size() == 4) {
        static const QRegularExpression range(QStringLiteral("^(\\d+)-(\\d+)$"));
        const QRegularExpressionMatch m = range.match(args[3]);
        if (args[2] != QLatin1String("--pictures") || !m.hasMatch())
            return std::nullopt;
        options.pictureRows = PictureRange{m.captured(1).toInt(), m.captured(2).toInt()};
    }
    return options;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString path;
    const std::optional<GeneratorOptions> options = parse(app.arguments().mid(1), path);
    if (!options) {
        err << kUsage;
        return 2;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        // Refuse bad options before a file is made.
        checkGeneratorOptions(*options);
        createCatalogue(path);
        fillCatalogue(path, *options);
        out << options->rowCount << " 行を作成しました: " << path << " (" << QFileInfo(path).size() / (1024 * 1024)
            << " MB, " << timer.elapsed() / 1000.0 << " 秒)\n";
    } catch (const db::DatabaseError& e) {
        err << "quillmoor-fill: " << e.text() << '\n';
        return 1;
    } catch (const std::invalid_argument& e) {
        err << "quillmoor-fill: " << e.what() << '\n' << kUsage;
        return 2;
    }
    return 0;
}
