/*
 * Tests the catalogue window: its widgets, help contexts, closing and refresh rules, focus keys,
 * photo-file buttons, picture display and list view. Each test builds a WindowFixture from SQL
 * insert rows (or with no catalogue, or with a settings hook run before the window reads them),
 * drives the window through ui() widgets and the shared photo dataset, and checks the dataset
 * state along with what the scripted message, help and shell services recorded. Table-driven cases
 * pair a _data function with a test of the same name. row() and kThreePhotos supply the data;
 * storedTitle reads the database file once the window and data module are gone.
 */
#include "WindowFixture.h"
#include "core/VersionText.h"
#include "catalogue/KeywordCondition.h"
#include "db/Dataset.h"
#include "imaging/JpegCodec.h"
#include "widgets/FileDropTarget.h"
#include "widgets/NullableDateEdit.h"
#include "widgets/RecordNavigator.h"
#include "window/JpegPictureView.h"
#include "window/TavolinGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using Button = RecordNavigator::Button;

namespace {

const QString kNoShootingDate = QStringLiteral("撮影日が入力されていません。\r\n"
                                               "撮影日を入力するか\r\n"
                                               "登録を取り消すときは [取消] ボタンをクリックしてください。");

// Each arg call fills the lowest placeholder still left: %1 and %2 first, then %3, then %4. For
// example, row("2024-02-01 09:00", "昼", 1) inserts '2024-02-01 09:00', '昼', 1, NULL. Shot and
// title are placed inside quotes as given; only theme goes through sqlQuoted, and an empty theme
// becomes NULL.
QString row(const QString& shot, const QString& title, int contest = 0, const QString& theme = {})
{
    return QStringLiteral("INSERT INTO TAVOLIN (SATUEIBI, TITLE, OUBOSAKUHINKA, THEME) VALUES ('%1', '%2', %3, %4)")
        .arg(shot, title)
        .arg(contest)
        .arg(theme.isEmpty() ? QStringLiteral("NULL") : sqlQuoted(theme));
}

// Three photos, the middle one a contest entry, with two themes and their
// keywords. The data module starts on the last photo (theme 風景).
const QStringList kThreePhotos = {
    row("2024-01-01 09:00", "朝", 0, "人物"),
    row("2024-02-01 09:00", "昼", 1, "人物"),
    row("2024-03-01 09:00", "夜", 0, "風景"),
    "INSERT INTO THEME (DISPORDER, THEME) VALUES (0, '人物')",
    "INSERT INTO THEME (DISPORDER, THEME) VALUES (1, '風景')",
    "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (0, '風景', '山')",
    "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (1, '風景', '海')",
    "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (0, '人物', '笑顔')",
};

// Item texts in list order, so a compare also checks the order.
QStringList comboItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// What the file holds, read by a new connection after the program ended.
QString storedTitle(CatalogueFixture& f, const QString& shot)
{
    // Goes through the fixture's storedValue, not the window's dataset, so only values that were
    // written to the file are seen.
    return f.storedValue(QStringLiteral("SELECT TITLE FROM TAVOLIN WHERE SATUEIBI = '%1'").arg(shot)).toString();
}

} // namespace

class tst_FormTavolin : public QObject
{
    Q_OBJECT

private slots:
    void formCreate();
    void componentsCarryTheirNames();
    void importWidth_data();
    void importWidth();
    void helpContexts_data();
    void helpContexts();
    void versionAndHelpButtons();
    void f1ShowsTopicOfFocusedControl_data();
    void f1ShowsTopicOfFocusedControl();
    void keywordListFollowsThemeBox();
    void closingWhileEditingPosts();
    void closingNewRowWithoutDateIsRefusedUntilCancelled();
    void closingWithoutCatalogue();
    void closingKeepsWindowWhenPostFails();
    void refresh_data();
    void refresh();
    void refreshWithFailingPostRestoresContestPanel();
    void refreshWithoutCatalogueDoesNothing();
    void contestPanelFollowsCheckBoxAndRow();
    void focusKeys_data();
    void focusKeys();
    void enterTakesTypedDateAndMovesOn();
    void tabOrder();
    void recordPositionWithSelection();
    void openPhotoFile_data();
    void openPhotoFile();
    void folderBoxDoubleClickOpensFolder();
    void cardShowsPicture();
    void gridSharesRowAndPictureClickShowsCard();
};

