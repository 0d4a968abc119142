// What the user typed and has not yet handed over (a date still in its box,
// a list cell still in its editor) reaches the catalogue file before any
// command of the window acts, or the command stops and the entry stays where
// it was typed.

#include "WindowFixture.h"
#include "db/Dataset.h"
#include "widgets/NullableDateEdit.h"
#include "widgets/RecordNavigator.h"
#include "window/TavolinGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

using Button = RecordNavigator::Button;

namespace {

// Three photos; the data module starts on the last one.
const QStringList kThreePhotos = {
    "INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2024-01-01 09:00', '朝')",
    "INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2024-02-01 09:00', '昼')",
    "INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2024-03-01 09:00', '夜')",
};

// Entry names the three places a typed value can wait in: the card's date box, a text cell of the
// list and a date cell of the list. Command names every action give() can perform, and the test
// tables pair each Command with each Entry.
enum class Entry { CardDate, GridText, GridDate };
enum class Command { Post, Next, Prior, Refresh, Insert, CloseWindow, Select };

// One column of the photo titled title, read by a connection of its own
// after the window and the data module have ended.
QVariant stored(CatalogueFixture& f, const QString& title, const QString& column)
{
    // The title goes into the SQL text as it stands, so it must hold no single quote; none of the
    // titles used here does.
    return f.storedValue(QStringLiteral("SELECT %1 FROM TAVOLIN WHERE TITLE = '%2'").arg(column, title));
}

int storedCount(CatalogueFixture& f)
{
    // Counts every photo in the file, so a test can show that no command stored an extra record.
    return f.storedValue(QStringLiteral("SELECT COUNT(*) FROM TAVOLIN")).toInt();
}

void clickNavigator(TFormTavolin& form, Button which)
{
    // The click goes to the navigator's own button, so the focus stays where the entry was typed,
    // as it does for a person using the mouse.
    QTest::mouseClick(form.ui().DBNaviTavolin->button(which), Qt::LeftButton);
}

// Gives the command as a person does: with the mouse on controls that take no
// focus (the navigator, 更新), the title-bar close, or the select button.
void give(Command command, TFormTavolin& form)
{
    switch (command) {
    case Command::Post:
        clickNavigator(form, Button::Post);
        break;
    case Command::Next:
        clickNavigator(form, Button::Next);
        break;
    case Command::Prior:
        clickNavigator(form, Button::Prior);
        break;
    case Command::Insert:
        clickNavigator(form, Button::Insert);
        break;
    case Command::Refresh:
        QTest::mouseClick(form.ui().SpeedBtnDBRefresh, Qt::LeftButton);
        break;
    case Command::CloseWindow:
        // close() sends the same close event as the title-bar button, so whatever the window does
        // on closing runs here too.
        form.close();
        break;
    case Command::Select:
        // The selection needs the specified-condition choice and the important box ticked before
        // the button; with kThreePhotos none is marked important, so the selection finds nothing.
        form.ui().RadioSitei->click();
        form.ui().cxCheckBoxJuuyou->setChecked(true);
        QTest::mouseClick(form.ui().cxButtonSelectData, Qt::LeftButton);
        break;
    }
}

// The box the entry is typed into, focused and emptied; the keys go to the
// widget returned.
QWidget* startEntry(Entry entry, WindowFixture& w)
{
    TFormTavolin& form = *w.window;
    // On the card, the date box's line edit takes the keys directly.
    if (entry == Entry::CardDate) {
        QLineEdit* line = form.ui().cxDBDateEdit1->lineEdit();
        // setFocus only asks for the focus; the wait lets it arrive before keys are sent, and a
        // nullptr return makes the caller's QVERIFY fail instead of typing into nothing.
        line->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([line] { return line->hasFocus(); }))
            return nullptr;
        // Ctrl+A then Delete empties the box, so the digits typed next fill the mask from its
        // first position.
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_Delete);
        return line;
    }
    // The list page is brought up before editCell opens an editor in the current row's cell of the
    // named column.
    form.ui().cxPageControlCardOrItiran->setCurrentWidget(form.ui().TabSGrid);
    QWidget* editor = form.ui().cxGridItiran->editCell(
        entry == Entry::GridText ? QStringLiteral("cxGridDBTPhotoTITLE") : QStringLiteral("cxGridDBTPhotoSATUEIBI"));
    // No editor opened; the null is passed on as a failed start.
    if (!editor)
        return nullptr;
    // A date cell's editor is a NullableDateEdit whose inner line edit takes the keys; a text
    // cell's editor takes them itself.
    auto* date = qobject_cast<NullableDateEdit*>(editor);
    QWidget* keys = date ? date->lineEdit() : editor;
    if (!QTest::qWaitFor([keys] { return keys->hasFocus(); }))
        return nullptr;
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Delete);
    return keys;
}

} // namespace

Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Command)

