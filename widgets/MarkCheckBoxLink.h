#pragma once

#include "widgets/FieldLink.h"

class QCheckBox;

// A check box bound to a SMALLINT mark: 1 shows ticked, 0 and null unticked.
// A click by the user writes 1 when it ticks the box and 0 when it unticks
// it. The box is disabled while the dataset is closed.
class MarkCheckBoxLink : public FieldLink
{
    Q_OBJECT
public:
    MarkCheckBoxLink(QCheckBox* box, db::Dataset& dataset, const QString& field, MessageService& messages);

protected:
    void showValue(const QVariant& value) override;
    void setEditable(bool editable) override;

private:
    QCheckBox* m_box;
};
