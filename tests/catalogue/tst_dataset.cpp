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

namespace {

const QString SATUEIBI = QStringLiteral("SATUEIBI");
const QString TITLE = QStringLiteral("TITLE");

QDateTime shot(int day, int hour = 12)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0, 0), Qt::UTC);
}

std::unique_ptr<Dataset> tavolin(CatalogueFixture& f)
{
    return f.openDataset(QStringLiteral("TAVOLIN"), tavolinFields(), SATUEIBI);
}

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
    ds.refresh();
}

QString expectError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::DatabaseError& e) {
        return e.text();
    }
    return QStringLiteral("(no error)");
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
    void afterScrollAndRecordNumbers();
    void insertBeforeCurrentAndCancel();
    void deleteMovesToNextRow();
    void locateFindsFirstMatch();
    void postedRowSurvivesAKilledProcess();
};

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
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, ds->setValue(TITLE, "x"));
}

void tst_Dataset::newRowGetsIdentifierAndNulls()
{
    CatalogueFixture f;
    auto ds = tavolin(f);
    addRow(*ds, shot(1), QString());
    QCOMPARE(ds->recordCount(), 1);
    QVERIFY(ds->value("TOUROKUID").toInt() > 0);
    QCOMPARE(ds->value(SATUEIBI).toDateTime(), shot(1));
    for (const char* field : {"TITLE", "HOZONBI", "GAZOU", "BIKOU", "REGISTRANT", "OKINIIRI"})
        QVERIFY2(ds->value(field).isNull(), field);
    QCOMPARE(ds->value("OUBOSAKUHINKA").toInt(), 0);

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
    QCOMPARE(expectError([&] { ds->post(); }), QStringLiteral("項目 '撮影日' の値が必要です"));
    QCOMPARE(ds->state(), Dataset::State::Insert);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("日付なし"));
    ds->setValue(SATUEIBI, shot(2));
    ds->post();
    QCOMPARE(ds->state(), Dataset::State::Browse);
}

void tst_Dataset::textLengths_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error"); // empty when the text must be stored

    QTest::newRow("file name of 80") << "FILENAME" << QString(80, u'a') << "";
    QTest::newRow("file name of 81") << "FILENAME" << QString(81, u'a') << "項目 'ファイル名' は 80 文字以内で入力してください。";
    QTest::newRow("80 kanji") << "TITLE" << QString(80, u'写') << "";
    QTest::newRow("81 kanji") << "TITLE" << QString(81, u'写') << "項目 'タイトル' は 80 文字以内で入力してください。";
    QTest::newRow("folder of 256") << "DIRNAME" << "/" + QString(255, u'd') << "";
    QTest::newRow("folder of 257") << "DIRNAME" << "/" + QString(256, u'd') << "項目 '保存先フォルダ' は 256 文字以内で入力してください。";
    QTest::newRow("undeclared column") << "REGISTRANT" << QString(32, u'r') << "項目 'REGISTRANT' は 31 文字以内で入力してください。";
}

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

void tst_Dataset::textsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("kana and kanji") << QStringLiteral("富士山と桜（ふじさん）");
    QTest::newRow("apostrophe and quotes") << QStringLiteral("Rock'n'Roll \"live\"");
    QTest::newRow("outside the basic plane") << QStringLiteral("𠮷野家の𩸽と😀");
    QTest::newRow("trailing spaces kept") << QStringLiteral("余白  ");
}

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
    QByteArray picture(300 * 1024, Qt::Uninitialized);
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
    QCOMPARE(ds->value("GAZOU").toByteArray().size(), picture.size());
    QCOMPARE(ds->value("GAZOU").toByteArray(), picture);
    QCOMPARE(ds->value("SATUEIYOUSI").toString(), summary);
    ds->edit();
    ds->clearValue("GAZOU");
    ds->post();
    QVERIFY(ds->value("GAZOU").isNull());
}

void tst_Dataset::rowsWithEqualValuesAreToldApart()
{
    CatalogueFixture f;
    auto ds = tavolin(f);
    addRow(*ds, shot(1), "same");
    addRow(*ds, shot(1), "same");
    // Give both rows the same identifier too: rows are found by the
    // database's own row identity, never by TOUROKUID.
    {
        db::Statement s(*f.transaction);
        s.setSql("UPDATE TAVOLIN SET TITLE = 'same'");
        s.execute();
    }
    ds->refresh();
    ds->setRecNo(2);
    ds->edit();
    ds->setValue(TITLE, "changed");
    ds->post();
    ds->refresh();
    QStringList titles{ds->valueAt(0, TITLE).toString(), ds->valueAt(1, TITLE).toString()};
    titles.sort();
    QCOMPARE(titles, (QStringList{"changed", "same"}));

    ds->first();
    ds->remove();
    QCOMPARE(ds->recordCount(), 1);
    f.reconnect();
    QCOMPARE(tavolin(f)->recordCount(), 1);
}

