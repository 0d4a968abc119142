#pragma once

// What the tests of the print and design buttons share: catalogue rows,
// answering a modal window the handler opens, the remembered template.

#include "core/SettingsStore.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <functional>

// count photos on consecutive days of May 2024, all under theme.
inline QStringList photoRows(int count, const QString& theme = QStringLiteral("夕焼けの港"))
{
    QStringList sql;
    for (int n = 1; n <= count; ++n)
        sql << QStringLiteral("INSERT INTO TAVOLIN (SATUEIBI, THEME, TITLE, FILENAME) VALUES ('2024-05-%1 09:30', "
                              "'%3', '写真%2', 'photo%2.jpg')")
                   .arg(n, 2, 10, QLatin1Char('0'))
                   .arg(n)
                   .arg(theme);
    return sql;
}

// Answers a modal window of type Window whenever one is up: runs act on it,
// then closes it without a question when act left it open.
template <typename Window>
class ModalWatch
{
public:
    explicit ModalWatch(std::function<void(Window&)> act = {})
        : m_act(std::move(act))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            if (!window || m_busy)
                return;
            m_busy = true;
            ++shown;
            if (m_act)
                m_act(*window);
            if (window->isVisible())
                window->done(QDialog::Rejected);
            m_busy = false;
        });
        m_timer.start(10);
    }
    int shown = 0;

private:
    std::function<void(Window&)> m_act;
    QTimer m_timer;
    bool m_busy = false;
};

// The template file the print button remembers, "<none>" when none.
inline QString storedTemplateSetting()
{
    return SettingsStore().readText(
        QStringLiteral("FreePrint"), QStringLiteral("fr3Filename"), QStringLiteral("<none>"));
}
