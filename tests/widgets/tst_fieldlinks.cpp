/*
 * Tests for field links, which bind a widget to one field of a Dataset, show the current row's
 * value, turn user input into edit state and field values, and report failures through a message
 * service. Most tests open the catalogue dataset on a CatalogueFixture, add two rows and build a
 * CardForm that attaches one link per control. They then drive the controls with keys, mouse
 * clicks or input-method commits, or call Dataset methods directly. Each test checks control text,
 * dataset state and values, and the boxes recorded by ScriptedMessageService. Two data-driven
 * tests share the rows from addActionRows, and act performs one dataset action while a typed date
 * is still pending.
 */
#include "CatalogueFixture.h"
#include "catalogue/CatalogueFields.h"
#include "db/DatabaseError.h"
#include "db/Dataset.h"
#include "widgets/CalendarPopup.h"
#include "widgets/ComboTextLink.h"
#include "widgets/DateEditLink.h"
#include "widgets/LabelLink.h"
#include "widgets/LineEditLink.h"
#include "widgets/LookupList.h"
#include "widgets/MarkCheckBoxLink.h"
#include "widgets/NullableDateEdit.h"
#include "widgets/PlainTextLink.h"
#include "core/ScriptedMessageService.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

using db::Dataset;

namespace {
// What a test does to the catalogue dataset while an entry is still in a box.
enum class Action { Post, Next, Prior, Refresh, Append, Insert, Filter, CloseConnection };
} // namespace
// Registers Action with the meta-type system so that QTest::addColumn<Action> and QFETCH can carry
// it.
Q_DECLARE_METATYPE(Action)

namespace {

// Every timestamp is in UTC, with the year and month fixed; callers vary only the day and the
// time.
QDateTime shot(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2024, 6, day), QTime(hour, minute, second), Qt::UTC);
}

// Each call opens a new Dataset on the fixture's connection, and the caller owns it through the
// unique_ptr.
std::unique_ptr<Dataset> openTavolin(CatalogueFixture& f)
{
    return f.openDataset(QStringLiteral("TAVOLIN"), tavolinFields(), QStringLiteral("SATUEIBI"));
}

std::unique_ptr<Dataset> openTheme(CatalogueFixture& f)
{
    return f.openDataset(QStringLiteral("THEME"), themeFields(), QStringLiteral("DISPORDER"));
}

// Two catalogue rows that differ in every bound field; the first has every
// field set, the second leaves the text, memo and entry date null.
void addTwoRows(Dataset& ds)
{
    addRow(ds,
        {{"SATUEIBI", shot(1, 9, 5, 7)}, {"TITLE", QStringLiteral("夕焼け")},
            {"SATUEIYOUSI", QStringLiteral("海辺で\n二行目")}, {"OKINIIRI", 1}, {"OUBOBI", QDate(2024, 6, 1)},
            {"THEME", QStringLiteral("花")}});
    // The first row does not set JUUYOU either, so markBoxWritesOneAndZero uses it as the row
    // where that mark is null.
    addRow(ds, {{"SATUEIBI", shot(2, 10)}, {"OKINIIRI", 0}, {"JUUYOU", 1}, {"THEME", QStringLiteral("山")}});
    // The refresh makes the added rows visible, and first() makes row 1 current. Row numbers start
    // at 1: tests call setRecNo(recNo) but valueAt(recNo - 1).
    ds.refresh();
    ds.first();
}

// A shown window with one control of each kind bound to the catalogue
// dataset, a second text box on TITLE and an unbound box to take the focus.
struct CardForm
{
    // Declared before window, so it is destroyed after the window and its controls, which the
    // links report to.
    ScriptedMessageService messages;
    QWidget window;
    // Every control is created with the window as parent, so the window deletes them.
    QLineEdit* title = new QLineEdit(&window);
    QLineEdit* title2 = new QLineEdit(&window);
    QPlainTextEdit* memo = new QPlainTextEdit(&window);
    QCheckBox* okiniiri = new QCheckBox(QStringLiteral("お気に入り"), &window);
    QCheckBox* juuyou = new QCheckBox(QStringLiteral("重要"), &window);
    NullableDateEdit* satueibi = new NullableDateEdit(NullableDateEdit::Mode::DateTime, &window);
    NullableDateEdit* oubobi = new NullableDateEdit(NullableDateEdit::Mode::Date, &window);
    QComboBox* theme = new QComboBox(&window);
    QLabel* label = new QLabel(&window);
    QLineEdit* other = new QLineEdit(&window);
    // Kept so that a test can spy on its contentChanged signal.
    ComboTextLink* themeLink;

