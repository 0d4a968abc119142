/*
 * Tests for db::Dataset against a fresh catalogue per test: rows are added, edited, filtered and
 * removed through a Dataset over TAVOLIN or THEME. Results are checked in memory, through the
 * afterScroll signal and, after CatalogueFixture::reconnect, in a newly opened dataset. The
 * file-local helpers build timestamps, open TAVOLIN ordered by SATUEIBI and fill in five rows
 * A..E. Data-driven tests pass the action under test as an Operation function pointer. Errors are
 * compared by their text through expectError.
 */
#include "tests/support/DatabaseErrorText.h"
#include "CatalogueFixture.h"
#include "catalogue/CatalogueFields.h"
#include "db/DatabaseError.h"
#include "db/Dataset.h"
#include "db/Statement.h"

#include <QDateTime>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>

using db::Dataset;
using Operation = void (*)(Dataset&);
// Registers the plain function pointer type with the meta-type system so that
// QTest::addColumn<Operation> can hold a lambda without captures in a data row.
Q_DECLARE_METATYPE(Operation)

namespace {

const QString SATUEIBI = QStringLiteral("SATUEIBI");
const QString TITLE = QStringLiteral("TITLE");

// Each timestamp is in UTC in one fixed year and month, so only the day and hour vary. shot(3) is
// day 3 at 12:00, and a larger day always sorts later.
QDateTime shot(int day, int hour = 12)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0, 0), Qt::UTC);
}

// Every TAVOLIN test opens its dataset through this helper, with the declared fields and ordered
// by SATUEIBI, so record numbers follow the timestamps.
std::unique_ptr<Dataset> tavolin(CatalogueFixture& f)
{
    return f.openDataset(QStringLiteral("TAVOLIN"), tavolinFields(), SATUEIBI);
}

// Forwards to the addRow that takes field/value pairs, setting only the timestamp and the title.
void addRow(Dataset& ds, const QDateTime& when, const QString& title)
{
    addRow(ds, {{SATUEIBI, when}, {TITLE, title}});
}

// Five rows "A".."E", one day apart, so the order by SATUEIBI is A..E.
void addFiveRows(Dataset& ds)
{
    const QStringList titles{"A", "B", "C", "D", "E"};
    for (int i = 0; i < titles.size(); ++i)
        addRow(ds, shot(i + 1), titles[i]);
    // The refresh re-reads in SATUEIBI order. A posted row stays where it was added until the next
    // re-read, so without this step the row order would not be guaranteed to be A..E.
    ds.refresh();
}

} // namespace

class tst_Dataset : public QObject
{
    Q_OBJECT

private slots:
    void emptyTableOpens();
    void newRowGetsIdentifierAndNulls();
    void requiredFieldRefusesPost();
    void textLengths_data();
    void textLengths();
    void textsRoundTrip_data();
    void textsRoundTrip();
    void blobsRoundTripAndLoadLazily();
    void rowsWithEqualValuesAreToldApart();
    void conditionSwitching_data();
    void conditionSwitching();
    void changedRowIsPostedBeforeMoving();
    void unchangedNewRowIsCancelledBeforeMoving();
    void failedPostStopsTheMove();
    void failedPostStopsClosing();
    void afterScrollAndRecordNumbers_data();
    void afterScrollAndRecordNumbers();
    void openingNotifiesOnce();
    void insertBeforeCurrentAndCancel();
    void deleteMovesToNextRow();
    void locateFindsFirstMatch();
    void fieldIndexReadsAndWrites();
    void unknownFieldsGiveOneError_data();
    void unknownFieldsGiveOneError();
    void labelsAndFormats_data();
    void labelsAndFormats();
    void postedRowSurvivesAKilledProcess();
};

// An empty table must open in Browse with record number 0. Moving does not change that, and
// writing without edit or append throws.
void tst_Dataset::emptyTableOpens()
{
    CatalogueFixture f;
    auto ds = tavolin(f);
    QCOMPARE(ds->state(), Dataset::State::Browse);
    QCOMPARE(ds->recordCount(), 0);
    QCOMPARE(ds->recNo(), 0);
    QVERIFY(ds->value(TITLE).isNull());
    ds->last();
    ds->next();
    QCOMPARE(ds->recNo(), 0);
    // In Browse with no row, setValue throws DatabaseError rather than creating a row.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, ds->setValue(TITLE, "x"));
}

