/*
 * Fills a combo box from one field of a master dataset and refills it after each reset, post and
 * delete. refresh runs inside guarded, so read errors go to the MessageService.
 */
#include "widgets/LookupList.h"
#include "widgets/ErrorGuard.h"

#include "db/Dataset.h"

#include <QComboBox>
#include <QSignalBlocker>

LookupList::LookupList(QComboBox* combo, db::Dataset& master, const QString& listField, MessageService& messages)
    : QObject(combo)
    , m_combo(combo)
    , m_master(&master)
    , m_field(listField)
    , m_messages(messages)
{
    // Looking the field up here, by its definition or else by the open columns, makes an unknown
    // field fail before any connection is made.
    if (!master.fieldDefs().isEmpty())
        master.fieldDef(listField);
    else if (master.isActive())
        master.column(listField);

    auto fill = [this] { refresh(); };
    connect(&master, &db::Dataset::dataReset, this, fill);
    connect(&master, &db::Dataset::afterPost, this, fill);
    connect(&master, &db::Dataset::afterDelete, this, fill);
    refresh();
}

void LookupList::refresh()
{
    if (!m_combo || !m_master)
        return;
    guarded(m_messages, [this] {
        QStringList items;
        if (m_master->isActive()) {
            for (int row = 0; row < m_master->recordCount(); ++row)
                items << m_master->valueAt(row, m_field).toString();
        }
        // Refilling moves the current item, and with it the edit text; the
        // bound text must neither change nor look typed.
        const QSignalBlocker quiet(m_combo);
        const QString text = m_combo->currentText();
        m_combo->clear();
        m_combo->addItems(items);
        // indexOf gives -1 when the old text is not in the new list, which leaves no item
        // selected.
        m_combo->setCurrentIndex(items.indexOf(text));
        if (m_combo->isEditable())
            m_combo->setEditText(text);
    });
}
