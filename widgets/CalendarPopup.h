#pragma once

#include <QDate>
#include <QFrame>

class QCalendarWidget;
class QPushButton;

// The drop-down of a date box: a month calendar with the buttons "今日" and
// "クリア". Every choice closes the popup and is reported by a signal; the
// popup itself keeps no value.
class CalendarPopup : public QFrame
{
    Q_OBJECT
public:
    explicit CalendarPopup(QWidget* parent);

    // Shows the popup with its top-left corner at globalPos and selected
    // (today when invalid) as the highlighted day.
    void popup(const QPoint& globalPos, const QDate& selected);

    QCalendarWidget* calendar() const { return m_calendar; }

signals:
    // A day was clicked or chosen with Enter, or "今日" was pressed.
    void datePicked(const QDate& date);
    // "クリア" was pressed.
    void cleared();

private:
    QCalendarWidget* m_calendar;
    QPushButton* m_today;
    QPushButton* m_clear;
};