void tst_Dataset::newRowGetsIdentifierAndNulls()
{
    CatalogueFixture f;
    auto ds = tavolin(f);
    addRow(*ds, shot(1), QString());
    QCOMPARE(ds->recordCount(), 1);
    // TOUROKUID is never set by the test, so a positive value shows the identifier is filled in
    // when the row is posted.
    QVERIFY(ds->value("TOUROKUID").toInt() > 0);
    QCOMPARE(ds->value(SATUEIBI).toDateTime(), shot(1));
    for (const char* field : {"TITLE", "HOZONBI", "GAZOU", "BIKOU", "REGISTRANT", "OKINIIRI"})
        QVERIFY2(ds->value(field).isNull(), field);
    // Unlike the fields above, OUBOSAKUHINKA is expected to read back as 0 rather than null.
    QCOMPARE(ds->value("OUBOSAKUHINKA").toInt(), 0);

    // The fixture reconnects and a new dataset is opened, so the row is checked as read back from
    // the database.
    f.reconnect();
    auto again = tavolin(f);
    QCOMPARE(again->recordCount(), 1);
    QCOMPARE(again->value(SATUEIBI).toDateTime(), shot(1));
}

void tst_Dataset::requiredFieldRefusesPost()
{
    CatalogueFixture f;
    auto ds = tavolin(f);
    ds->append();
    ds->setValue(TITLE, QStringLiteral("日付なし"));
    // Posting without SATUEIBI fails. The dataset must stay in Insert with the typed title kept,
    // so the user can complete the row and post again.
    QCOMPARE(expectError([&] { ds->post(); }), QStringLiteral("項目 '撮影日' の値が必要です"));
    QCOMPARE(ds->state(), Dataset::State::Insert);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("日付なし"));
    ds->setValue(SATUEIBI, shot(2));
    ds->post();
    QCOMPARE(ds->state(), Dataset::State::Browse);
}

// clang-format off
void tst_Dataset::textLengths_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error"); // empty when the text must be stored

    // 80 is the declared limit of FILENAME, so 80 characters are stored and 81 are refused with
    // the limit named in the message.
    QTest::newRow("file name of 80") << "FILENAME" << QString(80, u'a') << "";
    QTest::newRow("file name of 81") << "FILENAME" << QString(81, u'a') << "項目 'ファイル名' は 80 文字以内で入力してください。";
    // The limit counts characters, not bytes: 80 kanji fit where 81 do not.
    QTest::newRow("80 kanji") << "TITLE" << QString(80, u'写') << "";
    QTest::newRow("81 kanji") << "TITLE" << QString(81, u'写') << "項目 'タイトル' は 80 文字以内で入力してください。";
    // "/" plus 255 characters is 256, exactly the DIRNAME limit; the next row, at 257, is refused.
    QTest::newRow("folder of 256") << "DIRNAME" << "/" + QString(255, u'd') << "";
    QTest::newRow("folder of 257") << "DIRNAME" << "/" + QString(256, u'd') << "項目 '保存先フォルダ' は 256 文字以内で入力してください。";
    // REGISTRANT has no field declaration, yet a limit of 31 is still enforced, and the message
    // names the column by its own name.
    QTest::newRow("undeclared column") << "REGISTRANT" << QString(32, u'r') << "項目 'REGISTRANT' は 31 文字以内で入力してください。";
}
// clang-format on

void tst_Dataset::textLengths()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, error);
    CatalogueFixture f;
    auto ds = tavolin(f);
    ds->append();
    ds->setValue(SATUEIBI, shot(1));
    ds->setValue(field, text);
    // An empty error column means the text must be stored and read back unchanged after a
    // reconnect. Otherwise the post must fail with that exact message.
    if (error.isEmpty()) {
        ds->post();
        f.reconnect();
        auto again = tavolin(f);
        QCOMPARE(again->value(field).toString(), text);
    } else {
        QCOMPARE(expectError([&] { ds->post(); }), error);
        QCOMPARE(ds->state(), Dataset::State::Insert);
        QCOMPARE(ds->value(field).toString(), text); // nothing the user typed is lost
    }
}

// clang-format off
void tst_Dataset::textsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("kana and kanji") << QStringLiteral("富士山と桜（ふじさん）");
    QTest::newRow("apostrophe and quotes") << QStringLiteral("Rock'n'Roll \"live\"");
    // Characters outside the basic plane are two UTF-16 units each, so the round trip also shows
    // they are neither split nor dropped.
    QTest::newRow("outside the basic plane") << QStringLiteral("𠮷野家の𩸽と😀");
    // Trailing spaces must come back, so stored text is not trimmed.
    QTest::newRow("trailing spaces kept") << QStringLiteral("余白  ");
}
// clang-format on

