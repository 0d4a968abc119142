#pragma once

#include <QString>

struct GridColumn;
namespace db { class Dataset; }

// Display texts of the list's cells.

// The favourite and important columns turn the mark's text "1" into "❤" or
// "★" and "0" into nothing; any other text, the empty text of null included,
// is shown as it is.
QString cxGridDBTPhotoOkiniiriGetDataText(const QString& text);
QString cxGridDBTPhotoJuuyouGetDataText(const QString& text);

// The text of column in the dataset's row (0-based): the value in its
// field's display format, a mark column through the functions above, and
// nothing for the picture and the filler. Throws db::DatabaseError as
// Dataset::valueAt does.
QString gridCellText(const db::Dataset& dataset, int row, const GridColumn& column);
