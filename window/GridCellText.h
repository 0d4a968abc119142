#pragma once

#include "catalogue/MarkText.h"

#include <QString>

struct GridColumn;
namespace db {
class Dataset;
}

// Display texts of the list's cells.

// The text of column in the dataset's row (0-based): the value in its
// field's display format, a mark column through the functions above, and
// nothing for the picture and the filler. Throws db::DatabaseError as
// Dataset::valueAt does.
QString gridCellText(const db::Dataset& dataset, int row, const GridColumn& column);