void tst_Dataset::textsRoundTrip()
{
    QFETCH(QString, text);
    CatalogueFixture f;
    auto ds = tavolin(f);
    ds->append();
    ds->setValue(SATUEIBI, shot(1));
    ds->setValue(TITLE, text);
    ds->setValue("BIKOU", text);
    ds->post();
    f.reconnect();
    auto again = tavolin(f);
    QCOMPARE(again->value(TITLE).toString(), text);
    QCOMPARE(again->value("BIKOU").toString(), text);
}

void tst_Dataset::blobsRoundTripAndLoadLazily()
{
    CatalogueFixture f;
    // 300 × 1024 = 307200 bytes of picture data.
    QByteArray picture(300 * 1024, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator gen(42);
    for (char& c : picture)
        c = char(gen.generate());
    const QString summary = QStringLiteral("朝霧の中で撮影。\n二行目");
    {
        auto ds = tavolin(f);
        ds->append();
        ds->setValue(SATUEIBI, shot(1));
        ds->setValue("GAZOU", picture);
        ds->setValue("SATUEIYOUSI", summary);
        ds->post();
        QCOMPARE(ds->value("GAZOU").toByteArray(), picture);
        // Editing another field keeps the stored picture.
        ds->edit();
        ds->setValue(TITLE, QStringLiteral("題"));
        ds->post();
        QCOMPARE(ds->value("GAZOU").toByteArray(), picture);
    }
    f.reconnect();
    auto ds = tavolin(f);
    // Comparing the sizes first gives a short failure message when the blob is truncated, before
    // the full byte comparison.
    QCOMPARE(ds->value("GAZOU").toByteArray().size(), picture.size());
    QCOMPARE(ds->value("GAZOU").toByteArray(), picture);
    QCOMPARE(ds->value("SATUEIYOUSI").toString(), summary);
    ds->edit();
    // Clearing and posting must leave GAZOU null, not an empty array.
    ds->clearValue("GAZOU");
    ds->post();
    QVERIFY(ds->value("GAZOU").isNull());
}

void tst_Dataset::rowsWithEqualValuesAreToldApart()
{
    CatalogueFixture f;
    // THEME has no key: two rows can be equal in every column, the
    // identifier included. An update or delete that found its row by
    // TOUROKUID, or by the values read, would reach both; only the row
    // identity the dataset reads (RDB$DB_KEY) tells them apart.
    for (int i = 0; i < 2; ++i) {
        // Two identical INSERTs go through the fixture's transaction, giving two rows equal in
        // every column.
        db::Statement s(*f.transaction);
        s.setSql("INSERT INTO THEME (TOUROKUID, DISPORDER, THEME) VALUES (7, 1, 'same')");
        s.execute();
    }
    // commitRetaining makes the rows visible to the dataset while keeping the transaction usable
    // for the statements that follow.
    f.transaction->commitRetaining();
    // Counts rows matching all three columns for a given THEME value, so each check shows exactly
    // how many of the equal rows were touched. The statement is closed before returning.
    auto countOf = [&](const QString& theme) {
        db::Statement s(*f.transaction);
        s.setSql("SELECT COUNT(*) FROM THEME WHERE TOUROKUID = 7 AND DISPORDER = 1 AND THEME = ?");
        s.setParam(0, theme);
        s.execQuery();
        const int n = s.value(0).toInt();
        s.close();
        return n;
    };
    auto ds = f.openDataset(QStringLiteral("THEME"), themeFields(), QStringLiteral("DISPORDER"));
    QCOMPARE(ds->recordCount(), 2);

    // setRecNo is 1-based and valueAt is 0-based: record 2 is the row edited, and valueAt(0) reads
    // the other one.
    ds->setRecNo(2);
    ds->edit();
    ds->setValue("THEME", "changed");
    ds->post();
    QCOMPARE(ds->value("THEME").toString(), QStringLiteral("changed"));
    QCOMPARE(ds->valueAt(0, "THEME").toString(), QStringLiteral("same"));
    // One "changed" and one "same" prove the update reached only one of the two equal rows.
    QCOMPARE(countOf("changed"), 1);
    QCOMPARE(countOf("same"), 1);

    // Made equal again, one of them is deleted.
    ds->edit();
    ds->setValue("THEME", "same");
    ds->post();
    QCOMPARE(countOf("same"), 2);
    ds->first();
    // After the rows are made equal again, removing the first must delete exactly one of them,
    // leaving a count of 1 both in the dataset and in the table.
    ds->remove();
    QCOMPARE(ds->recordCount(), 1);
    QCOMPARE(countOf("same"), 1);
    // The dataset is released before the reconnect, so it does not outlive the connection it was
    // opened on.
    ds.reset();
    f.reconnect();
    QCOMPARE(f.openDataset(QStringLiteral("THEME"), themeFields(), QStringLiteral("DISPORDER"))->recordCount(), 1);
}

// clang-format off
void tst_Dataset::conditionSwitching_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<QString>("expectedCurrent");

    // From C on record 3, filtering to B, C and E keeps C current. In the next row C is filtered
    // out and the first remaining row, D, becomes current.
    QTest::newRow("current row stays") << "TITLE IN ('B', 'C', 'E')" << 3 << "C";
    QTest::newRow("current row gone: first") << "TITLE IN ('D', 'E')" << 2 << "D";
    // With nothing matching there is no current row, so the title reads as an empty string.
    QTest::newRow("nothing matches") << "TITLE = 'Z'" << 0 << "";
    // An empty condition with filtering on reads all five rows.
    QTest::newRow("empty condition reads all") << "" << 5 << "C";
}
// clang-format on