void tst_FormTavolin::formCreate()
{
    // The data module starts on the last of the three rows, so the card's fields come from that
    // row.
    WindowFixture w(kThreePhotos);
    TFormTavolin& form = *w.window;
    QVERIFY(w.messages.boxes().isEmpty());
    QCOMPARE(form.ui().cxPageControlCardOrItiran->currentWidget(), form.ui().TabSCard);
    QCOMPARE(form.ui().cxPageControlCardOrItiran->tabText(0), QStringLiteral("カード形式"));
    QCOMPARE(form.ui().cxPageControlCardOrItiran->tabText(1), QStringLiteral("一覧表"));
    QCOMPARE(form.windowTitle(), QStringLiteral("クイルムーア - tst_formtavolin : ") + w.env.dataFolder());
    QCOMPARE(form.ui().LabelRecNo->text(), QStringLiteral("1 / 1"));
    // The card shows the last photo, and its keywords only.
    QCOMPARE(form.ui().DBEdit4->text(), QStringLiteral("夜"));
    QCOMPARE(form.ui().cxDBLookupComboTheme->currentText(), QStringLiteral("風景"));
    QCOMPARE(comboItems(form.ui().cxDBLookupComboTheme), (QStringList{"人物", "風景"}));
    // The keyword dataset is filtered by the current row's theme; only that theme's two keywords
    // reach the combo box.
    QCOMPARE(w.dataModule->IBTableKeyword->condition(), QStringLiteral("THEME = '風景'"));
    QCOMPARE(comboItems(form.ui().cxDBLookupComboKeyword), (QStringList{"山", "海"}));
    QVERIFY(form.ui().RadioAllData->isChecked());
    // isVisibleTo checks visibility relative to the form, which is not shown here. The count label
    // is hidden while "all data" is chosen, and so is the condition panel.
    QVERIFY(!form.ui().LabelDataCount->isVisibleTo(&form));
    QVERIFY(!form.ui().PanelBottomRight->isEnabled());
    QVERIFY(form.font().families().startsWith(QStringLiteral("Meiryo UI")));
}

// Every component of the window's form: set, and the widget (or drop
// target) of the name its member has, which is how the help texts and other
// windows find it.
void tst_FormTavolin::componentsCarryTheirNames()
{
    // No rows and no catalogue: the components are checked whatever data there is.
    WindowFixture w({}, false);
    const TFormTavolinUi& ui = w.window->ui();
// Pairs each member's pointer with its name, spelled once through stringizing so the two cannot
// drift apart.
#define NAMED(member) std::pair<const QObject*, const char*>(ui.member, #member)
    const std::pair<const QObject*, const char*> components[] = {NAMED(Panel1), NAMED(DBNaviTavolin),
        NAMED(SpeedBtnDBRefresh), NAMED(BitBtnFreeInsatu), NAMED(BitBtnFreeDesign), NAMED(BitBtnSettei),
        NAMED(SButtonVersion), NAMED(SBHelp), NAMED(cxPageControlCardOrItiran), NAMED(TabSCard), NAMED(TabSGrid),
        NAMED(LMDFMDropImagePhoto), NAMED(LMDFMDropGridItiran), NAMED(cxGridItiran), NAMED(PanelLeftClient),
        NAMED(cxDBImagePhoto), NAMED(PanelLeftBottom), NAMED(cxButtonRotate90), NAMED(cxButtonRotate270),
        NAMED(CaptionDBNavi1), NAMED(LabelRecNo), NAMED(PanelRight), NAMED(PanelHontaiTop), NAMED(cxDBCheckBoxOkiniiri),
        NAMED(cxDBCheckBoxJuuyou), NAMED(cxDBCheckBoxOubosakuhin), NAMED(cxDBLookupComboTheme),
        NAMED(cxDBLookupComboKeyword), NAMED(DBEdit4), NAMED(cxDBDateEdit1), NAMED(cxDBLookupComboSatueisha),
        NAMED(DBEdit6), NAMED(DBEdit1), NAMED(DBEdit7), NAMED(cxDBHyperLinkEditDir), NAMED(DBEditFilename),
        NAMED(BitBtnExifInfo), NAMED(BitBtnOpenPhotoFile), NAMED(BtnLoadImageFile), NAMED(DBMemo1),
        NAMED(PanelOubosaki), NAMED(DBEdit5), NAMED(DBEdit8), NAMED(DBEdit9), NAMED(cxDBDateEdit2),
        NAMED(cxDBDateEdit3), NAMED(DBMemo2), NAMED(PanelBottom), NAMED(PaneBotomLeft), NAMED(RadioAllData),
        NAMED(RadioSitei), NAMED(LabelDataCount), NAMED(PanelBottomRight), NAMED(cxCheckBoxOkiniiri),
        NAMED(cxCheckBoxJuuyou), NAMED(cxCheckBoxOubosakuhin), NAMED(cxCheckBoxTheme), NAMED(LookupComboEditTheme),
        NAMED(cxCheckBoxKeyword), NAMED(LookupComboEditKeyword), NAMED(cxCheckBoxTitle), NAMED(EditTitle),
        NAMED(cxCheckBoxYousi), NAMED(EditYousi), NAMED(cxCheckBoxSatueiti), NAMED(EditSatueiti),
        NAMED(cxCheckBoxSatueibi), NAMED(cxDateEditSatueibiFrom), NAMED(Label18), NAMED(cxDateEditSatueibiTo),
        NAMED(Label19), NAMED(cxCheckBoxOubosaki), NAMED(EditOubosaki), NAMED(cxCheckBoxOuboTheme),
        NAMED(EditOuboTheme), NAMED(cxCheckBoxOuboTitle), NAMED(EditOuboTitle), NAMED(cxButtonSelectData),
        NAMED(BitBtnClose)};
#undef NAMED
    for (const auto& [component, name] : components) {
        // A null member fails with its own name as the message.
        QVERIFY2(component, name);
        QCOMPARE(component->objectName(), QString::fromLatin1(name));
        // findChild returns the first match it finds. Getting the same object back shows that no
        // other child found before it carries that name.
        QVERIFY2(w.window->findChild<QObject*>(QString::fromLatin1(name)) == component, name);
    }
}

