// Logging in to a catalogue on a server: where the user name and password
// come from, what the user is told when the server cannot be reached or the
// login is cancelled, and that nothing but the user name is remembered. The
// server here is one that does not answer (a closed port); the tests with a
// real server are in tests/server.

#include "TestEnvironment.h"
#include "catalogue/DTMTavolin.h"
#include "core/DataLocation.h"
#include "core/LoginService.h"
#include "core/ProgramValues.h"
#include "core/ScriptedMessageService.h"
#include "core/SettingsStore.h"

#include <QTest>

namespace {

const QString kConnectionWarning = QStringLiteral("データベースへ接続できませんでした。\r\n"
                                                  "[設定]ボタンをクリック後、[データベースファイルの指定]で\r\n"
                                                  "有効なデータベースファイル(MarrowinV3.fdb)を指定してください。");
// Nothing listens on port 1 of the loopback address: the client is refused
// at once.
const QString kUnreachable = QStringLiteral("127.0.0.1/1:/srv/photos/club.fdb");

enum class Asker { None, Cancels, Answers };

} // namespace

Q_DECLARE_METATYPE(Asker)

class tst_ServerLogin : public QObject
{
    Q_OBJECT

private slots:
    void startUp_data();
    void startUp();
    void localFileNeverAsks();
};

// clang-format off
void tst_ServerLogin::startUp_data()
{
    QTest::addColumn<QString>("envUser");
    QTest::addColumn<QString>("envPassword");
    QTest::addColumn<Asker>("asker");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("reason");
    QTest::newRow("environment: no dialog, the engine's reason") << "sato" << "pw" << Asker::Cancels << 0 << QString();
    QTest::newRow("dialog cancelled")          << QString() << QString() << Asker::Cancels << 1 << "ログインが取り消されました。";
    QTest::newRow("dialog answered")           << QString() << QString() << Asker::Answers << 1 << QString();
    QTest::newRow("user alone is not enough")  << "sato" << QString() << Asker::Cancels << 1 << "ログインが取り消されました。";
    QTest::newRow("empty password")            << "sato" << ""        << Asker::Cancels << 1 << "ログインが取り消されました。";
    QTest::newRow("no one to ask")             << QString() << QString() << Asker::None << 0 << "サーバーのユーザー名とパスワードがありません。";
}
// clang-format on

void tst_ServerLogin::startUp()
{
    QFETCH(QString, envUser);
    QFETCH(QString, envPassword);
    QFETCH(Asker, asker);
    QFETCH(int, asked);
    QFETCH(QString, reason);
    TestEnvironment env;
    LoginEnvironment credentials(envUser, envPassword);
    SettingsStore().writeText("Database", "Databasename", kUnreachable);
    SettingsStore().writeText("Database", "UserName", QStringLiteral("花子"));
    ProgramValues values;
    ScriptedMessageService messages;
    ScriptedLoginService login;
    if (asker == Asker::Answers)
        login.queueAnswer(LoginCredentials{QStringLiteral("太郎"), QStringLiteral("secret")});
    determineDataFolder(values, {}, qEnvironmentVariable("HOME"), messages);
    TDTMTavolin module(values, messages);
    if (asker != Asker::None)
        module.setLoginService(&login);

    module.DataModuleCreate();

    QCOMPARE(login.requests(), asked);
    if (asked) {
        QCOMPARE(login.lastDatabase(), kUnreachable);
        QCOMPARE(login.lastUserName(), QStringLiteral("花子"));
    }
    QVERIFY(!module.isCatalogueOpen());
    QCOMPARE(messages.boxes().size(), 1);
    const QString text = messages.boxes().first().text;
    QCOMPARE(messages.boxes().first().type, MessageType::Warning);
    QVERIFY2(text.startsWith(kConnectionWarning + QStringLiteral("\r\n")), qPrintable(text));
    if (reason.isEmpty())
        QVERIFY2(text.size() > kConnectionWarning.size() + 10, qPrintable(text));
    else
        QCOMPARE(text, kConnectionWarning + QStringLiteral("\r\n") + reason);
    // A login that did not succeed changes nothing remembered; a password is
    // never written.
    QCOMPARE(SettingsStore().readText("Database", "UserName", {}), QStringLiteral("花子"));
    QFile ini(SettingsStore().filePath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(!ini.readAll().contains("secret"));
}

void tst_ServerLogin::localFileNeverAsks()
{
    TestEnvironment env;
    LoginEnvironment credentials({}, {});
    ProgramValues values;
    ScriptedMessageService messages;
    ScriptedLoginService login;
    determineDataFolder(values, {}, qEnvironmentVariable("HOME"), messages);
    TDTMTavolin module(values, messages);
    module.setLoginService(&login);
    module.DataModuleCreate();
    QCOMPARE(login.requests(), 0);
    // The default file does not exist: the warning alone, no reason.
    QCOMPARE(messages.boxes().size(), 1);
    QCOMPARE(messages.boxes().first().text, kConnectionWarning);
}

QTEST_GUILESS_MAIN(tst_ServerLogin)
#include "tst_serverlogin.moc"
