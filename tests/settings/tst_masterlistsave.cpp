// Writing a master list back to its table as a whole: display order, blank
// rows, rows the engine refuses, and a save cut short.

#include "CatalogueFixture.h"
#include "catalogue/CatalogueFields.h"
#include "settings/MasterListSave.h"

#include <QProcess>

namespace {

using StoredRows = QList<QPair<int, QString>>;

std::unique_ptr<db::Dataset> themes(CatalogueFixture& f)
{
    // The theme table with its fields, in display order.
    return f.openDataset(QStringLiteral("THEME"), themeFields(), QStringLiteral("DISPORDER"));
}

// DISPORDER and text of every row of table, as a new run reads them.
StoredRows stored(CatalogueFixture& f, const QString& table, const QString& textField, const QString& where = {})
{
    // Reading over a fresh connection shows only what was committed.
    f.reconnect();
    db::Statement s(*f.transaction);
    // The where text goes in as written between the table and ORDER BY; the empty default reads
    // the whole table.
    s.setSql(QStringLiteral("SELECT DISPORDER, %1 FROM %2 %3 ORDER BY DISPORDER").arg(textField, table, where));
    s.execQuery();
    StoredRows rows;
    for (; !s.eof(); s.next())
        rows.append({s.value(0).toInt(), s.value(1).toString()});
    s.close();
    return rows;
}

// Stores the names with display orders 0, 1, 2, ... in list order and commits them.
void fillThemes(CatalogueFixture& f, const QStringList& names)
{
    auto ds = themes(f);
    for (int i = 0; i < names.size(); ++i)
        addRow(*ds, {{"DISPORDER", i}, {"THEME", names[i]}});
    f.transaction->commit();
}

} // namespace

class tst_MasterListSave : public QObject
{
    Q_OBJECT

private slots:
    void replacesTheList_data();
    void replacesTheList();
    void keywordsOfOtherThemesStay();
    void refusedRowsAreNamedAndTheRestWritten();
    void tooLongListChangesNothing();
    void killedSaveLeavesTheOldList();
};

// clang-format off
void tst_MasterListSave::replacesTheList_data()
{
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<StoredRows>("expected");
    // The blank row still uses up its number, so B is stored with 2, not 1.
    QTest::newRow("A, blank, B: a gap in the order") << QStringList{"A", "", "B"} << StoredRows{{0, "A"}, {2, "B"}};
    // Rows of spaces only, U+3000 included, count as blank and are not stored.
    QTest::newRow("rows of spaces, ideographic too") << QStringList{"", "  ", "B", "\u3000"} << StoredRows{{2, "B"}};
    // A text that is not blank is stored with its surrounding spaces as they are.
    QTest::newRow("blanks around a text kept")        << QStringList{" A "} << StoredRows{{0, " A "}};
    // Emptying the only row empties the table.
    QTest::newRow("the only row emptied")             << QStringList{""} << StoredRows{};
    QTest::newRow("reordered")                        << QStringList{"秋", "春"} << StoredRows{{0, "秋"}, {1, "春"}};
    QTest::newRow("apostrophe")                       << QStringList{"Rock'n'Roll"} << StoredRows{{0, "Rock'n'Roll"}};
}
// clang-format on

void tst_MasterListSave::replacesTheList()
{
    QFETCH(QStringList, grid);
    QFETCH(StoredRows, expected);
    CatalogueFixture f;
    fillThemes(f, {"春", "夏", "秋"});
    auto ds = themes(f);

    // No refused rows is the success result; nullopt gives the rows no theme.
    QVERIFY(replaceMasterList(*ds, "THEME", grid, std::nullopt).isEmpty());

    // The dataset's own record count must match the table as well.
    QCOMPARE(ds->recordCount(), expected.size());
    QCOMPARE(stored(f, "THEME", "THEME"), expected);
}

void tst_MasterListSave::keywordsOfOtherThemesStay()
{
    CatalogueFixture f;
    {
        // Scoped so that this dataset is gone before the filtered one opens.
        auto all = f.openDataset("KEYWORD", keywordFields(), "DISPORDER");
        addRow(*all, {{"DISPORDER", 0}, {"THEME", "海"}, {"KEYWORD", "波"}});
        addRow(*all, {{"DISPORDER", 0}, {"THEME", "山"}, {"KEYWORD", "雪"}});
        addRow(*all, {{"DISPORDER", 1}, {"THEME", "海"}, {"KEYWORD", "砂"}});
    }
    auto sea = f.openDataset("KEYWORD", keywordFields(), "DISPORDER");
    sea->setCondition("THEME = '海'");
    sea->setFiltered(true);

    // Only the rows within the filter are replaced; the last argument is the theme of the new
    // rows.
    QVERIFY(replaceMasterList(*sea, "KEYWORD", {"", "岩"}, QStringLiteral("海")).isEmpty());

    // The blank first row leaves 岩 at display order 1.
    QCOMPARE(stored(f, "KEYWORD", "KEYWORD", "WHERE THEME = '海'"), (StoredRows{{1, "岩"}}));
    // The keyword of the other theme keeps its row and its order.
    QCOMPARE(stored(f, "KEYWORD", "KEYWORD", "WHERE THEME = '山'"), (StoredRows{{0, "雪"}}));
}

