/*
 * Adapts a dataset to the report's RowSource, reading values by row position and field name
 * without moving the dataset's current row.
 */
#include "report/CatalogueRowSource.h"
#include "report/ReportTemplate.h"

#include "catalogue/DisplayFormat.h"
#include "db/Dataset.h"

namespace report {

CatalogueRowSource::CatalogueRowSource(const db::Dataset& dataset)
    : m_dataset(dataset)
{ }

QString CatalogueRowSource::datasetName() const
{
    return catalogueDatasetName();
}

int CatalogueRowSource::rowCount() const
{
    // An inactive dataset reports no rows.
    return m_dataset.isActive() ? m_dataset.recordCount() : 0;
}

bool CatalogueRowSource::hasField(const QString& field) const
{
    return m_dataset.hasField(field);
}

QVariant CatalogueRowSource::value(int row, const QString& field) const
{
    return m_dataset.valueAt(row, field);
}

QString CatalogueRowSource::displayText(int row, const QString& field) const
{
    // The text form uses the field's own display format, so dates print as the dataset shows them.
    return ::displayText(m_dataset.valueAt(row, field), m_dataset.displayFormat(field));
}

} // namespace report