void tst_Dataset::conditionSwitching()
{
    QFETCH(QString, condition);
    QFETCH(int, expectedCount);
    QFETCH(QString, expectedCurrent);
    CatalogueFixture f;
    auto ds = tavolin(f);
    addFiveRows(*ds);
    ds->setRecNo(3);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("C"));

    // A condition that is set while filtering is off changes nothing yet.
    ds->setCondition(condition);
    QCOMPARE(ds->recordCount(), 5);

    // The spy is created after the setup, so only notifications from switching filtering on are
    // counted, and exactly one is expected.
    QSignalSpy scrolled(ds.get(), &Dataset::afterScroll);
    ds->setFiltered(true);
    QCOMPARE(ds->recordCount(), expectedCount);
    QCOMPARE(ds->value(TITLE).toString(), expectedCurrent);
    QCOMPARE(scrolled.count(), 1);

    // Switching filtering off keeps the row that is current.
    ds->setFiltered(false);
    QCOMPARE(ds->recordCount(), 5);
    // When the filter left no row, switching it off falls back to the first row, A.
    QCOMPARE(ds->value(TITLE).toString(), expectedCurrent.isEmpty() ? QStringLiteral("A") : expectedCurrent);
}

void tst_Dataset::changedRowIsPostedBeforeMoving()
{
    CatalogueFixture f;
    auto ds = tavolin(f);
    addFiveRows(*ds);
    ds->setRecNo(2);
    ds->edit();
    ds->setValue(TITLE, "B2");
    // Moving with a pending edit posts it first; the dataset ends in Browse on C.
    ds->next();
    QCOMPARE(ds->state(), Dataset::State::Browse);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("C"));

    // The same holds for a condition switch and a refresh.
    ds->edit();
    ds->setValue(TITLE, "C2");
    ds->setCondition("TITLE <> 'A'");
    ds->setFiltered(true);
    // Switching filtering on posts C2. C2 passes TITLE <> 'A', so it stays current.
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("C2"));
    ds->edit();
    ds->setValue(TITLE, "C3");
    // A refresh also posts the pending edit before re-reading.
    ds->refresh();
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("C3"));

    f.reconnect();
    auto again = tavolin(f);
    // valueAt is 0-based, so indexes 1 and 2 are the second and third rows, B2 and C3.
    QCOMPARE(again->valueAt(1, TITLE).toString(), QStringLiteral("B2"));
    QCOMPARE(again->valueAt(2, TITLE).toString(), QStringLiteral("C3"));
}

void tst_Dataset::unchangedNewRowIsCancelledBeforeMoving()
{
    CatalogueFixture f;
    auto ds = tavolin(f);
    addFiveRows(*ds);
    ds->setRecNo(4);
    ds->append();
    // append adds a sixth row at once. Moving away from it unchanged cancels it, so the count goes
    // back to 5.
    QCOMPARE(ds->recordCount(), 6);
    ds->first();
    QCOMPARE(ds->state(), Dataset::State::Browse);
    QCOMPARE(ds->recordCount(), 5);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("A"));
}

