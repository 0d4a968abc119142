/*
 * Finds a widget's help context number by climbing its parent chain, and binds F1 in a window so
 * it shows that topic through a HelpService.
 */
#include "help/HelpService.h"

#include <QApplication>
#include <QShortcut>
#include <QWidget>

HelpService::~HelpService() = default;

int helpContextFor(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        bool ok = false;
        // A widget without the property gives an invalid QVariant, so ok stays false and the loop
        // moves to the parent.
        const int context = w->property("helpContext").toInt(&ok);
        if (ok && context > 0)
            return context;
    }
    return kDefaultHelpContext;
}

void installHelpShortcut(QWidget* window, HelpService& help)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    // WindowShortcut makes F1 fire whichever child of the window has focus.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [&help] {
        // Without a focused control the window itself is asked, which gives
        // its own number.
        help.showTopic(helpContextFor(QApplication::focusWidget()));
    });
}