class tst_PendingEntries : public QObject
{
    Q_OBJECT

private slots:
    void commandsTakeTheEntryFirst_data();
    void commandsTakeTheEntryFirst();
    void impossibleDateStopsTheCommand_data();
    void impossibleDateStopsTheCommand();
    void leavingAnImpossibleDateKeepsIt();
    void cellEditorBelongsToItsRow();
    void cancelThrowsTheCellEntryAway();
    void selectionRefusesAnImpossibleDate_data();
    void selectionRefusesAnImpossibleDate();
    void recordLabelFollowsPostAndDelete();
};

namespace {

// Every command with every kind of entry in entries.
void addCommandRows(std::initializer_list<Entry> entries)
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<Command>("command");
    const std::pair<const char*, Entry> entryNames[]
        = {{"date box", Entry::CardDate}, {"grid cell", Entry::GridText}, {"grid date", Entry::GridDate}};
    const std::pair<const char*, Command> commands[]
        = {{"post", Command::Post}, {"next", Command::Next}, {"prior", Command::Prior}, {"refresh", Command::Refresh},
            {"append", Command::Insert}, {"window close", Command::CloseWindow}, {"selection", Command::Select}};
    // Rows follow the order of entryNames, skipping kinds not in entries, and each kind is crossed
    // with all seven commands: three kinds give 21 rows and two give 14, named like "grid date,
    // refresh".
    for (const auto& [entryName, entry] : entryNames) {
        if (std::find(entries.begin(), entries.end(), entry) == entries.end())
            continue;
        for (const auto& [commandName, command] : commands)
            QTest::addRow("%s, %s", entryName, commandName) << entry << command;
    }
}

} // namespace

// clang-format off
void tst_PendingEntries::commandsTakeTheEntryFirst_data()
{
    addCommandRows({Entry::CardDate, Entry::GridText, Entry::GridDate});
}
// clang-format on

void tst_PendingEntries::commandsTakeTheEntryFirst()
{
    QFETCH(Entry, entry);
    QFETCH(Command, command);
    WindowFixture w(kThreePhotos);
    QVERIFY(w.show());
    // The data module starts on 夜, the last photo; Prior moves to the middle one, so Next and
    // Prior each have a record to move to.
    clickNavigator(*w.window, Button::Prior); // 昼, between two others
    QCOMPARE(w.photo().value("TITLE").toString(), QStringLiteral("昼"));

    QWidget* keys = startEntry(entry, w);
    QVERIFY(keys);
    // The digits fill the date mask in order, so "20240615123000" becomes 2024/06/15 12:30:00, the
    // value checked below.
    QTest::keyClicks(keys, entry == Entry::GridText ? QStringLiteral("noon") : QStringLiteral("20240615123000"));
    give(command, *w.window);

    // The select command finds no important photo and says so; no other box.
    for (const auto& box : w.messages.boxes())
        QVERIFY2(box.text == QStringLiteral("条件に合うデータはありません。"), qPrintable(box.text));
    // Only the close command hides the window; every other command leaves it open.
    QCOMPARE(w.window->isVisible(), command != Command::CloseWindow);
    w.window.reset();
    w.dataModule.reset();
    // A text entry changed only the title, so the row now called noon keeps 昼's date; a date entry
    // changed 昼's date.
    if (entry == Entry::GridText) {
        QCOMPARE(
            stored(w.catalogue, "noon", "SATUEIBI").toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(9, 0), Qt::UTC));
    } else {
        QCOMPARE(
            stored(w.catalogue, "昼", "SATUEIBI").toDateTime(), QDateTime(QDate(2024, 6, 15), QTime(12, 30), Qt::UTC));
    }
    // Still three rows, even after append: the empty record it opened is not in the file.
    QCOMPARE(storedCount(w.catalogue), 3);
}

