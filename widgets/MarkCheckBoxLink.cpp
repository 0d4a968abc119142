/*
 * Binds a two-state check box to a mark field. A click writes 1 or 0, and only a non-null 1 ticks
 * the box, so a 2 shows unticked.
 */
#include "widgets/MarkCheckBoxLink.h"

#include <QCheckBox>

MarkCheckBoxLink::MarkCheckBoxLink(QCheckBox* box, db::Dataset& dataset, const QString& field, MessageService& messages)
    : FieldLink(box, dataset, field, messages)
    , m_box(box)
{
    box->setTristate(false);
    connect(box, &QCheckBox::clicked, this, [this](bool checked) { write(checked ? 1 : 0); });
    refresh();
}

void MarkCheckBoxLink::showValue(const QVariant& value)
{
    m_box->setChecked(!value.isNull() && value.toInt() == 1);
}

void MarkCheckBoxLink::setEditable(bool editable)
{
    m_box->setEnabled(editable);
}
