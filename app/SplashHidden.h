#pragma once

#include <QPointer>
#include <QWidget>

// Hides the splash window while it lives and shows it again afterwards (when
// it was on show and still exists). The splash stays on top of other windows
// in the middle of the screen, exactly where a box or a dialog at start-up
// appears: without this it could open hidden under the splash, and start-up
// would seem to hang.
class SplashHidden
{
public:
    explicit SplashHidden(const QPointer<QWidget>& splash)
        : m_splash(splash)
        , m_wasVisible(splash && splash->isVisible())
    {
        if (m_wasVisible)
            m_splash->hide();
    }
    ~SplashHidden()
    {
        if (m_wasVisible && m_splash)
            m_splash->show();
    }
    SplashHidden(const SplashHidden&) = delete;
    SplashHidden& operator=(const SplashHidden&) = delete;

private:
    QPointer<QWidget> m_splash;
    bool m_wasVisible;
};