    explicit CardForm(Dataset& ds)
    {
        new LineEditLink(title, ds, "TITLE", messages);
        // A second text box on TITLE, used to check that two controls on one field show each
        // other's edits.
        new LineEditLink(title2, ds, "TITLE", messages);
        new PlainTextLink(memo, ds, "SATUEIYOUSI", messages);
        new MarkCheckBoxLink(okiniiri, ds, "OKINIIRI", messages);
        new MarkCheckBoxLink(juuyou, ds, "JUUYOU", messages);
        new DateEditLink(satueibi, ds, "SATUEIBI", messages);
        new DateEditLink(oubobi, ds, "OUBOBI", messages);
        themeLink = new ComboTextLink(theme, ds, "THEME", messages);
        // The label is bound to the same field as the date-time box, so the scrolling test expects
        // the same text in both.
        new LabelLink(label, ds, "SATUEIBI", messages);
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 title, title2, memo, okiniiri, juuyou, satueibi, oubobi, theme, label, other})
            layout->addWidget(w);
        // The window is shown and activated so that focus changes and key events reach the
        // controls.
        window.show();
        window.activateWindow();
    }

    static bool focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        // Polls events until the widget has focus or the default timeout passes. Callers wrap the
        // result in QVERIFY.
        return QTest::qWaitFor([w] { return w->hasFocus(); });
    }
    // Moving the focus to the unbound box is how tests make a control give up its entry.
    bool leave() { return focus(other); }
};

// Types text into the focused control: ASCII as key presses, anything else
// as the input method delivers Japanese, one committed string.
void type(const QString& text)
{
    QWidget* w = QApplication::focusWidget();
    // A failed QVERIFY returns from this void function without typing anything.
    QVERIFY(w);
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(w, text);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(w, &commit);
    }
}

