// The settings dialog over the catalogue window, on real catalogue files:
// the changed flag and the page guard, OK and Cancel, the list pages, the
// image size and the database file with its connection test.

#include "WindowFixture.h"
#include "core/WindowCaption.h"
#include "settings/FormSettei.h"
#include "settings/ListGrid.h"
#include "settings/ThemeBox.h"
#include "widgets/PageControl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The warning the tests expect when a tab is clicked while the dialog holds unsaved changes;
// boxTexts is compared exactly, so the CR-LF breaks must match the dialog's own text.
const QString kPageGuard = QStringLiteral("設定が変更されています。\r\n"
                                          "[OK] ボタンか [キャンセル] ボタンをクリック後に\r\n"
                                          "タブを切り替えてください。");
// The confirmation the tests expect after OK: answering Yes keeps the dialog open, No closes it,
// as okWithNothingChangedOnlyAsks checks for both answers.
const QString kContinue = QStringLiteral("他の項目の設定を続けますか？");

// Default catalogue: one photo filed under 海, two themes, and keywords of 海 inserted with 砂
// (DISPORDER 1) before 波 (DISPORDER 0), so a grid listing 波 first shows display order rather than
// insertion order; one photographer.
const QStringList kCatalogue{
    "INSERT INTO TAVOLIN (SATUEIBI, TITLE, THEME) VALUES ('2024-02-01 09:00', '朝の海', '海')",
    "INSERT INTO THEME (DISPORDER, THEME) VALUES (0, '海')",
    "INSERT INTO THEME (DISPORDER, THEME) VALUES (1, '山')",
    "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (1, '海', '砂')",
    "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (0, '海', '波')",
    "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (0, '山', '雪')",
    "INSERT INTO SATUEISHA (DISPORDER, SATUEISHA) VALUES (0, '田中')",
};

// Copies a combo box's entries in index order, so whole lists can be compared with QCOMPARE.
QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Types text into the cell editor a grid button opened, as an input method
// would.
void typeInto(ListGrid* grid, const QString& text)
{
    // Takes the first line edit under the grid's viewport, so a cell editor must already be open;
    // QVERIFY failing here returns only from this helper, and the calling test goes on with the
    // failure recorded.
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    // The editor is left open: the text sits in the editor alone until something in the dialog
    // commits it, which is what entryInTheCellEditorHoldsThePage relies on.
    editor->insert(text);
}

// Collects the text of every box the scripted service recorded, in order, so one comparison checks
// both the wording and that no other box appeared.
QStringList boxTexts(const ScriptedMessageService& messages)
{
    QStringList texts;
    for (const auto& box : messages.boxes())
        texts << box.text;
    return texts;
}

// The window with its settings dialog shown (not modally, so that the test
// goes on) on the given page.
struct SetteiFixture
{
    // Declared before d so that it is built first; d's initializer reads the window this fixture
    // creates.
    WindowFixture w;
    // Points into the window owned by w; it stays valid only as long as w does.
    TFormSettei* d;

    // With openCatalogue false the window starts with no catalogue open, the case
    // listOperationsWithoutCatalogue needs.
    explicit SetteiFixture(const QStringList& statements = kCatalogue, bool openCatalogue = true)
        : w(statements, openCatalogue)
        , d(&w.window->setteiDialog())
    { }

    // A null page leaves the current page untouched, which lets frame check that a later showing
    // keeps the page of the last close.
    void show(QWidget* page = nullptr)
    {
        if (page)
            d->cxPageControlSettei->setCurrentPage(page);
        d->show();
    }

    // Any page that is neither the theme nor the keyword page maps to the photographer grid, the
    // size and database pages included, so callers must be on a list page.
    ListGrid* grid() const
    {
        QWidget* page = d->cxPageControlSettei->currentPage();
        return page == d->cxTabSTheme  ? d->StringGridTheme
            : page == d->cxTabSKeyword ? d->StringGridKeyword
                                       : d->StringGridSatueisha;
    }

    // Stored rows of a list as "DISPORDER:text", in display order.
    QStringList stored(const QString& table, const QString& field, const QString& where = {})
    {
        // Reads through the data module's own transaction, so the rows seen are those the dialog's
        // saves left visible there.
        db::Statement s(*w.dataModule->IBTranTavolin);
        // Table, field and optional clause are pasted into the SQL text as given; ties in
        // DISPORDER fall back to the text. With the default catalogue, KEYWORD with WHERE THEME =
        // '海' yields "0:波", "1:砂".
        s.setSql(QStringLiteral("SELECT DISPORDER, %1 FROM %2 %3 ORDER BY DISPORDER, %1").arg(field, table, where));
        s.execQuery();
        QStringList rows;
        for (; !s.eof(); s.next())
            rows << QStringLiteral("%1:%2").arg(s.value(0).toInt()).arg(s.value(1).toString());
        s.close();
        return rows;
    }
};

// One action per row of changedFlagAndPageGuard; ShowAgain, Ok and Cancel run only after the flag
// has been set.
enum class Event {
    KeyInGrid,
    UpOnFirstRow,
    Down,
    Append,
    Delete,
    ClickRadio,
    ClickWidth,
    TypeWidth,
    EditFileBox,
    ShowAgain,
    Ok,
    Cancel,
};

} // namespace

// Lets QTest columns and QFETCH carry Event values.
Q_DECLARE_METATYPE(Event)

class tst_FormSettei : public QObject
{
    Q_OBJECT

private slots:
    void frame();
    void changedFlagAndPageGuard_data();
    void changedFlagAndPageGuard();
    void okWithNothingChangedOnlyAsks_data();
    void okWithNothingChangedOnlyAsks();
    void entryInTheCellEditorHoldsThePage_data();
    void entryInTheCellEditorHoldsThePage();
    void listPagesSaveAndTheWindowFollows();
    void renamedThemeKeepsItsKeywordsAndRecords();
    void turningToAnotherThemeSavesTheKeywords();
    void keywordsNotSavedStayWhenAnotherThemeIsChosen();
    void themeWithApostrophe();
    void refusedRowsAreNamed();
    void tooLongListKeepsTheDialogOpen();
    void cancelDropsTheEdits();
    void listOperationsWithoutCatalogue();
    void widthPage();
    void connectionTest_data();
    void connectionTest();
    void connectionTestPostsTheRowBeingEdited();
    void keywordPageAfterConnectionTestListsTheNewCatalogue();
    void okOnTheDatabasePageWithoutTest();
};

