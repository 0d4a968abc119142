#include "widgets/DateEditLink.h"
#include "core/MessageService.h"
#include "widgets/NullableDateEdit.h"
#include "widgets/RefusedEntry.h"

#include "db/DatabaseError.h"

#include <utility>

DateEditLink::DateEditLink(NullableDateEdit* edit, db::Dataset& dataset, const QString& field, MessageService& messages)
    : FieldLink(edit, dataset, field, messages)
    , m_edit(edit)
    , m_messages(messages)
{
    const QString format = displayFormat();
    if (!format.isEmpty())
        edit->setDisplayFormat(format);
    connect(edit, &NullableDateEdit::editingStarted, this, [this] { beginEdit(); });
    connect(edit, &NullableDateEdit::valueEdited, this, [this] { write(m_edit->value()); });
    // Told after the event that left the box has run its course: a modal box
    // inside a focus change would swallow the click that caused it.
    connect(edit, &NullableDateEdit::entryRejected, this, [this](const QString& entry) {
        m_refusedEntry = entry;
        QMetaObject::invokeMethod(this, &DateEditLink::reportRefusedEntry, Qt::QueuedConnection);
    });
    refresh();
}

void DateEditLink::takeEntry()
{
    if (m_edit->takeEntry())
        return;
    m_refusedEntry.clear();
    const QString entry = m_edit->pendingEntry();
    revealAndFocus(m_edit);
    throw db::DatabaseError(refusedDateEntryText(fieldLabel(), entry));
}

void DateEditLink::reportRefusedEntry()
{
    const QString entry = std::exchange(m_refusedEntry, QString());
    // Not when the entry has been mended or replaced in the meantime.
    if (entry.isEmpty() || m_edit->pendingEntry() != entry)
        return;
    m_messages.warning(refusedDateEntryText(fieldLabel(), entry));
    revealAndFocus(m_edit);
}

void DateEditLink::showValue(const QVariant& value)
{
    m_edit->setValue(value);
}

void DateEditLink::setEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
}
