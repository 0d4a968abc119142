#pragma once

#include "core/LoginService.h"

// The login dialog for a catalogue on a server: the database's name, the
// user name (offered) and the password (never shown, never stored), OK and
// キャンセル.
class DialogLoginService : public LoginService
{
public:
    std::optional<LoginCredentials> askLogin(const QString& databaseName, const QString& userName) override;
};