// Checks the fixed frame: width pinned at 575, stays on top, no close or min/max buttons, so only
// OK and Cancel close it; five tabs, opening on the image size page with the connection test off.
void tst_FormSettei::frame()
{
    SetteiFixture f;
    TFormSettei& d = *f.d;
    QCOMPARE(d.windowTitle(), QStringLiteral("クイルムーア\u3000設定"));
    QCOMPARE(d.minimumWidth(), 575);
    QCOMPARE(d.maximumWidth(), 575);
    QCOMPARE(d.minimumHeight(), 420);
    QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(d.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
    QStringList captions;
    for (int i = 0; i < d.cxPageControlSettei->count(); ++i)
        captions << d.cxPageControlSettei->tab(i)->text();
    QCOMPARE(captions,
        (QStringList{
            "画像の保存時のサイズ", "データベースファイルの指定", "テーマの設定", "キーワードの設定", "撮影者の設定"}));
    QCOMPARE(d.cxPageControlSettei->currentPage(), d.cxTabSGazouSize);
    QCOMPARE(d.BitBtnOK->text(), QStringLiteral("OK"));
    QCOMPARE(d.BitBtnCancel->text(), QStringLiteral("キャンセル"));
    QVERIFY(!d.BitBtnConnectTest->isEnabled());

    // Every tab is whole, on as many lines as it takes.
    f.show();
    // The tab geometries are only laid out once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    for (int i = 0; i < d.cxPageControlSettei->count(); ++i)
        QVERIFY(d.cxPageControlSettei->rect().contains(d.cxPageControlSettei->tab(i)->geometry()));

    // The grids grow with the dialog.
    d.cxPageControlSettei->setCurrentPage(d.cxTabSTheme);
    // Taken at the dialog's starting height, which this check treats as the 420 minimum.
    const int before = d.StringGridTheme->height();
    d.resize(575, 600);
    // Growing from 420 to 600 adds 180 pixels, and the grid is expected to take all of them; QTRY
    // waits for the layout pass the resize posts.
    QTRY_COMPARE(d.StringGridTheme->height(), before + 180);

    // A later showing opens on the page of the last close.
    d.BitBtnCancel->click();
    f.show();
    // Cancel was pressed on the theme page, so the next showing opens there.
    QCOMPARE(d.cxPageControlSettei->currentPage(), d.cxTabSTheme);
    // Nothing was changed, so neither Cancel nor showing again asked anything.
    QVERIFY(f.w.messages.boxes().isEmpty());
}

// clang-format off
void tst_FormSettei::changedFlagAndPageGuard_data()
{
    // Columns: the page's object name, the action, and the IsChanged value expected after it.
    QTest::addColumn<QString>("page");
    QTest::addColumn<Event>("event");
    QTest::addColumn<bool>("changed");
    QTest::newRow("arrow key in the theme grid")      << "cxTabSTheme"        << Event::KeyInGrid    << true;
    QTest::newRow("arrow key in the keyword grid")    << "cxTabSKeyword"      << Event::KeyInGrid    << true;
    QTest::newRow("arrow key in the photographers")   << "cxTabSSatueisha"    << Event::KeyInGrid    << true;
    QTest::newRow("up on the first row")              << "cxTabSTheme"        << Event::UpOnFirstRow << true;
    QTest::newRow("down")                             << "cxTabSSatueisha"    << Event::Down         << true;
    QTest::newRow("append")                           << "cxTabSKeyword"      << Event::Append       << true;
    QTest::newRow("delete")                           << "cxTabSTheme"        << Event::Delete       << true;
    QTest::newRow("click on a size choice")           << "cxTabSGazouSize"    << Event::ClickRadio   << true;
    QTest::newRow("click on the width")               << "cxTabSGazouSize"    << Event::ClickWidth   << true;
    QTest::newRow("width typed")                      << "cxTabSGazouSize"    << Event::TypeWidth    << true;
    QTest::newRow("file box edited")                  << "cxTabSDatabaseFile" << Event::EditFileBox  << true;
    QTest::newRow("showing again after a change")     << "cxTabSTheme"        << Event::ShowAgain    << false;
    QTest::newRow("OK after a change")                << "cxTabSSatueisha"    << Event::Ok           << false;
    QTest::newRow("Cancel after a change")            << "cxTabSTheme"        << Event::Cancel       << false;
}
// clang-format on

void tst_FormSettei::changedFlagAndPageGuard()
{
    QFETCH(QString, page);
    QFETCH(Event, event);
    QFETCH(bool, changed);
    SetteiFixture f;
    TFormSettei& d = *f.d;
    // The page is found by its object name from the data row.
    f.show(d.findChild<QWidget*>(page));
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Showing the dialog alone must leave the flag clear.
    QVERIFY(!d.IsChanged);
    // The events after the first change start from a change.
    if (event == Event::ShowAgain || event == Event::Ok || event == Event::Cancel)
        d.BitBtnThemeAppendClick(), d.IsChanged = true;
    // Answers the confirmation OK asks in the Ok row: Yes keeps the dialog open, so the tab click
    // that follows can still be tested.
    f.w.messages.queueAnswer(MessageButton::Yes);

    switch (event) {
    case Event::KeyInGrid:
        // A single arrow key in any list grid counts as a change, even though no text changes.
        f.grid()->setFocus();
        QTest::keyClick(f.grid(), Qt::Key_Down);
        break;
    case Event::UpOnFirstRow:
        // Up on the first row leaves the order as it was, yet it still sets the flag.
        f.grid()->setCurrentCell(0, 0);
        d.BitBtnThemeUp->click();
        QCOMPARE(d.StringGridTheme->texts(), (QStringList{"海", "山"}));
        break;
    case Event::Down:
        d.BitBtnDownSatueisha->click();
        break;
    case Event::Append:
        d.BitBtnKeywordAppend->click();
        break;
    case Event::Delete:
        d.BitBtnThemeDelete->click();
        break;
    case Event::ClickRadio:
        QTest::mouseClick(d.RadioButtonOriginalSize, Qt::LeftButton);
        break;
    case Event::ClickWidth:
        // Merely clicking into the spin box's text field counts as a change.
        QTest::mouseClick(d.SpinEditDestWidth->findChild<QLineEdit*>(), Qt::LeftButton);
        break;
    case Event::TypeWidth:
        d.SpinEditDestWidth->setFocus();
        QTest::keyClick(d.SpinEditDestWidth, Qt::Key_Up);
        break;
    case Event::EditFileBox:
        d.LMDFileOpenDBFile->setFocus();
        QTest::keyClick(d.LMDFileOpenDBFile, Qt::Key_X);
        // Editing the file box also enables the connection test button.
        QVERIFY(d.BitBtnConnectTest->isEnabled());
        break;
    case Event::ShowAgain:
        // Hiding and showing again clears the flag; ShowAgain expects false.
        d.hide();
        d.show();
        break;
    case Event::Ok:
        d.BitBtnOK->click();
        break;
    case Event::Cancel:
        d.BitBtnCancel->click();
        // Cancel hides the dialog, so it is shown again to test the guard on a visible dialog.
        d.show();
        break;
    }

    QCOMPARE(d.IsChanged, changed);
    // Drops earlier boxes, such as the OK confirmation, so only what the tab click raises is
    // counted.
    f.w.messages.clear();
    // Picks a target other than the current page: the keyword page from the theme page, the theme
    // page from any other.
    QWidget* other = d.cxPageControlSettei->currentPage() == d.cxTabSTheme ? d.cxTabSKeyword : d.cxTabSTheme;
    // Clicks the tab button itself rather than calling setCurrentPage, so the path a user's click
    // takes goes through the guard.
    d.cxPageControlSettei->tab(d.cxPageControlSettei->indexOf(other))->click();
    if (changed) {
        QCOMPARE(boxTexts(f.w.messages), QStringList{kPageGuard});
        QCOMPARE(f.w.messages.boxes().first().type, MessageType::Warning);
        // With a change pending, the page stays, and the checked tab button follows the page that
        // stays, not the button clicked.
        QVERIFY(d.cxPageControlSettei->currentPage() != other);
        QVERIFY(d.cxPageControlSettei->tab(d.cxPageControlSettei->indexOf(d.cxPageControlSettei->currentPage()))
                    ->isChecked());
        QVERIFY(!d.cxPageControlSettei->tab(d.cxPageControlSettei->indexOf(other))->isChecked());
    } else {
        QVERIFY(f.w.messages.boxes().isEmpty());
        // With no change pending, the switch happens and nothing is asked.
        QCOMPARE(d.cxPageControlSettei->currentPage(), other);
    }
}

void tst_FormSettei::okWithNothingChangedOnlyAsks_data()
{
    // The answer given to the continue question.
    QTest::addColumn<MessageButton>("answer");
    QTest::newRow("yes: the dialog stays") << MessageButton::Yes;
    QTest::newRow("no: the dialog closes") << MessageButton::No;
}

void tst_FormSettei::okWithNothingChangedOnlyAsks()
{
    QFETCH(MessageButton, answer);
    SetteiFixture f;
    TFormSettei& d = *f.d;
    f.show(d.cxTabSTheme);
    // Snapshot taken before OK, to show that OK writes nothing back when nothing changed.
    const QStringList themes = f.stored("THEME", "THEME");
    f.w.messages.queueAnswer(answer);

    d.BitBtnOK->click();

    QCOMPARE(boxTexts(f.w.messages), QStringList{kContinue});
    QCOMPARE(f.w.messages.boxes().first().type, MessageType::Confirmation);
    QCOMPARE(d.isVisible(), answer == MessageButton::Yes);
    QCOMPARE(f.stored("THEME", "THEME"), themes);
    QVERIFY(!QFile::exists(SettingsStore().filePath())
        || SettingsStore().readText("GazouSize", "SiteiSize", "<none>") == QStringLiteral("<none>"));
}

void tst_FormSettei::entryInTheCellEditorHoldsThePage_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("themes") << "cxTabSTheme";
    QTest::newRow("keywords") << "cxTabSKeyword";
    QTest::newRow("photographers") << "cxTabSSatueisha";
}