void tst_MasterListSave::refusedRowsAreNamedAndTheRestWritten()
{
    CatalogueFixture f;
    fillThemes(f, {"春"});
    auto ds = themes(f);
    // A 41-character text, which the engine refuses in this test.
    const QString tooLong(41, u'長');

    const QList<RefusedListRow> refused = replaceMasterList(*ds, "THEME", {"A", tooLong, "B"}, std::nullopt);

    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused[0].row, 1);
    QCOMPARE(refused[0].text, tooLong);
    QVERIFY(!refused[0].reason.isEmpty());
    // refused[0].row counts from 0, while the warning counts from 1, so it names row 2 and quotes
    // the text.
    QVERIFY(refusedRowsWarning(refused).contains(QStringLiteral("2 行目「%1」").arg(tooLong)));
    // After a refusal the dataset is back in Browse and does not stay on the refused row.
    QCOMPARE(ds->state(), db::Dataset::State::Browse);
    // The refused row's number 1 stays unused.
    QCOMPARE(stored(f, "THEME", "THEME"), (StoredRows{{0, "A"}, {2, "B"}}));

    // Keywords without a theme (an empty theme table) cannot be stored.
    auto keywords = f.openDataset("KEYWORD", keywordFields(), "DISPORDER");
    keywords->setCondition("THEME = ''");
    keywords->setFiltered(true);
    // With an empty theme, every keyword row is refused.
    QCOMPARE(replaceMasterList(*keywords, "KEYWORD", {"波", "砂"}, QString()).size(), 2);
    QCOMPARE(stored(f, "KEYWORD", "KEYWORD"), StoredRows{});
}

void tst_MasterListSave::tooLongListChangesNothing()
{
    CatalogueFixture f;
    fillThemes(f, {"春", "夏"});
    auto ds = themes(f);
    // 32768 rows, with texts only in the first and the last.
    QStringList grid(32768, QString());
    grid.first() = "A";
    grid.last() = "Z";

    // The exception comes before anything is written, so both the dataset and the table keep the
    // old two rows.
    QVERIFY_THROWS_EXCEPTION(EListTooLong, replaceMasterList(*ds, "THEME", grid, std::nullopt));

    QCOMPARE(ds->recordCount(), 2);
    QCOMPARE(stored(f, "THEME", "THEME"), (StoredRows{{0, "春"}, {1, "夏"}}));
    // Blank rows past the limit hold nothing to number.
    grid.last().clear();
    auto again = themes(f);
    // The same length succeeds once only the first row holds a text.
    QVERIFY(replaceMasterList(*again, "THEME", grid, std::nullopt).isEmpty());
    QCOMPARE(stored(f, "THEME", "THEME"), (StoredRows{{0, "A"}}));
}

void tst_MasterListSave::killedSaveLeavesTheOldList()
{
    CatalogueFixture f;
    fillThemes(f, {"春", "夏", "秋"});
    // The fixture's connection is closed before the child process opens the database at f.path.
    f.connection->close();

    QProcess child;
    child.start(QStringLiteral(SAVE_AND_CRASH), {f.path});
    // The child prints "saving" and is then killed while the save is still running.
    QVERIFY(child.waitForReadyRead(60000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("saving"));
    child.kill();
    QVERIFY(child.waitForFinished(60000));
    // A crash exit confirms that the kill, and not a normal end, stopped the child.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // The old list whole (or, were the machine fast beyond belief, the new
    // one whole), never a part of either.
    const StoredRows rows = stored(f, "THEME", "THEME");
    // 20000 rows means the new list arrived whole; any other count must be exactly the old three
    // rows, so a partial write fails.
    if (rows.size() != 20000)
        QCOMPARE(rows, (StoredRows{{0, "春"}, {1, "夏"}, {2, "秋"}}));
}

QTEST_GUILESS_MAIN(tst_MasterListSave)
#include "tst_masterlistsave.moc"
