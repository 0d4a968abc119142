// SIGTERM and SIGINT end the program without questions: the row being edited
// is stored with the entries still in its boxes, a row that cannot be is
// written to standard error and dropped, open dialogs close, and the
// catalogue is closed.

#include "WindowFixture.h"
#include "app/SignalEnd.h"
#include "db/Dataset.h"
#include "widgets/RecordNavigator.h"
#include "window/TavolinGrid.h"

#include <QMessageBox>
#include <QToolButton>
#include <QTimer>

#include <csignal>
#include <sstream>

namespace {

// Three photos; the edits below land on the one dated 2024-03-01 09:00 and titled '夜', which is
// the row the checks read back.
const QStringList kThreePhotos = {
    "INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2024-01-01 09:00', '朝')",
    "INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2024-02-01 09:00', '昼')",
    "INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2024-03-01 09:00', '夜')",
};

// The three kinds of unsaved change left in the window before the end: one that can be stored, one
// the date box cannot hold, and a new row with no date.
enum class Edit { TypedTitle, ImpossibleDate, NewRowWithoutDate };

// One column of the photo titled title, read by a connection of its own.
QVariant stored(CatalogueFixture& f, const QString& title, const QString& column)
{
    // The column fills %1 and the title fills %2, in that order.
    return f.storedValue(QStringLiteral("SELECT %1 FROM TAVOLIN WHERE TITLE = '%2'").arg(column, title));
}

int storedCount(CatalogueFixture& f)
{
    // Counts committed rows only, so a refused new row leaves the count at 3.
    return f.storedValue(QStringLiteral("SELECT COUNT(*) FROM TAVOLIN")).toInt();
}

// Types keys into a box of the window, as a person does, and leaves them
// there: nothing has taken them into the row yet.
bool typeInto(QWidget* keys, const QString& text)
{
    if (!keys)
        return false;
    keys->setFocus(Qt::TabFocusReason);
    // Waits for focus, since the window may still be settling; returns false if focus never
    // arrives within qWaitFor's default wait.
    if (!QTest::qWaitFor([keys] { return keys->hasFocus(); }))
        return false;
    // Select all, then Delete, so the box holds only text, e.g. 'late' in place of '夜'.
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Delete);
    QTest::keyClicks(keys, text);
    return true;
}

bool typeTitle(WindowFixture& w, const QString& title)
{
    TFormTavolin& form = *w.window;
    // The title cell is edited in the grid page, so that page is made current first.
    form.ui().cxPageControlCardOrItiran->setCurrentWidget(form.ui().TabSGrid);
    // A null edit cell makes typeInto return false, failing the test.
    return typeInto(form.ui().cxGridItiran->editCell(QStringLiteral("cxGridDBTPhotoTITLE")), title);
}

bool makeEdit(Edit edit, WindowFixture& w)
{
    switch (edit) {
    case Edit::TypedTitle:
        return typeTitle(w, QStringLiteral("late"));
    case Edit::ImpossibleDate:
        // The expected report reads these digits as 2016/11/31 10:00:00, a day November lacks, so
        // the row cannot be stored.
        return typeInto(w.window->ui().cxDBDateEdit1->lineEdit(), QStringLiteral("20161131100000"));
    case Edit::NewRowWithoutDate:
        QTest::mouseClick(w.window->ui().DBNaviTavolin->button(RecordNavigator::Button::Insert), Qt::LeftButton);
        // The title is typed only once Insert has put the dataset into Insert state; the new row's
        // SATUEIBI stays empty.
        return w.photo().state() == db::Dataset::State::Insert && typeTitle(w, QStringLiteral("nodate"));
    }
    // Reached only for a value outside the enum.
    return false;
}

} // namespace

// Lets Edit serve as a data column and be read by QFETCH.
Q_DECLARE_METATYPE(Edit)

class tst_SignalEnd : public QObject
{
    Q_OBJECT

private slots:
    void endStoresOrReportsTheEditedRow_data();
    void endStoresOrReportsTheEditedRow();
    void writesARowFieldByField();
    void signalClosesDialogsAndEnds_data();
    void signalClosesDialogsAndEnds();
};

// clang-format off
void tst_SignalEnd::endStoresOrReportsTheEditedRow_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("storedTitle");   // the last photo's title afterwards
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("reported");  // lines standard error holds

    QTest::newRow("typed title is stored")
        << Edit::TypedTitle << "late" << 3 << QStringList();
    // The error line plus the row's fields are expected; the stored row keeps '夜'.
    QTest::newRow("impossible date: reported, row unchanged")
        << Edit::ImpossibleDate << "夜" << 3
        << QStringList{"保存できませんでした (IBTableTavolin): 項目 '撮影日' の日付が正しくありません: 2016/11/31 10:00:00",
                       "TITLE=夜"};
    QTest::newRow("new row without date: reported, not added")
        << Edit::NewRowWithoutDate << "夜" << 3
        << QStringList{"TITLE=nodate", "SATUEIBI="};
}
// clang-format on

