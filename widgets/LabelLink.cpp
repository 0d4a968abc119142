/*
 * Shows a dataset field as label text, formatted by displayText with the link's display format,
 * filled once on construction.
 */
#include "widgets/LabelLink.h"
#include "catalogue/DisplayFormat.h"

#include <QLabel>

LabelLink::LabelLink(QLabel* label, db::Dataset& dataset, const QString& field, MessageService& messages)
    : FieldLink(label, dataset, field, messages)
    , m_label(label)
{
    refresh();
}

void LabelLink::showValue(const QVariant& value)
{
    m_label->setText(displayText(value, displayFormat()));
}