// Clicks a check box on its indicator, where a click toggles it.
void tick(QCheckBox* box)
{
    // The click lands 6 pixels from the left edge, at half the height.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace

class tst_FieldLinks : public QObject
{
    Q_OBJECT

private slots:
    void scrollingShowsEveryFieldWithoutEditing_data();
    void scrollingShowsEveryFieldWithoutEditing();
    void typingEditsAndSetsTheField_data();
    void typingEditsAndSetsTheField();
    void controlsOnOneFieldStayInStep();
    void cancelShowsTheStoredValueAgain();
    void nullDateShowsEmptyAndClearSetsNull();
    void refusedDateEntryStaysAndIsTold();
    void actionsTakeTheTypedDateFirst_data();
    void actionsTakeTheTypedDateFirst();
    void refusedDateStopsEveryAction_data();
    void refusedDateStopsEveryAction();
    void markBoxWritesOneAndZero_data();
    void markBoxWritesOneAndZero();
    void lookupListFollowsTheMaster();
    void comboTextAndFieldAgreeAfterCompletion();
    void closedDatasetShowsNothingAndTakesNoInput();
    void datasetEndingFirstEmptiesTheControls();
    void unknownFieldIsRefused();
};

// clang-format off
void tst_FieldLinks::scrollingShowsEveryFieldWithoutEditing_data()
{
    QTest::addColumn<int>("recNo");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("okiniiri");
    QTest::addColumn<bool>("juuyou");
    QTest::addColumn<QString>("satueibi");
    QTest::addColumn<QString>("oubobi");
    QTest::addColumn<QString>("theme");

    // Expected display texts: the date-time box shows the weekday and seconds, and the date box
    // shows a shorter form with the weekday.
    QTest::newRow("row with every field set") << 1 << "夕焼け" << "海辺で\n二行目" << true << false
        << "2024年6月1日(土) 09:05:07" << "2024/6/1(土)" << "花";
    QTest::newRow("row with nulls") << 2 << "" << "" << false << true
        << "2024年6月2日(日) 10:00:00" << "" << "山";
}
// clang-format on

void tst_FieldLinks::scrollingShowsEveryFieldWithoutEditing()
{
    QFETCH(int, recNo);
    CatalogueFixture f;
    auto ds = openTavolin(f);
    addTwoRows(*ds);
    // Start on the other row, so every control has something to change.
    ds->setRecNo(3 - recNo);
    CardForm form(*ds);
    // The spies are created after the form, so they count only what the scroll causes. No state
    // change means showing the values never started an edit.
    QSignalSpy states(ds.get(), &Dataset::stateChanged);
    QSignalSpy themeShown(form.themeLink, &FieldLink::contentChanged);

    ds->setRecNo(recNo);
    QTEST(form.title->text(), "title");
    QTEST(form.title2->text(), "title");
    QTEST(form.memo->toPlainText(), "memo");
    QTEST(form.okiniiri->isChecked(), "okiniiri");
    QTEST(form.juuyou->isChecked(), "juuyou");
    QTEST(form.satueibi->lineEdit()->text(), "satueibi");
    QTEST(form.label->text(), "satueibi");
    QTEST(form.oubobi->lineEdit()->text(), "oubobi");
    QTEST(form.theme->currentText(), "theme");
    // Only checked as at least one, since the number of notifications per scroll is not fixed.
    QVERIFY(themeShown.size() >= 1);

    QCOMPARE(ds->state(), Dataset::State::Browse);
    QVERIFY(!ds->isModified());
    QCOMPARE(states.size(), 0);
    QVERIFY(form.messages.boxes().isEmpty());
}

// clang-format off
void tst_FieldLinks::typingEditsAndSetsTheField_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("text box")       << "title"    << "朝焼け"        << "TITLE"       << QVariant(QStringLiteral("朝焼け"));
    QTest::newRow("memo")           << "memo"     << "砂浜"          << "SATUEIYOUSI" << QVariant(QStringLiteral("砂浜"));
    QTest::newRow("lookup combo")   << "theme"    << "海"            << "THEME"       << QVariant(QStringLiteral("海"));
    // The digits fill the date-time mask in order: four for the year, then two each for month,
    // day, hour, minute and second.
    QTest::newRow("date-time box")  << "satueibi" << "20230704203015" << "SATUEIBI"   << QVariant(QDateTime(QDate(2023, 7, 4), QTime(20, 30, 15), Qt::UTC));
    QTest::newRow("date box")       << "oubobi"   << "20241103"      << "OUBOBI"      << QVariant(QDate(2024, 11, 3));
}
// clang-format on

void tst_FieldLinks::typingEditsAndSetsTheField()
{
    QFETCH(QString, control);
    QFETCH(QString, keys);
    QFETCH(QString, field);
    QFETCH(QVariant, stored);
    CatalogueFixture f;
    auto ds = openTavolin(f);
    addTwoRows(*ds);
    CardForm form(*ds);

    const QMap<QString, QWidget*> controls{{"title", form.title}, {"memo", form.memo}, {"theme", form.theme},
        {"satueibi", form.satueibi}, {"oubobi", form.oubobi}};
    QVERIFY(CardForm::focus(controls.value(control)));
    QWidget* focused = QApplication::focusWidget();
    // Ctrl+A only selects, so the content is unchanged and the dataset stays in Browse.
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(ds->state(), Dataset::State::Browse);
    // The first keystroke that changes the content starts editing the row.
    QTest::keyClick(focused, Qt::Key_Delete);
    QCOMPARE(ds->state(), Dataset::State::Edit);
    type(keys);
    // Leaving the control hands over its entry. The row is still in Edit afterwards because
    // nothing has posted it.
    QVERIFY(form.leave());

    QCOMPARE(ds->state(), Dataset::State::Edit);
    QCOMPARE(ds->value(field), stored);
    ds->post();
    // After post, valueAt reads the stored row (0-based index, hence recNo() - 1) to show that the
    // value was written.
    QCOMPARE(ds->valueAt(ds->recNo() - 1, field), stored);
    QVERIFY(form.messages.boxes().isEmpty());
}