void tst_Dataset::failedPostStopsTheMove()
{
    CatalogueFixture f;
    auto ds = tavolin(f);
    addFiveRows(*ds);
    ds->append();
    ds->setValue(TITLE, "no date");
    // first() has to post the new row, and the post fails. The move is refused and the dataset
    // stays on the new row, record 6, with its value kept.
    QCOMPARE(expectError([&] { ds->first(); }), QStringLiteral("項目 '撮影日' の値が必要です"));
    QCOMPARE(ds->state(), Dataset::State::Insert);
    QCOMPARE(ds->recNo(), 6);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("no date"));
    // A filter switch and a second append also need the post first, so both are refused. Filtering
    // stays off, and no seventh row is created.
    QCOMPARE(expectError([&] { ds->setFiltered(true); }), QStringLiteral("項目 '撮影日' の値が必要です"));
    QVERIFY(!ds->isFiltered());
    QCOMPARE(expectError([&] { ds->append(); }), QStringLiteral("項目 '撮影日' の値が必要です"));
    QCOMPARE(ds->recordCount(), 6);
}

void tst_Dataset::failedPostStopsClosing()
{
    CatalogueFixture f;
    auto ds = tavolin(f);
    addFiveRows(*ds);
    ds->append();
    ds->setValue(TITLE, "no date");
    // Neither the dataset nor the connection lets the new row go unsaid.
    QCOMPARE(expectError([&] { ds->close(); }), QStringLiteral("項目 '撮影日' の値が必要です"));
    QVERIFY(ds->isActive());
    // Closing the connection is refused the same way while the incomplete row is pending, and the
    // connection stays open.
    QCOMPARE(expectError([&] { f.connection->close(); }), QStringLiteral("項目 '撮影日' の値が必要です"));
    QVERIFY(f.connection->isOpen());
    QCOMPARE(ds->state(), Dataset::State::Insert);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("no date"));

    // Completed, the row is posted by the close itself.
    ds->setValue(SATUEIBI, shot(9));
    // With SATUEIBI filled in, closing the connection posts the row and closes the dataset.
    f.connection->close();
    QVERIFY(!ds->isActive());
    // The closed dataset is destroyed before the reconnect.
    ds.reset();
    f.reconnect();
    auto again = tavolin(f);
    QCOMPARE(again->recordCount(), 6);
    QVERIFY(again->locate({TITLE}, {QStringLiteral("no date")}));
}

// clang-format off
void tst_Dataset::afterScrollAndRecordNumbers_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("scrolls");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<QString>("title"); // of the current row; empty for none

    // From five rows A..E on the third; every change of the current row
    // notifies, even when the same row stays current.
    QTest::newRow("first")                  << Operation([](Dataset& d) { d.first(); }) << 1 << 1 << "A";
    QTest::newRow("prior")                  << Operation([](Dataset& d) { d.prior(); }) << 1 << 2 << "B";
    QTest::newRow("next")                   << Operation([](Dataset& d) { d.next(); }) << 1 << 4 << "D";
    QTest::newRow("last")                   << Operation([](Dataset& d) { d.last(); }) << 1 << 5 << "E";
    // first() and prior() each notify, so the count is 2 even though prior() cannot move off row
    // 1.
    QTest::newRow("prior on the first row") << Operation([](Dataset& d) { d.first(); d.prior(); }) << 2 << 1 << "A";
    QTest::newRow("next on the last row")   << Operation([](Dataset& d) { d.last(); d.next(); }) << 2 << 5 << "E";
    QTest::newRow("setRecNo")               << Operation([](Dataset& d) { d.setRecNo(2); }) << 1 << 2 << "B";
    // Setting the record number to the current one still notifies once.
    QTest::newRow("setRecNo to the same")   << Operation([](Dataset& d) { d.setRecNo(3); }) << 1 << 3 << "C";
    // A record number past the end lands on the last row, 5.
    QTest::newRow("setRecNo past the end")  << Operation([](Dataset& d) { d.setRecNo(99); }) << 1 << 5 << "E";
    QTest::newRow("locate found")           << Operation([](Dataset& d) { d.locate({TITLE}, {"D"}); }) << 1 << 4 << "D";
    // A failed locate leaves the current row alone and does not notify.
    QTest::newRow("locate not found")       << Operation([](Dataset& d) { d.locate({TITLE}, {"Z"}); }) << 0 << 3 << "C";
    QTest::newRow("edit")                   << Operation([](Dataset& d) { d.edit(); }) << 0 << 3 << "C";
    // insert puts an empty row at position 3, so the title is null and reads as an empty string.
    QTest::newRow("insert")                 << Operation([](Dataset& d) { d.insert(); }) << 1 << 3 << "";
    QTest::newRow("append")                 << Operation([](Dataset& d) { d.append(); }) << 1 << 6 << "";
    // The insert notifies and the cancel notifies again as C comes back, giving 2.
    QTest::newRow("cancel of an insert")    << Operation([](Dataset& d) { d.insert(); d.cancel(); }) << 2 << 3 << "C";
    QTest::newRow("cancel of an edit")      << Operation([](Dataset& d) { d.edit(); d.setValue(TITLE, "C2"); d.cancel(); }) << 1 << 3 << "C";
    // Posting an edit keeps the same row current without a notification.
    QTest::newRow("post of an edit")        << Operation([](Dataset& d) { d.edit(); d.setValue(TITLE, "C2"); d.post(); }) << 0 << 3 << "C2";
    QTest::newRow("post of a new row")      << Operation([](Dataset& d) { addRow(d, shot(6), "F"); }) << 1 << 6 << "F";
    // Removing C moves D into position 3.
    QTest::newRow("delete")                 << Operation([](Dataset& d) { d.remove(); }) << 1 << 3 << "D";
    // last() notifies, then removing E makes D current at record 4, so 2 notifications.
    QTest::newRow("delete of the last row") << Operation([](Dataset& d) { d.last(); d.remove(); }) << 2 << 4 << "D";
    QTest::newRow("refresh")                << Operation([](Dataset& d) { d.refresh(); }) << 1 << 3 << "C";
    QTest::newRow("condition set, unfiltered") << Operation([](Dataset& d) { d.setCondition("TITLE <> 'A'"); }) << 0 << 3 << "C";
    // Filtering out A moves C from record 3 to record 2 without a change of row, yet it still
    // notifies once.
    QTest::newRow("filter keeping the row") << Operation([](Dataset& d) { d.setCondition("TITLE <> 'A'"); d.setFiltered(true); }) << 1 << 2 << "C";
    QTest::newRow("filter losing the row")  << Operation([](Dataset& d) { d.setCondition("TITLE > 'C'"); d.setFiltered(true); }) << 1 << 1 << "D";
    // Filtering with an empty condition notifies once. Changing the condition while filtered
    // re-reads and notifies again, leaving only E at record 1.
    QTest::newRow("condition while filtered") << Operation([](Dataset& d) { d.setFiltered(true); d.setCondition("TITLE = 'E'"); }) << 2 << 1 << "E";
    // Only one notification comes from the close and reopen together, and the reopened dataset is
    // on the first row.
    QTest::newRow("close and open")         << Operation([](Dataset& d) { d.close(); d.open(); }) << 1 << 1 << "A";
}
// clang-format on

