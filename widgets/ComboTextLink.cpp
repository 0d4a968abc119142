/*
 * Binds the text of an editable combo box to a field: every change of the edit text is written,
 * and a value to show selects the matching list item when there is one.
 */
#include "widgets/ComboTextLink.h"

#include <QComboBox>

ComboTextLink::ComboTextLink(QComboBox* combo, db::Dataset& dataset, const QString& field, MessageService& messages)
    : FieldLink(combo, dataset, field, messages)
    , m_combo(combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    connect(combo, &QComboBox::editTextChanged, this, [this](const QString& text) { write(text); });
    refresh();
}

void ComboTextLink::showValue(const QVariant& value)
{
    const QString text = value.toString();
    if (m_combo->currentText() == text)
        return;
    // findText gives -1 when no item matches exactly, which clears the selection before the free
    // text is put in the box.
    m_combo->setCurrentIndex(m_combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_combo->setEditText(text);
}

void ComboTextLink::setEditable(bool editable)
{
    m_combo->setEnabled(editable);
}