// A cell opened with a double click and written by an input method has
// told the page nothing when a tab is clicked: the guard takes the entry
// before it decides, and OK then stores it.
void tst_FormSettei::entryInTheCellEditorHoldsThePage()
{
    QFETCH(QString, page);
    SetteiFixture f;
    TFormSettei& d = *f.d;
    QWidget* listPage = d.findChild<QWidget*>(page);
    f.show(listPage);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    ListGrid* grid = f.grid();
    grid->setCurrentCell(0, 0);
    grid->edit(grid->currentIndex());
    typeInto(grid, QStringLiteral("新しい名前"));
    // Typing into the open editor alone does not set the flag.
    QVERIFY(!d.IsChanged);

    // From the theme page the target is the photographer page, from the others the theme page.
    QWidget* other = listPage == d.cxTabSTheme ? d.cxTabSSatueisha : d.cxTabSTheme;
    d.cxPageControlSettei->tab(d.cxPageControlSettei->indexOf(other))->click();
    QCOMPARE(boxTexts(f.w.messages), QStringList{kPageGuard});
    QCOMPARE(d.cxPageControlSettei->currentPage(), listPage);
    // The guard committed the editor's text before deciding, so the flag is now set and the page
    // held.
    QVERIFY(d.IsChanged);

    f.w.messages.clear();
    // No closes the dialog after OK has saved.
    f.w.messages.queueAnswer(MessageButton::No);
    d.BitBtnOK->click();
    QCOMPARE(grid->text(0), QStringLiteral("新しい名前"));
    // Picks the stored list belonging to the page; keywords are limited to 海, the theme the
    // keyword page opens on.
    const QStringList stored = listPage == d.cxTabSTheme ? f.stored("THEME", "THEME")
        : listPage == d.cxTabSKeyword                    ? f.stored("KEYWORD", "KEYWORD", "WHERE THEME = '海'")
                                                         : f.stored("SATUEISHA", "SATUEISHA");
    // The first row, DISPORDER 0, now carries the typed name.
    QCOMPARE(stored.value(0), QStringLiteral("0:新しい名前"));
}