void tst_Dataset::conditionSwitching_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<QString>("expectedCurrent");

    QTest::newRow("current row stays") << "TITLE IN ('B', 'C', 'E')" << 3 << "C";
    QTest::newRow("current row gone: first") << "TITLE IN ('D', 'E')" << 2 << "D";
    QTest::newRow("nothing matches") << "TITLE = 'Z'" << 0 << "";
    QTest::newRow("empty condition reads all") << "" << 5 << "C";
}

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

    QSignalSpy scrolled(ds.get(), &Dataset::afterScroll);
    ds->setFiltered(true);
    QCOMPARE(ds->recordCount(), expectedCount);
    QCOMPARE(ds->value(TITLE).toString(), expectedCurrent);
    QCOMPARE(scrolled.count(), 1);

    // Switching filtering off keeps the row that is current.
    ds->setFiltered(false);
    QCOMPARE(ds->recordCount(), 5);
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
    ds->next();
    QCOMPARE(ds->state(), Dataset::State::Browse);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("C"));

    // The same holds for a condition switch and a refresh.
    ds->edit();
    ds->setValue(TITLE, "C2");
    ds->setCondition("TITLE <> 'A'");
    ds->setFiltered(true);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("C2"));
    ds->edit();
    ds->setValue(TITLE, "C3");
    ds->refresh();
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("C3"));

    f.reconnect();
    auto again = tavolin(f);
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
    QCOMPARE(expectError([&] { ds->first(); }), QStringLiteral("項目 '撮影日' の値が必要です"));
    QCOMPARE(ds->state(), Dataset::State::Insert);
    QCOMPARE(ds->recNo(), 6);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("no date"));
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
    QCOMPARE(expectError([&] { f.connection->close(); }), QStringLiteral("項目 '撮影日' の値が必要です"));
    QVERIFY(f.connection->isOpen());
    QCOMPARE(ds->state(), Dataset::State::Insert);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("no date"));

    // Completed, the row is posted by the close itself.
    ds->setValue(SATUEIBI, shot(9));
    f.connection->close();
    QVERIFY(!ds->isActive());
    ds.reset();
    f.reconnect();
    auto again = tavolin(f);
    QCOMPARE(again->recordCount(), 6);
    QVERIFY(again->locate({TITLE}, {QStringLiteral("no date")}));
}

void tst_Dataset::afterScrollAndRecordNumbers()
{
    CatalogueFixture f;
    auto ds = std::make_unique<Dataset>(*f.transaction, QStringLiteral("TAVOLIN"));
    ds->setFieldDefs(tavolinFields());
    ds->setOrderBy(SATUEIBI);
    QSignalSpy scrolled(ds.get(), &Dataset::afterScroll);
    ds->open();
    QCOMPARE(scrolled.count(), 1);
    addFiveRows(*ds);
    ds->last();
    QCOMPARE(ds->recNo(), 5);
    scrolled.clear();

    // Every change of the current row notifies, even when the same row stays.
    ds->prior();
    ds->refresh();
    ds->setRecNo(1);
    ds->next();
    ds->insert();
    ds->cancel();
    ds->remove();
    QCOMPARE(scrolled.count(), 7);
    QCOMPARE(ds->recNo(), 2);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("C"));
}

void tst_Dataset::insertBeforeCurrentAndCancel()
{
    CatalogueFixture f;
    auto ds = tavolin(f);
    addFiveRows(*ds);
    ds->setRecNo(3);
    ds->insert();
    QCOMPARE(ds->recNo(), 3);
    QCOMPARE(ds->recordCount(), 6);
    QVERIFY(ds->value(TITLE).isNull());
    ds->setValue(TITLE, "new");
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
    ds->remove();
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("C"));
    ds->last();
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
    addRow(*ds, shot(9), "C");
    ds->refresh();
    ds->last();
    QVERIFY(ds->locate({TITLE}, {QStringLiteral("C")}));
    QCOMPARE(ds->recNo(), 3);
    QVERIFY(ds->locate({TITLE, SATUEIBI}, {QStringLiteral("C"), shot(9)}));
    QCOMPARE(ds->recNo(), 6);
    QVERIFY(!ds->locate({TITLE}, {QStringLiteral("c")}));
    QCOMPARE(ds->recNo(), 6);
}

void tst_Dataset::postedRowSurvivesAKilledProcess()
{
    CatalogueFixture f;
    f.connection->close(); // the embedded engine opens a file in one process at a time
    QProcess child;
    child.start(QStringLiteral(POST_AND_CRASH), {f.path});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    f.reconnect();
    auto ds = tavolin(f);
    QCOMPARE(ds->recordCount(), 1);
    QCOMPARE(ds->value(TITLE).toString(), QStringLiteral("生き残り"));
}

QTEST_GUILESS_MAIN(tst_Dataset)
#include "tst_dataset.moc"
