/*
 * Tests TDTMTavolin on a catalogue as the program starts it. StartedDataModule stores the
 * catalogue path in the settings (or leaves the default), determines the data folder and runs
 * DataModuleCreate, while ScriptedMessageService records the message boxes. Each test runs under
 * its own TestEnvironment so that its settings and data folder are private, and most fill a
 * CatalogueFixture file by SQL and commit it before the module opens that file. The tests cover
 * the start-up position and keyword filtering, and the caption and contest panel shown through
 * RecordPositionView. They also cover switching and closing catalogues with pending edits posted
 * first, and failures that leave the catalogue open or closed.
 */
#include "CatalogueFixture.h"
#include "TestEnvironment.h"
#include "core/ProgramValues.h"
#include "core/SettingsStore.h"
#include "catalogue/CatalogueOpenError.h"
#include "catalogue/DTMTavolin.h"
#include "catalogue/ConnectionWarning.h"
#include "core/DataLocation.h"
#include "catalogue/KeywordCondition.h"
#include "catalogue/RecordPositionView.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "core/ScriptedMessageService.h"

#include <QDateTime>
#include <QSignalSpy>

#include <functional>
#include <optional>
#include <QDir>

namespace {

// The warning start-up is expected to show when the catalogue cannot be opened.
// failedAttachLeavesTheCatalogueClosed also expects it as the start of the text for the server
// case.
const QString kConnectionWarning = QStringLiteral("データベースへ接続できませんでした。\r\n"
                                                  "[設定]ボタンをクリック後、[データベースファイルの指定]で\r\n"
                                                  "有効なデータベースファイル(MarrowinV3.fdb)を指定してください。");

// Records what the data module shows; nothing until it first shows.
struct FakeMainWindow : RecordPositionView
{
    // Both stay empty until the module first calls the view, so a test can tell "not shown yet"
    // from a caption or a false that was shown.
    std::optional<QString> caption;
    std::optional<bool> contestShown;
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

    // An empty path leaves the settings untouched, so the module uses the default file in the data
    // folder. A given path is written before the module is made, so DataModuleCreate finds it.
    explicit StartedDataModule(const QString& databasePath = {})
    {
        if (!databasePath.isEmpty())
            SettingsStore().writeText("Database", "Databasename", databasePath);
        // With HOME pointing at the temporary home, the data folder comes out as
        // TestEnvironment::dataFolder(), as missingDatabaseWarnsOnce checks.
        determineDataFolder(values, {}, qEnvironmentVariable("HOME"), messages);
        module = std::make_unique<TDTMTavolin>(values, messages);
        module->DataModuleCreate();
    }
};

// Runs each statement on the fixture's transaction, then closes the connection, which commits. A
// module opening the same file afterwards therefore sees the rows.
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
    void switchesCatalogues();
    void closingPostsPendingEditsFirst();
    void rowThatCannotBePostedKeepsTheCatalogueOpen();
    void failedAttachLeavesTheCatalogueClosed();
};

