/*
 * Drives a NullableDateEdit through real keyboard focus and key clicks, then checks its value, its
 * signals and the text of its line edit. Each test builds a Form: a shown window holding the date
 * box and a plain line edit, so that Tab-style focus moves in and out of the box trigger its
 * handling of an entry. QSignalSpy objects count editingStarted, valueEdited and entryRejected,
 * which tells a value taken from typing apart from one set by code. The data-driven tests list
 * typed digits, expected value and signal counts in tables read through QFETCH and QTEST.
 */
#include "widgets/CalendarPopup.h"
#include "widgets/NullableDateEdit.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using Mode = NullableDateEdit::Mode;
// Registering Mode lets QTest::addColumn<Mode> and QFETCH carry it as a data column.
Q_DECLARE_METATYPE(NullableDateEdit::Mode)

namespace {

// Starting value for most tests. In Date mode only its date survives, so refused entries there
// leave 2020-01-02 00:00 UTC, while DateTime boxes keep 03:04:05.
const QDateTime kStart(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);

// A shown window with the date box and a second box to move the focus to.
struct Form
{
    // Parent of both children, so the date box and the other edit are destroyed with the Form.
    QWidget window;
    NullableDateEdit* date;
    QLineEdit* other;

    // The layout is built and shown in the constructor, so a Form is on screen as soon as it
    // exists; enter and leave still wait for the focus to arrive.
    explicit Form(Mode mode)
        : date(new NullableDateEdit(mode, &window))
        , other(new QLineEdit(&window))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(date);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
    }

    // Enters the box as Tab does: the caret is on the first digit.
    bool enter()
    {
        // TabFocusReason puts the caret on the first digit, so typed digits overwrite the mask
        // from its start. The "same value again" row relies on this.
        date->setFocus(Qt::TabFocusReason);
        // The focus ends on the box's inner line edit, not on the box itself, so the wait checks
        // lineEdit().
        return QTest::qWaitFor([this] { return date->lineEdit()->hasFocus(); });
    }
    bool leave()
    {
        // Moving the focus away by Tab is what makes the box take or refuse its entry, unlike the
        // window deactivation tested below.
        other->setFocus(Qt::TabFocusReason);
        // Returns false instead of failing, so each caller wraps the call in QVERIFY.
        return QTest::qWaitFor([this] { return other->hasFocus(); });
    }
};

} // namespace

// Each private slot is one test; a slot with a _data partner runs once per row of that table.
class tst_NullableDateEdit : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void showsDisplayFormatOutsideAndMaskInside();
    void impossibleEntryShowsRedWhileTyping();
    void refusedEntryIsToldOnceAndTakenWhenMended();
    void takeEntry_data();
    void takeEntry();
    void deactivationTakesAndRefusesNothing();
    void valueShownReplacesARefusedEntry();
    void escapeThrowsTheEntryAway();
    void calendarButtons_data();
    void calendarButtons();
    void programmaticValueEmitsNothing();
    void readOnlyTakesNoInput();
};