void tst_FieldLinks::controlsOnOneFieldStayInStep()
{
    CatalogueFixture f;
    auto ds = openTavolin(f);
    addTwoRows(*ds);
    CardForm form(*ds);

    QVERIFY(CardForm::focus(form.title));
    // With the caret after the first character, the typed X makes a four-character text. Caret
    // position 2 shows the box was not refilled from the field.
    form.title->setCursorPosition(1);
    QTest::keyClicks(form.title, "X");
    // Writing does not show the field again in the box being typed in: the
    // caret stays after the typed character.
    QCOMPARE(form.title->text(), QStringLiteral("夕X焼け"));
    QCOMPARE(form.title->cursorPosition(), 2);
    // title2 follows at once, while typing, not only when the focus leaves title.
    QCOMPARE(form.title2->text(), QStringLiteral("夕X焼け"));
    QCOMPARE(ds->value("TITLE").toString(), QStringLiteral("夕X焼け"));

    QVERIFY(CardForm::focus(form.title2));
    QTest::keyClick(form.title2, Qt::Key_End);
    // Backspace at the end of title2 removes the last character, and both title and the field
    // follow.
    QTest::keyClick(form.title2, Qt::Key_Backspace);
    QCOMPARE(form.title->text(), QStringLiteral("夕X焼"));
    QCOMPARE(ds->value("TITLE").toString(), QStringLiteral("夕X焼"));

    // A value set by the program shows in both boxes too.
    ds->setValue("TITLE", QStringLiteral("別"));
    QCOMPARE(form.title->text(), QStringLiteral("別"));
    QCOMPARE(form.title2->text(), QStringLiteral("別"));
}

void tst_FieldLinks::cancelShowsTheStoredValueAgain()
{
    CatalogueFixture f;
    auto ds = openTavolin(f);
    addTwoRows(*ds);
    CardForm form(*ds);

    QVERIFY(CardForm::focus(form.title));
    // Without a selection, typing appends to the current text. tick then clears okiniiri, which
    // starts ticked on row 1. Cancel must restore all three controls.
    type("追加");
    QVERIFY(CardForm::focus(form.memo));
    type("追記");
    tick(form.okiniiri);
    QVERIFY(ds->isModified());

    ds->cancel();
    QCOMPARE(form.title->text(), QStringLiteral("夕焼け"));
    QCOMPARE(form.memo->toPlainText(), QStringLiteral("海辺で\n二行目"));
    QVERIFY(form.okiniiri->isChecked());
    QCOMPARE(ds->state(), Dataset::State::Browse);

    // A new row shows every control empty.
    ds->insert();
    QCOMPARE(form.title->text(), QString());
    QVERIFY(form.satueibi->isNull());
    QVERIFY(!form.okiniiri->isChecked());
    QCOMPARE(form.theme->currentText(), QString());
}

void tst_FieldLinks::nullDateShowsEmptyAndClearSetsNull()
{
    CatalogueFixture f;
    auto ds = openTavolin(f);
    addTwoRows(*ds);
    CardForm form(*ds);

    // The last row has OUBOBI null, so the date box is null and its text is empty.
    ds->last();
    QVERIFY(form.oubobi->isNull());
    QCOMPARE(form.oubobi->lineEdit()->text(), QString());

    ds->first();
    QCOMPARE(form.oubobi->date(), QDate(2024, 6, 1));
    QTest::mouseClick(form.oubobi->calendarButton(), Qt::LeftButton);
    QTRY_VERIFY(form.oubobi->calendarPopup()->isVisible());
    // The popup's clear button, found by its object name, sets the field null and starts an edit.
    QTest::mouseClick(form.oubobi->calendarPopup()->findChild<QPushButton*>("clearButton"), Qt::LeftButton);

    QCOMPARE(ds->state(), Dataset::State::Edit);
    QVERIFY(ds->value("OUBOBI").isNull());
    QCOMPARE(form.oubobi->lineEdit()->text(), QString());
    ds->post();
    QVERIFY(ds->valueAt(0, "OUBOBI").isNull());
    QVERIFY(form.oubobi->isNull());
}