// clang-format off
void tst_FormTavolin::importWidth_data()
{
    // The value is written as text under the GazouSize section, so the window has to parse it.
    // Anything that is not a positive integer falls back to 1024.
    QTest::addColumn<QString>("stored"); // "<absent>" writes nothing
    QTest::addColumn<int>("width");
    QTest::newRow("stored width") << "640" << 640;
    QTest::newRow("absent") << "<absent>" << 1024;
    QTest::newRow("no integer") << "breit" << 1024;
    QTest::newRow("zero") << "0" << 1024;
    QTest::newRow("negative") << "-5" << 1024;
}
// clang-format on

void tst_FormTavolin::importWidth()
{
    QFETCH(QString, stored);
    QFETCH(int, width);
    // The hook writes the setting while the fixture is being set up, before the width is read into
    // w.values.
    WindowFixture w({}, true, [&] {
        if (stored != "<absent>")
            SettingsStore().writeText("GazouSize", "destWidth", stored);
    });
    QCOMPARE(w.values.importWidth, width);
}

// clang-format off
void tst_FormTavolin::helpContexts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("context");
    QTest::newRow("window") << "FormTavolin" << 16;
    QTest::newRow("navigator") << "DBNaviTavolin" << 1;
    QTest::newRow("print") << "BitBtnFreeInsatu" << 51;
    QTest::newRow("report design") << "BitBtnFreeDesign" << 50;
    QTest::newRow("settings") << "BitBtnSettei" << 57;
    QTest::newRow("help") << "SBHelp" << 4;
    QTest::newRow("record panel") << "PanelHontaiTop" << 26;
    QTest::newRow("theme") << "cxDBLookupComboTheme" << 63;
    QTest::newRow("keyword") << "cxDBLookupComboKeyword" << 64;
    QTest::newRow("title") << "DBEdit4" << 82;
    QTest::newRow("shooting date") << "cxDBDateEdit1" << 21;
    QTest::newRow("open photo file") << "BitBtnOpenPhotoFile" << 21;
    QTest::newRow("summary") << "DBMemo1" << 21;
    QTest::newRow("contest notes") << "DBMemo2" << 22;
    QTest::newRow("selection") << "PaneBotomLeft" << 24;
    QTest::newRow("conditions") << "PanelBottomRight" << 29;
}
// clang-format on

void tst_FormTavolin::helpContexts()
{
    QFETCH(QString, control);
    QFETCH(int, context);
    WindowFixture w({}, false);
    // The window itself is looked up under its own name; every other name through findChild.
    QWidget* widget = control == "FormTavolin" ? w.window.get() : w.window->findChild<QWidget*>(control);
    QVERIFY(widget);
    // A missing property gives an invalid QVariant, whose toInt is 0, so a control that lost its
    // context fails the compare.
    QCOMPARE(widget->property("helpContext").toInt(), context);
}

void tst_FormTavolin::versionAndHelpButtons()
{
    WindowFixture w({}, false);
    w.messages.clear();
    // The version button only shows a box with the version text; it asks for no help.
    w.window->ui().SButtonVersion->click();
    QCOMPARE(w.messages.boxes().size(), 1);
    QCOMPARE(w.messages.boxes()[0].type, MessageType::Information);
    QCOMPARE(w.messages.boxes()[0].text, versionText());
    QVERIFY(w.help.requests().isEmpty());
    w.window->ui().SBHelp->click();
    // The help button asks for the contents ({true, 0}), unlike F1, which asks for a context
    // number ({false, context}).
    QCOMPARE(w.help.requests(), (QList<ScriptedHelpService::Request>{{true, 0}}));
}

// clang-format off
void tst_FormTavolin::f1ShowsTopicOfFocusedControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("context");
    QTest::newRow("title box") << "DBEdit4" << 82;
    QTest::newRow("keyword box") << "cxDBLookupComboKeyword" << 64;
    QTest::newRow("contest box") << "DBEdit8" << 22;
    // A control with no number of its own uses its panel's context, and the close button uses the
    // window's.
    QTest::newRow("mark without a number: its panel's") << "cxDBCheckBoxJuuyou" << 26;
    QTest::newRow("close button: the window's") << "BitBtnClose" << 16;
}
// clang-format on