// clang-format off
void tst_PendingEntries::impossibleDateStopsTheCommand_data()
{
    // Only the date entries can hold an impossible value, so the text cell is left out.
    addCommandRows({Entry::CardDate, Entry::GridDate});
}
// clang-format on

void tst_PendingEntries::impossibleDateStopsTheCommand()
{
    QFETCH(Entry, entry);
    QFETCH(Command, command);
    WindowFixture w(kThreePhotos);
    QVERIFY(w.show());
    clickNavigator(*w.window, Button::Prior);

    QWidget* keys = startEntry(entry, w);
    QVERIFY(keys);
    // This becomes 2016/11/31 10:00:00; November has no 31st, so the value cannot be handed over.
    QTest::keyClicks(keys, "20161131100000");
    give(command, *w.window);

    // Exactly one error box, naming the field and quoting the text as the box shows it.
    QCOMPARE(w.messages.boxes().size(), 1);
    QCOMPARE(w.messages.boxes()[0].type, MessageType::Error);
    QCOMPARE(w.messages.boxes()[0].text, QStringLiteral("項目 '撮影日' の日付が正しくありません: 2016/11/31 10:00:00"));
    // Nothing moved or closed; the entry is in its box, with the focus.
    QVERIFY(w.window->isVisible());
    // Count, current title and filter state together show that no append, move or selection took
    // place.
    QCOMPARE(w.photo().recordCount(), 3);
    QCOMPARE(w.photo().value("TITLE").toString(), QStringLiteral("昼"));
    QCOMPARE(qobject_cast<QLineEdit*>(keys)->displayText(), QStringLiteral("2016/11/31 10:00:00"));
    // The focus comes back through the event loop, hence the waiting check.
    QTRY_VERIFY(keys->hasFocus());
    QVERIFY(!w.photo().isFiltered());

    w.window.reset();
    w.dataModule.reset();
    // The file still holds 昼's first date: neither a post nor the close stored the refused value.
    QCOMPARE(stored(w.catalogue, "昼", "SATUEIBI").toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(9, 0), Qt::UTC));
}

