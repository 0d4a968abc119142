#pragma once

#include "widgets/FieldLink.h"

class QComboBox;

// An editable combo box whose text is bound to a field: a lookup box with
// free text. The list itself comes from elsewhere (see LookupList); the
// field holds whatever text the box shows.
//
// The box's text can change by typing, by the inline completion of the list
// and by a pick from the list. Only typing has a user-only signal, so every
// change of the edit text outside a refresh (which runs with the box's
// signals blocked, as LookupList's does) counts as the user's and is
// written; an empty text is stored as null. Typed texts are not added to the
// list. The box is disabled while the dataset is closed.
class ComboTextLink : public FieldLink
{
    Q_OBJECT
public:
    ComboTextLink(QComboBox* combo, db::Dataset& dataset, const QString& field, MessageService& messages);

protected:
    void showValue(const QVariant& value) override;
    void setEditable(bool editable) override;

private:
    QComboBox* m_combo;
};
