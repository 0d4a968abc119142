#pragma once

#include "db/EntryHolder.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class MessageService;
class QWidget;
namespace db {
class Dataset;
}

// Ties one control to one field of a dataset, the way a data-aware control
// works: the control shows the current row's value after every move,
// re-read, state change and change of the field, and the user's changes put
// the dataset into edit state and set the field.
//
// Showing a value runs under a QSignalBlocker on the control and is never
// taken for typing; each subclass listens only to the control's user-edit
// signal. While the link writes, it does not show the field again, so the
// caret and the text the user is typing stay put; other links on the same
// field follow at once.
//
// Errors of the dataset while showing or writing (a closed catalogue, a
// failed read) are shown through the MessageService, never thrown into Qt.
// After a failed write the control shows the stored value again. While the
// dataset is closed the control is disabled and shows nothing.
//
// A control that holds an entry before it becomes a value (a date box) hands
// it over when the dataset asks, before every post, move, re-read, insert and
// close (db::EntryHolder); the link is registered for that while both live.
//
// The link is a child of its control and ends with it; the dataset may end
// first (the control then shows nothing). The MessageService must outlive
// the link.
class FieldLink : public QObject, public db::EntryHolder
{
    Q_OBJECT
public:
    ~FieldLink() override;

    // Null once the dataset has ended.
    db::Dataset* dataset() const;
    QString field() const { return m_field; }
    QWidget* widget() const { return m_widget; }

    // Shows the current row's value now.
    void refresh();

    // Controls that write at every change hold nothing: by default, nothing
    // to take.
    void takeEntry() override { }

signals:
    // The control's content changed, because a row was shown or because the
    // user changed it; may repeat for the same content. Windows react here to
    // a change of a bound box whatever its cause.
    void contentChanged();

protected:
    // Throws db::DatabaseError when field is not a field of dataset (checked
    // against the declared fields, or the columns of an open dataset).
    // Subclasses call refresh() at the end of their constructor.
    FieldLink(QWidget* widget, db::Dataset& dataset, const QString& field, MessageService& messages);

    // Puts value (null when there is no row) on the control. Runs under a
    // QSignalBlocker on the control.
    virtual void showValue(const QVariant& value) = 0;
    // Lets the user change the control, or not.
    virtual void setEditable(bool editable) = 0;

    // The user changed the control to value: edit state, then the field.
    void write(const QVariant& value);
    // The user has begun an entry that is not a value yet: edit state only.
    void beginEdit();

    // The field's declared display format; empty when it has none.
    QString displayFormat() const;
    // The field's label for messages; the field name when it has none.
    QString fieldLabel() const;

private:
    void run(bool setField, const QVariant& value);

    QPointer<QWidget> m_widget;
    QPointer<db::Dataset> m_dataset;
    const QString m_field;
    MessageService& m_messages;
    bool m_writing = false;
};
