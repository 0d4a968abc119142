/*
 * Creates the in-place editor for one list cell and turns its keys and edits into edited, accepted
 * and rejected signals. The constructor picks the widget by column kind: a NullableDateEdit, an
 * editable combo box fed with themes, or a plain line edit. An event filter on the text part
 * handles Escape and Enter. The other methods find the widget's type again by qobject_cast on
 * m_widget, so they need no stored kind. The widget is held through a QPointer and deleted with
 * the editor.
 */
#include "window/GridCellEditor.h"

#include "catalogue/CatalogueColumns.h"
#include "widgets/LookupList.h"
#include "widgets/NullableDateEdit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

GridCellEditor::GridCellEditor(
    const GridColumn& column, const QVariant& value, db::Dataset* themes, MessageService& messages, QWidget* parent)
    : QObject(parent)
    , m_column(column)
{
    using K = GridColumn::Kind;
    QLineEdit* line = nullptr;
    if (column.kind == K::Date || column.kind == K::DateTime) {
        auto* date = new NullableDateEdit(
            column.kind == K::Date ? NullableDateEdit::Mode::Date : NullableDateEdit::Mode::DateTime, parent);
        date->setValue(value);
        // For a date box, starting to edit counts as edited, and a taken value counts as accepted.
        connect(date, &NullableDateEdit::editingStarted, this, &GridCellEditor::edited);
        connect(date, &NullableDateEdit::valueEdited, this, &GridCellEditor::accepted);
        line = date->lineEdit();
        m_widget = date;
    } else if (column.kind == K::ThemeList) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        // NoInsert keeps typed text out of the combo's list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // With null themes the combo box has no list entries.
        if (themes)
            new LookupList(combo, *themes, catalogue::col::THEME, messages);
        combo->setEditText(value.toString());
        line = combo->lineEdit();
        connect(combo, &QComboBox::activated, this, &GridCellEditor::edited);
        m_widget = combo;
    } else {
        line = new QLineEdit(parent);
        line->setText(value.toString());
        m_widget = line;
    }
    if (line) {
        line->installEventFilter(this);
        // Date boxes already report edits through editingStarted, so textEdited is connected only
        // for the others.
        if (column.kind != K::Date && column.kind != K::DateTime)
            connect(line, &QLineEdit::textEdited, this, &GridCellEditor::edited);
    }
    m_widget->setFocusPolicy(Qt::StrongFocus);
}

GridCellEditor::~GridCellEditor()
{
    // If the widget was already destroyed, the QPointer yields null and the delete does nothing.
    delete m_widget.data();
}

QVariant GridCellEditor::value() const
{
    if (auto* date = qobject_cast<NullableDateEdit*>(m_widget.data()))
        return date->value();
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(m_widget.data()))
        text = combo->currentText();
    else if (auto* line = qobject_cast<QLineEdit*>(m_widget.data()))
        text = line->text();
    // Both an empty combo text and an empty line text become a null QVariant.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

bool GridCellEditor::takeEntry()
{
    auto* date = qobject_cast<NullableDateEdit*>(m_widget.data());
    if (!date)
        return true;
    // Its valueEdited would close this editor from inside the call.
    const QSignalBlocker quiet(date);
    return date->takeEntry();
}

bool GridCellEditor::canTakeEntry() const
{
    auto* date = qobject_cast<NullableDateEdit*>(m_widget.data());
    // A non-date editor can always take its entry.
    return !date || date->canTakeEntry();
}

QString GridCellEditor::pendingEntry() const
{
    auto* date = qobject_cast<NullableDateEdit*>(m_widget.data());
    return date ? date->pendingEntry() : QString();
}

QWidget* GridCellEditor::inputWidget() const
{
    if (auto* date = qobject_cast<NullableDateEdit*>(m_widget.data()))
        return date->lineEdit();
    if (auto* combo = qobject_cast<QComboBox*>(m_widget.data()))
        return combo->lineEdit();
    return m_widget.data();
}

bool GridCellEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool isDate = qobject_cast<NullableDateEdit*>(m_widget.data()) != nullptr;
        // Swallowed, also for a date box: its own revert does not matter as
        // the box goes, and the key must not reach the grid, where it would
        // cancel the whole row.
        if (key == Qt::Key_Escape) {
            emit rejected();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!isDate) {
                emit accepted();
                return true;
            }
            // The date box takes its entry on this key itself; close after it.
            QMetaObject::invokeMethod(this, &GridCellEditor::accepted, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}
