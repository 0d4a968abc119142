/*
 * Binds a QLineEdit to a dataset field. User typing is written back through write(), and showValue
 * caps the length for text columns before showing the value.
 */
#include "widgets/LineEditLink.h"

#include "db/Dataset.h"

#include <QLineEdit>

LineEditLink::LineEditLink(QLineEdit* edit, db::Dataset& dataset, const QString& field, MessageService& messages)
    : FieldLink(edit, dataset, field, messages)
    , m_edit(edit)
{
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { write(text); });
    refresh();
}

void LineEditLink::showValue(const QVariant& value)
{
    const db::Dataset* ds = dataset();
    // On a closed dataset, or a column with maxChars zero, the max length is left as it was.
    if (ds && ds->isActive()) {
        const db::Column& column = ds->column(field());
        if (column.kind == db::ColumnKind::Text && column.maxChars > 0)
            m_edit->setMaxLength(column.maxChars);
    }
    // Setting an equal text would still move the caret to the end.
    const QString text = value.toString();
    if (m_edit->text() != text)
        m_edit->setText(text);
}

void LineEditLink::setEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
}
