/*
 * Keeps one control in step with one dataset field. Dataset signals call refresh(), which reads
 * the value and shows it with the control's signals blocked. write() and beginEdit() go through
 * run(), which puts the dataset into edit state and sets the field while m_writing is raised, so
 * this link is not refreshed by its own change. Errors on both paths are shown by guarded()
 * instead of reaching Qt.
 */
#include "widgets/FieldLink.h"
#include "widgets/ErrorGuard.h"

#include "db/Dataset.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QWidget>

FieldLink::FieldLink(QWidget* widget, db::Dataset& dataset, const QString& field, MessageService& messages)
    : QObject(widget)
    , m_widget(widget)
    , m_dataset(&dataset)
    , m_field(field)
    , m_messages(messages)
{
    // Checking the name here makes a wrong field fail at construction. When the dataset has no
    // declared fields and is not open, nothing is checked.
    if (!dataset.fieldDefs().isEmpty())
        dataset.fieldDef(field);
    else if (dataset.isActive())
        dataset.column(field);

    dataset.addEntryHolder(this);

    auto show = [this] { refresh(); };
    connect(&dataset, &db::Dataset::afterScroll, this, show);
    connect(&dataset, &db::Dataset::dataReset, this, show);
    connect(&dataset, &db::Dataset::stateChanged, this, show);
    // By then the pointer is already null: the control empties itself.
    connect(&dataset, &QObject::destroyed, this, show);
    connect(&dataset, &db::Dataset::fieldChanged, this, [this](const QString& changed) {
        // Field names are compared without case, so a signal for "TITLE" refreshes a link on
        // "Title".
        if (changed.compare(m_field, Qt::CaseInsensitive) == 0)
            refresh();
    });
}

FieldLink::~FieldLink()
{
    if (m_dataset)
        m_dataset->removeEntryHolder(this);
}

db::Dataset* FieldLink::dataset() const
{
    return m_dataset;
}

void FieldLink::refresh()
{
    // The refresh set off by this link's own write is skipped, so the text being typed is not
    // replaced. A destroyed widget has nothing to show.
    if (m_writing || !m_widget)
        return;
    guarded(m_messages, [this] {
        const bool active = m_dataset && m_dataset->isActive();
        const QVariant value = active ? m_dataset->value(m_field) : QVariant();
        const QSignalBlocker quiet(m_widget);
        m_widget->setEnabled(active);
        setEditable(active);
        showValue(value);
    });
    emit contentChanged();
}

void FieldLink::write(const QVariant& value)
{
    run(true, value);
    emit contentChanged();
}

void FieldLink::beginEdit()
{
    run(false, {});
}

void FieldLink::run(bool setField, const QVariant& value)
{
    if (!m_dataset)
        return;
    const bool done = guarded(m_messages, [&] {
        // QScopedValueRollback lowers m_writing even when edit() or setValue() throws. The refresh
        // after a failed write therefore runs and shows the stored value again.
        const QScopedValueRollback writing(m_writing, true);
        m_dataset->edit();
        if (setField)
            m_dataset->setValue(m_field, value);
    });
    if (!done)
        refresh();
}

QString FieldLink::displayFormat() const
{
    return m_dataset ? m_dataset->displayFormat(m_field) : QString();
}

QString FieldLink::fieldLabel() const
{
    return m_dataset ? m_dataset->displayLabel(m_field) : m_field;
}
