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

#include "core/CommandLine.h"
#include "tools/ExifSummary.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

const QString kJson = QStringLiteral("json");

CommandLineSpec commandLine()
{
    return {
        QStringLiteral("quillmoor-exif"),
        QStringLiteral("[--json] FILE..."),
        QStringLiteral("JPEG ファイルの Exif の値を、クイルムーアが読むとおりに表示します。"),
        {QCommandLineOption(kJson, QStringLiteral("JSON 配列で出力する"))},
    };
}

bool writeAll(QFile& out, const QByteArray& bytes)
{
    return out.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);

    const CommandLineSpec spec = commandLine();
    CommandLineRequest request = parseCommandLine(spec, app.arguments());
    if (request.action == CommandLineRequest::Action::Run && request.positional.isEmpty())
        request = refuseCommandLine(spec, QStringLiteral("読む JPEG ファイルを指定してください。"));
    if (request.action != CommandLineRequest::Action::Run)
        return reportCommandLine(request);

    const bool json = request.isSet(kJson);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;

    bool allRead = true;
    // JSON: "[", the objects separated by commas, "]"; table: the blocks
    // separated by blank lines.
    QByteArray separator = json ? "[\n" : "";
    for (const QString& path : request.positional) {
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
