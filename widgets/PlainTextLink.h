#pragma once

#include "widgets/FieldLink.h"

class QPlainTextEdit;

// A multi-line box bound to a field, usually a text blob. Every change of
// the text that is not a refresh counts as the user's and writes the whole
// text; an empty text is stored as null.
class PlainTextLink : public FieldLink
{
    Q_OBJECT
public:
    PlainTextLink(QPlainTextEdit* edit, db::Dataset& dataset, const QString& field, MessageService& messages);

protected:
    void showValue(const QVariant& value) override;
    void setEditable(bool editable) override;

private:
    QPlainTextEdit* m_edit;
    bool m_showing = false;
};