// clang-format off
void tst_NullableDateEdit::entries_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("erase");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QDateTime>("expected");   // invalid: null
    QTest::addColumn<int>("edited");
    QTest::addColumn<int>("rejected");
    QTest::addColumn<QString>("shown");   // after leaving the box

    const QDateTime day(QDate(2024, 6, 1), QTime(0, 0), Qt::UTC);
    const QDateTime moment(QDate(2024, 6, 1), QTime(9, 5, 7), Qt::UTC);
    // kStart cut to midnight: the value a Date-mode box holds after setDateTime(kStart).
    const QDateTime startDay(kStart.date(), QTime(0, 0), Qt::UTC);
    // A refused entry keeps the value and stays in the box as typed.
    //                                        mode            erase  keys              Enter  expected   edited rejected shown
    QTest::newRow("date typed")            << Mode::Date     << false << "20240601"       << false << day      << 1 << 0 << "2024/06/01";
    QTest::newRow("date taken by Enter")   << Mode::Date     << false << "20240601"       << true  << day      << 1 << 0 << "2024/06/01";
    QTest::newRow("date-time typed")       << Mode::DateTime << false << "20240601090507" << false << moment   << 1 << 0 << "2024/06/01 09:05:07";
    QTest::newRow("erased box is null")    << Mode::DateTime << true  << ""               << false << QDateTime() << 1 << 0 << "";
    // Typing the digits already shown sets an equal value, so valueEdited stays at 0.
    QTest::newRow("same value again")      << Mode::Date     << false << "20200102"       << false << startDay << 0 << 0 << "2020/01/02";
    // The erase empties the mask and six digits leave the day blank. After leaving, the mask with
    // underscores stays shown and 2020-01-02 is kept.
    QTest::newRow("digits missing")        << Mode::Date     << true  << "202406"         << false << startDay << 0 << 1 << "2024/06/__";
    // In DateTime mode blank time fields also get an entry refused, and the full kStart, time
    // included, stays.
    QTest::newRow("time missing")          << Mode::DateTime << true  << "20240601"       << false << kStart   << 0 << 1 << "2024/06/01 __:__:__";
    // A complete but impossible date is refused, and the shown column expects the typed text to
    // stay rather than be reset.
    QTest::newRow("30 February")           << Mode::Date     << false << "20230230"       << false << startDay << 0 << 1 << "2023/02/30";
    // Enter on an impossible date refuses it too; with the later leave the rejected count is still
    // 1.
    QTest::newRow("29 February non-leap")  << Mode::Date     << false << "20230229"       << true  << startDay << 0 << 1 << "2023/02/29";
    QTest::newRow("month 13")              << Mode::Date     << false << "20241301"       << false << startDay << 0 << 1 << "2024/13/01";
    QTest::newRow("year 0")                << Mode::Date     << false << "00000101"       << false << startDay << 0 << 1 << "0000/01/01";
    // 24 lies outside hours 0..23 and 60 outside seconds 0..59, so these complete entries are
    // refused.
    QTest::newRow("hour 24")               << Mode::DateTime << false << "20240601240000" << false << kStart   << 0 << 1 << "2024/06/01 24:00:00";
    QTest::newRow("second 60")             << Mode::DateTime << false << "20240601235960" << false << kStart   << 0 << 1 << "2024/06/01 23:59:60";
}
// clang-format on

void tst_NullableDateEdit::entries()
{
    QFETCH(Mode, mode);
    QFETCH(bool, erase);
    QFETCH(QString, keys);
    QFETCH(bool, byEnter);
    QFETCH(QDateTime, expected);

    Form form(mode);
    form.date->setDateTime(kStart);
    QSignalSpy started(form.date, &NullableDateEdit::editingStarted);
    QSignalSpy edited(form.date, &NullableDateEdit::valueEdited);
    QSignalSpy rejected(form.date, &NullableDateEdit::entryRejected);

    QVERIFY(form.enter());
    // Ctrl+A then Delete leaves an empty mask, so the keys start from a blank box instead of
    // overwriting kStart's digits.
    if (erase) {
        QTest::keyClick(form.date->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form.date->lineEdit(), Qt::Key_Delete);
    }
    QTest::keyClicks(form.date->lineEdit(), keys);
    // By now editing has started exactly once, counting the erase keys and every digit.
    QCOMPARE(started.size(), 1);
    if (byEnter)
        QTest::keyClick(form.date->lineEdit(), Qt::Key_Return);
    // Leaving commits the entry. When Return already took it, leaving must not add a second
    // valueEdited, since edited is 1 in both Enter rows.
    QVERIFY(form.leave());

    // An invalid expected QDateTime stands for null, so isNull and dateTime are both compared
    // against it.
    QCOMPARE(form.date->isNull(), !expected.isValid());
    QCOMPARE(form.date->dateTime(), expected);
    QTEST(int(edited.size()), "edited");
    QTEST(int(rejected.size()), "rejected");
    // After leaving, a taken value is shown in the display format and a refused one as typed.
    QTEST(form.date->lineEdit()->displayText(), "shown");
    // After a refusal both flags hold, even for an incomplete entry that hasInvalidEntry does not
    // flag while typing.
    QCOMPARE(form.date->hasPendingEntry(), rejected.size() > 0);
    QCOMPARE(form.date->hasInvalidEntry(), rejected.size() > 0);
}

