/*
 * Each call holds a SplashHidden for its whole length, so the splash comes back once the box or
 * login dialog returns or throws.
 */
#include "app/SplashAwareMessages.h"

#include "app/SplashHidden.h"

MessageButton SplashAwareMessages::show(MessageType type, const QString& text, MessageButtons buttons)
{
    const SplashHidden hidden(m_splash);
    return m_target.show(type, text, buttons);
}

std::optional<LoginCredentials> SplashAwareLogin::askLogin(const QString& databaseName, const QString& userName)
{
    const SplashHidden hidden(m_messages.splash());
    return m_target.askLogin(databaseName, userName);
}