void tst_Dataset::afterScrollAndRecordNumbers()
{
    QFETCH(Operation, operation);
    QFETCH(int, scrolls);
    QFETCH(int, recNo);
    QFETCH(QString, title);
    CatalogueFixture f;
    auto ds = tavolin(f);
    addFiveRows(*ds);
    ds->setRecNo(3);
    // The spy starts after setRecNo(3), so each operation is counted from the same state: C on
    // record 3.
    QSignalSpy scrolled(ds.get(), &Dataset::afterScroll);
    operation(*ds);
    QCOMPARE(scrolled.count(), scrolls);
    QCOMPARE(ds->recNo(), recNo);
    QCOMPARE(ds->value(TITLE).toString(), title);
}

void tst_Dataset::openingNotifiesOnce()
{
    CatalogueFixture f;
    // The dataset is built by hand rather than through tavolin(), so the spy can be attached
    // before open() runs.
    auto ds = std::make_unique<Dataset>(*f.transaction, QStringLiteral("TAVOLIN"));
    ds->setFieldDefs(tavolinFields());
    ds->setOrderBy(SATUEIBI);
    QSignalSpy scrolled(ds.get(), &Dataset::afterScroll);
    ds->open();
    QCOMPARE(scrolled.count(), 1);
    // The fixture's table starts empty, so the single notification leaves record number 0.
    QCOMPARE(ds->recNo(), 0);
    ds->open(); // already open: nothing happens
    QCOMPARE(scrolled.count(), 1);
}

void tst_Dataset::insertBeforeCurrentAndCancel()
{
    CatalogueFixture f;
    auto ds = tavolin(f);
    addFiveRows(*ds);
    ds->setRecNo(3);
    // insert places the new row at the current position, pushing C to record 4 and raising the
    // count to 6.
    ds->insert();
    QCOMPARE(ds->recNo(), 3);
    QCOMPARE(ds->recordCount(), 6);
    QVERIFY(ds->value(TITLE).isNull());
    ds->setValue(TITLE, "new");
    // cancel removes the inserted row and makes C current again.
    ds->cancel();
    QCOMPARE(ds->recordCount(), 5);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("C"));

    ds->insert();
    ds->setValue(SATUEIBI, shot(20));
    ds->setValue(TITLE, "inserted");
    ds->post();
    // The posted row stays where it was inserted until the next re-read.
    QCOMPARE(ds->recNo(), 3);
    ds->refresh();
    QCOMPARE(ds->recNo(), 6);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("inserted"));
}