void tst_FormSettei::listPagesSaveAndTheWindowFollows()
{
    SetteiFixture f;
    TFormSettei& d = *f.d;
    const TFormTavolinUi& ui = f.w.window->ui();
    f.show(d.cxTabSTheme);
    QCOMPARE(d.StringGridTheme->texts(), (QStringList{"海", "山"}));
    QVERIFY(QTest::qWaitForWindowActive(&d));

    // 川 typed into a new row, moved up and back down; then 山 emptied.
    d.StringGridTheme->setCurrentCell(0, 0);
    d.BitBtnThemeAppend->click();
    typeInto(d.StringGridTheme, QStringLiteral("川"));
    // Up on 山 gives 山, 海, 川 with the current row following to 0; Down then moves it back, giving
    // 海, 山, 川 again.
    d.StringGridTheme->setCurrentCell(1, 0);
    d.BitBtnThemeUp->click();
    d.BitBtnThemeDown->click();
    QCOMPARE(d.StringGridTheme->texts(), (QStringList{"海", "山", "川"}));
    d.StringGridTheme->setCurrentCell(1, 0);
    // Setting an item's text directly, with no editor involved, empties 山.
    d.StringGridTheme->item(1, 0)->setText(QString());
    f.w.messages.queueAnswer(MessageButton::Yes);
    d.BitBtnOK->click();

    QCOMPARE(boxTexts(f.w.messages), QStringList{kContinue});
    QVERIFY(!d.IsChanged);
    // The empty row is dropped and the rest keep their grid index as DISPORDER: 海 at 0, 川 at 2,
    // leaving a gap at 1 where 山 was.
    QCOMPARE(f.stored("THEME", "THEME"), (QStringList{"0:海", "2:川"}));
    // After saving, the grid is reloaded without the empty row.
    QCOMPARE(d.StringGridTheme->texts(), (QStringList{"海", "川"}));
    // The window's two theme boxes and the keyword page's theme box all list the saved themes.
    QCOMPARE(items(ui.cxDBLookupComboTheme), (QStringList{"海", "川"}));
    QCOMPARE(items(ui.LookupComboEditTheme), (QStringList{"海", "川"}));
    QCOMPARE(items(d.cxDBLookupComboThemeSettei), (QStringList{"海", "川"}));
    // A theme renamed away leaves the keyword page's box without a choice;
    // the page opens on the first theme.
    d.StringGridTheme->item(0, 0)->setText(QStringLiteral("湖"));
    // No answer is queued for this confirmation; the messages are cleared straight after.
    d.BitBtnOK->click();
    f.w.messages.clear();
    QCOMPARE(d.cxDBLookupComboThemeSettei->currentIndex(), -1);
    // Tab 3 is the keyword page, per the caption order checked in frame.
    d.cxPageControlSettei->tab(3)->click();
    QCOMPARE(d.cxDBLookupComboThemeSettei->currentText(), QStringLiteral("湖"));
    // 湖 has no keywords, so the grid shows a single empty row.
    QCOMPARE(d.StringGridKeyword->texts(), QStringList{QString()});

    // The photographers likewise.
    d.cxPageControlSettei->tab(4)->click();
    QCOMPARE(d.cxPageControlSettei->currentPage(), d.cxTabSSatueisha);
    QVERIFY(f.w.messages.boxes().isEmpty());
    d.BitBtnAppendSatueisha->click();
    // Surrounding spaces are kept: the stored and listed name is " 佐藤 ".
    typeInto(d.StringGridSatueisha, QStringLiteral(" 佐藤 "));
    f.w.messages.queueAnswer(MessageButton::No);
    d.BitBtnOK->click();
    QVERIFY(!d.isVisible());
    // The appended photographer takes DISPORDER 1, after 田中 at 0.
    QCOMPARE(f.stored("SATUEISHA", "SATUEISHA"), (QStringList{"0:田中", "1: 佐藤 "}));
    QCOMPARE(items(ui.cxDBLookupComboSatueisha), (QStringList{"田中", " 佐藤 "}));
}

void tst_FormSettei::renamedThemeKeepsItsKeywordsAndRecords()
{
    SetteiFixture f;
    TFormSettei& d = *f.d;
    f.show(d.cxTabSTheme);
    // Setting the item text directly is enough to set the flag.
    d.StringGridTheme->item(0, 0)->setText(QStringLiteral("湖"));
    QVERIFY(d.IsChanged);
    d.BitBtnOK->click();

    // Only the THEME row is renamed: the keywords stay filed under 海, the photo's THEME is still
    // 海, and the window still shows 海 for it.
    QCOMPARE(f.stored("THEME", "THEME"), (QStringList{"0:湖", "1:山"}));
    QCOMPARE(f.stored("KEYWORD", "KEYWORD", "WHERE THEME = '海'"), (QStringList{"0:波", "1:砂"}));
    QCOMPARE(f.w.photo().value("THEME").toString(), QStringLiteral("海"));
    QCOMPARE(f.w.window->ui().cxDBLookupComboTheme->currentText(), QStringLiteral("海"));
}