void tst_SignalEnd::endStoresOrReportsTheEditedRow()
{
    QFETCH(Edit, edit);
    QFETCH(QString, storedTitle);
    QFETCH(int, count);
    QFETCH(QStringList, reported);
    WindowFixture w(kThreePhotos);
    QVERIFY(w.show());
    QVERIFY(makeEdit(edit, w));

    std::ostringstream err;
    // Called directly, without a signal, so the reports go into err.
    endWithoutQuestions(*w.dataModule, err);

    QVERIFY(!w.dataModule->isCatalogueOpen());
    // SkipEmptyParts drops the empty piece after the final line feed.
    const QStringList lines = QString::fromStdString(err.str()).split('\n', Qt::SkipEmptyParts);
    // No expected lines means standard error must be empty; otherwise each listed line must
    // appear, and other lines may appear too.
    if (reported.isEmpty())
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
    for (const QString& line : reported)
        QVERIFY2(lines.contains(line), qPrintable(lines.join('\n')));
    w.window.reset();
    // Both are destroyed before the fixture's own connection reads the catalogue.
    w.dataModule.reset();
    QCOMPARE(storedCount(w.catalogue), count);
    QCOMPARE(
        stored(w.catalogue, storedTitle, "SATUEIBI").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC));
}

void tst_SignalEnd::writesARowFieldByField()
{
    CatalogueFixture f;
    QList<db::FieldDef> fields;
    for (const char* name : {"TITLE", "SATUEIBI", "GAZOU"}) {
        db::FieldDef def;
        def.name = QString::fromLatin1(name);
        fields << def;
    }
    // Fields are written in the order given here: TITLE, SATUEIBI, GAZOU.
    auto photo = f.openDataset(QStringLiteral("TAVOLIN"), fields, QStringLiteral("TOUROKUID"));
    photo->insert();
    photo->setValue(QStringLiteral("TITLE"), QStringLiteral("題"));
    photo->setValue(QStringLiteral("GAZOU"), QByteArray(5, 'x'));

    std::ostringstream out;
    writeRow(*photo, out);
    // An unset value prints as nothing after '='; bytes print as their count.
    QCOMPARE(QString::fromStdString(out.str()), QStringLiteral("TITLE=題\nSATUEIBI=\nGAZOU=<5 bytes>\n"));
    // Discards the inserted row, so nothing is stored.
    photo->cancel();
}

void tst_SignalEnd::signalClosesDialogsAndEnds_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void tst_SignalEnd::signalClosesDialogsAndEnds()
{
    QFETCH(int, signalNumber);
    WindowFixture w(kThreePhotos);
    QVERIFY(w.show());
    QVERIFY(typeTitle(w, QStringLiteral("late")));

    struct sigaction before = {};
    ::sigaction(signalNumber, nullptr, &before);
    std::ostringstream err;
    bool boxReturned = false;
    bool ended = false;
    {
        // Lives only until the closing brace, where the check expects the earlier handler back.
        SignalEnd end(*w.dataModule, err);
        connect(&end, &SignalEnd::ended, this, [&] { ended = true; });
        // A box shown as the program's message service shows it, with the
        // signal arriving while its own loop runs.
        QTimer::singleShot(0, w.window.get(), [&] {
            QMessageBox box(QMessageBox::Question, "クイルムーア", "保存しますか?", QMessageBox::Yes | QMessageBox::No,
                w.window.get());
            // Raised from inside the box's own loop, so the end must close a box that is waiting
            // for an answer.
            QTimer::singleShot(0, &box, [signalNumber] { std::raise(signalNumber); });
            box.exec();
            boxReturned = true;
        });
        QTRY_VERIFY(ended);
        // exec returned, so the box was closed, not left blocking.
        QVERIFY(boxReturned);
    }
    // The handler that was there before is back.
    struct sigaction now = {};
    ::sigaction(signalNumber, nullptr, &now);
    QVERIFY(now.sa_handler == before.sa_handler);

    QVERIFY(!w.dataModule->isCatalogueOpen());
    // The typed title can be stored, so nothing is reported.
    QVERIFY2(err.str().empty(), err.str().c_str());
    w.window.reset();
    w.dataModule.reset();
    // The row now titled 'late' keeps the March date: the edit was stored into the last photo.
    QCOMPARE(stored(w.catalogue, QStringLiteral("late"), "SATUEIBI").toDateTime(),
        QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC));
}

QTEST_MAIN(tst_SignalEnd)
#include "tst_signalend.moc"
