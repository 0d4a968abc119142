#pragma once

#include <QObject>

class QWidget;

// Counts the paint events a widget receives, so that a figure can wait until
// the change it timed has really been painted rather than only scheduled.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget);

    int count() const { return m_count; }

    // Handles pending events (the posted update requests among them) until
    // the widget has been painted more than `before` times. Throws
    // std::runtime_error when no paint comes within ten seconds.
    void waitBeyond(int before) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_count = 0;
};