void tst_FormSettei::turningToAnotherThemeSavesTheKeywords()
{
    SetteiFixture f;
    TFormSettei& d = *f.d;
    const TFormTavolinUi& ui = f.w.window->ui();
    f.show(d.cxTabSKeyword);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // The keyword page opens on the first theme.
    QCOMPARE(d.cxDBLookupComboThemeSettei->currentText(), QStringLiteral("海"));
    // Listed in the order saved, not the order stored.
    QCOMPARE(d.StringGridKeyword->texts(), (QStringList{"波", "砂"}));

    // Append with row 1 current puts 岩 at row 2.
    d.StringGridKeyword->setCurrentCell(1, 0);
    d.BitBtnKeywordAppend->click();
    typeInto(d.StringGridKeyword, QStringLiteral("岩"));
    QVERIFY(d.IsChanged);

    // Entering the theme box saves under the theme still shown, asking
    // nothing; choosing another theme lists that theme's keywords.
    d.cxDBLookupComboThemeSettei->setFocus();
    QVERIFY(!d.IsChanged);
    QVERIFY(f.w.messages.boxes().isEmpty());
    // Saved under 海 with DISPORDER 0 to 2, asking nothing and clearing the flag.
    QCOMPARE(f.stored("KEYWORD", "KEYWORD", "WHERE THEME = '海'"), (QStringList{"0:波", "1:砂", "2:岩"}));
    // The window's keyword box reloads with the new keyword.
    QCOMPARE(items(ui.cxDBLookupComboKeyword).size(), 3);
    QVERIFY(items(ui.cxDBLookupComboKeyword).contains(QStringLiteral("岩")));
    // Index 1 is 山; its keyword page lists only 雪, and its stored rows are untouched.
    d.cxDBLookupComboThemeSettei->setCurrentIndex(1);
    QCOMPARE(d.StringGridKeyword->texts(), QStringList{"雪"});
    QCOMPARE(f.stored("KEYWORD", "KEYWORD", "WHERE THEME = '山'"), QStringList{"0:雪"});

    // Closing switches the dialog's restriction of the keywords off.
    d.BitBtnCancel->click();
    // Closing turns the dialog's keyword filter off.
    QVERIFY(!f.w.dataModule->IBTableKeyword4SetteiSentaku->isFiltered());
}

// Entering the theme box could not save the keywords (here: too many for
// DISPORDER); choosing another theme then must not list that theme over
// them. The box goes back to the theme the grid holds.
void tst_FormSettei::keywordsNotSavedStayWhenAnotherThemeIsChosen()
{
    SetteiFixture f;
    TFormSettei& d = *f.d;
    f.show(d.cxTabSKeyword);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // 32768 rows of x plus y make 32769 rows, more than the 32767 named in the refusal.
    QStringList rows(32768, QStringLiteral("x"));
    rows << QStringLiteral("y");
    d.StringGridKeyword->setTexts(rows);
    d.StringGridKeyword->setFocus();
    // setTexts does not set the flag; the arrow key does.
    QTest::keyClick(d.StringGridKeyword, Qt::Key_Down);
    QVERIFY(d.IsChanged);

    d.cxDBLookupComboThemeSettei->setFocus();
    // Entering the theme box tries to save and reports the row limit instead.
    QCOMPARE(boxTexts(f.w.messages), QStringList{QStringLiteral("行数が多すぎるため保存できません（32767 行まで）。")});
    QVERIFY(d.IsChanged);
    // Choosing 山 is undone: the box snaps back to 海, the grid keeps all 32769 rows with y last,
    // nothing new is stored, and the flag stays set.
    d.cxDBLookupComboThemeSettei->setCurrentIndex(1);

    QCOMPARE(d.cxDBLookupComboThemeSettei->currentText(), QStringLiteral("海"));
    QCOMPARE(d.StringGridKeyword->rowCount(), 32769);
    QCOMPARE(d.StringGridKeyword->text(32768), QStringLiteral("y"));
    QCOMPARE(f.stored("KEYWORD", "KEYWORD", "WHERE THEME = '海'"), (QStringList{"0:波", "1:砂"}));
    QVERIFY(d.IsChanged);
}

void tst_FormSettei::themeWithApostrophe()
{
    // Apostrophes are doubled inside the SQL literal, so the stored theme is Rock'n'Roll; the
    // dialog's own keyword queries and saves must cope with that quote.
    SetteiFixture f({"INSERT INTO THEME (DISPORDER, THEME) VALUES (0, 'Rock''n''Roll')",
        "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (0, 'Rock''n''Roll', 'guitar')"});
    TFormSettei& d = *f.d;
    f.show(d.cxTabSKeyword);
    QCOMPARE(d.StringGridKeyword->texts(), QStringList{"guitar"});
    d.BitBtnKeywordAppend->click();
    typeInto(d.StringGridKeyword, QStringLiteral("drums"));
    d.BitBtnOK->click();
    QCOMPARE(boxTexts(f.w.messages), QStringList{kContinue});
    // Read without a filter: every keyword in the catalogue, the new one at DISPORDER 1.
    QCOMPARE(f.stored("KEYWORD", "KEYWORD"), (QStringList{"0:guitar", "1:drums"}));
}

void tst_FormSettei::refusedRowsAreNamed()
{
    // No theme at all: the keywords typed cannot belong anywhere.
    SetteiFixture f(QStringList{});
    TFormSettei& d = *f.d;
    f.show(d.cxTabSKeyword);
    QCOMPARE(d.cxDBLookupComboThemeSettei->count(), 0);
    d.BitBtnKeywordAppend->click();
    typeInto(d.StringGridKeyword, QStringLiteral("波"));
    d.BitBtnOK->click();

    const QStringList texts = boxTexts(f.w.messages);
    // Two boxes: a warning naming the refused row by its number and text, then the usual continue
    // question.
    QCOMPARE(texts.size(), 2);
    QVERIFY2(
        texts[0].startsWith(QStringLiteral("次の行は保存できませんでした。\r\n2 行目「波」")), qPrintable(texts[0]));
    QCOMPARE(f.w.messages.boxes().first().type, MessageType::Warning);
    QCOMPARE(texts[1], kContinue);
    // The refused keyword is not stored anywhere.
    QCOMPARE(f.stored("KEYWORD", "KEYWORD"), QStringList{});
}

