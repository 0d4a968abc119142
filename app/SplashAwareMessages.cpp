#include "app/SplashAwareMessages.h"

MessageButton SplashAwareMessages::show(MessageType type, const QString& text, MessageButtons buttons)
{
    const QPointer<QWidget> splash = m_splash;
    const bool wasVisible = splash && splash->isVisible();
    if (wasVisible)
        splash->hide();
    struct ShowAgain
    {
        const QPointer<QWidget>& splash;
        bool wasVisible;
        ~ShowAgain()
        {
            if (wasVisible && splash)
                splash->show();
        }
    } showAgain{splash, wasVisible};
    return m_target.show(type, text, buttons);
}
