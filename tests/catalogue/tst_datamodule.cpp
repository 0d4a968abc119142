#include "CatalogueFixture.h"
#include "TestEnvironment.h"
#include "core/ProgramValues.h"
#include "core/SettingsStore.h"
#include "catalogue/DTMTavolin.h"
#include "catalogue/KeywordCondition.h"
#include "catalogue/RecordPositionView.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "core/ScriptedMessageService.h"

#include <QDateTime>
#include <QDir>

namespace {

const QString kConnectionWarning = QStringLiteral(
    "データベースへ接続できませんでした。\r\n"
    "[設定]ボタンをクリック後、[データベースファイルの指定]で\r\n"
    "有効なデータベースファイル(MarrowinV3.fdb)を指定してください。");

struct FakeMainWindow : RecordPositionView
{
    QString caption = QStringLiteral("1 / 1");
    bool contestShown = true;
    void showRecordPosition(const QString& c) override { caption = c; }
    void showContestPanel(bool visible) override { contestShown = visible; }
};


// The data module as the program creates it at start-up, on the catalogue
// the settings name (none: the default path in the data folder).
struct StartedDataModule
{
    ProgramValues values;
    ScriptedMessageService messages;
    std::unique_ptr<TDTMTavolin> module;

    explicit StartedDataModule(const QString& databasePath = {})
    {
        if (!databasePath.isEmpty())
            SettingsStore().writeText("Database", "Databasename", databasePath);
        module = std::make_unique<TDTMTavolin>(values, QStringList(), messages);
    }
};

void fill(CatalogueFixture& f, const QStringList& statements)
{
    for (const QString& sql : statements) {
        db::Statement s(*f.transaction);
        s.setSql(sql);
        s.execute();
    }
    f.connection->close();
}

} // namespace

class tst_DataModule : public QObject
{
    Q_OBJECT

private slots:
    void missingDatabaseWarnsOnce();
    void startsOnLastRowWithKeywordsOfFirstTheme();
    void emptyCatalogue();
    void recordPositionAndContestPanel_data();
    void recordPositionAndContestPanel();
    void countFollowsOwnPostsAndDeletes();
    void keywordDatasetsReadEachOthersText();
    void themeWithApostrophe();
};

void tst_DataModule::missingDatabaseWarnsOnce()
{
    TestEnvironment env;
    StartedDataModule started;
    TDTMTavolin& dm = *started.module;
    QCOMPARE(started.messages.boxes().size(), 1);
    QCOMPARE(started.messages.boxes()[0].type, MessageType::Warning);
    QCOMPARE(started.messages.boxes()[0].text, kConnectionWarning);
    QVERIFY(!dm.IBDbTavolin->isOpen());
    QVERIFY(!dm.IBTableTavolin->isActive());
    QCOMPARE(dm.IBDbTavolin->databaseName(), env.dataFolder() + "/MarrowinV3.fdb");
    QCOMPARE(started.values.dataFolder, env.dataFolder());
    QVERIFY(QDir(env.dataFolder()).exists());
}

void tst_DataModule::startsOnLastRowWithKeywordsOfFirstTheme()
{
    TestEnvironment env;
    CatalogueFixture f;
    fill(f, {
        "INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2024-05-01 10:00', '新しい')",
        "INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2020-01-01 10:00', '古い')",
        "INSERT INTO THEME (DISPORDER, THEME) VALUES (1, '人物')",
        "INSERT INTO THEME (DISPORDER, THEME) VALUES (0, '風景')",
        "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (0, '風景', '山')",
        "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (0, '人物', '笑顔')",
    });
    SettingsStore().writeText("Database", "Databasename", f.path);

    StartedDataModule started;
    TDTMTavolin& dm = *started.module;
    QVERIFY(started.messages.boxes().isEmpty());
    QCOMPARE(dm.IBTableTavolin->recNo(), 2);
    QCOMPARE(dm.IBTableTavolin->value("TITLE").toString(), QStringLiteral("新しい"));
    QVERIFY(dm.IBTableSatueisha->isActive());
    QCOMPARE(dm.IBTableTheme->value("THEME").toString(), QStringLiteral("風景"));
    QVERIFY(dm.IBTableKeyword->isFiltered());
    QCOMPARE(dm.IBTableKeyword->recordCount(), 1);
    QCOMPARE(dm.IBTableKeyword->value("KEYWORD").toString(), QStringLiteral("山"));
    QVERIFY(!dm.IBTableKeyword4SetteiSentaku->isFiltered());
    QCOMPARE(dm.IBTableKeyword4SetteiSentaku->recordCount(), 2);
    QCOMPARE(dm.IBTableKeyword4SetteiSentaku->condition(), QStringLiteral("THEME = '風景'"));
}

void tst_DataModule::emptyCatalogue()
{
    TestEnvironment env;
    CatalogueFixture f;
    f.connection->close();
    StartedDataModule started(f.path);
    TDTMTavolin& dm = *started.module;
    QVERIFY(started.messages.boxes().isEmpty());
    QCOMPARE(dm.IBTableTavolin->recNo(), 0);
    QCOMPARE(dm.IBTableKeyword->condition(), QStringLiteral("THEME = ''"));
    QCOMPARE(dm.IBTableKeyword->recordCount(), 0);
}