void tst_FormTavolin::f1ShowsTopicOfFocusedControl()
{
    QFETCH(QString, control);
    QFETCH(int, context);
    // The row is a contest entry, so the contest panel and DBEdit8 are visible and can take focus.
    WindowFixture w({row("2024-02-01 09:00", "昼", 1)});
    QVERIFY(w.show());
    QWidget* widget = w.window->findChild<QWidget*>(control);
    QVERIFY(widget);
    widget->setFocus(Qt::TabFocusReason);
    // Focus arrives through the event loop, so the test waits for it rather than checking right
    // away.
    QVERIFY(QTest::qWaitFor([&] { return focusIn(widget); }));
    // Sent to the focus widget, which for a combo box can be its inner editor rather than the box
    // itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(w.help.requests(), (QList<ScriptedHelpService::Request>{{false, context}}));
}

void tst_FormTavolin::keywordListFollowsThemeBox()
{
    WindowFixture w(kThreePhotos);
    TFormTavolin& form = *w.window;
    form.ui().DBNaviTavolin->click(Button::First);
    // The first row's theme has exactly one keyword.
    QCOMPARE(comboItems(form.ui().cxDBLookupComboKeyword), QStringList{"笑顔"});
    // Typing narrows the list at every change, to nothing for a new theme.
    form.ui().cxDBLookupComboTheme->lineEdit()->setText(QStringLiteral("風"));
    // setText on the line edit changes the filter at once, and a partial theme matches no keyword.
    QCOMPARE(w.dataModule->IBTableKeyword->condition(), QStringLiteral("THEME = '風'"));
    QVERIFY(comboItems(form.ui().cxDBLookupComboKeyword).isEmpty());
    form.ui().cxDBLookupComboTheme->lineEdit()->setText(QStringLiteral("風景"));
    QCOMPARE(comboItems(form.ui().cxDBLookupComboKeyword), (QStringList{"山", "海"}));
    // Typing a theme put the photo row into Edit.
    QCOMPARE(w.photo().state(), db::Dataset::State::Edit);
    // A quote in a typed theme stays inside the condition's literal.
    form.ui().cxDBLookupComboTheme->lineEdit()->setText(QStringLiteral("O'Neil"));
    // The quote is doubled inside the literal, so the condition stays one string.
    QCOMPARE(w.dataModule->IBTableKeyword->condition(), QStringLiteral("THEME = 'O''Neil'"));
    QVERIFY(w.messages.boxes().isEmpty());
}

void tst_FormTavolin::closingWhileEditingPosts()
{
    WindowFixture w(kThreePhotos);
    QVERIFY(w.show());
    w.window->ui().DBEdit4->setFocus();
    // The key clicks below only reach the box once it really has focus.
    QVERIFY(QTest::qWaitFor([&] { return w.window->ui().DBEdit4->hasFocus(); }));
    QTest::keyClicks(w.window->ui().DBEdit4, "!");
    // One typed character is enough to put the row into Edit.
    QCOMPARE(w.photo().state(), db::Dataset::State::Edit);

    // Closing posts the edited row instead of asking or discarding, and shows no box.
    QVERIFY(w.window->close());
    QVERIFY(w.messages.boxes().isEmpty());
    QCOMPARE(w.photo().state(), db::Dataset::State::Browse);
    // The window and data module are destroyed first, so storedTitle reads the row as written to
    // the file.
    w.window.reset();
    w.dataModule.reset();
    QCOMPARE(storedTitle(w.catalogue, "2024-03-01 09:00"), QStringLiteral("夜!"));
}

void tst_FormTavolin::closingNewRowWithoutDateIsRefusedUntilCancelled()
{
    WindowFixture w(kThreePhotos);
    QVERIFY(w.show());
    // A new row with a title but no shooting date.
    w.window->ui().DBNaviTavolin->button(Button::Insert)->click();
    w.photo().setValue("TITLE", QStringLiteral("新規"));

    // Closing is refused; the row stays in Insert and one warning with OK is shown.
    QVERIFY(!w.window->close());
    QVERIFY(w.window->isVisible());
    QCOMPARE(w.messages.boxes().size(), 1);
    QCOMPARE(w.messages.boxes()[0].type, MessageType::Warning);
    QCOMPARE(w.messages.boxes()[0].text, kNoShootingDate);
    QCOMPARE(w.messages.boxes()[0].buttons, MessageButtons(MessageButton::Ok));
    QCOMPARE(w.photo().state(), db::Dataset::State::Insert);

    // After Cancel the new row is dropped. Closing then succeeds with no second box and the count
    // is back to three.
    w.window->ui().DBNaviTavolin->button(Button::Cancel)->click();
    QVERIFY(w.window->close());
    QCOMPARE(w.messages.boxes().size(), 1);
    QCOMPARE(w.photo().recordCount(), 3);
}

void tst_FormTavolin::closingWithoutCatalogue()
{
    WindowFixture w({}, false);
    // The only box is the one from connecting at startup. Closing adds none, because there is
    // nothing to post.
    QCOMPARE(w.messages.boxes().size(), 1); // the data module's connection warning
    QVERIFY(!w.photo().isActive());
    QVERIFY(w.show());
    QVERIFY(w.window->close());
    QCOMPARE(w.messages.boxes().size(), 1);
}