void tst_FormSettei::tooLongListKeepsTheDialogOpen()
{
    SetteiFixture f;
    TFormSettei& d = *f.d;
    f.show(d.cxTabSSatueisha);
    // 32768 rows; Delete leaves 32767 and Append brings the count back to 32768, one above the
    // limit.
    QStringList rows(32768, QStringLiteral("x"));
    d.StringGridSatueisha->setTexts(rows);
    d.BitBtnDeleteSatueisha->click();
    d.BitBtnAppendSatueisha->click();
    typeInto(d.StringGridSatueisha, QStringLiteral("y"));

    d.BitBtnOK->click();

    QCOMPARE(boxTexts(f.w.messages), QStringList{QStringLiteral("行数が多すぎるため保存できません（32767 行まで）。")});
    QVERIFY(d.isVisible());
    QVERIFY(d.IsChanged);
    // The refusal keeps the dialog open with its rows and flag, and stores nothing over the
    // photographer list.
    QCOMPARE(d.StringGridSatueisha->rowCount(), 32768);
    QCOMPARE(f.stored("SATUEISHA", "SATUEISHA"), QStringList{"0:田中"});
}

void tst_FormSettei::cancelDropsTheEdits()
{
    SetteiFixture f;
    TFormSettei& d = *f.d;
    f.show(d.cxTabSTheme);
    // Delete removes the current row, 海.
    d.BitBtnThemeDelete->click();
    QCOMPARE(d.StringGridTheme->texts(), QStringList{"山"});
    d.BitBtnCancel->click();
    QVERIFY(!d.isVisible());
    QVERIFY(!d.IsChanged);
    // Cancel stores nothing, and the next showing reloads the grid from the catalogue.
    QCOMPARE(f.stored("THEME", "THEME"), (QStringList{"0:海", "1:山"}));
    f.show();
    QCOMPARE(d.StringGridTheme->texts(), (QStringList{"海", "山"}));
}

void tst_FormSettei::listOperationsWithoutCatalogue()
{
    // Starts with no catalogue open; the boxes the start-up left behind are dropped.
    SetteiFixture f(kCatalogue, false);
    f.w.messages.clear();
    TFormSettei& d = *f.d;
    // Set before showing: with no catalogue, showing leaves the grid as it was and raises no box.
    d.StringGridTheme->setTexts({"前の一覧"});
    f.show(d.cxTabSTheme);
    QVERIFY(f.w.messages.boxes().isEmpty());
    QCOMPARE(d.StringGridTheme->texts(), QStringList{"前の一覧"});

    // A list typed with no catalogue to keep it is not dropped in silence.
    d.BitBtnThemeAppend->click();
    typeInto(d.StringGridTheme, QStringLiteral("新"));
    // OK refuses to drop the typed list, keeping the dialog, the flag and the rows.
    d.BitBtnOK->click();
    QCOMPARE(
        boxTexts(f.w.messages), QStringList{QStringLiteral("カタログが開かれていないため、一覧を保存できません。")});
    QVERIFY(d.isVisible());
    QVERIFY(d.IsChanged);
    QCOMPARE(d.StringGridTheme->texts(), (QStringList{"前の一覧", "新"}));
}

void tst_FormSettei::widthPage()
{
    SetteiFixture f;
    TFormSettei& d = *f.d;
    // The stored width, 1024, differs from the import's width, 800, so the page's value shows
    // which source it reads.
    SettingsStore().writeInteger("GazouSize", "destWidth", 1024);
    // The import's own size dialog was confirmed with 800.
    f.w.values.importWidth = 800;
    f.show(d.cxTabSGazouSize);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // The page takes 800 from the import's value, not 1024 from the settings.
    QCOMPARE(d.SpinEditDestWidth->value(), 800);
    QVERIFY(d.RadioButtonResize->isChecked());

    // Clicks 8 pixels in from the left at mid height, on the button's indicator side.
    QTest::mouseClick(
        d.RadioButtonOriginalSize, Qt::LeftButton, {}, QPoint(8, d.RadioButtonOriginalSize->height() / 2));
    QVERIFY(d.RadioButtonOriginalSize->isChecked());
    f.w.messages.queueAnswer(MessageButton::Yes);
    d.BitBtnOK->click();
    // Original size keeps the stored width at 1024, writes SiteiSize as "0", and leaves the import
    // width at 800.
    QCOMPARE(SettingsStore().readInteger("GazouSize", "destWidth", 0), 1024);
    QCOMPARE(SettingsStore().readText("GazouSize", "SiteiSize", "<none>"), QStringLiteral("0"));
    QCOMPARE(f.w.values.importWidth, 800);

    // A width of the user's own is stored and used from now on.
    d.SpinEditDestWidth->setFocus();
    // The width is set while the spin box has focus, and the flag is set.
    d.SpinEditDestWidth->setValue(640);
    QVERIFY(d.IsChanged);
    QTest::mouseClick(d.RadioButtonResize, Qt::LeftButton, {}, QPoint(8, d.RadioButtonResize->height() / 2));
    QVERIFY(d.RadioButtonResize->isChecked());
    d.BitBtnOK->click();
    // Resize stores 640 with SiteiSize "1", and the import width follows it.
    QCOMPARE(SettingsStore().readInteger("GazouSize", "destWidth", 0), 640);
    QCOMPARE(SettingsStore().readText("GazouSize", "SiteiSize", "<none>"), QStringLiteral("1"));
    QCOMPARE(f.w.values.importWidth, 640);
}

namespace {
// Good is a filled catalogue, Missing a file that is never created, NoTables an empty database.
enum class Target { Good, Missing, NoTables };
}
Q_DECLARE_METATYPE(Target)

// clang-format off
void tst_FormSettei::connectionTest_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("ok");
    QTest::newRow("good file, OK")             << Target::Good     << true;
    QTest::newRow("good file, Cancel")         << Target::Good     << false;
    QTest::newRow("missing file, OK")          << Target::Missing  << true;
    QTest::newRow("missing file, Cancel")      << Target::Missing  << false;
    QTest::newRow("file without tables, OK")   << Target::NoTables << true;
    QTest::newRow("file without tables, Cancel") << Target::NoTables << false;
}
// clang-format on