void tst_NullableDateEdit::refusedEntryIsToldOnceAndTakenWhenMended()
{
    Form form(Mode::Date);
    form.date->setDate(QDate(2020, 1, 2));
    QSignalSpy edited(form.date, &NullableDateEdit::valueEdited);
    QSignalSpy rejected(form.date, &NullableDateEdit::entryRejected);
    QVERIFY(form.enter());
    // 31 November does not exist. Return and the following leave together refuse it once, not
    // twice.
    QTest::keyClicks(form.date->lineEdit(), "20161131");
    QTest::keyClick(form.date->lineEdit(), Qt::Key_Return);
    QVERIFY(form.leave());
    QCOMPARE(rejected.size(), 1);
    // entryRejected carries the refused text, in its mask form, as its first argument.
    QCOMPARE(rejected.at(0).at(0).toString(), QStringLiteral("2016/11/31"));

    // Coming back finds the entry as it was left; leaving it again refuses
    // it again.
    QVERIFY(form.enter());
    QCOMPARE(form.date->lineEdit()->displayText(), QStringLiteral("2016/11/31"));
    QVERIFY(form.leave());
    // Each leave refuses the unchanged entry again, so the count grows to 2.
    QCOMPARE(rejected.size(), 2);
    QVERIFY(form.enter());
    // End puts the caret after the last digit, so the two Backspaces clear the day before "30" is
    // typed.
    QTest::keyClick(form.date->lineEdit(), Qt::Key_End);
    QTest::keyClick(form.date->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(form.date->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(form.date->lineEdit(), "30");
    QVERIFY(form.leave());
    // The mended entry is taken with one valueEdited and no new rejection, and the pending entry
    // is dropped.
    QCOMPARE(rejected.size(), 2);
    QCOMPARE(edited.size(), 1);
    QCOMPARE(form.date->date(), QDate(2016, 11, 30));
    QVERIFY(!form.date->hasPendingEntry());
    QVERIFY(!form.date->hasInvalidEntry());
}

// clang-format off
void tst_NullableDateEdit::takeEntry_data()
{
    QTest::addColumn<QString>("keys");      // typed after erasing; none: nothing typed
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QDate>("value");
    QTest::addColumn<int>("edited");

    // Null keys skip the erase, so the shown 2020-01-02 is taken as is and nothing counts as
    // edited.
    QTest::newRow("nothing typed")  << QString()   << true  << QDate(2020, 1, 2)  << 0;
    QTest::newRow("a real date")    << "20240601"  << true  << QDate(2024, 6, 1)  << 1;
    // An erased, empty box is a complete entry: takeEntry sets null and emits valueEdited.
    QTest::newRow("blank")          << ""          << true  << QDate()            << 1;
    // An incomplete or impossible entry is not taken: takeEntry returns false and the value stays
    // 2020-01-02.
    QTest::newRow("half typed")     << "201612"    << false << QDate(2020, 1, 2)  << 0;
    QTest::newRow("no such day")    << "20161131"  << false << QDate(2020, 1, 2)  << 0;
}
// clang-format on

void tst_NullableDateEdit::takeEntry()
{
    QFETCH(QString, keys);
    QFETCH(bool, taken);
    QFETCH(QDate, value);

    Form form(Mode::Date);
    form.date->setDate(QDate(2020, 1, 2));
    QSignalSpy edited(form.date, &NullableDateEdit::valueEdited);
    QSignalSpy rejected(form.date, &NullableDateEdit::entryRejected);
    QVERIFY(form.enter());
    // isNull, not isEmpty, separates the "nothing typed" row from the "blank" row, whose keys are
    // an empty but non-null string.
    if (!keys.isNull()) {
        QTest::keyClick(form.date->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form.date->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(form.date->lineEdit(), keys);
    }
    // Read before takeEntry, so a failed take can be checked for leaving the text untouched.
    const QString typed = form.date->lineEdit()->displayText();

    // Asked while the box still has the focus, as a dataset does before it
    // acts on a click of a button that takes no focus.
    QCOMPARE(form.date->canTakeEntry(), taken);
    // canTakeEntry only predicts; takeEntry must then agree with it on the same entry.
    QCOMPARE(form.date->takeEntry(), taken);
    QCOMPARE(form.date->date(), value);
    QTEST(int(edited.size()), "edited");
    // takeEntry emits no entryRejected in any row, including the failing ones.
    QCOMPARE(rejected.size(), 0);
    QCOMPARE(form.date->hasPendingEntry(), !taken);
    if (!taken) {
        // A failed take keeps the typed text both as the pending entry and on screen.
        QCOMPARE(form.date->pendingEntry(), typed);
        QCOMPARE(form.date->lineEdit()->displayText(), typed);
    }
}

void tst_NullableDateEdit::deactivationTakesAndRefusesNothing()
{
    Form form(Mode::Date);
    QSignalSpy edited(form.date, &NullableDateEdit::valueEdited);
    QSignalSpy rejected(form.date, &NullableDateEdit::entryRejected);
    QVERIFY(form.enter());
    // No value was set, so the box starts blank and these four digits fill only the year.
    QTest::keyClicks(form.date->lineEdit(), "2016");
    // A message box or another program taking the focus for a while.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // sendEvent delivers the focus-out straight to the line edit without moving the application's
    // focus, as a window losing activation would.
    QCoreApplication::sendEvent(form.date->lineEdit(), &out);
    QCOMPARE(rejected.size(), 0);
    QCOMPARE(edited.size(), 0);
    // The half-typed entry is kept as pending; it is neither taken nor refused.
    QCOMPARE(form.date->pendingEntry(), QStringLiteral("2016/__/__"));
}

void tst_NullableDateEdit::valueShownReplacesARefusedEntry()
{
    Form form(Mode::DateTime);
    form.date->setDisplayFormat(QStringLiteral("yyyy年m月d日(ddd) hh:mm:ss"));
    QVERIFY(form.enter());
    // Only the year is typed, so leaving refuses an incomplete entry and keeps it pending.
    QTest::keyClicks(form.date->lineEdit(), "2016");
    QVERIFY(form.leave());
    QVERIFY(form.date->hasPendingEntry());
    // Another row shown (or the edit cancelled) puts its value on the box,
    // shown as a box without the focus shows it.
    form.date->setValue(QDateTime(QDate(2024, 6, 1), QTime(9, 5, 7), Qt::UTC));
    // setValue drops the pending entry and its invalid flag.
    QVERIFY(!form.date->hasPendingEntry());
    QVERIFY(!form.date->hasInvalidEntry());
    // text() shows the unfocused form: the display format with the weekday.
    QCOMPARE(form.date->lineEdit()->text(), QStringLiteral("2024年6月1日(土) 09:05:07"));
    QVERIFY(form.enter());
    // On entering, the value is shown in the mask layout again, not in the display format.
    QCOMPARE(form.date->lineEdit()->displayText(), QStringLiteral("2024/06/01 09:05:07"));
}

void tst_NullableDateEdit::showsDisplayFormatOutsideAndMaskInside()
{
    Form form(Mode::DateTime);
    form.date->setDisplayFormat(QStringLiteral("yyyy年m月d日(ddd) hh:mm:ss"));
    form.date->setDateTime(QDateTime(QDate(2024, 6, 1), QTime(9, 5, 7), Qt::UTC));
    QCOMPARE(form.date->lineEdit()->text(), QStringLiteral("2024年6月1日(土) 09:05:07"));

    QVERIFY(form.enter());
    QCOMPARE(form.date->lineEdit()->displayText(), QStringLiteral("2024/06/01 09:05:07"));
    QVERIFY(form.leave());
    QCOMPARE(form.date->lineEdit()->text(), QStringLiteral("2024年6月1日(土) 09:05:07"));

    // An invalid QDate makes the box null. Unfocused it shows empty text; focused it shows the
    // full blank mask with both date and time fields.
    form.date->setDate(QDate());
    QCOMPARE(form.date->lineEdit()->text(), QString());
    QVERIFY(form.enter());
    QCOMPARE(form.date->lineEdit()->displayText(), QStringLiteral("____/__/__ __:__:__"));
}

void tst_NullableDateEdit::impossibleEntryShowsRedWhileTyping()
{
    Form form(Mode::Date);
    QVERIFY(form.enter());
    // Seven digits reach 2023/02/3_, still incomplete, so the entry cannot be judged yet.
    QTest::keyClicks(form.date->lineEdit(), "2023023");
    QVERIFY(!form.date->hasInvalidEntry()); // still incomplete
    // The eighth digit completes 2023/02/30, which does not exist, so the entry is flagged at once
    // while still in the box.
    QTest::keyClick(form.date->lineEdit(), Qt::Key_0);
    QVERIFY(form.date->hasInvalidEntry());
    // The flag shows as red text in the line edit's palette.
    QCOMPARE(form.date->lineEdit()->palette().color(QPalette::Text), QColor(Qt::red));
    // Removing one digit makes the entry incomplete again, which clears the flag.
    QTest::keyClick(form.date->lineEdit(), Qt::Key_Backspace);
    QVERIFY(!form.date->hasInvalidEntry());
    QTest::keyClick(form.date->lineEdit(), Qt::Key_Backspace);
    // The second Backspace empties the day. "28" then gives a real date, which is taken on
    // leaving.
    QTest::keyClicks(form.date->lineEdit(), "28");
    QVERIFY(!form.date->hasInvalidEntry());
    QVERIFY(form.leave());
    QCOMPARE(form.date->date(), QDate(2023, 2, 28));
}

void tst_NullableDateEdit::escapeThrowsTheEntryAway()
{
    Form form(Mode::Date);
    form.date->setDate(QDate(2020, 1, 2));
    QSignalSpy edited(form.date, &NullableDateEdit::valueEdited);
    QSignalSpy rejected(form.date, &NullableDateEdit::entryRejected);
    QVERIFY(form.enter());
    QTest::keyClicks(form.date->lineEdit(), "20240601");
    // Escape puts the value's text back in the box and drops the typed entry without any signal.
    QTest::keyClick(form.date->lineEdit(), Qt::Key_Escape);
    QCOMPARE(form.date->lineEdit()->displayText(), QStringLiteral("2020/01/02"));
    QVERIFY(form.leave());
    QCOMPARE(form.date->date(), QDate(2020, 1, 2));
    QCOMPARE(edited.size(), 0);
    QCOMPARE(rejected.size(), 0);
}

// clang-format off
void tst_NullableDateEdit::calendarButtons_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QDateTime>("expected");

    // Today is read when the data table is built, at midnight UTC; the DateTime rows instead keep
    // kStart's 03:04:05.
    const QDateTime today(QDate::currentDate(), QTime(0, 0), Qt::UTC);
    const QDate picked(2024, 6, 1);
    // "clear" and "today" name push buttons found as clearButton and todayButton; "pick" instead
    // emits the calendar's clicked signal.
    QTest::newRow("clear empties the box")          << Mode::DateTime << "clear" << QDateTime();
    QTest::newRow("today in a date box")            << Mode::Date     << "today" << today;
    QTest::newRow("today keeps the time of day")    << Mode::DateTime << "today" << QDateTime(today.date(), kStart.time(), Qt::UTC);
    QTest::newRow("picked day in a date box")       << Mode::Date     << "pick"  << QDateTime(picked, QTime(0, 0), Qt::UTC);
    QTest::newRow("picked day keeps the time of day") << Mode::DateTime << "pick" << QDateTime(picked, kStart.time(), Qt::UTC);
}
// clang-format on

void tst_NullableDateEdit::calendarButtons()
{
    QFETCH(Mode, mode);
    QFETCH(QString, choice);
    QFETCH(QDateTime, expected);

    Form form(mode);
    form.date->setDateTime(kStart);
    QSignalSpy edited(form.date, &NullableDateEdit::valueEdited);
    // The popup object exists before it is shown, so it can be held from the start.
    CalendarPopup* popup = form.date->calendarPopup();

    QTest::mouseClick(form.date->calendarButton(), Qt::LeftButton);
    // The popup may become visible only after events are processed, hence QTRY_VERIFY.
    QTRY_VERIFY(popup->isVisible());
    // The calendar opens on the box's current date.
    QCOMPARE(popup->calendar()->selectedDate(), kStart.date());
    if (choice == "pick")
        emit popup->calendar()->clicked(QDate(2024, 6, 1));
    else
        QTest::mouseClick(popup->findChild<QPushButton*>(choice + "Button"), Qt::LeftButton);

    // Every choice closes the popup at once and counts as exactly one user edit.
    QVERIFY(!popup->isVisible());
    QCOMPARE(form.date->dateTime(), expected);
    QCOMPARE(edited.size(), 1);
}

void tst_NullableDateEdit::programmaticValueEmitsNothing()
{
    Form form(Mode::DateTime);
    QSignalSpy edited(form.date, &NullableDateEdit::valueEdited);
    QSignalSpy rejected(form.date, &NullableDateEdit::entryRejected);
    QVERIFY(form.enter());
    QTest::keyClicks(form.date->lineEdit(), "2024");
    // A new row shown while an entry is half typed replaces the entry.
    form.date->setValue(QDate(2021, 5, 6));
    QCOMPARE(form.date->lineEdit()->displayText(), QStringLiteral("2021/05/06 00:00:00"));
    QVERIFY(form.leave());
    QCOMPARE(form.date->dateTime(), QDateTime(QDate(2021, 5, 6), QTime(0, 0), Qt::UTC));
    // An empty QVariant sets the box to null.
    form.date->setValue(QVariant());
    QVERIFY(form.date->isNull());
    // None of the values set by code emits valueEdited or entryRejected.
    QCOMPARE(edited.size(), 0);
    QCOMPARE(rejected.size(), 0);
}

void tst_NullableDateEdit::readOnlyTakesNoInput()
{
    Form form(Mode::Date);
    form.date->setDate(QDate(2020, 1, 2));
    form.date->setReadOnly(true);
    QSignalSpy edited(form.date, &NullableDateEdit::valueEdited);
    QVERIFY(form.enter());
    // A read-only box ignores the keys, so leaving finds nothing to take.
    QTest::keyClicks(form.date->lineEdit(), "20240601");
    QVERIFY(form.leave());
    // The calendar button is disabled as well, so no popup can change the value.
    QVERIFY(!form.date->calendarButton()->isEnabled());
    QCOMPARE(form.date->date(), QDate(2020, 1, 2));
    QCOMPARE(edited.size(), 0);
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot.
QTEST_MAIN(tst_NullableDateEdit)
#include "tst_nullabledateedit.moc"