void tst_FieldLinks::refusedDateEntryStaysAndIsTold()
{
    CatalogueFixture f;
    auto ds = openTavolin(f);
    addTwoRows(*ds);
    CardForm form(*ds);

    QVERIFY(CardForm::focus(form.oubobi));
    // The day is past the end of February, so the entry is refused when the focus leaves.
    QTest::keyClicks(form.oubobi->lineEdit(), "20230230");
    QVERIFY(form.leave());
    // Told once the focus change is over; the entry is where it was typed,
    // with the focus, and nothing of it reached the row.
    QTRY_COMPARE(form.messages.boxes().size(), 1);
    QCOMPARE(form.messages.boxes()[0].type, MessageType::Warning);
    QCOMPARE(form.messages.boxes()[0].text, QStringLiteral("項目 '応募日' の日付が正しくありません: 2023/02/30"));
    QTRY_VERIFY(form.oubobi->lineEdit()->hasFocus());
    QCOMPARE(form.oubobi->lineEdit()->displayText(), QStringLiteral("2023/02/30"));
    QVERIFY(!ds->isModified());
    // The field keeps its stored value and the row is not modified.
    QCOMPARE(ds->value("OUBOBI").toDate(), QDate(2024, 6, 1));

    // Mended, it is taken like any entry, and nothing more is said.
    QTest::keyClick(form.oubobi->lineEdit(), Qt::Key_End);
    // End and two backspaces remove the day digits, and typing 28 makes the date valid. The
    // display is then rewritten in the date box's own format.
    QTest::keyClick(form.oubobi->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(form.oubobi->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(form.oubobi->lineEdit(), "28");
    QVERIFY(form.leave());
    QCOMPARE(ds->value("OUBOBI").toDate(), QDate(2023, 2, 28));
    QCOMPARE(form.oubobi->lineEdit()->text(), QStringLiteral("2023/2/28(火)"));
    // Lets any queued warning arrive before checking that the count is still 1.
    QCoreApplication::processEvents();
    QCOMPARE(form.messages.boxes().size(), 1);
}

namespace {

// Performs one dataset action while a control may still hold an entry. Filter sets a condition and
// turns filtering on; CloseConnection closes the fixture's connection underneath the dataset.
void act(Action action, Dataset& ds, CatalogueFixture& f)
{
    switch (action) {
    case Action::Post:
        ds.post();
        break;
    case Action::Next:
        ds.next();
        break;
    case Action::Prior:
        ds.prior();
        break;
    case Action::Refresh:
        ds.refresh();
        break;
    case Action::Append:
        ds.append();
        break;
    case Action::Insert:
        ds.insert();
        break;
    case Action::Filter:
        ds.setCondition(QStringLiteral("SATUEIBI > '2000/01/01'"));
        ds.setFiltered(true);
        break;
    case Action::CloseConnection:
        f.connection->close();
        break;
    }
}

// Shared by both data-driven action tests, so they run the same eight actions.
void addActionRows()
{
    QTest::addColumn<Action>("action");
    QTest::newRow("post") << Action::Post;
    QTest::newRow("next") << Action::Next;
    QTest::newRow("prior") << Action::Prior;
    QTest::newRow("refresh") << Action::Refresh;
    QTest::newRow("append") << Action::Append;
    QTest::newRow("insert") << Action::Insert;
    QTest::newRow("selection") << Action::Filter;
    QTest::newRow("close connection") << Action::CloseConnection;
}

} // namespace

// clang-format off
void tst_FieldLinks::actionsTakeTheTypedDateFirst_data()
{
    addActionRows();
}
// clang-format on

void tst_FieldLinks::actionsTakeTheTypedDateFirst()
{
    QFETCH(Action, action);
    CatalogueFixture f;
    auto ds = openTavolin(f);
    addTwoRows(*ds);
    // Row 2 is current. The form is built inside the block so that it is destroyed before the
    // dataset is reset.
    ds->last();
    {
        CardForm form(*ds);
        // Typed, and never left: the box still holds the entry when the
        // action comes from a control that takes no focus.
        QVERIFY(CardForm::focus(form.satueibi));
        QTest::keyClicks(form.satueibi->lineEdit(), "20240615123000");
        // The digits are in the box but not yet in the field; each action has to take them first.
        QVERIFY(form.satueibi->hasPendingEntry());
        act(action, *ds, f);
        QVERIFY(form.messages.boxes().isEmpty());
    }
    // The dataset is dropped and the fixture reconnected, so the values read back come from
    // storage. Every action, closing the connection included, must have saved the typed date.
    ds.reset();
    f.reconnect();
    auto again = openTavolin(f);
    again->last();
    QCOMPARE(again->value("SATUEIBI").toDateTime(), shot(15, 12, 30));
    // A count of 2 shows that Append and Insert leave no extra stored row behind.
    QCOMPARE(again->recordCount(), 2);
}

// clang-format off
void tst_FieldLinks::refusedDateStopsEveryAction_data()
{
    addActionRows();
}
// clang-format on

void tst_FieldLinks::refusedDateStopsEveryAction()
{
    QFETCH(Action, action);
    CatalogueFixture f;
    auto ds = openTavolin(f);
    addTwoRows(*ds);
    ds->last();
    CardForm form(*ds);
    QVERIFY(CardForm::focus(form.title));
    // Typing into the title puts the row in Edit with a change that must survive the refused
    // action.
    QTest::keyClicks(form.title, "t");
    QVERIFY(CardForm::focus(form.satueibi));
    QTest::keyClick(form.satueibi->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.satueibi->lineEdit(), Qt::Key_Delete);
    // Seven digits fill only part of the mask, so the display keeps underscores in the empty
    // positions.
    QTest::keyClicks(form.satueibi->lineEdit(), "2016121");
    // The spies are attached after the typing, so they count only what act causes.
    QSignalSpy scrolled(ds.get(), &Dataset::afterScroll);
    QSignalSpy states(ds.get(), &Dataset::stateChanged);
    QSignalSpy resets(ds.get(), &Dataset::dataReset);

    // act has to throw a DatabaseError whose text names the field and the half-filled entry; QFAIL
    // runs if it returns.
    try {
        act(action, *ds, f);
        QFAIL("the action went on over a half-typed date");
    } catch (const db::DatabaseError& e) {
        QCOMPARE(e.text(), QStringLiteral("項目 '撮影日' の日付が正しくありません: 2016/12/1_ __:__:__"));
    }
    // Stopped before it changed or announced anything: the typed date and
    // the typed title are both still there, on the same row.
    QCOMPARE(scrolled.size(), 0);
    QCOMPARE(states.size(), 0);
    QCOMPARE(resets.size(), 0);
    QVERIFY(f.connection->isOpen());
    QCOMPARE(ds->state(), Dataset::State::Edit);
    QCOMPARE(ds->recNo(), 2);
    QCOMPARE(ds->value("TITLE").toString(), QStringLiteral("t"));
    QCOMPARE(form.satueibi->lineEdit()->displayText(), QStringLiteral("2016/12/1_ __:__:__"));
    QVERIFY(form.satueibi->lineEdit()->hasFocus());
    QVERIFY(form.messages.boxes().isEmpty());
}

// clang-format off
void tst_FieldLinks::markBoxWritesOneAndZero_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("written");

    // Worked rows: row 1 has OKINIIRI 1, so a click writes 0; row 2 has 0, so it writes 1; row 1
    // has JUUYOU null, shown unticked, so it writes 1; row 2 has JUUYOU 1, so it writes 0.
    QTest::newRow("1 unticked writes 0")  << "OKINIIRI" << 1 << 0;
    QTest::newRow("0 ticked writes 1")    << "OKINIIRI" << 2 << 1;
    QTest::newRow("null ticked writes 1") << "JUUYOU"   << 1 << 1;
    QTest::newRow("1 unticked again writes 0") << "JUUYOU" << 2 << 0;
}
// clang-format on

void tst_FieldLinks::markBoxWritesOneAndZero()
{
    QFETCH(QString, field);
    QFETCH(int, recNo);
    QFETCH(int, written);
    CatalogueFixture f;
    auto ds = openTavolin(f);
    addTwoRows(*ds);
    ds->setRecNo(recNo);
    CardForm form(*ds);
    QCheckBox* box = field == "OKINIIRI" ? form.okiniiri : form.juuyou;

    tick(box);
    QCOMPARE(box->isChecked(), written == 1);
    QCOMPARE(ds->state(), Dataset::State::Edit);
    ds->post();
    const QVariant stored = ds->valueAt(recNo - 1, field);
    // The stored value must not be null: unticking writes 0 instead of clearing the field.
    QVERIFY(!stored.isNull());
    QCOMPARE(stored.toInt(), written);
}

void tst_FieldLinks::lookupListFollowsTheMaster()
{
    CatalogueFixture f;
    auto themes = openTheme(f);
    addRow(*themes, {{"DISPORDER", 1}, {"THEME", QStringLiteral("花")}});
    auto ds = openTavolin(f);
    addTwoRows(*ds);
    CardForm form(*ds);
    // Fills the combo's item list from the THEME column of the themes dataset and follows that
    // dataset's changes.
    new LookupList(form.theme, *themes, "THEME", form.messages);
    auto items = [&form] {
        QStringList list;
        for (int i = 0; i < form.theme->count(); ++i)
            list << form.theme->itemText(i);
        return list;
    };
    QCOMPARE(items(), QStringList{"花"});

    ds->last();
    // A newly added row appears at the end of the list at once. After the refresh the list follows
    // DISPORDER, so 0 comes before 1.
    addRow(*themes, {{"DISPORDER", 0}, {"THEME", QStringLiteral("山")}});
    QCOMPARE(items(), (QStringList{"花", "山"}));
    themes->refresh();
    QCOMPARE(items(), (QStringList{"山", "花"})); // in display order
    themes->setCondition(QStringLiteral("THEME = '花'"));
    themes->setFiltered(true);
    QCOMPARE(items(), QStringList{"花"});
    themes->setFiltered(false);
    // Without the filter, the last row in display order is 花, so removing it leaves 山.
    themes->last();
    themes->remove();
    QCOMPARE(items(), QStringList{"山"});

    // Refilling the list leaves the bound text and the catalogue row alone.
    QCOMPARE(form.theme->currentText(), QStringLiteral("山"));
    QCOMPARE(ds->state(), Dataset::State::Browse);

    // A pick from the list is written like typing.
    form.theme->setCurrentIndex(-1);
    // cancel drops any edit the cleared index may have started, and first() returns to row 1,
    // which shows 花.
    ds->cancel();
    ds->first();
    QCOMPARE(form.theme->currentText(), QStringLiteral("花"));
    QVERIFY(CardForm::focus(form.theme));
    // Down picks the next item, and the field must receive it as it would receive typing.
    QTest::keyClick(form.theme, Qt::Key_Down);
    QCOMPARE(ds->value("THEME").toString(), form.theme->currentText());
    QVERIFY(form.messages.boxes().isEmpty());
}

void tst_FieldLinks::comboTextAndFieldAgreeAfterCompletion()
{
    CatalogueFixture f;
    auto themes = openTheme(f);
    addRow(*themes, {{"DISPORDER", 0}, {"THEME", QStringLiteral("花火")}});
    auto ds = openTavolin(f);
    addTwoRows(*ds);
    ds->last();
    CardForm form(*ds);
    new LookupList(form.theme, *themes, "THEME", form.messages);

    QVERIFY(CardForm::focus(form.theme));
    QTest::keyClick(form.theme, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.theme, Qt::Key_Delete);
    // The combo may complete the typed text. The field must equal what the box shows, both while
    // typing and after leaving.
    type("花");
    QCOMPARE(ds->value("THEME").toString(), form.theme->currentText());
    QVERIFY(form.leave());
    QCOMPARE(ds->value("THEME").toString(), form.theme->currentText());
    QCOMPARE(form.theme->count(), 1); // typed texts do not join the list
}

void tst_FieldLinks::closedDatasetShowsNothingAndTakesNoInput()
{
    CatalogueFixture f;
    auto ds = openTavolin(f);
    addTwoRows(*ds);
    CardForm form(*ds);

    // Closing the dataset empties every control and makes it read-only or disabled.
    ds->close();
    QCOMPARE(form.title->text(), QString());
    QVERIFY(form.title->isReadOnly());
    QVERIFY(form.memo->isReadOnly());
    QVERIFY(!form.okiniiri->isEnabled());
    QVERIFY(form.satueibi->isNull());
    QVERIFY(form.satueibi->isReadOnly());
    QVERIFY(!form.theme->isEnabled());
    QCOMPARE(form.label->text(), QString());
    // Disabled, every bound control, so no catalogue looks like an empty one.
    for (QWidget* bound : std::initializer_list<QWidget*>{
             form.title, form.title2, form.memo, form.juuyou, form.satueibi, form.oubobi, form.label})
        QVERIFY2(!bound->isEnabled(), qPrintable(bound->metaObject()->className()));
    // Keys sent to the disabled box change nothing.
    QTest::keyClicks(form.title, "x");
    QCOMPARE(form.title->text(), QString());

    QVERIFY(form.messages.boxes().isEmpty());

    // A change the program makes to a control of a closed dataset cannot be
    // stored: one error box, and the control shows the stored state again.
    form.memo->setPlainText(QStringLiteral("書けない"));
    QCOMPARE(form.messages.boxes().size(), 1);
    QCOMPARE(form.messages.boxes()[0].type, MessageType::Error);
    QCOMPARE(form.memo->toPlainText(), QString());

    // After reopening and moving to row 1, the controls show values again and take input.
    ds->open();
    ds->first();
    QCOMPARE(form.title->text(), QStringLiteral("夕焼け"));
    QVERIFY(!form.title->isReadOnly());
    QVERIFY(form.title->isEnabled());
    QVERIFY(form.okiniiri->isEnabled());
}

void tst_FieldLinks::datasetEndingFirstEmptiesTheControls()
{
    CatalogueFixture f;
    auto ds = openTavolin(f);
    addTwoRows(*ds);
    CardForm form(*ds);
    QCOMPARE(form.title->text(), QStringLiteral("夕焼け"));

    // Destroying the dataset while the form still exists clears and locks the controls as closing
    // does, with no box.
    ds.reset();
    QCOMPARE(form.title->text(), QString());
    QVERIFY(form.title->isReadOnly());
    QVERIFY(form.oubobi->isNull());
    QVERIFY(!form.theme->isEnabled());
    QVERIFY(form.messages.boxes().isEmpty());
}

void tst_FieldLinks::unknownFieldIsRefused()
{
    CatalogueFixture f;
    auto ds = openTavolin(f);
    ScriptedMessageService messages;
    QLineEdit edit;
    // Building a link on a field the dataset does not have throws DatabaseError. The next check
    // makes sure no FieldLink child is left on the line edit.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, LineEditLink(&edit, *ds, "REGISTRANT", messages));
    QVERIFY(edit.children().isEmpty() || !edit.findChild<FieldLink*>());
}

// QTEST_MAIN builds the application object for this test; these tests need widgets.
QTEST_MAIN(tst_FieldLinks)
#include "tst_fieldlinks.moc"
