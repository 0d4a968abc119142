#pragma once

#include "window/GridLayout.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

class MessageService;
class QWidget;
namespace db {
class Dataset;
}

// The box that edits one cell of the list in place: a text box, a text box
// with the drop-down list of themes, or a (date and time) date box, by the
// column's kind. The grid places widget() over the cell and takes value()
// when the entry ends.
class GridCellEditor : public QObject
{
    Q_OBJECT
public:
    // value is the cell's current value. themes gives the drop-down list of
    // a theme column (may be null for none). The widget is a child of parent
    // and is deleted with the editor.
    GridCellEditor(const GridColumn& column, const QVariant& value, db::Dataset* themes, MessageService& messages,
        QWidget* parent);
    ~GridCellEditor() override;

    const GridColumn& column() const { return m_column; }
    QWidget* widget() const { return m_widget; }
    // The entry as a field value: a null QVariant for an empty box.
    QVariant value() const;
    // Makes a date box's typed entry its value, quietly; false, keeping the
    // entry as typed, when it is no date. Text boxes always succeed.
    bool takeEntry();
    // Whether takeEntry() would succeed.
    bool canTakeEntry() const;
    // A date box's entry as typed (for messages); empty for text boxes.
    QString pendingEntry() const;
    // The part that takes the keys: the text box itself or the text part of
    // a drop-down or date box.
    QWidget* inputWidget() const;

signals:
    // The user began to change the value.
    void edited();
    // Enter, or a date taken: keep the entry and close.
    void accepted();
    // Escape: throw the entry away and close.
    void rejected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GridColumn m_column;
    QPointer<QWidget> m_widget;
};
