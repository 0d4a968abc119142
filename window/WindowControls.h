#pragma once

#include "widgets/NullableDateEdit.h"
#include "widgets/TooltipBackground.h"

class QColor;
class QComboBox;
class QLineEdit;
class QWidget;

// The controls the catalogue window and its dialogs are built of, each
// named (objectName and help context) and with the keys of its kind.

// A single-line text box: Enter and Shift+Down go on, Shift+Enter and
// Shift+Up go back.
QLineEdit* textBox(QWidget* parent, const char* name, int helpContext);
// A date box that may stay empty; Enter goes on.
NullableDateEdit* dateBox(
    QWidget* parent, const char* name, int helpContext, NullableDateEdit::Mode mode = NullableDateEdit::Mode::Date);
// A combo box over a list; with freeText the user may also type any text.
QComboBox* lookupBox(QWidget* parent, const char* name, int helpContext, bool freeText = true);

// Sets the text colour of widget and of the children that take their
// palette from it.
void setTextColour(QWidget* widget, const QColor& colour);
// The system's colour for unavailable text.
QColor greyText();