void tst_FormTavolin::closingKeepsWindowWhenPostFails()
{
    WindowFixture w({"INSERT INTO THEME (DISPORDER, THEME) VALUES (0, '人物')"});
    QVERIFY(w.show());
    // A theme row whose required name was emptied cannot be posted.
    db::Dataset& themes = *w.dataModule->IBTableTheme;
    themes.edit();
    themes.setValue("THEME", QVariant());
    QVERIFY(!w.window->close());
    QVERIFY(w.window->isVisible());
    QCOMPARE(w.messages.boxes().size(), 1);
    QCOMPARE(w.messages.boxes()[0].type, MessageType::Error);
    QCOMPARE(themes.state(), db::Dataset::State::Edit);
}

// clang-format off
void tst_FormTavolin::refresh_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("startRecNo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("titleAfter");
    QTest::addColumn<int>("recNoAfter");
    const QStringList distinct = {row("2024-01-01 09:00", "朝"), row("2024-02-01 09:00", "昼"),
                                  row("2024-03-01 09:00", "夜")};
    // startRecNo is 1-based, as setRecNo takes it.
    QTest::newRow("edited row is posted and stays current") << distinct << 2 << "!" << "昼!" << 2;
    QTest::newRow("unchanged row stays current") << distinct << 1 << "" << "朝" << 1;
    const QStringList twins = {row("2024-01-01 09:00", "朝"), row("2024-02-01 09:00", "双子"),
                               row("2024-02-01 09:00", "双子"), row("2024-03-01 09:00", "夜")};
    // Rows 2 and 3 share a date and a title. Starting on row 3, refresh lands on row 2, the first
    // with that date, so the position is found again by shooting date rather than by row number.
    QTest::newRow("equal dates lead to the first of them") << twins << 3 << "" << "双子" << 2;
}
// clang-format on

void tst_FormTavolin::refresh()
{
    QFETCH(QStringList, rows);
    QFETCH(int, startRecNo);
    QFETCH(QString, typed);
    QFETCH(QString, titleAfter);
    QFETCH(int, recNoAfter);
    WindowFixture w(rows);
    w.photo().setRecNo(startRecNo);
    if (!typed.isEmpty()) {
        // setText does not emit textEdited, so the signal is sent by hand; that signal is what
        // puts the row into Edit.
        w.window->ui().DBEdit4->setText(w.window->ui().DBEdit4->text() + typed);
        emit w.window->ui().DBEdit4->textEdited(w.window->ui().DBEdit4->text());
        QCOMPARE(w.photo().state(), db::Dataset::State::Edit);
    }
    w.window->ui().SpeedBtnDBRefresh->click();
    QVERIFY(w.messages.boxes().isEmpty());
    QCOMPARE(w.photo().state(), db::Dataset::State::Browse);
    QCOMPARE(w.photo().recNo(), recNoAfter);
    QCOMPARE(w.window->ui().DBEdit4->text(), titleAfter);
    // After refresh the contest panel is at its full 165 height, whether or not the row was
    // edited.
    QCOMPARE(w.window->ui().PanelOubosaki->height(), 165);
}

void tst_FormTavolin::refreshWithFailingPostRestoresContestPanel()
{
    WindowFixture w(kThreePhotos);
    QVERIFY(w.show());
    TFormTavolin& form = *w.window;
    // A new row is not a contest entry, so the panel starts hidden.
    form.ui().DBNaviTavolin->click(Button::Insert);
    QVERIFY(!form.ui().PanelOubosaki->isVisible());
    form.ui().cxDBCheckBoxOubosakuhin->click();
    QVERIFY(form.ui().PanelOubosaki->isVisible());
    QCOMPARE(form.ui().PanelOubosaki->height(), 165);

    // Refresh tries to post the new row, which has no shooting date. The error box names the date,
    // and the row stays in Insert.
    form.ui().SpeedBtnDBRefresh->click();
    QCOMPARE(w.messages.boxes().size(), 1);
    QCOMPARE(w.messages.boxes()[0].type, MessageType::Error);
    QVERIFY(w.messages.boxes()[0].text.contains(QStringLiteral("撮影日")));
    QCOMPARE(w.photo().state(), db::Dataset::State::Insert);
    // The panel is shown again at full height, as it was before the failed refresh.
    QVERIFY(form.ui().PanelOubosaki->isVisible());
    QCOMPARE(form.ui().PanelOubosaki->height(), 165);
}

void tst_FormTavolin::refreshWithoutCatalogueDoesNothing()
{
    WindowFixture w({}, false);
    // Clears the startup connection warning, so any box seen afterwards comes from refresh.
    w.messages.clear();
    w.window->ui().SpeedBtnDBRefresh->click();
    QVERIFY(w.messages.boxes().isEmpty());
    // The panel height is set even with no catalogue.
    QCOMPARE(w.window->ui().PanelOubosaki->height(), 165);
}

