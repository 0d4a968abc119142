#include "catalogue/ServerLogin.h"

#include "catalogue/CatalogueOpenError.h"
#include "catalogue/CatalogueSchema.h"
#include "core/LoginService.h"
#include "core/SettingsStore.h"

namespace {

const QString kDatabase = QStringLiteral("Database");
const QString kUserName = QStringLiteral("UserName");

db::Connection::Parameters withRole(const QString& user, const QString& password)
{
    db::Connection::Parameters p;
    p.userName = user;
    p.password = password;
    p.lcCtype = QStringLiteral("UNICODE_FSS");
    p.role = catalogueUserRole();
    // A host that drops packets would otherwise hold start-up, the
    // connection test or a refresh for the client's three minutes.
    p.connectTimeoutSeconds = 15;
    return p;
}

} // namespace

ServerLogin serverLogin(const QString& databaseName, LoginService* login)
{
    const QString envUser = qEnvironmentVariable("ISC_USER");
    const QString envPassword = qEnvironmentVariable("ISC_PASSWORD");
    // A server's users always have a password; an empty one is no login.
    if (!envUser.isEmpty() && !envPassword.isEmpty())
        return {withRole(envUser, envPassword), false};
    if (!login)
        throw ECatalogueOpen(db::DatabaseError(QStringLiteral("サーバーのユーザー名とパスワードがありません。")));
    const QString remembered = SettingsStore().readText(kDatabase, kUserName, envUser);
    const std::optional<LoginCredentials> answer = login->askLogin(databaseName, remembered);
    if (!answer)
        throw ECatalogueOpen(db::DatabaseError(QStringLiteral("ログインが取り消されました。")));
    return {withRole(answer->userName, answer->password), true};
}

void rememberServerUser(const QString& userName)
{
    SettingsStore().writeText(kDatabase, kUserName, userName);
}
