#pragma once

#include "report/RowSource.h"

namespace db {
class Dataset;
}

namespace report {

// The catalogue dataset offered to reports as "frxDBDataset1": its rows in
// the dataset's current order and selection, its declared fields by column
// name, dates in the fields' display formats. Reads rows by position, so
// the dataset's current row never moves; the dataset must outlive it.
class CatalogueRowSource : public RowSource
{
public:
    explicit CatalogueRowSource(const db::Dataset& dataset);

    QString datasetName() const override;
    int rowCount() const override;
    bool hasField(const QString& field) const override;
    QVariant value(int row, const QString& field) const override;
    QString displayText(int row, const QString& field) const override;

private:
    const db::Dataset& m_dataset;
};

} // namespace report