void tst_Dataset::deleteMovesToNextRow()
{
    CatalogueFixture f;
    auto ds = tavolin(f);
    addFiveRows(*ds);
    ds->setRecNo(2);
    // Removing B (record 2) makes the following row, C, current.
    ds->remove();
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("C"));
    ds->last();
    // Removing E, which has no next row, makes D current, leaving three rows.
    ds->remove();
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("D"));
    QCOMPARE(ds->recordCount(), 3);
    f.reconnect();
    QCOMPARE(tavolin(f)->recordCount(), 3);
}

void tst_Dataset::locateFindsFirstMatch()
{
    CatalogueFixture f;
    auto ds = tavolin(f);
    addFiveRows(*ds);
    // The second "C" has day 9, so after the refresh it is record 6.
    addRow(*ds, shot(9), "C");
    ds->refresh();
    ds->last();
    // Starting from the last row, locate still returns the first match in order, record 3.
    QVERIFY(ds->locate({TITLE}, {QStringLiteral("C")}));
    QCOMPARE(ds->recNo(), 3);
    // Matching on both title and timestamp picks the later "C" only.
    QVERIFY(ds->locate({TITLE, SATUEIBI}, {QStringLiteral("C"), shot(9)}));
    QCOMPARE(ds->recNo(), 6);
    // A lower-case "c" is not matched, so the comparison is case-sensitive, and failure leaves
    // record 6 current.
    QVERIFY(!ds->locate({TITLE}, {QStringLiteral("c")}));
    QCOMPARE(ds->recNo(), 6);
}

void tst_Dataset::fieldIndexReadsAndWrites()
{
    CatalogueFixture f;
    auto ds = tavolin(f);
    addFiveRows(*ds);
    const int title = ds->fieldIndex(TITLE);
    // Field names are looked up without regard to case, while column() returns the declared name.
    QCOMPARE(ds->fieldIndex("title"), title);
    QCOMPARE(ds->fieldIndex("Title"), title);
    QCOMPARE(ds->column(title).name, TITLE);
    QVERIFY(ds->fieldIndex(SATUEIBI) != title);

    ds->setRecNo(2);
    QCOMPARE(ds->value(title).toString(), QStringLiteral("B"));
    // valueAt takes a 0-based row: index 3 is the fourth row, D.
    QCOMPARE(ds->valueAt(3, title).toString(), QStringLiteral("D"));
    ds->edit();
    ds->setValue(title, "B2");
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("B2"));
    // valueAt sees the edit before it is posted.
    QCOMPARE(ds->valueAt(1, title).toString(), QStringLiteral("B2"));
    ds->post();

    // A re-read keeps the index.
    ds->setCondition("TITLE <> 'A'");
    ds->setFiltered(true);
    // The index found before the filter still names TITLE after the re-read.
    QCOMPARE(ds->fieldIndex(TITLE), title);
    QCOMPARE(ds->value(title).toString(), QStringLiteral("B2"));
    f.reconnect();
    auto again = tavolin(f);
    QCOMPARE(again->valueAt(1, again->fieldIndex("title")).toString(), QStringLiteral("B2"));
}