void tst_DataModule::recordPositionAndContestPanel_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("contest");

    // Rows 1..12 by date; every third one is a contest entry, row 5 has null.
    QTest::newRow("first of all") << "" << 1 << "1 / 12" << false;
    QTest::newRow("contest entry") << "" << 3 << "3 / 12" << true;
    QTest::newRow("null mark hides") << "" << 5 << "5 / 12" << false;
    QTest::newRow("selection counts the whole table") << "OUBOSAKUHINKA = 1" << 2 << "2 / 12" << true;
}

void tst_DataModule::recordPositionAndContestPanel()
{
    QFETCH(QString, condition);
    QFETCH(int, recNo);
    QFETCH(QString, caption);
    QFETCH(bool, contest);
    TestEnvironment env;
    CatalogueFixture f;
    QStringList rows;
    for (int i = 1; i <= 12; ++i)
        rows << QStringLiteral("INSERT INTO TAVOLIN (SATUEIBI, OUBOSAKUHINKA) VALUES ('2024-01-%1', %2)")
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .arg(i == 5 ? QStringLiteral("NULL") : QString::number(i % 3 == 0 ? 1 : 0));
    fill(f, rows);
    SettingsStore().writeText("Database", "Databasename", f.path);

    StartedDataModule started;
    TDTMTavolin& dm = *started.module;
    FakeMainWindow window;
    dm.setRecordPositionView(&window);
    QCOMPARE(window.caption, QStringLiteral("1 / 1")); // nothing shown before the first move
    if (!condition.isEmpty()) {
        dm.IBTableTavolin->setCondition(condition);
        dm.IBTableTavolin->setFiltered(true);
    }
    dm.IBTableTavolin->setRecNo(recNo);
    QCOMPARE(window.caption, caption);
    QCOMPARE(window.contestShown, contest);
}

void tst_DataModule::countFollowsOwnPostsAndDeletes()
{
    TestEnvironment env;
    CatalogueFixture f;
    f.connection->close();
    StartedDataModule started(f.path);
    TDTMTavolin& dm = *started.module;
    FakeMainWindow window;
    dm.setRecordPositionView(&window);
    db::Dataset* t = dm.IBTableTavolin;
    for (int i = 1; i <= 3; ++i) {
        t->append();
        t->setValue("SATUEIBI", QDateTime(QDate(2024, 1, i), QTime(0, 0), Qt::UTC));
        t->post();
    }
    t->first();
    QCOMPARE(window.caption, QStringLiteral("1 / 3"));
    t->remove();
    QCOMPARE(window.caption, QStringLiteral("1 / 2"));
    QCOMPARE(dm.tavolinTotalCount(), dm.countTavolinRows());
}

void tst_DataModule::keywordDatasetsReadEachOthersText()
{
    TestEnvironment env;
    CatalogueFixture f;
    fill(f, {"INSERT INTO THEME (DISPORDER, THEME) VALUES (0, '風景')"});
    StartedDataModule started(f.path);
    TDTMTavolin& dm = *started.module;

    const QString longest = QString(40, u'鷺');
    db::Dataset* settei = dm.IBTableKeyword4SetteiSentaku;
    settei->append();
    settei->setValue("THEME", QStringLiteral("風景"));
    settei->setValue("KEYWORD", longest);
    settei->setValue("DISPORDER", 0);
    settei->post();
    dm.IBTableKeyword->refresh();
    QVERIFY(dm.IBTableKeyword->locate({"KEYWORD"}, {longest}));

    db::Dataset* card = dm.IBTableKeyword;
    card->append();
    card->setValue("THEME", QStringLiteral("風景"));
    card->setValue("KEYWORD", QStringLiteral("𩸽と朝日"));
    card->post();
    settei->refresh();
    QVERIFY(settei->locate({"KEYWORD"}, {QStringLiteral("𩸽と朝日")}));
    QCOMPARE(settei->value("THEME").toString(), QStringLiteral("風景"));
}

void tst_DataModule::themeWithApostrophe()
{
    QCOMPARE(keywordCondition("Rock'n'Roll"), QStringLiteral("THEME = 'Rock''n''Roll'"));
    QCOMPARE(keywordCondition(""), QStringLiteral("THEME = ''"));

    TestEnvironment env;
    CatalogueFixture f;
    fill(f, {
        "INSERT INTO THEME (DISPORDER, THEME) VALUES (0, 'Rock''n''Roll')",
        "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (0, 'Rock''n''Roll', 'ギター')",
        "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (0, 'Rock', 'x')",
    });
    StartedDataModule started(f.path);
    TDTMTavolin& dm = *started.module;
    QVERIFY(started.messages.boxes().isEmpty());
    QCOMPARE(dm.IBTableKeyword->recordCount(), 1);
    QCOMPARE(dm.IBTableKeyword->value("KEYWORD").toString(), QStringLiteral("ギター"));
}

QTEST_GUILESS_MAIN(tst_DataModule)
#include "tst_datamodule.moc"
