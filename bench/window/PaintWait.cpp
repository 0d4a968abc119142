/*
 * Counts a widget's paints through an event filter that is its child, and pumps events until the
 * count passes a mark or ten seconds go by.
 */
#include "bench/window/PaintWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QWidget>
#include <stdexcept>

PaintCounter::PaintCounter(QWidget* widget)
    : QObject(widget)
{
    widget->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++m_count;
    // Returning false lets the paint reach the widget.
    return false;
}

void PaintCounter::waitBeyond(int before) const
{
    const QDeadlineTimer deadline(10'000);
    QCoreApplication::processEvents();
    while (m_count <= before) {
        if (deadline.hasExpired())
            throw std::runtime_error("the window was not painted within ten seconds");
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
}