// clang-format off
void tst_Dataset::unknownFieldsGiveOneError_data()
{
    QTest::addColumn<Operation>("lookup");
    QTest::addColumn<QString>("error");

    // Each lookup path must give the same single message naming the dataset and the field.
    const QString noSuch = QStringLiteral("TAVOLIN: フィールド 'NOSUCH' がありません。");
    QTest::newRow("fieldIndex")      << Operation([](Dataset& d) { d.fieldIndex("NOSUCH"); }) << noSuch;
    QTest::newRow("fieldDef")        << Operation([](Dataset& d) { d.fieldDef("NOSUCH"); }) << noSuch;
    QTest::newRow("column")          << Operation([](Dataset& d) { d.column("NOSUCH"); }) << noSuch;
    QTest::newRow("value")           << Operation([](Dataset& d) { d.value("NOSUCH"); }) << noSuch;
    QTest::newRow("isNull")          << Operation([](Dataset& d) { d.isNull("NOSUCH"); }) << noSuch;
    QTest::newRow("valueAt")         << Operation([](Dataset& d) { d.valueAt(0, "NOSUCH"); }) << noSuch;
    QTest::newRow("setValue")        << Operation([](Dataset& d) { d.edit(); d.setValue("NOSUCH", 1); }) << noSuch;
    QTest::newRow("locate")          << Operation([](Dataset& d) { d.locate({TITLE, "NOSUCH"}, {"A", 1}); }) << noSuch;
    // The row identity the dataset reads cannot be reached as a field by name.
    QTest::newRow("row identity")    << Operation([](Dataset& d) { d.value("DB_KEY"); })
                                     << "TAVOLIN: フィールド 'DB_KEY' がありません。";
    // REGISTRANT can be written through setValue, yet fieldDef refuses it because it has no
    // declaration.
    QTest::newRow("undeclared fieldDef") << Operation([](Dataset& d) { d.fieldDef("REGISTRANT"); })
                                     << "TAVOLIN: フィールド 'REGISTRANT' がありません。";
    QTest::newRow("index past the columns") << Operation([](Dataset& d) { d.value(99); })
                                     << "TAVOLIN: フィールド番号 99 はありません。";
    QTest::newRow("index of the row identity") << Operation([](Dataset& d) { d.valueAt(0, 24); })
                                     << "TAVOLIN: フィールド番号 24 はありません。";
    QTest::newRow("negative index")  << Operation([](Dataset& d) { d.column(-1); })
                                     << "TAVOLIN: フィールド番号 -1 はありません。";
    // Any access after close gives the one message for a dataset that is not open.
    QTest::newRow("closed dataset")  << Operation([](Dataset& d) { d.close(); d.value(TITLE); })
                                     << "TAVOLIN: データセットが開かれていません。";
}
// clang-format on

void tst_Dataset::unknownFieldsGiveOneError()
{
    QFETCH(Operation, lookup);
    QFETCH(QString, error);
    CatalogueFixture f;
    auto ds = tavolin(f);
    addFiveRows(*ds);
    // The five rows are checked first, so each error comes from the lookup and not from an empty
    // dataset.
    QCOMPARE(ds->recordCount(), 5);
    QCOMPARE(expectError([&] { lookup(*ds); }), error);
}

// clang-format off
void tst_Dataset::labelsAndFormats_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("format");

    // Declared fields report their own label and format whatever case the name is given in.
    // Undeclared columns and unknown names are not offered and fall back to the name as given.
    QTest::newRow("declared")              << "SATUEIBI"   << true  << "撮影日" << "yyyy年m月d日(ddd) hh:mm:ss";
    QTest::newRow("declared, other case")  << "satueibi"   << true  << "撮影日" << "yyyy年m月d日(ddd) hh:mm:ss";
    QTest::newRow("declared, no format")   << "Title"      << true  << "タイトル" << "";
    QTest::newRow("undeclared column")     << "REGISTRANT" << false << "REGISTRANT" << "";
    QTest::newRow("no such field")         << "NOSUCH"     << false << "NOSUCH" << "";
}
// clang-format on

void tst_Dataset::labelsAndFormats()
{
    QFETCH(QString, field);
    CatalogueFixture f;
    auto ds = tavolin(f);
    // QTEST compares against the data column of that name.
    QTEST(ds->hasField(field), "offered");
    QTEST(ds->displayLabel(field), "label");
    QTEST(ds->displayFormat(field), "format");
    // fieldDef only exists for offered fields, so its label is compared only then.
    if (ds->hasField(field))
        QCOMPARE(ds->fieldDef(field).displayLabel(), ds->displayLabel(field));

    // Without declarations every column is a field, shown by its name.
    Dataset bare(*f.transaction, QStringLiteral("TAVOLIN"));
    bare.open();
    // Without field declarations every column of TAVOLIN is offered, REGISTRANT included, and only
    // NOSUCH is not.
    QCOMPARE(bare.hasField(field), field != QLatin1String("NOSUCH"));
    QCOMPARE(bare.displayLabel(field), field);
    QCOMPARE(bare.displayFormat(field), QString());
}

void tst_Dataset::postedRowSurvivesAKilledProcess()
{
    CatalogueFixture f;
    f.connection->close(); // the embedded engine opens a file in one process at a time
    QProcess child;
    // The helper program is given the catalogue path. The test expects it to post a row and then
    // die.
    child.start(QStringLiteral(POST_AND_CRASH), {f.path});
    // The wait is bounded at 60000 ms, so a hung helper fails the test instead of blocking it.
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    f.reconnect();
    auto ds = tavolin(f);
    // One row, with the helper's title, shows the post reached the file before the crash.
    QCOMPARE(ds->recordCount(), 1);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("生き残り"));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_Dataset)
#include "tst_dataset.moc"