void tst_PendingEntries::leavingAnImpossibleDateKeepsIt()
{
    WindowFixture w(kThreePhotos);
    QVERIFY(w.show());
    TFormTavolin& form = *w.window;
    QWidget* keys = startEntry(Entry::CardDate, w);
    QVERIFY(keys);
    // Seven digits fill only part of the mask, so the box shows 2016/12/3 with the remaining
    // positions as underscores.
    QTest::keyClicks(keys, "2016123");

    // Clicked away to another box of the card, as a person would.
    QTest::mouseClick(form.ui().DBEdit4, Qt::LeftButton);
    // Leaving the box gives a warning, not the error that a command gives, and the focus returns
    // to the box.
    QTRY_COMPARE(w.messages.boxes().size(), 1);
    QCOMPARE(w.messages.boxes()[0].type, MessageType::Warning);
    QCOMPARE(w.messages.boxes()[0].text, QStringLiteral("項目 '撮影日' の日付が正しくありません: 2016/12/3_ __:__:__"));
    QTRY_VERIFY(keys->hasFocus());
    QCOMPARE(qobject_cast<QLineEdit*>(keys)->displayText(), QStringLiteral("2016/12/3_ __:__:__"));

    // Switching to the list brings the card back to the entry.
    form.ui().cxPageControlCardOrItiran->setCurrentWidget(form.ui().TabSGrid);
    // The switch brings a second warning, and the card page is made current again.
    QTRY_COMPARE(w.messages.boxes().size(), 2);
    QTRY_COMPARE(form.ui().cxPageControlCardOrItiran->currentWidget(), form.ui().TabSCard);
    QTRY_VERIFY(keys->hasFocus());

    // Mended, it is stored by the next post.
    QTest::keyClicks(keys, "1235959");
    // Typing goes on after the kept text: "1" completes the day as 31 and "235959" the time,
    // giving 2016/12/31 23:59:59, which the post stores with no new box.
    clickNavigator(form, Button::Post);
    QCOMPARE(w.messages.boxes().size(), 2);
    QCOMPARE(w.photo().value("SATUEIBI").toDateTime(), QDateTime(QDate(2016, 12, 31), QTime(23, 59, 59), Qt::UTC));
}

void tst_PendingEntries::cellEditorBelongsToItsRow()
{
    WindowFixture w(kThreePhotos);
    QVERIFY(w.show());
    QWidget* keys = startEntry(Entry::GridText, w);
    QVERIFY(keys);
    QTest::keyClicks(keys, "late");
    // The new row comes at the same place in the list as the edited one.
    clickNavigator(*w.window, Button::Insert);
    QVERIFY(w.messages.boxes().isEmpty());
    // The append opened a new empty record without any message.
    QCOMPARE(w.photo().state(), db::Dataset::State::Insert);
    QVERIFY(w.photo().value("TITLE").isNull());
    // The append closed the editor; its text went to the row it was opened in, now at index 3,
    // because the new row took that row's place.
    QCOMPARE(w.window->ui().cxGridItiran->editorWidget(), nullptr);
    QCOMPARE(w.photo().valueAt(3, "TITLE").toString(), QStringLiteral("late"));

    // After the new record is cancelled, "late" is stored with 夜's date, so it landed on the row
    // that was edited, and the count stays three.
    clickNavigator(*w.window, Button::Cancel);
    w.window.reset();
    w.dataModule.reset();
    QCOMPARE(stored(w.catalogue, "late", "SATUEIBI").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC));
    QCOMPARE(storedCount(w.catalogue), 3);
}

void tst_PendingEntries::cancelThrowsTheCellEntryAway()
{
    WindowFixture w(kThreePhotos);
    QVERIFY(w.show());
    QWidget* keys = startEntry(Entry::GridText, w);
    QVERIFY(keys);
    QTest::keyClicks(keys, "gone");
    // Cancel with the editor open throws its text away and closes the editor.
    clickNavigator(*w.window, Button::Cancel);
    QCOMPARE(w.photo().state(), db::Dataset::State::Browse);
    QCOMPARE(w.window->ui().cxGridItiran->editorWidget(), nullptr);

    // The focus leaving the list afterwards brings nothing back.
    w.window->ui().cxPageControlCardOrItiran->setCurrentWidget(w.window->ui().TabSCard);
    w.window->ui().DBEdit4->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(w.window->ui().DBEdit4->hasFocus());
    QCOMPARE(w.photo().state(), db::Dataset::State::Browse);
    // The title is still 夜 in the data module and, below, in the file.
    QCOMPARE(w.photo().value("TITLE").toString(), QStringLiteral("夜"));
    QVERIFY(w.messages.boxes().isEmpty());
    w.window.reset();
    w.dataModule.reset();
    QCOMPARE(stored(w.catalogue, "夜", "TITLE").toString(), QStringLiteral("夜"));
}

