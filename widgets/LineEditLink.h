#pragma once

#include "widgets/FieldLink.h"

class QLineEdit;

// A text box bound to a field. Typing (textEdited, never a programmatic
// setText) writes the whole text at each keystroke; an empty text is stored
// as null. For a text column the box takes no more characters than the
// column holds.
class LineEditLink : public FieldLink
{
    Q_OBJECT
public:
    LineEditLink(QLineEdit* edit, db::Dataset& dataset, const QString& field, MessageService& messages);

protected:
    void showValue(const QVariant& value) override;
    void setEditable(bool editable) override;

private:
    QLineEdit* m_edit;
};
