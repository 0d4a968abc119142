#include "widgets/DateEditLink.h"
#include "widgets/NullableDateEdit.h"

DateEditLink::DateEditLink(NullableDateEdit* edit, db::Dataset& dataset, const QString& field,
                           MessageService& messages)
    : FieldLink(edit, dataset, field, messages)
    , m_edit(edit)
{
    const QString format = displayFormat();
    if (!format.isEmpty())
        edit->setDisplayFormat(format);
    connect(edit, &NullableDateEdit::editingStarted, this, [this] { beginEdit(); });
    connect(edit, &NullableDateEdit::valueEdited, this, [this] { write(m_edit->value()); });
    refresh();
}

void DateEditLink::showValue(const QVariant& value)
{
    m_edit->setValue(value);
}

void DateEditLink::setEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
}
