#pragma once

#include "widgets/FieldLink.h"

class NullableDateEdit;

// A date box bound to a DATE field (Date mode) or a TIMESTAMP field
// (DateTime mode). The first keystroke of an entry puts the dataset into
// edit state; a taken entry, a calendar pick, "今日" or "クリア" sets the
// field (null for an empty box). The box shows the field's declared display
// format when it has one.
//
// An entry that is no date (see NullableDateEdit) is never dropped: when the
// user leaves the box or presses Enter, a warning names the field and the
// focus goes back to the entry; when the dataset asks for the entry before
// an action, takeEntry() throws that message and the action stops.
class DateEditLink : public FieldLink
{
    Q_OBJECT
public:
    DateEditLink(NullableDateEdit* edit, db::Dataset& dataset, const QString& field, MessageService& messages);

    void takeEntry() override;

protected:
    void showValue(const QVariant& value) override;
    void setEditable(bool editable) override;

private:
    void reportRefusedEntry();

    NullableDateEdit* m_edit;
    MessageService& m_messages;
    // The refused entry still to be told; an action that meets the entry
    // first tells it itself and clears this.
    QString m_refusedEntry;
};
