// The program's data module on a catalogue of the tests' own Firebird
// server: logging in, two people at work on one catalogue, the master lists
// saved by two at once, and the server lost and back during work.

#include "ServerFixture.h"
#include "TestEnvironment.h"
#include "TwoWriters.h"
#include "catalogue/CatalogueColumns.h"
#include "catalogue/CatalogueSchema.h"
#include "catalogue/DTMTavolin.h"
#include "core/DataLocation.h"
#include "core/LoginService.h"
#include "core/ProgramValues.h"
#include "core/ScriptedMessageService.h"
#include "core/SettingsStore.h"
#include "db/DatabaseError.h"
#include "db/Dataset.h"
#include "settings/MasterListSave.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <thread>

namespace col = catalogue::col;

namespace {

const QString kMember = QStringLiteral("QM_WORKER");
const QString kMemberPassword = QStringLiteral("kumo-to-ame");
const QString kOutsider = QStringLiteral("QM_OUTSIDER");
const QString kOutsiderPassword = QStringLiteral("soto");
const QString kConnectionWarning = QStringLiteral("データベースへ接続できませんでした。\r\n"
                                                  "[設定]ボタンをクリック後、[データベースファイルの指定]で\r\n"
                                                  "有効なデータベースファイル(MarrowinV3.fdb)を指定してください。");

QDateTime shot(int day)
{
    return QDateTime(QDate(2024, 6, day), QTime(9, 0), Qt::UTC);
}

// A catalogue made on the server by its administrator, one photo in it, and
// the two users of the tests: one holding the catalogue's role, one not.
QString serverCatalogue(ServerFixture& server)
{
    const QString name = server.freshDatabaseName();
    createServerCatalogue(name, server.administrator());
    server.createUser(kMember, kMemberPassword);
    server.createUser(kOutsider, kOutsiderPassword);
    server.runAsAdministrator(name,
        {QStringLiteral("GRANT %1 TO %2").arg(catalogueUserRole(), kMember),
            QStringLiteral("INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2024-06-01 09:00', '元の題')")});
    return name;
}

// One person's program: its data module on the catalogue the settings name,
// logged in through the environment.
struct Person
{
    ProgramValues values;
    ScriptedMessageService messages;
    ScriptedLoginService login;
    std::unique_ptr<TDTMTavolin> module;

    explicit Person(const QString& name)
    {
        SettingsStore().writeText("Database", "Databasename", name);
        determineDataFolder(values, {}, qEnvironmentVariable("HOME"), messages);
        module = std::make_unique<TDTMTavolin>(values, messages);
        module->setLoginService(&login);
        module->DataModuleCreate();
    }
    db::Dataset& photos() const { return *module->IBTableTavolin; }
};

void addPhoto(db::Dataset& photos, int day, const QString& title)
{
    photos.append();
    photos.setValue(col::SATUEIBI, shot(day));
    photos.setValue(col::TITLE, title);
    photos.post();
}

QStringList themeList(const QString& name, const ServerFixture& server)
{
    db::Connection c;
    c.setDatabaseName(name);
    c.setParameters(server.administrator());
    c.open();
    db::Transaction t(c);
    db::Statement s(t);
    s.setSql(QStringLiteral("SELECT THEME FROM THEME ORDER BY DISPORDER"));
    s.execQuery();
    QStringList themes;
    for (; !s.eof(); s.next())
        themes << s.value(0).toString();
    s.close();
    c.close();
    return themes;
}

} // namespace

using twowriters::Action;

class tst_ServerWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void login_data();
    void login();
    void bothNewRecordsKept();
    void secondWriterIsStopped_data();
    void secondWriterIsStopped();
    void twoSavesOfOneListLeaveOneWholeList();
    void serverLostAndBack();
    void otherCatalogueWhileServerLost();

private:
    ServerFixture m_server;
};

void tst_ServerWork::init()
{
    QVERIFY2(m_server.ready(), qPrintable(m_server.problem));
}

// clang-format off
void tst_ServerWork::login_data()
{
    QTest::addColumn<QString>("envUser");
    QTest::addColumn<QString>("envPassword");
    QTest::addColumn<QString>("dialogUser");
    QTest::addColumn<QString>("dialogPassword");
    QTest::addColumn<bool>("opened");
    QTest::newRow("environment")          << kMember    << kMemberPassword << QString()   << QString()        << true;
    QTest::newRow("dialog")               << QString()  << QString()       << kMember     << kMemberPassword  << true;
    QTest::newRow("wrong password")       << QString()  << QString()       << kMember     << "nichts"         << false;
    QTest::newRow("user without the role") << kOutsider << kOutsiderPassword << QString() << QString()        << false;
}
// clang-format on

