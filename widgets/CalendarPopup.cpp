/*
 * Builds the drop-down calendar of a date box and turns every choice into a signal. A click or
 * Enter on a day and the 今日 button all go through one lambda, which hides the frame and then emits
 * datePicked. クリア hides the frame and emits cleared. popup() sets the highlighted day and the
 * month shown, shows the frame and then gives the calendar the focus.
 */
#include "widgets/CalendarPopup.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

CalendarPopup::CalendarPopup(QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_calendar(new QCalendarWidget(this))
    , m_today(new QPushButton(QStringLiteral("今日"), this))
    , m_clear(new QPushButton(QStringLiteral("クリア"), this))
{
    setFrameShape(QFrame::StyledPanel);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    // The Japanese locale gives Japanese month and weekday names whatever the system locale is.
    m_calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_today->setObjectName(QStringLiteral("todayButton"));
    m_clear->setObjectName(QStringLiteral("clearButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_today);
    buttons->addWidget(m_clear);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_calendar);
    layout->addLayout(buttons);

    // The popup hides before the signal is emitted, so a slot that shows it again is not undone by
    // this handler.
    auto pick = [this](const QDate& date) {
        hide();
        emit datePicked(date);
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, pick);
    connect(m_calendar, &QCalendarWidget::activated, this, pick);
    connect(m_today, &QPushButton::clicked, this, [pick] { pick(QDate::currentDate()); });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        hide();
        emit cleared();
    });
}

void CalendarPopup::popup(const QPoint& globalPos, const QDate& selected)
{
    const QDate day = selected.isValid() ? selected : QDate::currentDate();
    m_calendar->setSelectedDate(day);
    // The page is turned to the day's own year and month, so the highlighted day is always on the
    // month shown.
    m_calendar->setCurrentPage(day.year(), day.month());
    move(globalPos);
    show();
    // With the focus on the calendar, arrow keys and Enter work at once, and Enter reaches
    // datePicked through activated.
    m_calendar->setFocus(Qt::PopupFocusReason);
}
