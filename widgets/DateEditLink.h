#pragma once

#include "widgets/FieldLink.h"

class NullableDateEdit;

// A date box bound to a DATE field (Date mode) or a TIMESTAMP field
// (DateTime mode). The first keystroke of an entry puts the dataset into
// edit state; a taken entry, a calendar pick, "今日" or "クリア" sets the
// field (null for an empty box). An entry the box throws away (see
// NullableDateEdit) sets nothing. The box shows the field's declared display
// format when it has one.
class DateEditLink : public FieldLink
{
    Q_OBJECT
public:
    DateEditLink(NullableDateEdit* edit, db::Dataset& dataset, const QString& field, MessageService& messages);

protected:
    void showValue(const QVariant& value) override;
    void setEditable(bool editable) override;

private:
    NullableDateEdit* m_edit;
};