void tst_FormTavolin::contestPanelFollowsCheckBoxAndRow()
{
    WindowFixture w(kThreePhotos);
    QVERIFY(w.show());
    TFormTavolin& form = *w.window;
    // Visible at start on the last row, which is not a contest entry. Only the first move makes
    // the panel follow the row.
    QVERIFY(form.ui().PanelOubosaki->isVisible()); // shown until the first move
    // The second navigator moves the same dataset: from row 3 to row 2, the contest entry.
    form.ui().CaptionDBNavi1->click(Button::Prior);
    QVERIFY(form.ui().cxDBCheckBoxOubosakuhin->isChecked());
    QVERIFY(form.ui().PanelOubosaki->isVisible());
    form.ui().CaptionDBNavi1->click(Button::Prior);
    QVERIFY(!form.ui().PanelOubosaki->isVisible());

    // Ticking shows the panel at once, before the row is posted.
    form.ui().cxDBCheckBoxOubosakuhin->click();
    QVERIFY(form.ui().PanelOubosaki->isVisible());
    QCOMPARE(w.photo().state(), db::Dataset::State::Edit);
    // The check box writes OUBOSAKUHINKA straight into the row, which is now in Edit; clicking
    // again writes 0.
    QCOMPARE(w.photo().value("OUBOSAKUHINKA").toInt(), 1);
    form.ui().cxDBCheckBoxOubosakuhin->click();
    QVERIFY(!form.ui().PanelOubosaki->isVisible());
    QCOMPARE(w.photo().value("OUBOSAKUHINKA").toInt(), 0);
}

// clang-format off
void tst_FormTavolin::focusKeys_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");
    // Modifiers are combined as int flags; keypad Enter needs KeypadModifier to count as Enter.
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("text box: Enter goes on") << "DBEdit4" << int(Qt::Key_Return) << none << "cxDBDateEdit1";
    QTest::newRow("text box: keypad Enter goes on") << "DBEdit6" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "DBEdit1";
    QTest::newRow("text box: Shift+Down goes on") << "DBEdit6" << int(Qt::Key_Down) << shift << "DBEdit1";
    QTest::newRow("text box: Shift+Enter goes back") << "DBEdit6" << int(Qt::Key_Return) << shift << "cxDBLookupComboSatueisha";
    QTest::newRow("text box: Shift+Up goes back") << "DBEdit4" << int(Qt::Key_Up) << shift << "cxDBLookupComboKeyword";
    // Down without Shift does not move focus out of a text box.
    QTest::newRow("text box: Down alone stays") << "DBEdit4" << int(Qt::Key_Down) << none << "DBEdit4";
    QTest::newRow("file name: Enter goes on") << "DBEditFilename" << int(Qt::Key_Return) << none << "BitBtnExifInfo";
    QTest::newRow("contest text: Enter goes on") << "DBEdit9" << int(Qt::Key_Return) << none << "cxDBDateEdit2";
    QTest::newRow("shooting date: Enter goes on") << "cxDBDateEdit1" << int(Qt::Key_Return) << none << "cxDBLookupComboSatueisha";
    QTest::newRow("deadline: Enter goes on") << "cxDBDateEdit2" << int(Qt::Key_Return) << none << "cxDBDateEdit3";
    QTest::newRow("entry date: Enter goes on") << "cxDBDateEdit3" << int(Qt::Key_Return) << none << "DBMemo2";
    // In date and folder boxes Shift+arrow is left to the box itself, so focus stays put.
    QTest::newRow("date box: Shift+Up is the box's own") << "cxDBDateEdit1" << int(Qt::Key_Up) << shift << "cxDBDateEdit1";
    QTest::newRow("folder box: Enter goes on") << "cxDBHyperLinkEditDir" << int(Qt::Key_Return) << none << "DBEditFilename";
    QTest::newRow("folder box: Shift+Down is the box's own") << "cxDBHyperLinkEditDir" << int(Qt::Key_Down) << shift << "cxDBHyperLinkEditDir";
}
// clang-format on

void tst_FormTavolin::focusKeys()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);
    WindowFixture w({row("2024-02-01 09:00", "昼", 1)});
    QVERIFY(w.show());
    const QString titleBefore = w.window->ui().DBEdit4->text();
    // focusAfterKey returns the name of the widget that has focus after the key.
    QCOMPARE(focusAfterKey(w.window.get(), from, key, modifiers, to), to);
    // The key itself was swallowed: nothing was typed or changed.
    QCOMPARE(w.window->ui().DBEdit4->text(), titleBefore);
    QCOMPARE(w.photo().state(), db::Dataset::State::Browse);
}

void tst_FormTavolin::enterTakesTypedDateAndMovesOn()
{
    WindowFixture w({row("2024-02-01 09:00", "昼")});
    QVERIFY(w.show());
    // Typed into the date box's inner line edit, where the keys are handled.
    QLineEdit* keys = w.window->ui().cxDBDateEdit1->lineEdit();
    keys->setFocus(Qt::TabFocusReason);
    QVERIFY(QTest::qWaitFor([&] { return keys->hasFocus(); }));
    // Fourteen digits, read as year, month, day, hour, minute and second: 2023-01-02 03:04:05.
    QTest::keyClicks(keys, "20230102030405");
    QTest::keyClick(keys, Qt::Key_Return);
    QVERIFY(focusIn(w.window->ui().cxDBLookupComboSatueisha));
    QCOMPARE(w.photo().state(), db::Dataset::State::Edit);
    // Stored as UTC, and the row is in Edit until posted.
    QCOMPARE(w.photo().value("SATUEIBI").toDateTime(), QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5), Qt::UTC));
    QVERIFY(w.messages.boxes().isEmpty());
}

