#pragma once

#include "widgets/FieldLink.h"

class QLabel;

// A label showing a field read-only: dates and times in the field's display
// format (see DisplayFormat.h), null as an empty text.
class LabelLink : public FieldLink
{
    Q_OBJECT
public:
    LabelLink(QLabel* label, db::Dataset& dataset, const QString& field, MessageService& messages);

protected:
    void showValue(const QVariant& value) override;
    void setEditable(bool) override { }

private:
    QLabel* m_label;
};
