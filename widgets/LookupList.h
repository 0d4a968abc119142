#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class MessageService;
class QComboBox;
namespace db {
class Dataset;
}

// Keeps the list of a combo box equal to one field of every row of a master
// dataset, in the master's order: filled at once and again after each
// re-read (including a new condition), post and delete of the master. The
// text in the box and its signals are left alone while the list is
// refilled. Read errors are shown through the MessageService.
//
// The object is a child of the combo box; the master may end first (the
// list then stays as it was). The MessageService must outlive it.
class LookupList : public QObject
{
    Q_OBJECT
public:
    // Throws db::DatabaseError when listField is not a field of master.
    LookupList(QComboBox* combo, db::Dataset& master, const QString& listField, MessageService& messages);

    // Fills the list now.
    void refresh();

private:
    QPointer<QComboBox> m_combo;
    QPointer<db::Dataset> m_master;
    const QString m_field;
    MessageService& m_messages;
};
