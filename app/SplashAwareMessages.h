#pragma once

#include "core/LoginService.h"
#include "core/MessageService.h"

#include <QPointer>
#include <QWidget>

// Passes every box on to another MessageService, and hides the splash window
// while a box is open. The splash stays on top of other windows and sits in
// the middle of the screen, exactly where a box at start-up appears (the data
// module's connection warning): without this the box could open hidden under
// it, and start-up would seem to hang.
class SplashAwareMessages : public MessageService
{
public:
    explicit SplashAwareMessages(MessageService& target)
        : m_target(target)
    { }

    // The splash window while it exists; null (or a destroyed window) when
    // there is none any more.
    void setSplash(QWidget* splash) { m_splash = splash; }
    QPointer<QWidget> splash() const { return m_splash; }

    MessageButton show(MessageType type, const QString& text, MessageButtons buttons) override;

private:
    MessageService& m_target;
    QPointer<QWidget> m_splash;
};

// Passes the login of a catalogue on a server on to another LoginService,
// the splash of messages hidden while the dialog is open.
class SplashAwareLogin : public LoginService
{
public:
    SplashAwareLogin(LoginService& target, const SplashAwareMessages& messages)
        : m_target(target)
        , m_messages(messages)
    { }

    std::optional<LoginCredentials> askLogin(const QString& databaseName, const QString& userName) override;

private:
    LoginService& m_target;
    const SplashAwareMessages& m_messages;
};
