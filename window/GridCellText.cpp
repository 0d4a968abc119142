/*
 * Builds the display text of one list cell from the dataset value, using the field's display
 * format. Mark fields then go through their own text functions; picture and filler cells give
 * empty text.
 */
#include "window/GridCellText.h"

#include "catalogue/CatalogueColumns.h"
#include "db/Dataset.h"
#include "catalogue/DisplayFormat.h"
#include "window/GridLayout.h"

QString gridCellText(const db::Dataset& dataset, int row, const GridColumn& column)
{
    using K = GridColumn::Kind;
    if (column.kind == K::Picture || column.kind == K::Filler)
        return {};
    const QString text = displayText(dataset.valueAt(row, column.field), dataset.displayFormat(column.field));
    if (column.field == catalogue::col::OKINIIRI)
        return cxGridDBTPhotoOkiniiriGetDataText(text);
    if (column.field == catalogue::col::JUUYOU)
        return cxGridDBTPhotoJuuyouGetDataText(text);
    return text;
}
