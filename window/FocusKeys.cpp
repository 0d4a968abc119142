#include "window/FocusKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

FocusKeys::FocusKeys(QWidget* box, Kind kind)
    : QObject(box)
    , m_kind(kind)
{
    box->installEventFilter(this);
}

FocusKeys* FocusKeys::install(QWidget* box, Kind kind)
{
    return new FocusKeys(box, kind);
}

void moveFocusFrom(QWidget* w, bool forward)
{
    // A Tab sent to the box runs Qt's own focus chain walk, which knows
    // about hidden, disabled and proxied controls.
    QKeyEvent tab(
        QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(w, &tab);
}

bool FocusKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    int direction = 0;
    if (m_kind == Kind::EnterOnly) {
        // Shift+Enter still types character 13 there, so it moves on too.
        if (enter && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            direction = 1;
    } else if (mods == Qt::NoModifier && enter) {
        direction = 1;
    } else if (mods == Qt::ShiftModifier) {
        if (enter || key->key() == Qt::Key_Down)
            direction = key->key() == Qt::Key_Down ? 1 : -1;
        else if (key->key() == Qt::Key_Up)
            direction = -1;
    }
    if (direction == 0)
        return false;
    moveFocusFrom(static_cast<QWidget*>(watched), direction > 0);
    return true;
}