void tst_FormTavolin::tabOrder()
{
    // A contest row, so the contest panel's fields are part of the chain.
    WindowFixture w({row("2024-02-01 09:00", "昼", 1)});
    QVERIFY(w.show());
    // The expected chain runs from the check boxes through the card fields and file buttons, then
    // on to the contest panel.
    const QStringList expected = {"cxDBCheckBoxOkiniiri", "cxDBCheckBoxJuuyou", "cxDBCheckBoxOubosakuhin",
        "cxDBLookupComboTheme", "cxDBLookupComboKeyword", "DBEdit4", "cxDBDateEdit1", "cxDBLookupComboSatueisha",
        "DBEdit6", "DBEdit1", "DBEdit7", "cxDBHyperLinkEditDir", "DBEditFilename", "BitBtnExifInfo",
        "BitBtnOpenPhotoFile", "BtnLoadImageFile", "DBMemo1", "DBEdit5", "DBEdit8", "DBEdit9", "cxDBDateEdit2",
        "cxDBDateEdit3", "DBMemo2"};
    QCOMPARE(tabWalk(w.window.get(), expected), expected);
}

void tst_FormTavolin::recordPositionWithSelection()
{
    WindowFixture w(kThreePhotos);
    TFormTavolin& form = *w.window;
    // The filter keeps rows 1 and 2 of the three.
    w.photo().setCondition(QStringLiteral("THEME = '人物'"));
    w.photo().setFiltered(true);
    form.ui().DBNaviTavolin->click(Button::Last);
    // Position within the selection, count of the whole catalogue.
    QCOMPARE(form.ui().LabelRecNo->text(), QStringLiteral("2 / 3"));
    // The last filtered row is the contest entry, so the panel shows; the first is not.
    QVERIFY(form.ui().PanelOubosaki->isVisibleTo(&form));
    form.ui().DBNaviTavolin->click(Button::First);
    QCOMPARE(form.ui().LabelRecNo->text(), QStringLiteral("1 / 3"));
    QVERIFY(!form.ui().PanelOubosaki->isVisibleTo(&form));
}

// clang-format off
void tst_FormTavolin::openPhotoFile_data()
{
    QTest::addColumn<QString>("folder"); // "<tmp>" is replaced by a folder holding photo.jpg
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("opened"); // empty: the warning instead
    QTest::newRow("existing file") << "<tmp>" << "photo.jpg" << "<tmp>/photo.jpg";
    // The folder and name are joined with one separator and no cleaning up, so a trailing
    // separator gives a doubled one.
    QTest::newRow("folder ending with a separator") << "<tmp>/" << "photo.jpg" << "<tmp>//photo.jpg";
    QTest::newRow("missing file") << "<tmp>" << "other.jpg" << "";
    QTest::newRow("folder instead of a file") << "<tmp>" << "sub" << "";
    // An empty folder and name still give the warning, not an opened path.
    QTest::newRow("empty folder and name") << "" << "" << "";
}
// clang-format on

void tst_FormTavolin::openPhotoFile()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QString, opened);
    QTemporaryDir dir;
    QFile photo(dir.filePath("photo.jpg"));
    QVERIFY(photo.open(QIODevice::WriteOnly));
    // An 8 by 8 JPEG at quality 90 is enough for the file to exist and be a picture.
    photo.write(imaging::encodeJpeg(imaging::Raster::allocate(8, 8), 90));
    photo.close();
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    folder.replace("<tmp>", dir.path());
    opened.replace("<tmp>", dir.path());

    WindowFixture w({row("2024-02-01 09:00", "昼")});
    w.photo().edit();
    w.photo().setValue("DIRNAME", folder);
    w.photo().setValue("FILENAME", file);
    w.photo().post();
    // The folder box shows DIRNAME exactly as stored.
    QCOMPARE(w.window->ui().cxDBHyperLinkEditDir->text(), folder);

    w.window->ui().BitBtnOpenPhotoFile->click();
    if (opened.isEmpty()) {
        // shell.opened() records every path handed to the shell; nothing is opened for real.
        QVERIFY(w.shell.opened().isEmpty());
        QCOMPARE(w.messages.boxes().size(), 1);
        QCOMPARE(w.messages.boxes()[0].type, MessageType::Warning);
        QCOMPARE(w.messages.boxes()[0].text, QStringLiteral("ファイルがありません。"));
    } else {
        QVERIFY(w.messages.boxes().isEmpty());
        QCOMPARE(w.shell.opened(), QStringList{opened});
    }
}

