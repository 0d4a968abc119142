// The one-column grid of the settings dialog's list pages: its row
// operations on the first, last and only rows, and entries still in its
// cell editor.

#include "settings/ListGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

enum class Op { Up, Down, Append, Delete };

// Lets the data table carry the operation as a value, and the test body runs it through one call.
void run(ListGrid& grid, Op op)
{
    switch (op) {
    case Op::Up:
        grid.moveCurrentUp();
        break;
    case Op::Down:
        grid.moveCurrentDown();
        break;
    case Op::Append:
        grid.appendRow();
        break;
    case Op::Delete:
        grid.deleteCurrentRow();
        break;
    }
}

} // namespace

// Declared as a metatype so that the test data can hold an Op column and QFETCH can read it back.
Q_DECLARE_METATYPE(Op)

class tst_ListGrid : public QObject
{
    Q_OBJECT

private slots:
    void rowOperations_data();
    void rowOperations();
    void emptyListShowsOneRow();
    void entryInTheEditorIsTaken();
    void everyKeyIsTold();
};

// clang-format off
void tst_ListGrid::rowOperations_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<Op>("op");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("currentAfter");
    const QStringList abc{"A", "B", "C"};
    // On the first row, Up changes neither the order nor the current row.
    QTest::newRow("up on the first row")    << abc << 0 << Op::Up     << abc                     << 0;
    QTest::newRow("up in the middle")       << abc << 1 << Op::Up     << QStringList{"B", "A", "C"} << 0;
    QTest::newRow("up on the only row")     << QStringList{"A"} << 0 << Op::Up << QStringList{"A"} << 0;
    // The row moves together with the cursor: A goes to row 1 and the current row follows it.
    QTest::newRow("down on the first row")  << abc << 0 << Op::Down   << QStringList{"B", "A", "C"} << 1;
    QTest::newRow("down on the last row")   << abc << 2 << Op::Down   << abc                     << 2;
    QTest::newRow("down on the only row")   << QStringList{"A"} << 0 << Op::Down << QStringList{"A"} << 0;
    // After a delete in the middle, the current index stays 1, which is now the following row,
    // "C".
    QTest::newRow("delete in the middle")   << abc << 1 << Op::Delete << QStringList{"A", "C"}   << 1;
    // Deleting the last row moves the current row up to the new last row.
    QTest::newRow("delete the last row")    << abc << 2 << Op::Delete << QStringList{"A", "B"}   << 1;
    // Deleting the only row leaves one empty row rather than none.
    QTest::newRow("delete the only row")    << QStringList{"A"} << 0 << Op::Delete << QStringList{""} << 0;
    // Append adds an empty row at the end whatever the current row, and makes that new row
    // current.
    QTest::newRow("append after the last")  << abc << 1 << Op::Append << QStringList{"A", "B", "C", ""} << 3;
}
// clang-format on

void tst_ListGrid::rowOperations()
{
    QFETCH(QStringList, rows);
    QFETCH(int, current);
    QFETCH(Op, op);
    QFETCH(QStringList, after);
    QFETCH(int, currentAfter);
    ListGrid grid;
    grid.show();
    grid.setTexts(rows);
    grid.setCurrentCell(current, 0);

    run(grid, op);

    QCOMPARE(grid.texts(), after);
    QCOMPARE(grid.currentRow(), currentAfter);
    // Of these operations, only Append turns alwaysShowEditor on.
    QCOMPARE(grid.alwaysShowEditor(), op == Op::Append);
}

void tst_ListGrid::emptyListShowsOneRow()
{
    ListGrid grid;
    grid.setTexts({"A", "B"});
    // Emptied with an empty list, the grid still holds one blank row.
    grid.setTexts({});
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.texts(), QStringList{QString()});
}

void tst_ListGrid::entryInTheEditorIsTaken()
{
    ListGrid grid;
    grid.setTexts({"A"});
    grid.show();
    // The window has to be active before focusWidget() can report the cell editor.
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    grid.appendRow();
    // Appending opens a QLineEdit on the new row and gives it the focus.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->insert(QStringLiteral("新しい"));

    // Still in the editor: asked for its rows, the grid hands the entry over.
    QCOMPARE(grid.texts(), (QStringList{"A", "新しい"}));
    // text() also reads an entry that is still in the editor.
    QCOMPARE(grid.text(1), QStringLiteral("新しい"));

    // With the option on, moving to another row opens its editor at once.
    grid.setFocus();
    grid.setCurrentCell(0, 0);
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    // Turning the option off does not lose the entry typed into the new row.
    grid.setAlwaysShowEditor(false);
    QCOMPARE(grid.texts(), (QStringList{"A", "新しい"}));
}

void tst_ListGrid::everyKeyIsTold()
{
    ListGrid grid;
    grid.setTexts({"A", "B"});
    grid.show();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    QSignalSpy keys(&grid, &ListGrid::keyPressed);

    // Down moves the current row from 0 to 1 and is reported once.
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(keys.size(), 1);
    QCOMPARE(grid.currentRow(), 1);

    // Typing opens the editor over the cell; its keys count as well.
    QTest::keyClick(&grid, Qt::Key_X);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Y);
    // At least three: Down once plus X and Y; how many reports the editor's keys cause is left
    // open.
    QVERIFY(keys.size() >= 3);
    // Typing replaced "B"; keyClick sends no Shift, so the letters arrive in lower case.
    QCOMPARE(grid.texts(), (QStringList{"A", "xy"}));
}

QTEST_MAIN(tst_ListGrid)
#include "tst_listgrid.moc"