// clang-format off
void tst_PendingEntries::selectionRefusesAnImpossibleDate_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    // The first row names a day November lacks; the other two stop after the month, one in the
    // From box and one in the To box.
    QTest::newRow("no such day in from")   << "cxDateEditSatueibiFrom" << "20161131";
    QTest::newRow("half typed from")       << "cxDateEditSatueibiFrom" << "201612";
    QTest::newRow("half typed to")         << "cxDateEditSatueibiTo"   << "201612";
}
// clang-format on

void tst_PendingEntries::selectionRefusesAnImpossibleDate()
{
    QFETCH(QString, box);
    QFETCH(QString, keys);
    WindowFixture w(kThreePhotos);
    QVERIFY(w.show());
    TFormTavolin& form = *w.window;
    // First a valid selection for January 2024, which holds one of the three photos; its condition
    // is kept to compare after the refused one.
    form.ui().RadioSitei->click();
    form.ui().cxCheckBoxSatueibi->setChecked(true);
    form.ui().cxDateEditSatueibiFrom->setDate(QDate(2024, 1, 1));
    form.ui().cxDateEditSatueibiTo->setDate(QDate(2024, 1, 31));
    QTest::mouseClick(form.ui().cxButtonSelectData, Qt::LeftButton);
    QCOMPARE(w.photo().recordCount(), 1);
    const QString condition = w.photo().condition();

    // The box is found by the object name given in the data row.
    auto* date = form.findChild<NullableDateEdit*>(box);
    QVERIFY(date);
    date->lineEdit()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(date->lineEdit()->hasFocus());
    QTest::keyClick(date->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(date->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(date->lineEdit(), keys);
    // The text shown before the click, compared after it to show that nothing reset the box.
    const QString typed = date->lineEdit()->displayText();
    QTest::mouseClick(form.ui().cxButtonSelectData, Qt::LeftButton);

    // This check gives an information box, where a record's impossible date gives an error.
    QCOMPARE(w.messages.boxes().size(), 1);
    QCOMPARE(w.messages.boxes()[0].type, MessageType::Information);
    QCOMPARE(w.messages.boxes()[0].text, QStringLiteral("撮影日の日付が正しくありません。"));
    QTRY_VERIFY(date->lineEdit()->hasFocus());
    QCOMPARE(date->lineEdit()->displayText(), typed);
    // The previous selection stays.
    QCOMPARE(w.photo().condition(), condition);
    QCOMPARE(w.photo().recordCount(), 1);
}

void tst_PendingEntries::recordLabelFollowsPostAndDelete()
{
    {
        // Empty catalogue: the first record posted shows as 1 / 1.
        WindowFixture w;
        QVERIFY(w.show());
        clickNavigator(*w.window, Button::Insert);
        QWidget* keys = startEntry(Entry::CardDate, w);
        QVERIFY(keys);
        QTest::keyClicks(keys, "20240615123000");
        clickNavigator(*w.window, Button::Post);
        QVERIFY(w.messages.boxes().isEmpty());
        QCOMPARE(w.window->ui().LabelRecNo->text(), QStringLiteral("1 / 1"));
    }
    WindowFixture w(kThreePhotos);
    QVERIFY(w.show());
    // Inserted in front of the current, last photo, so after the post the new one is third of
    // four.
    clickNavigator(*w.window, Button::Insert); // before the last of three
    QWidget* keys = startEntry(Entry::CardDate, w);
    QVERIFY(keys);
    QTest::keyClicks(keys, "20240615123000");
    clickNavigator(*w.window, Button::Post);
    QCOMPARE(w.window->ui().LabelRecNo->text(), QStringLiteral("3 / 4"));
    clickNavigator(*w.window, Button::Delete); // answered OK
    QCOMPARE(w.photo().recordCount(), 3);
    // The record that followed the deleted one takes its place, so the label reads 3 / 3.
    QCOMPARE(w.window->ui().LabelRecNo->text(), QStringLiteral("3 / 3"));
}

QTEST_MAIN(tst_PendingEntries)
#include "tst_pendingentries.moc"
