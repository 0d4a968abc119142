/*
 * Builds the window's controls: each factory makes the widget, gives it its name and help context
 * through named(), and fits the key handling or list behaviour of its kind before returning it.
 */
#include "window/WindowControls.h"

#include "widgets/NamedWidget.h"
#include "window/FocusKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

QLineEdit* textBox(QWidget* parent, const char* name, int helpContext)
{
    auto* box = named(new QLineEdit(parent), name, helpContext);
    FocusKeys::install(box, FocusKeys::Kind::TextBox);
    return box;
}

NullableDateEdit* dateBox(QWidget* parent, const char* name, int helpContext, NullableDateEdit::Mode mode)
{
    auto* box = named(new NullableDateEdit(mode, parent), name, helpContext);
    // Keys go on the date box's inner line edit, where typing happens.
    FocusKeys::install(box->lineEdit(), FocusKeys::Kind::EnterOnly);
    return box;
}

QComboBox* lookupBox(QWidget* parent, const char* name, int helpContext, bool freeText)
{
    auto* box = named(new QComboBox(parent), name, helpContext);
    box->setEditable(freeText);
    // Typed free text is never added to the list as an item.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(15);
    return box;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    // Covers labels, entry text and button captions alike.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, colour);
    widget->setPalette(p);
}

QColor greyText()
{
    // Taken from the application palette, not the widget's own.
    return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
}
