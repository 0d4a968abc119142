#pragma once

#include <QString>
#include <QWidget>

// Gives a control its component name (other windows, the tests and the
// help texts find it by that name) and, unless 0, the help context number
// F1 shows the topic of.
template <typename W>
W* named(W* widget, const char* name, int helpContext = 0)
{
    widget->setObjectName(QString::fromLatin1(name));
    if (helpContext)
        widget->setProperty("helpContext", helpContext);
    return widget;
}
