#pragma once

#include "CatalogueFixture.h"
#include "catalogue/CatalogueFields.h"
#include "tests/support/ExifJpegBuilder.h"

#include <QDateTime>
#include <QProcess>

// A real catalogue with count photo records shot a day apart from
// 2024-05-01 09:30, titled "写真<n>", filed as "photo<n>.jpg" (n from 1),
// under the theme "夕焼けの港", each with a small JPEG, and its catalogue
// dataset open in shooting-date order.
struct ReportCatalogue
{
    CatalogueFixture catalogue;
    std::unique_ptr<db::Dataset> photos;

    explicit ReportCatalogue(int count)
    {
        photos = catalogue.openDataset(QStringLiteral("TAVOLIN"), tavolinFields(), QStringLiteral("SATUEIBI"));
        const QByteArray jpeg = testsupport::makeJpegImage(320, 240);
        for (int n = 1; n <= count; ++n) {
            addRow(*photos,
                {
                    {QStringLiteral("SATUEIBI"), QDateTime(QDate(2024, 5, 1).addDays(n - 1), QTime(9, 30))},
                    {QStringLiteral("SATUEITI"), QStringLiteral("横浜")},
                    {QStringLiteral("THEME"), QStringLiteral("夕焼けの港")},
                    {QStringLiteral("KEYWORD"), QStringLiteral("船")},
                    {QStringLiteral("TITLE"), QStringLiteral("写真%1").arg(n)},
                    {QStringLiteral("DIRNAME"), QStringLiteral("/photos/2024")},
                    {QStringLiteral("FILENAME"), QStringLiteral("photo%1.jpg").arg(n)},
                    {QStringLiteral("GAZOU"), jpeg},
                });
        }
        photos->first();
    }
};

// Output of a poppler tool (pdftotext, pdfinfo) run on a file.
inline QString popplerOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPageCount(const QString& path)
{
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1StringView("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}
