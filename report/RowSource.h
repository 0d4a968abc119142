#pragma once

#include <QString>
#include <QVariant>

namespace report {

// The records a report is prepared from, read by position; whoever holds the
// records implements it. The engine never moves a cursor of its own.
class RowSource
{
public:
    virtual ~RowSource() = default;
    // The user name templates refer to the records by, e.g. "frxDBDataset1".
    virtual QString datasetName() const = 0;
    virtual int rowCount() const = 0;
    virtual bool hasField(const QString& field) const = 0;
    // The value of a field of a row (0-based); a picture field gives the
    // JPEG bytes as a QByteArray.
    virtual QVariant value(int row, const QString& field) const = 0;
    // The text the field's value is shown as (dates in the display format
    // of the field, an empty text for null).
    virtual QString displayText(int row, const QString& field) const = 0;
};

} // namespace report