void tst_DataModule::missingDatabaseWarnsOnce()
{
    TestEnvironment env;
    StartedDataModule started;
    TDTMTavolin& dm = *started.module;
    // Exactly one box is shown for the missing default file, and it is the connection warning.
    QCOMPARE(started.messages.boxes().size(), 1);
    QCOMPARE(started.messages.boxes()[0].type, MessageType::Warning);
    QCOMPARE(started.messages.boxes()[0].text, kConnectionWarning);
    // The failed open leaves the connection and the TAVOLIN dataset closed, yet the module keeps
    // the default path and the data folder is created.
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
    // Rows go in out of date order and the themes go in with DISPORDER 1 before 0. The checks then
    // expect 新しい, the later shot, at record 2, and 風景 as the current theme.
    fill(f,
        {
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
    // IBTableKeyword is filtered to the current theme, so only 山 of the two keywords shows.
    // IBTableKeyword4SetteiSentaku holds a condition for the same theme but is not filtered, so it
    // sees both rows.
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
    // With no rows the record number is 0, and the keyword condition is built from an empty theme,
    // so it matches no keyword.
    QCOMPARE(dm.IBTableTavolin->recNo(), 0);
    QCOMPARE(dm.IBTableKeyword->condition(), QStringLiteral("THEME = ''"));
    QCOMPARE(dm.IBTableKeyword->recordCount(), 0);
}

// clang-format off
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
    // Filtered on OUBOSAKUHINKA = 1, record 2 is the 2024-01-06 row, yet the caption's total stays
    // 12 because it counts the whole table.
    QTest::newRow("selection counts the whole table") << "OUBOSAKUHINKA = 1" << 2 << "2 / 12" << true;
}
// clang-format on

void tst_DataModule::recordPositionAndContestPanel()
{
    QFETCH(QString, condition);
    QFETCH(int, recNo);
    QFETCH(QString, caption);
    QFETCH(bool, contest);
    TestEnvironment env;
    CatalogueFixture f;
    QStringList rows;
    // Dates 2024-01-01 to 2024-01-12, with OUBOSAKUHINKA 1 where i is divisible by 3 (3, 6, 9,
    // 12), NULL for 5 and 0 otherwise. For example, i = 3 gives ('2024-01-03', 1).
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
    QVERIFY(!window.caption); // nothing shown before the first move
    QVERIFY(!window.contestShown);
    if (!condition.isEmpty()) {
        dm.IBTableTavolin->setCondition(condition);
        dm.IBTableTavolin->setFiltered(true);
    }
    // The move sends the caption "recNo / total" and the contest flag. A NULL mark counts as not
    // shown, so row 5 gives false.
    dm.IBTableTavolin->setRecNo(recNo);
    QCOMPARE(window.caption, std::optional(caption));
    QCOMPARE(window.contestShown, std::optional(contest));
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
    QCOMPARE(window.caption, std::optional(QStringLiteral("3 / 3"))); // shown by the post itself
    t->first();
    QCOMPARE(window.caption, std::optional(QStringLiteral("1 / 3")));
    // Deleting the current row lowers the total in the caption from 3 to 2, and tavolinTotalCount
    // must still agree with a fresh count of the table.
    t->remove();
    QCOMPARE(window.caption, std::optional(QStringLiteral("1 / 2")));
    QCOMPARE(dm.tavolinTotalCount(), dm.countTavolinRows());
}

void tst_DataModule::keywordDatasetsReadEachOthersText()
{
    TestEnvironment env;
    CatalogueFixture f;
    fill(f, {"INSERT INTO THEME (DISPORDER, THEME) VALUES (0, '風景')"});
    StartedDataModule started(f.path);
    TDTMTavolin& dm = *started.module;

    // Forty characters, the declared VARCHAR(40) length of KEYWORD, in a non-ASCII character. This
    // checks that text written through one keyword dataset is stored whole and can be found by the
    // other after a refresh.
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
    // A character outside the Basic Multilingual Plane goes the other way, from IBTableKeyword to
    // IBTableKeyword4SetteiSentaku.
    card->setValue("KEYWORD", QStringLiteral("𩸽と朝日"));
    card->post();
    settei->refresh();
    QVERIFY(settei->locate({"KEYWORD"}, {QStringLiteral("𩸽と朝日")}));
    QCOMPARE(settei->value("THEME").toString(), QStringLiteral("風景"));
}

void tst_DataModule::themeWithApostrophe()
{
    // keywordCondition doubles each apostrophe so the theme stays a single SQL string literal.
    // With a theme of only 'Rock' also present, the module must match the full theme and find just
    // one keyword.
    QCOMPARE(keywordCondition("Rock'n'Roll"), QStringLiteral("THEME = 'Rock''n''Roll'"));
    QCOMPARE(keywordCondition(""), QStringLiteral("THEME = ''"));

    TestEnvironment env;
    CatalogueFixture f;
    fill(f,
        {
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

namespace {

// A catalogue file of its own in f with the given photo titles, a day apart,
// and one theme.
void fillTitles(CatalogueFixture& f, const QStringList& titles, const QString& theme)
{
    QStringList rows;
    for (int i = 0; i < titles.size(); ++i)
        rows << QStringLiteral("INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2024-01-%1', '%2')")
                    .arg(i + 1, 2, 10, QLatin1Char('0'))
                    .arg(titles[i]);
    rows << QStringLiteral("INSERT INTO THEME (DISPORDER, THEME) VALUES (0, '%1')").arg(theme);
    fill(f, rows);
}

QVariant storedTitle(CatalogueFixture& f, const QString& shot)
{
    return f.storedValue(QStringLiteral("SELECT TITLE FROM TAVOLIN WHERE SATUEIBI = '%1'").arg(shot));
}

} // namespace

void tst_DataModule::switchesCatalogues()
{
    TestEnvironment env;
    CatalogueFixture first;
    // Two separate files, the first with two titles and theme 海 and the second with three titles
    // and theme 山, so the counts and titles show which one is open.
    fillTitles(first, {"a1", "a2"}, "海");
    CatalogueFixture second;
    fillTitles(second, {"b1", "b2", "b3"}, "山");
    StartedDataModule started(first.path);
    TDTMTavolin& dm = *started.module;
    QVERIFY(dm.isCatalogueOpen());
    QSignalSpy opened(&dm, &TDTMTavolin::catalogueOpened);
    QSignalSpy closed(&dm, &TDTMTavolin::catalogueClosed);

    // attach closes the current catalogue, sending one catalogueClosed, and switches the file, but
    // it opens no dataset. catalogueOpened therefore waits for openDatasets, while isCatalogueOpen
    // stays true.
    dm.attach(second.path);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(opened.size(), 0);
    for (db::Dataset* ds :
        {dm.IBTableTavolin, dm.IBTableSatueisha, dm.IBTableTheme, dm.IBTableKeyword, dm.IBTableKeyword4SetteiSentaku})
        QVERIFY(!ds->isActive());
    QVERIFY(dm.isCatalogueOpen());

    // The settings dialog's connection test opens at the first record.
    dm.openDatasets(TDTMTavolin::StartAt::FirstRecord);
    // openDatasets sends catalogueOpened. FirstRecord makes b1 current, and the keyword condition
    // follows the theme of the new file.
    QCOMPARE(opened.size(), 1);
    QCOMPARE(dm.IBTableTavolin->recordCount(), 3);
    QCOMPARE(dm.IBTableTavolin->value("TITLE").toString(), QStringLiteral("b1"));
    QCOMPARE(dm.IBTableKeyword->condition(), QStringLiteral("THEME = '山'"));
    QCOMPARE(dm.tavolinTotalCount(), 3);

    dm.closeCatalogue();
    QCOMPARE(closed.size(), 2);
    QVERIFY(!dm.isCatalogueOpen());
    dm.closeCatalogue(); // nothing open: nothing to say
    QCOMPARE(closed.size(), 2);
    // Back on the first file, LastRecord starts on a2, and the total is counted again as 2 rather
    // than keeping 3.
    dm.attach(first.path);
    dm.openDatasets(TDTMTavolin::StartAt::LastRecord);
    QCOMPARE(dm.IBTableTavolin->value("TITLE").toString(), QStringLiteral("a2"));
    QCOMPARE(dm.tavolinTotalCount(), 2);
}

void tst_DataModule::closingPostsPendingEditsFirst()
{
    TestEnvironment env;
    CatalogueFixture f;
    fillTitles(f, {"a1", "a2"}, "海");
    CatalogueFixture other;
    other.connection->close();
    {
        StartedDataModule started(f.path);
        TDTMTavolin& dm = *started.module;
        // Both datasets are left in edit mode with changes not yet posted. attach must post them
        // before it closes the file, and it must show no box.
        dm.IBTableTavolin->edit();
        dm.IBTableTavolin->setValue("TITLE", QStringLiteral("edited"));
        dm.IBTableTheme->edit();
        dm.IBTableTheme->setValue("THEME", QStringLiteral("湖"));
        dm.attach(other.path); // closes the first catalogue on the way
        QVERIFY(started.messages.boxes().isEmpty());
    }
    // storedValue reconnects, so the title is read as a new run would see it once the module is
    // gone.
    QCOMPARE(storedTitle(f, "2024-01-02"), QVariant(QStringLiteral("edited")));
    f.reconnect();
    // The only theme, read back through a dataset ordered by DISPORDER, must carry the edited
    // name.
    auto themes = f.openDataset(QStringLiteral("THEME"), {}, QStringLiteral("DISPORDER"));
    QCOMPARE(themes->value("THEME").toString(), QStringLiteral("湖"));
    themes.reset();
}

void tst_DataModule::rowThatCannotBePostedKeepsTheCatalogueOpen()
{
    TestEnvironment env;
    CatalogueFixture f;
    fillTitles(f, {"a1"}, "海");
    StartedDataModule started(f.path);
    TDTMTavolin& dm = *started.module;
    QSignalSpy closed(&dm, &TDTMTavolin::catalogueClosed);
    // An appended row without SATUEIBI, which the schema declares NOT NULL, cannot be posted.
    dm.IBTableTavolin->append();
    dm.IBTableTavolin->setValue("TITLE", QStringLiteral("no date"));

    // closeCatalogue, attach and postPendingEdits each try to post the row first, and each must
    // throw the required-value error. After each throw the catalogue must still be open with no
    // catalogueClosed sent, and the row must still be in Insert state with its typed title.
    for (const auto& step :
        {std::function<void()>([&] { dm.closeCatalogue(); }), std::function<void()>([&] { dm.attach(f.path); }),
            std::function<void()>([&] { dm.postPendingEdits(); })}) {
        try {
            step();
            QFAIL("a row without its required date went unsaid");
        } catch (const db::DatabaseError& e) {
            QCOMPARE(e.text(), QStringLiteral("項目 '撮影日' の値が必要です"));
        }
        QVERIFY(dm.isCatalogueOpen());
        QCOMPARE(closed.size(), 0);
        // The failed post must not cancel the insert, or the user's typed row would be lost.
        QCOMPARE(dm.IBTableTavolin->state(), db::Dataset::State::Insert);
        QCOMPARE(dm.IBTableTavolin->value("TITLE").toString(), QStringLiteral("no date"));
    }
    // Completed, it goes with the close.
    dm.IBTableTavolin->setValue("SATUEIBI", QDateTime(QDate(2024, 2, 1), QTime(8, 0), Qt::UTC));
    // With the date supplied, the same close posts the row, and a fresh read finds it under that
    // timestamp.
    dm.closeCatalogue();
    QCOMPARE(storedTitle(f, "2024-02-01 08:00"), QVariant(QStringLiteral("no date")));
}

void tst_DataModule::failedAttachLeavesTheCatalogueClosed()
{
    TestEnvironment env;
    CatalogueFixture f;
    fillTitles(f, {"a1"}, "海");
    StartedDataModule started(f.path);
    TDTMTavolin& dm = *started.module;
    // A path in the data folder where no file was ever written.
    const QString missing = env.dataFolder() + "/missing.fdb";
    try {
        dm.attach(missing);
        QFAIL("a missing file was attached");
    } catch (const ECatalogueOpen& e) {
        // The engine's own words, naming the file.
        QVERIFY2(e.text().contains(missing), qPrintable(e.text()));
        // The error carries the engine's status code as well as its text, and the code is compared
        // as a number.
        QCOMPARE(e.gdsCode(), 335544344L);
    }
    // After the failed attach nothing is open: the previous catalogue was already closed and no
    // dataset is active.
    QVERIFY(!dm.isCatalogueOpen());
    QVERIFY(!dm.IBTableTavolin->isActive());
    // The warning start-up shows for it; for a server the reason follows.
    QCOMPARE(connectionWarning(ECatalogueOpen(db::DatabaseError("x", 1)), false), kConnectionWarning);
    // The text here is 'x', so the expected result is the warning, then CR LF, then x.
    QCOMPARE(connectionWarning(ECatalogueOpen(db::DatabaseError("x", 1)), true), kConnectionWarning + "\r\nx");
}

QTEST_GUILESS_MAIN(tst_DataModule)
#include "tst_datamodule.moc"
