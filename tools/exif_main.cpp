// quillmoor-exif [--json] FILE...
// Prints, per file, the Exif values the photo import and the Exif detail
// report take from TExifInfo, so that the reader can be compared with
// independent readers on real camera files (see tools/ExifSummary.h for
// what each value looks like).
//
// Output: a readable block per file, or with --json one JSON array holding
// one object per file in argument order.
// Exit code: 0 when every file was read (a file without Exif data counts as
// read), 1 when at least one could not be read, 2 for a usage error.

#include "tools/ExifSummary.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

constexpr int kUsageError = 2;

bool writeAll(QFile& out, const QByteArray& bytes)
{
    return out.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);

    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("JSON 配列で出力する"));
    parser.addOption(jsonOption);
    parser.addPositionalArgument(
        QStringLiteral("FILE"), QStringLiteral("読む JPEG ファイル"), QStringLiteral("FILE..."));
    if (!parser.parse(app.arguments()) || parser.positionalArguments().isEmpty()) {
        if (!parser.errorText().isEmpty())
            err << "quillmoor-exif: " << parser.errorText() << '\n';
        err << "使い方: quillmoor-exif [--json] FILE...\n";
        return kUsageError;
    }

    const bool json = parser.isSet(jsonOption);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;

    bool allRead = true;
    // JSON: "[", the objects separated by commas, "]"; table: the blocks
    // separated by blank lines.
    QByteArray separator = json ? "[\n" : "";
    for (const QString& path : parser.positionalArguments()) {
        const exiftool::FileSummary summary = exiftool::summarizeFile(path);
        if (!summary.read()) {
            allRead = false;
            err << "quillmoor-exif: " << path << ": " << summary.error << '\n';
            err.flush();
        }
        const QByteArray text = json ? exiftool::toJson(summary) : exiftool::toTable(summary).toUtf8();
        if (!writeAll(out, separator + text))
            return 1;
        separator = json ? ",\n" : "\n";
    }
    if ((json && !writeAll(out, "\n]\n")) || !out.flush())
        return 1;
    return allRead ? 0 : 1;
}
