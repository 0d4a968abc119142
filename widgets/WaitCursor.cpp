/*
 * Hourglass guard. The constructor pushes a wait override cursor and the destructor pops one.
 * Suspend empties the override stack and later pushes back as many hourglasses.
 */
#include "widgets/WaitCursor.h"

#include <QApplication>
#include <QCursor>

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

WaitCursor::Suspend::Suspend()
{
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++m_lifted;
    }
}

WaitCursor::Suspend::~Suspend()
{
    // Each lifted level comes back as the hourglass, whatever cursor it held before.
    for (int i = 0; i < m_lifted; ++i)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}