void tst_FormSettei::connectionTest()
{
    QFETCH(Target, target);
    QFETCH(bool, ok);
    QTemporaryDir other;
    // The file sits in a subfolder, so the data folder derived from it can be told apart from the
    // temporary directory.
    QString path = other.filePath(QStringLiteral("club/Other.fdb"));
    // The folder exists in every case; for Missing only the file is absent.
    QDir().mkpath(other.filePath(QStringLiteral("club")));
    if (target == Target::Good) {
        // Two photos, one theme and one photographer, committed and closed before the dialog opens
        // the file.
        createCatalogue(path);
        db::Connection c;
        c.setDatabaseName(path);
        c.setParameters(catalogueConnectionParameters());
        c.open();
        db::Transaction t(c);
        for (const char* sql : {"INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2023-05-01 10:00', '一枚目')",
                 "INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2023-06-01 10:00', '二枚目')",
                 "INSERT INTO THEME (DISPORDER, THEME) VALUES (0, '花')",
                 "INSERT INTO SATUEISHA (DISPORDER, SATUEISHA) VALUES (0, '鈴木')"}) {
            db::Statement s(t);
            s.setSql(QString::fromUtf8(sql));
            s.execute();
        }
        t.commit();
        c.close();
    } else if (target == Target::NoTables) {
        db::Connection c;
        c.setDatabaseName(path);
        c.setParameters(catalogueConnectionParameters());
        // Creates a database with the given character set and no tables.
        c.createDatabase(QStringLiteral("UNICODE_FSS"));
        c.close();
    }
    SetteiFixture f;
    TFormSettei& d = *f.d;
    const TFormTavolinUi& ui = f.w.window->ui();
    // Kept for comparison after Cancel.
    const QString oldName = SettingsStore().readText("Database", "Databasename", {});
    const QString oldCaption = f.w.window->windowTitle();
    f.show(d.cxTabSDatabaseFile);
    QCOMPARE(d.LMDFileOpenDBFile->text(), oldName);
    QVERIFY(!d.BitBtnConnectTest->isEnabled());

    // The browse button's choice goes into the box.
    f.w.files.queueAnswer(path);
    d.LMDFileOpenDBFileBrowse->click();
    QCOMPARE(d.LMDFileOpenDBFile->text(), path);
    QVERIFY(d.BitBtnConnectTest->isEnabled());
    d.BitBtnConnectTest->click();

    const QStringList texts = boxTexts(f.w.messages);
    QCOMPARE(texts.size(), 1);
    switch (target) {
    case Target::Good:
        QCOMPARE(texts[0], QStringLiteral("接続に成功しました。"));
        QCOMPARE(f.w.messages.boxes().first().type, MessageType::Information);
        // A successful test counts as a change, so OK has something to store.
        QVERIFY(d.IsChanged);
        // Opened at its first record, unlike at start-up.
        QCOMPARE(ui.DBEdit4->text(), QStringLiteral("一枚目"));
        // Position 1 of 2 photos.
        QCOMPARE(ui.LabelRecNo->text(), QStringLiteral("1 / 2"));
        QCOMPARE(d.StringGridTheme->texts(), QStringList{"花"});
        QCOMPARE(d.StringGridSatueisha->texts(), QStringList{"鈴木"});
        QCOMPARE(items(ui.cxDBLookupComboTheme), QStringList{"花"});
        QCOMPARE(items(ui.LookupComboEditTheme), QStringList{"花"});
        // The keyword table's condition names the new first theme, but the filter itself is off.
        QCOMPARE(f.w.dataModule->IBTableKeyword4SetteiSentaku->condition(), QStringLiteral("THEME = '花'"));
        QVERIFY(!f.w.dataModule->IBTableKeyword4SetteiSentaku->isFiltered());
        break;
    case Target::Missing:
        QCOMPARE(texts[0],
            QStringLiteral("データベースへ接続できませんでした。\r\n"
                           "再度、データベースファイルを指定して接続を試みてください。"));
        QVERIFY(!f.w.dataModule->isCatalogueOpen());
        break;
    case Target::NoTables:
        // The default error handler tells the engine's error; the connection
        // stays open.
        QCOMPARE(f.w.messages.boxes().first().type, MessageType::Error);
        QVERIFY(f.w.dataModule->isCatalogueOpen());
        // The connection stays open, but the photo dataset could not be opened without tables.
        QVERIFY(!f.w.photo().isActive());
        break;
    }
    if (target != Target::Good) {
        // For each failure the card is left empty and disabled.
        QVERIFY(!ui.DBEdit4->isEnabled());
        QCOMPARE(ui.DBEdit4->text(), QString());
        // Refresh does nothing without the catalogue.
        f.w.messages.clear();
        f.w.window->SpeedBtnDBRefreshClick();
        QVERIFY(f.w.messages.boxes().isEmpty());
        // The grids keep what they listed.
        QCOMPARE(d.StringGridTheme->texts(), (QStringList{"海", "山"}));
    }
    f.w.messages.clear();

    if (ok) {
        f.w.messages.queueAnswer(MessageButton::No);
        d.BitBtnOK->click();
        // OK stores the path, takes its folder as the data folder and builds the window caption
        // from it.
        QCOMPARE(SettingsStore().readText("Database", "Databasename", {}), path);
        QCOMPARE(f.w.values.dataFolder, other.filePath(QStringLiteral("club")));
        QCOMPARE(f.w.window->windowTitle(), mainWindowCaption(other.filePath(QStringLiteral("club"))));
    } else {
        d.BitBtnCancel->click();
        // Cancel restores the old name and caption.
        QCOMPARE(SettingsStore().readText("Database", "Databasename", {}), oldName);
        QCOMPARE(f.w.window->windowTitle(), oldCaption);
    }
    QVERIFY(!d.isVisible());
    // The running program stays on what the test opened either way.
    QCOMPARE(f.w.dataModule->isCatalogueOpen(), target != Target::Missing);
    if (target == Target::Good)
        QCOMPARE(ui.DBEdit4->text(), QStringLiteral("一枚目"));
}

