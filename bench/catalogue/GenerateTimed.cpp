/*
 * Times the creation and filling of a catalogue with default options and reports the row count,
 * the picture row count, the elapsed time and the file size.
 */
#include "bench/catalogue/GenerateTimed.h"

#include "bench/catalogue/CatalogueGenerator.h"
#include "bench/catalogue/Timing.h"
#include "catalogue/CatalogueSchema.h"

#include <QFileInfo>
#include <QTextStream>

void generateTimed(const QString& path, int rows, QTextStream& progress)
{
    GeneratorOptions options;
    options.rowCount = rows;
    const double ms = timeMs([&] {
        createCatalogue(path);
        fillCatalogue(path, options);
    });
    // The picture count is integer division: 250,000 rows / 100 gives 2,500. The file size is
    // reported in whole megabytes.
    progress << "# generated " << rows << " rows (" << rows / options.pictureEvery << " with a picture) in "
             << QString::number(ms / 1000, 'f', 1) << " s, " << QFileInfo(path).size() / (1024 * 1024) << " MB\n";
    progress.flush();
}