void tst_ServerWork::login()
{
    QFETCH(QString, envUser);
    QFETCH(QString, envPassword);
    QFETCH(QString, dialogUser);
    QFETCH(QString, dialogPassword);
    QFETCH(bool, opened);
    TestEnvironment env;
    const QString name = serverCatalogue(m_server);
    LoginEnvironment credentials(envUser, envPassword);
    ProgramValues values;
    ScriptedMessageService messages;
    ScriptedLoginService login;
    if (!dialogUser.isEmpty())
        login.queueAnswer(LoginCredentials{dialogUser, dialogPassword});
    SettingsStore().writeText("Database", "Databasename", name);
    determineDataFolder(values, {}, qEnvironmentVariable("HOME"), messages);
    TDTMTavolin module(values, messages);
    module.setLoginService(&login);

    module.DataModuleCreate();

    QCOMPARE(login.requests(), dialogUser.isEmpty() ? 0 : 1);
    QCOMPARE(module.IBTableTavolin->isActive(), opened);
    if (opened) {
        QVERIFY(messages.boxes().isEmpty());
        QCOMPARE(module.IBTableTavolin->value(col::TITLE).toString(), QStringLiteral("元の題"));
        QCOMPARE(module.IBDbTavolin->parameters().userName, envUser.isEmpty() ? dialogUser : envUser);
        QCOMPARE(module.IBDbTavolin->parameters().role, catalogueUserRole());
    } else {
        // The warning and, on a line of its own, the server's reason.
        QCOMPARE(messages.boxes().size(), 1);
        const QString text = messages.boxes().first().text;
        QVERIFY2(text.startsWith(kConnectionWarning + QStringLiteral("\r\n")), qPrintable(text));
        QVERIFY2(text.size() > kConnectionWarning.size() + 10, qPrintable(text));
    }
    // The name typed into the dialog is remembered once it logged in; no
    // password ever is.
    QCOMPARE(
        SettingsStore().readText("Database", "UserName", {}), opened && !dialogUser.isEmpty() ? dialogUser : QString());
    QFile ini(SettingsStore().filePath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(!ini.readAll().contains(kMemberPassword.toUtf8()));
}

void tst_ServerWork::bothNewRecordsKept()
{
    TestEnvironment env;
    const QString name = serverCatalogue(m_server);
    LoginEnvironment credentials(kMember, kMemberPassword);
    Person a(name);
    Person b(name);
    QVERIFY(a.photos().isActive());
    QVERIFY(b.photos().isActive());

    addPhoto(a.photos(), 2, QStringLiteral("Aの写真"));
    addPhoto(b.photos(), 3, QStringLiteral("Bの写真"));

    // Each sees the other's record after a refresh, and counts it.
    a.photos().refresh();
    QCOMPARE(a.photos().recordCount(), 3);
    QCOMPARE(a.module->tavolinTotalCount(), 3);
    b.photos().refresh();
    QCOMPARE(b.photos().recordCount(), 3);
    QCOMPARE(b.module->tavolinTotalCount(), 3);
}

void tst_ServerWork::secondWriterIsStopped_data()
{
    twowriters::addOrders();
}

void tst_ServerWork::secondWriterIsStopped()
{
    QFETCH(Action, first);
    QFETCH(Action, second);
    TestEnvironment env;
    const QString name = serverCatalogue(m_server);
    LoginEnvironment credentials(kMember, kMemberPassword);
    Person a(name);
    Person b(name);
    twowriters::secondIsStopped(a.photos(), b.photos(), first, second);
}

void tst_ServerWork::twoSavesOfOneListLeaveOneWholeList()
{
    TestEnvironment env;
    const QString name = serverCatalogue(m_server);
    LoginEnvironment credentials(kMember, kMemberPassword);
    QStringList first, second;
    for (int i = 0; i < 300; ++i) {
        first << QStringLiteral("甲%1").arg(i);
        second << QStringLiteral("乙%1").arg(i);
    }
    // Two people press OK on the theme page at the same moment, each in a
    // program (a connection) of its own.
    auto save = [&](const QStringList& rows, QString* problem) {
        try {
            db::Connection c;
            c.setDatabaseName(name);
            c.setParameters(ServerFixture::user(kMember, kMemberPassword, catalogueUserRole()));
            c.open();
            db::Transaction t(c);
            t.setIsolation(db::Transaction::Isolation::ReadCommitted);
            db::Dataset themes(t, QStringLiteral("THEME"));
            themes.setOrderBy(col::DISPORDER);
            themes.open();
            if (!replaceMasterList(themes, col::THEME, rows, std::nullopt).isEmpty())
                *problem = QStringLiteral("rows refused");
            c.close();
        } catch (const std::exception& e) {
            *problem = QString::fromUtf8(e.what());
        }
    };
    QString problemA, problemB;
    std::thread a(save, first, &problemA);
    std::thread b(save, second, &problemB);
    a.join();
    b.join();

    QVERIFY2(problemA.isEmpty(), qPrintable(problemA));
    QVERIFY2(problemB.isEmpty(), qPrintable(problemB));
    const QStringList stored = themeList(name, m_server);
    QVERIFY2(stored == first || stored == second, qPrintable(stored.mid(0, 4).join(u',')));
}

void tst_ServerWork::serverLostAndBack()
{
    TestEnvironment env;
    const QString name = serverCatalogue(m_server);
    LoginEnvironment credentials(kMember, kMemberPassword);
    Person p(name);
    QVERIFY(p.photos().isActive());
    p.photos().edit();
    p.photos().setValue(col::TITLE, QStringLiteral("停電の前に書いた題"));

    QVERIFY2(m_server.stop(), qPrintable(m_server.problem));
    // Gone: the post fails with a clear word, the entry stays as typed.
    try {
        p.photos().post();
        QFAIL("posted to a stopped server");
    } catch (const db::DatabaseError& e) {
        QCOMPARE(e.cause(), db::DatabaseError::Cause::Lost);
        QVERIFY2(e.text().startsWith(QStringLiteral("データベースサーバーと通信できません。")), qPrintable(e.text()));
    }
    QCOMPARE(p.photos().state(), db::Dataset::State::Edit);
    QCOMPARE(p.photos().value(col::TITLE).toString(), QStringLiteral("停電の前に書いた題"));

    // Back: refresh attaches again, and the kept row is posted.
    QVERIFY2(m_server.start(), qPrintable(m_server.problem));
    p.module->reattachIfLost();
    p.photos().post();
    QCOMPARE(Person(name).photos().value(col::TITLE).toString(), QStringLiteral("停電の前に書いた題"));

    // Away again: a refresh while it is away says so and keeps the entry;
    // the next one after it is back attaches.
    p.photos().edit();
    p.photos().setValue(col::TITLE, QStringLiteral("二度目の題"));
    QVERIFY2(m_server.stop(), qPrintable(m_server.problem));
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, p.module->reattachIfLost());
    QCOMPARE(p.photos().value(col::TITLE).toString(), QStringLiteral("二度目の題"));
    QVERIFY2(m_server.start(), qPrintable(m_server.problem));
    p.module->reattachIfLost();
    p.photos().post();
    p.photos().refresh();
    QCOMPARE(p.photos().value(col::TITLE).toString(), QStringLiteral("二度目の題"));
    QCOMPARE(Person(name).photos().value(col::TITLE).toString(), QStringLiteral("二度目の題"));
}

void tst_ServerWork::otherCatalogueWhileServerLost()
{
    // The server is away and a refresh could not attach again; the user
    // turns to a local catalogue through the connection test. The window
    // then shows that catalogue, not the rows kept from the server.
    TestEnvironment env;
    const QString name = serverCatalogue(m_server);
    LoginEnvironment credentials(kMember, kMemberPassword);
    Person p(name);
    QCOMPARE(p.photos().recordCount(), 1);
    QVERIFY2(m_server.stop(), qPrintable(m_server.problem));
    const auto startAgain = qScopeGuard([this] { m_server.start(); });
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, p.module->reattachIfLost());
    QCOMPARE(p.photos().recordCount(), 1);

    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("MarrowinV3.fdb"));
    createCatalogue(local);
    p.module->attach(local);
    p.module->openDatasets(TDTMTavolin::StartAt::FirstRecord);
    QVERIFY(p.photos().isActive());
    QCOMPARE(p.photos().recordCount(), 0);
    p.module->closeCatalogue();
    QVERIFY(!p.photos().isActive());
}

QTEST_GUILESS_MAIN(tst_ServerWork)
#include "tst_serverwork.moc"