void tst_FormSettei::connectionTestPostsTheRowBeingEdited()
{
    SetteiFixture f;
    TFormSettei& d = *f.d;
    const TFormTavolinUi& ui = f.w.window->ui();
    // A second catalogue, closed so that the dialog can open it.
    CatalogueFixture other;
    other.connection->close();

    // A title typed on the card is posted before the catalogue closes.
    ui.DBEdit4->setText(QStringLiteral("夕方の海"));
    // setText alone does not emit textEdited, so the signal is sent by hand to make the card see a
    // user edit.
    emit ui.DBEdit4->textEdited(ui.DBEdit4->text());
    f.show(d.cxTabSDatabaseFile);
    d.LMDFileOpenDBFile->setText(other.path);
    // Called directly after setText, as a user's edit to the box would be, so the test button is
    // enabled.
    d.LMDFileOpenDBFileChange();
    d.BitBtnConnectTest->click();
    QCOMPARE(boxTexts(f.w.messages), QStringList{QStringLiteral("接続に成功しました。")});
    // Read from the first catalogue: the edited title was posted there before it closed.
    QCOMPARE(f.w.catalogue.storedValue("SELECT TITLE FROM TAVOLIN").toString(), QStringLiteral("夕方の海"));

    // A new row without shooting date cannot be posted: the test stops
    // with the reason and nothing is closed.
    f.w.messages.clear();
    // A new row with no shooting date; posting it is refused with the required-field message.
    f.w.photo().append();
    ui.DBEdit4->setText(QStringLiteral("日付なし"));
    emit ui.DBEdit4->textEdited(ui.DBEdit4->text());
    // Points back at the first catalogue, which is still the one open.
    d.LMDFileOpenDBFile->setText(f.w.catalogue.path);
    d.BitBtnConnectTest->click();
    QCOMPARE(boxTexts(f.w.messages), QStringList{QStringLiteral("項目 '撮影日' の値が必要です")});
    QVERIFY(f.w.dataModule->isCatalogueOpen());
    // The refusal leaves the insert pending with the typed title.
    QCOMPARE(f.w.photo().state(), db::Dataset::State::Insert);
    QCOMPARE(f.w.photo().value("TITLE").toString(), QStringLiteral("日付なし"));
    // Ends the pending insert before the fixture goes away.
    f.w.photo().cancel();
}

// Both catalogues have the theme 海: after switching, the keyword page must
// not offer the old catalogue's keywords of 海, which OK would write over
// the new catalogue's.
void tst_FormSettei::keywordPageAfterConnectionTestListsTheNewCatalogue()
{
    SetteiFixture f;
    TFormSettei& d = *f.d;
    CatalogueFixture other;
    for (const char* sql : {"INSERT INTO THEME (DISPORDER, THEME) VALUES (0, '海')",
             "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (0, '海', '珊瑚')"}) {
        db::Statement s(*other.transaction);
        s.setSql(QString::fromUtf8(sql));
        s.execute();
    }
    other.transaction->commit();
    // Committed and closed before the dialog switches to it.
    other.connection->close();

    f.show(d.cxTabSDatabaseFile);
    // Before the switch, the keyword grid still holds the old catalogue's keywords of 海.
    QCOMPARE(d.StringGridKeyword->texts(), (QStringList{"波", "砂"}));
    d.LMDFileOpenDBFile->setText(other.path);
    d.LMDFileOpenDBFileChange();
    d.BitBtnConnectTest->click();
    QCOMPARE(boxTexts(f.w.messages), QStringList{QStringLiteral("接続に成功しました。")});
    // Yes keeps the dialog open for the keyword page.
    f.w.messages.queueAnswer(MessageButton::Yes);
    d.BitBtnOK->click();

    d.cxPageControlSettei->tab(d.cxPageControlSettei->indexOf(d.cxTabSKeyword))->click();
    QCOMPARE(d.cxPageControlSettei->currentPage(), d.cxTabSKeyword);
    QCOMPARE(d.cxDBLookupComboThemeSettei->currentText(), QStringLiteral("海"));
    // The page relists 海 from the new catalogue: 珊瑚, not 波 and 砂.
    QCOMPARE(d.StringGridKeyword->texts(), QStringList{"珊瑚"});
    d.BitBtnKeywordAppend->click();
    typeInto(d.StringGridKeyword, QStringLiteral("岩"));
    f.w.messages.queueAnswer(MessageButton::No);
    d.BitBtnOK->click();
    // Only the new catalogue's keywords are stored, the added one at DISPORDER 1.
    QCOMPARE(f.stored("KEYWORD", "KEYWORD"), (QStringList{"0:珊瑚", "1:岩"}));
}

void tst_FormSettei::okOnTheDatabasePageWithoutTest()
{
    SetteiFixture f;
    TFormSettei& d = *f.d;
    f.show(d.cxTabSDatabaseFile);
    // A server-style path that is never connected to.
    d.LMDFileOpenDBFile->setText(QStringLiteral("server:/srv/photos/club.fdb"));
    d.LMDFileOpenDBFileChange();
    f.w.messages.queueAnswer(MessageButton::No);
    d.BitBtnOK->click();

    QCOMPARE(SettingsStore().readText("Database", "Databasename", {}), QStringLiteral("server:/srv/photos/club.fdb"));
    // The data folder is everything before the last slash.
    QCOMPARE(f.w.values.dataFolder, QStringLiteral("server:/srv/photos"));
    QCOMPARE(f.w.window->windowTitle(), mainWindowCaption(QStringLiteral("server:/srv/photos")));
    // Still the file opened at start-up.
    QCOMPARE(f.w.photo().value("TITLE").toString(), QStringLiteral("朝の海"));
}

// Creates the application and runs each private slot as a test.
QTEST_MAIN(tst_FormSettei)
#include "tst_formsettei.moc"
