#include "widgets/PlainTextLink.h"

#include <QPlainTextEdit>
#include <QScopedValueRollback>

PlainTextLink::PlainTextLink(QPlainTextEdit* edit, db::Dataset& dataset, const QString& field, MessageService& messages)
    : FieldLink(edit, dataset, field, messages)
    , m_edit(edit)
{
    // QPlainTextEdit has no user-only signal; textChanged is blocked while a
    // value is shown, and m_showing covers a change that reaches it anyway.
    connect(edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            write(m_edit->toPlainText());
    });
    refresh();
}

void PlainTextLink::showValue(const QVariant& value)
{
    const QScopedValueRollback showing(m_showing, true);
    const QString text = value.toString();
    if (m_edit->toPlainText() != text)
        m_edit->setPlainText(text);
}

void PlainTextLink::setEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
}
