/*
 * One box when columns is 1 or less; otherwise each column takes the set width or an equal share,
 * at its given position or evenly spaced.
 */
#include "report/ReportTemplate.h"

namespace report {

QList<QPair<double, double>> PageSetup::columnBoxes() const
{
    QList<QPair<double, double>> boxes;
    if (columns <= 1) {
        boxes.append({0, columnWidth > 0 ? columnWidth : printableWidth()});
        return boxes;
    }
    const double width = columnWidth > 0 ? columnWidth : printableWidth() / columns;
    for (int i = 0; i < columns; ++i)
        boxes.append({i < columnPositions.size() ? columnPositions[i] : i * width, width});
    return boxes;
}

} // namespace report