void tst_FormTavolin::folderBoxDoubleClickOpensFolder()
{
    WindowFixture w({row("2024-02-01 09:00", "昼")});
    QVERIFY(w.show());
    QLineEdit* box = w.window->ui().cxDBHyperLinkEditDir;
    QTest::mouseDClick(box, Qt::LeftButton);
    // The double-click is ignored while the box is empty.
    QVERIFY(w.shell.opened().isEmpty()); // an empty box names no folder
    w.photo().edit();
    w.photo().setValue("DIRNAME", QStringLiteral("/srv/写真/2024"));
    w.photo().post();
    QTest::mouseDClick(box, Qt::LeftButton);
    // The stored path is passed on as it stands; the test does not create it.
    QCOMPARE(w.shell.opened(), QStringList{"/srv/写真/2024"});
    QCOMPARE(box->toolTip(), QStringLiteral("ダブルクリックでフォルダを開く"));
}

void tst_FormTavolin::cardShowsPicture()
{
    WindowFixture w(kThreePhotos);
    imaging::Raster r = imaging::Raster::allocate(1600, 1200);
    // A 1600 by 1200 gradient: red rises with x, green with y, blue is fixed at 160. Three bytes
    // per pixel, one row at a time.
    for (int y = 0; y < r.height; ++y) {
        unsigned char* p = r.row(y);
        for (int x = 0; x < r.width; ++x, p += 3) {
            // Integer arithmetic: at x = 800, 800 * 255 / 1600 gives 127, the red expected in the
            // middle.
            p[0] = static_cast<unsigned char>(x * 255 / r.width);
            p[1] = static_cast<unsigned char>(y * 255 / r.height);
            p[2] = 160;
        }
    }
    w.photo().edit();
    w.photo().setValue("GAZOU", imaging::encodeJpeg(r, 90));
    w.photo().setValue("OKINIIRI", 1);
    w.photo().setValue("SATUEISHA", QStringLiteral("山田"));
    w.photo().setValue("SATUEIYOUSI", QStringLiteral("夕暮れの港。"));
    w.photo().post();
    QVERIFY(w.show());

    // The card paints the stored photo: the middle of its gradient.
    JpegPictureView* picture = w.window->ui().cxDBImagePhoto;
    const QImage painted = picture->grab().toImage();
    const QColor middle = painted.pixelColor(painted.width() / 2, painted.height() / 2);
    // The middle pixel should be about 127, 127, 160. The margin of 16 allows for JPEG loss and
    // scaling; on failure the colour name is printed.
    QVERIFY2(qAbs(middle.red() - 127) < 16 && qAbs(middle.green() - 127) < 16 && qAbs(middle.blue() - 160) < 16,
        qPrintable(middle.name()));
    const QImage decoded = picture->decodedImage();
    QVERIFY(!decoded.isNull());
    // The decoder scaled the picture down on decoding, since the view is much smaller than 1600 by
    // 1200.
    QVERIFY(picture->decodedScale() > 1); // the card is far smaller than the photo
    // The photo's size fitted into the view with its aspect ratio kept. The decoded width must
    // reach at least that, so scaling on decoding never leaves fewer pixels than the view draws.
    const QSize fitted = QSize(1600, 1200).scaled(picture->size(), Qt::KeepAspectRatio);
    QVERIFY(decoded.width() >= fitted.width());

    // A screenshot is saved only when this environment variable names a file.
    const QString shot = qEnvironmentVariable("QUILLMOOR_WINDOW_SCREENSHOT");
    if (!shot.isEmpty())
        QVERIFY(w.window->grab().save(shot));

    // The first row has no picture, so moving there clears the decoded image.
    w.window->ui().DBNaviTavolin->click(Button::First);
    QVERIFY(picture->decodedImage().isNull());
}

void tst_FormTavolin::gridSharesRowAndPictureClickShowsCard()
{
    WindowFixture w(kThreePhotos);
    TFormTavolin& form = *w.window;
    QVERIFY(w.show());
    form.ui().cxPageControlCardOrItiran->setCurrentWidget(form.ui().TabSGrid);
    TavolinGrid* grid = form.ui().cxGridItiran;
    QCOMPARE(grid->objectName(), QStringLiteral("cxGridItiran"));
    // The grid counts rows from 0, so the last of three is 2, while the dataset's recNo counts
    // from 1.
    QCOMPARE(grid->currentRecord(), 2);

    // A click on the first record's title makes it current for the card too.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0, "cxGridDBTPhotoTITLE").center());
    // Row 0 of the grid is recNo 1, so the card's fields and the position label follow the click.
    // The list page stays current.
    QCOMPARE(w.photo().recNo(), 1);
    QCOMPARE(form.ui().DBEdit4->text(), QStringLiteral("朝"));
    QCOMPARE(form.ui().LabelRecNo->text(), QStringLiteral("1 / 3"));
    QCOMPARE(form.ui().cxPageControlCardOrItiran->currentWidget(), form.ui().TabSGrid);

    // A click on a picture shows the card on that record.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, "cxGridDBTPhotoGAZOU").center());
    QCOMPARE(form.ui().cxPageControlCardOrItiran->currentWidget(), form.ui().TabSCard);
    QCOMPARE(form.ui().DBEdit4->text(), QStringLiteral("昼"));
}

QTEST_MAIN(tst_FormTavolin)
#include "tst_formtavolin.moc"
