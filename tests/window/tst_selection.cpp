/*
 * Tests the selection panel of the TFormTavolin catalogue window, from the condition builder up to
 * the widgets. buildSelectionCondition, trimControls and selectionDateText are checked alone
 * against exact text. The window tests start a WindowFixture over kCatalogue and switch to range
 * mode with RadioSitei. They fill the panel through fillPanel and press cxButtonSelectData, then
 * check the photo dataset's rows, its filter and condition, and the count label. The fixture's
 * message service records every box, so tests can assert exactly what was shown. The last test
 * drives a SelectionPanel on a second TFormTavolinUi.
 */
#include "WindowFixture.h"
#include "catalogue/KeywordCondition.h"
#include "db/Dataset.h"
#include "widgets/NullableDateEdit.h"
#include "catalogue/SelectionCondition.h"
#include "window/SelectionPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

// SelectionInputs is used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(SelectionInputs)

namespace {

using F = SelectionInputs;

// Inputs with the given marks ticked ("okiniiri", "juuyou", "oubosakuhin").
SelectionInputs marks(std::initializer_list<const char*> names)
{
    SelectionInputs in;
    // Each name is compared with the three mark tokens, so an unknown name ticks nothing. The |=
    // keeps a mark once set, which makes repeated names harmless.
    for (const char* n : names) {
        const QByteArray name(n);
        in.okiniiri |= name == "okiniiri";
        in.juuyou |= name == "juuyou";
        in.oubosakuhin |= name == "oubosakuhin";
    }
    return in;
}

SelectionInputs dates(const QDate& from, const QDate& to, SelectionInputs in = {})
{
    // Ticking the date box always sets both bounds; a default QDate leaves that bound blank in the
    // built condition. Taking in by value lets calls nest, so one SelectionInputs can carry marks,
    // dates and texts together.
    in.satueibi = true;
    in.from = from;
    in.to = to;
    return in;
}

SelectionInputs text(F::TextField field, const QString& value, SelectionInputs in = {})
{
    // texts is indexed by the TextField value, and each entry pairs the tick with the typed text.
    in.texts[size_t(field)] = {true, value};
    return in;
}

QString row(
    const QString& shot, const QString& title, const QString& theme, const QString& place = {}, int okiniiri = 0)
{
    // The shot time goes between plain quotes, while the text values go through sqlQuoted. An
    // empty place writes NULL, and okiniiri goes in as a bare number.
    return QStringLiteral(
        "INSERT INTO TAVOLIN (SATUEIBI, TITLE, THEME, SATUEITI, OKINIIRI) VALUES ('%1', %2, %3, %4, %5)")
        .arg(shot, sqlQuoted(title), sqlQuoted(theme), place.isEmpty() ? QStringLiteral("NULL") : sqlQuoted(place))
        .arg(okiniiri);
}

// A small catalogue around 15 November 2016, in shooting order.
const QStringList kCatalogue = {
    row("2016-11-14 23:59:59", "前夜", "花見", "大阪"),
    row("2016-11-15 10:00:00", "rock'n'roll", "花火", "京都", 1),
    row("2016-11-16 00:00:00", "真夜中", "花", "京都"),
    row("2016-11-16 00:00:01", "翌日", "風景", "東京"),
    row("2016-12-01 12:00:00", QStringLiteral("春\u3000桜"), "風景", "京都", 1),
    row("9999-12-31 23:59:59", "遠い未来", "風景"),
    "INSERT INTO THEME (DISPORDER, THEME) VALUES (0, '花火')",
    "INSERT INTO THEME (DISPORDER, THEME) VALUES (1, '風景')",
    "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (0, '風景', '山')",
    "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (1, '風景', '海')",
    "INSERT INTO KEYWORD (DISPORDER, THEME, KEYWORD) VALUES (0, '花火', '夜空')",
};
// This must equal the number of TAVOLIN rows in kCatalogue; the THEME and KEYWORD inserts are not
// counted.
constexpr int kCatalogueRows = 6;
// The box text shown when a selection finds no record.
const QString kNoData = QStringLiteral("条件に合うデータはありません。");

QStringList titles(const db::Dataset& ds)
{
    QStringList t;
    // Titles come in the dataset's current order, so comparisons also check the order of the rows.
    for (int r = 0; r < ds.recordCount(); ++r)
        t << ds.valueAt(r, QStringLiteral("TITLE")).toString();
    return t;
}

// The items of a combo box, sorted: the keyword list has no order of its own.
QStringList comboItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    items.sort();
    return items;
}

// Ticks the named boxes and fills the named inputs of the panel; a date box
// takes "yyyy-MM-dd".
void fillPanel(TFormTavolin& form, const QStringList& ticked, const QMap<QString, QString>& inputs)
{
    for (const QString& name : ticked) {
        auto* box = form.ui().PanelBottomRight->findChild<QCheckBox*>(name);
        // A missing widget fails the test with the widget's name as the message.
        QVERIFY2(box, qPrintable(name));
        box->setChecked(true);
    }
    for (auto it = inputs.begin(); it != inputs.end(); ++it) {
        QWidget* w = form.ui().PanelBottomRight->findChild<QWidget*>(it.key());
        QVERIFY2(w, qPrintable(it.key()));
        // An editable combo takes free text. A fixed combo is set by findText, which gives -1 for
        // unknown text and so leaves no item chosen. Widgets of any other type are ignored.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(it.value());
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->isEditable() ? combo->setEditText(it.value()) : combo->setCurrentIndex(combo->findText(it.value()));
        else if (auto* date = qobject_cast<NullableDateEdit*>(w))
            date->setDate(QDate::fromString(it.value(), Qt::ISODate));
    }
}

QColor textColour(const QWidget* w)
{
    // The active WindowText colour is what the tests compare with the disabled grey and with
    // black.
    return w->palette().color(QPalette::Active, QPalette::WindowText);
}

} // namespace

class tst_Selection : public QObject
{
    Q_OBJECT

private slots:
    void conditionText_data();
    void conditionText();
    void trimControls_data();
    void trimControls();
    void dateTextIgnoresLocale();

    void panelAtStart();
    void tabOrder();
    void focusKeys_data();
    void focusKeys();
    void selectsRecords_data();
    void selectsRecords();
    void refusedPressChangesNothing_data();
    void refusedPressChangesNothing();
    void pressingAgainReadsNewRows();
    void switchingModes();
    void allDataBeforeSelectionLeavesLabelHidden();
    void selectPostsEditedRecordFirst();
    void failingPostStopsSelection();
    void modeSwitchPostsEditedRecord();
    void keywordListFollowsTheme();
    void typedThemeStaysAsTyped();
    void withoutCatalogue();
    void panelWorksOnTheComponentsItIsGiven();
};

// clang-format off
void tst_Selection::conditionText_data()
{
    QTest::addColumn<SelectionInputs>("inputs");
    QTest::addColumn<QString>("condition"); // empty when refused
    QTest::addColumn<int>("messageType");
    QTest::addColumn<QString>("message");
    // The message type is stored as int. It is compared only for rows whose message is not empty.
    const int info = int(MessageType::Information);
    const int none = -1;
    const QDate d3(2016, 11, 3), d15(2016, 11, 15);

    QTest::newRow("nothing ticked") << SelectionInputs() << "" << int(MessageType::Warning)
                                    << "条件を指定してください。";
    // Each mark adds a clause that ends in a blank, so two marks in a row leave two blanks between
    // them.
    QTest::newRow("favourite only, trailing blank kept")
        << marks({"okiniiri"}) << "(1 = 1) and (OKINIIRI = 1) " << none << "";
    QTest::newRow("important only") << marks({"juuyou"}) << "(1 = 1) and (JUUYOU = 1) " << none << "";
    QTest::newRow("three marks, two blanks between")
        << marks({"oubosakuhin", "juuyou", "okiniiri"})
        << "(1 = 1) and (OKINIIRI = 1)  and (JUUYOU = 1)  and (OUBOSAKUHINKA = 1) " << none << "";
    QTest::newRow("from only") << dates(d3, {}) << "(1 = 1) and (SATUEIBI >= '2016/11/03')" << none << "";
    // The upper bound is the day after the given date, so the whole day is included: 15 November
    // gives '2016/11/16'.
    QTest::newRow("to only, day after") << dates({}, d15) << "(1 = 1) and (SATUEIBI <= '2016/11/16')" << none << "";
    QTest::newRow("both bounds") << dates(d3, d15)
                                 << "(1 = 1) and (SATUEIBI >= '2016/11/03') and (SATUEIBI <= '2016/11/16')" << none
                                 << "";
    // The next day rolls over the year (31 December gives 1 January 2017), and in a leap year 28
    // February gives 29 February.
    QTest::newRow("to on the last day of a year")
        << dates({}, QDate(2016, 12, 31)) << "(1 = 1) and (SATUEIBI <= '2017/01/01')" << none << "";
    QTest::newRow("to on 28 February of a leap year")
        << dates({}, QDate(2016, 2, 28)) << "(1 = 1) and (SATUEIBI <= '2016/02/29')" << none << "";
    // 9999-12-31 has no next day, so the bound becomes the last moment of that day instead.
    QTest::newRow("to on the last day the database knows")
        << dates({}, QDate(9999, 12, 31)) << "(1 = 1) and (SATUEIBI <= '9999/12/31 23:59:59.9999')" << none << "";
    // A ticked date box with both dates blank is refused with an Information box, not turned into
    // a clause.
    QTest::newRow("both dates blank") << dates({}, {}) << "" << info << "撮影日を指定してください。";
    // The mark's trailing blank plus the next " and " leaves two blanks before the date clause.
    QTest::newRow("mark, dates and place")
        << text(F::Satueiti, "京都", dates(d3, d15, marks({"okiniiri"})))
        << "(1 = 1) and (OKINIIRI = 1)  and (SATUEIBI >= '2016/11/03') and (SATUEIBI <= '2016/11/16') and "
           "(SATUEITI LIKE '%京都%')"
        << none << "";
    // Apostrophes are doubled inside the SQL string literal; % and _ are left as they are, so they
    // act as LIKE wildcards.
    QTest::newRow("apostrophes doubled") << text(F::Title, "rock'n'roll") << "(1 = 1) and (TITLE LIKE '%rock''n''roll%')"
                                         << none << "";
    QTest::newRow("wildcards pass unchanged") << text(F::OuboTitle, "50%_off")
                                              << "(1 = 1) and (OUBOTITLE LIKE '%50%_off%')" << none << "";
    // Blanks and control characters are cut from both ends, while a blank inside the text stays.
    QTest::newRow("blanks and tabs trimmed") << text(F::Theme, " \t花 \r\n") << "(1 = 1) and (THEME LIKE '%花%')"
                                             << none << "";
    QTest::newRow("inner blank kept") << text(F::Keyword, " 夕 焼 ") << "(1 = 1) and (KEYWORD LIKE '%夕 焼%')"
                                      << none << "";
    // The ideographic space is not trimmed, so text made only of it still counts as filled.
    QTest::newRow("ideographic spaces are text")
        << text(F::Yousi, QStringLiteral("\u3000\u3000")) << QStringLiteral("(1 = 1) and (SATUEIYOUSI LIKE '%\u3000\u3000%')")
        << none << "";
    // Text that trims to nothing counts as blank, and the box names the field.
    QTest::newRow("blanks only are blank") << text(F::Satueiti, "  \t ") << "" << info << "撮影地が入力されていません。";
    QTest::newRow("empty entry place") << text(F::Oubosaki, "") << "" << info << "応募先が入力されていません。";
    QTest::newRow("empty entry theme") << text(F::OuboTheme, "") << "" << info << "応募テーマが入力されていません。";
    QTest::newRow("empty entry title") << text(F::OuboTitle, "") << "" << info << "応募タイトルが入力されていません。";
    QTest::newRow("empty summary") << text(F::Yousi, "") << "" << info << "撮影要旨が入力されていません。";
    // The date check comes before every text check, so its message wins.
    QTest::newRow("date message wins over text")
        << text(F::Satueiti, "", dates({}, {})) << "" << info << "撮影日を指定してください。";
    // Texts are checked in the order Satueiti, Theme, Keyword, Title, Yousi, Oubosaki, OuboTheme,
    // OuboTitle. The first blank one in that order gives the message, here Theme.
    QTest::newRow("first blank in table order wins")
        << text(F::Theme, "", text(F::Keyword, "", text(F::Title, ""))) << "" << info << "テーマが入力されていません。";
    QTest::newRow("keyword before title")
        << text(F::Keyword, "", text(F::Title, "")) << "" << info << "キーワードが入力されていません。";
    // One blank ticked field refuses the whole condition, even when other fields and marks are
    // filled.
    QTest::newRow("a blank after filled ones still refuses")
        << text(F::Satueiti, "京都", text(F::Title, " ", marks({"okiniiri"}))) << "" << info
        << "タイトルが入力されていません。";
    // The clauses follow the same fixed field order whatever order the inputs were built in; here
    // the innermost, Satueiti, comes first.
    QTest::newRow("all texts in table order")
        << text(F::OuboTitle, "h", text(F::OuboTheme, "g", text(F::Oubosaki, "f", text(F::Yousi, "e",
           text(F::Title, "d", text(F::Keyword, "c", text(F::Theme, "b", text(F::Satueiti, "a"))))))))
        << "(1 = 1) and (SATUEITI LIKE '%a%') and (THEME LIKE '%b%') and (KEYWORD LIKE '%c%') and (TITLE LIKE '%d%') "
           "and (SATUEIYOUSI LIKE '%e%') and (OUBOSAKI LIKE '%f%') and (OUBOTHEME LIKE '%g%') and "
           "(OUBOTITLE LIKE '%h%')"
        << none << "";
}
// clang-format on

void tst_Selection::conditionText()
{
    QFETCH(SelectionInputs, inputs);
    QFETCH(QString, condition);
    QFETCH(int, messageType);
    QFETCH(QString, message);
    const SelectionCondition built = buildSelectionCondition(inputs);
    QCOMPARE(built.condition, condition);
    QCOMPARE(built.message, message);
    // A result is refused exactly when it carries a message, and then its condition is empty.
    QCOMPARE(built.isRefused(), !message.isEmpty());
    if (built.isRefused())
        QCOMPARE(int(built.messageType), messageType);
}

// clang-format off
void tst_Selection::trimControls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    // Trimming cuts characters up to the space at each end and stops at the first other character.
    // The trailing DEL is kept, and so are the unit separator and blank before it.
    QTest::newRow("control characters and blanks") << QStringLiteral("\x01\t abc \x1f\x7f") << QStringLiteral("abc \x1f\x7f");
    QTest::newRow("inner controls kept") << QStringLiteral(" a\tb ") << QStringLiteral("a\tb");
    QTest::newRow("ideographic space kept") << QStringLiteral("\u3000花\u3000") << QStringLiteral("\u3000花\u3000");
    QTest::newRow("no-break space kept") << QStringLiteral("\u00a0x") << QStringLiteral("\u00a0x");
    // Text made only of blanks and line breaks trims to a null QString, the same result as empty
    // input.
    QTest::newRow("all blank") << QStringLiteral(" \r\n ") << QString();
    QTest::newRow("empty") << QString() << QString();
}
// clang-format on

void tst_Selection::trimControls()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(::trimControls(text), trimmed);
}

void tst_Selection::dateTextIgnoresLocale()
{
    // The default locale is restored before the comparisons, so a failing QCOMPARE cannot leave
    // the German or US locale in place for later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = selectionDateText(QDate(2016, 11, 3));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString american = selectionDateText(QDate(2016, 11, 3));
    QLocale::setDefault(before);
    // Under both locales the date is written as yyyy/MM/dd, the form the condition text uses.
    QCOMPARE(german, QStringLiteral("2016/11/03"));
    QCOMPARE(american, QStringLiteral("2016/11/03"));
}

void tst_Selection::panelAtStart()
{
    WindowFixture w(kCatalogue);
    TFormTavolin& form = *w.window;
    // The window opens in all-data mode: the panel is disabled and the count label hidden.
    QVERIFY(form.ui().RadioAllData->isChecked());
    QVERIFY(!form.ui().RadioSitei->isChecked());
    QVERIFY(!form.ui().PanelBottomRight->isEnabled());
    // isVisibleTo is used because the window is not shown, where isVisible would always be false.
    QVERIFY(!form.ui().LabelDataCount->isVisibleTo(&form));
    QVERIFY(!w.photo().isFiltered());
    QCOMPARE(w.photo().recordCount(), kCatalogueRows);
    // The disabled panel draws both its text and the button text in the palette's disabled grey.
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    QCOMPARE(textColour(form.ui().PanelBottomRight), grey);
    QCOMPARE(form.ui().cxButtonSelectData->palette().color(QPalette::ButtonText), grey);
    QCOMPARE(form.ui().PanelBottomRight->font().pixelSize(), 15);
    QCOMPARE(form.ui().PanelBottomRight->font().families().value(0), QStringLiteral("Meiryo UI"));

    const QList<std::pair<QAbstractButton*, QString>> captions = {
        {form.ui().cxCheckBoxOkiniiri, "❤お気に入り"},
        {form.ui().cxCheckBoxJuuyou, "★重要"},
        {form.ui().cxCheckBoxOubosakuhin, "応募作品"},
        {form.ui().cxCheckBoxTheme, "テーマが"},
        {form.ui().cxCheckBoxKeyword, "キーワードが"},
        {form.ui().cxCheckBoxTitle, "タイトルが"},
        {form.ui().cxCheckBoxYousi, "撮影要旨が"},
        {form.ui().cxCheckBoxSatueiti, "撮影地が"},
        {form.ui().cxCheckBoxSatueibi, "撮影日が"},
        {form.ui().cxCheckBoxOubosaki, "応募先が"},
        {form.ui().cxCheckBoxOuboTheme, "応募ﾃｰﾏが"},
        {form.ui().cxCheckBoxOuboTitle, "応募ﾀｲﾄﾙが"},
        {form.ui().cxButtonSelectData, "選び\n出す"},
    };
    // Every caption belongs to a direct child of the panel that carries help context 29, and every
    // check box starts unticked.
    for (const auto& [button, caption] : captions) {
        QCOMPARE(button->text(), caption);
        QVERIFY(button->parentWidget() == form.ui().PanelBottomRight);
        QCOMPARE(button->property("helpContext").toInt(), 29);
        if (auto* box = qobject_cast<QCheckBox*>(button))
            QVERIFY(!box->isChecked());
    }
    QCOMPARE(form.ui().Label18->text(), QStringLiteral("～"));
    QCOMPARE(form.ui().Label19->text(), QStringLiteral("まで"));
    QVERIFY(form.ui().cxDateEditSatueibiFrom->isNull() && form.ui().cxDateEditSatueibiTo->isNull());
    QCOMPARE(form.ui().cxDateEditSatueibiFrom->mode(), NullableDateEdit::Mode::Date);
    // The theme box takes free text; the keyword box offers every keyword,
    // none chosen.
    QVERIFY(form.ui().LookupComboEditTheme->isEditable());
    QCOMPARE(comboItems(form.ui().LookupComboEditTheme), QStringList({"花火", "風景"}));
    QVERIFY(!form.ui().LookupComboEditKeyword->isEditable());
    // Three items means the keyword list is not narrowed by any theme at start.
    QCOMPARE(form.ui().LookupComboEditKeyword->count(), 3);
    QCOMPARE(form.ui().LookupComboEditKeyword->currentText(), QString());
}

void tst_Selection::tabOrder()
{
    WindowFixture w(kCatalogue);
    // Focus needs a shown window, and range mode enables the panel so its widgets can take focus.
    QVERIFY(w.show());
    w.window->ui().RadioSitei->click();
    // The keyword check box and its combo come last, after the select button, not after the theme.
    const QStringList expected = {"cxCheckBoxOkiniiri", "cxCheckBoxJuuyou", "cxCheckBoxOubosakuhin", "cxCheckBoxTheme",
        "LookupComboEditTheme", "cxCheckBoxTitle", "EditTitle", "cxCheckBoxYousi", "EditYousi", "cxCheckBoxSatueiti",
        "EditSatueiti", "cxCheckBoxSatueibi", "cxDateEditSatueibiFrom", "cxDateEditSatueibiTo", "cxCheckBoxOubosaki",
        "EditOubosaki", "cxCheckBoxOuboTheme", "EditOuboTheme", "cxCheckBoxOuboTitle", "EditOuboTitle",
        "cxButtonSelectData", "cxCheckBoxKeyword", "LookupComboEditKeyword"};
    QCOMPARE(tabWalk(w.window.get(), expected), expected);
}

// clang-format off
void tst_Selection::focusKeys_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    // Enter and Shift+Down move on; Shift+Enter and Shift+Up go back to the field's own check box.
    QTest::newRow("title: Enter goes on") << "EditTitle" << int(Qt::Key_Return) << none << "cxCheckBoxYousi";
    QTest::newRow("summary: Shift+Down goes on") << "EditYousi" << int(Qt::Key_Down) << shift << "cxCheckBoxSatueiti";
    QTest::newRow("place: Shift+Enter goes back") << "EditSatueiti" << int(Qt::Key_Return) << shift << "cxCheckBoxSatueiti";
    QTest::newRow("entry place: Shift+Up goes back") << "EditOubosaki" << int(Qt::Key_Up) << shift << "cxCheckBoxOubosaki";
    QTest::newRow("entry title: Enter goes on") << "EditOuboTitle" << int(Qt::Key_Return) << none << "cxButtonSelectData";
    // A plain Down in a line edit keeps the focus where it is.
    QTest::newRow("entry theme: Down alone stays") << "EditOuboTheme" << int(Qt::Key_Down) << none << "EditOuboTheme";
    QTest::newRow("from date: Enter goes on") << "cxDateEditSatueibiFrom" << int(Qt::Key_Return) << none << "cxDateEditSatueibiTo";
    QTest::newRow("to date: Enter goes on") << "cxDateEditSatueibiTo" << int(Qt::Key_Return) << none << "cxCheckBoxOubosaki";
    // In the date edit, Shift+Up goes to the box itself and does not move the focus.
    QTest::newRow("to date: Shift+Up is the box's own") << "cxDateEditSatueibiTo" << int(Qt::Key_Up) << shift << "cxDateEditSatueibiTo";
}
// clang-format on

void tst_Selection::focusKeys()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);
    WindowFixture w(kCatalogue);
    QVERIFY(w.show());
    w.window->ui().RadioSitei->click();
    QCOMPARE(focusAfterKey(w.window.get(), from, key, modifiers, to), to);
    // The line edit stays empty, so the key moved the focus and typed nothing.
    if (auto* edit = w.window->findChild<QLineEdit*>(from))
        QCOMPARE(edit->text(), QString());
    QVERIFY(w.messages.boxes().isEmpty());
}

// clang-format off
void tst_Selection::selectsRecords_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("inputs"); // name=value pairs
    QTest::addColumn<QStringList>("selected");

    // The theme is matched as a substring, so 花 finds 花火, 花見 and 花.
    QTest::newRow("theme 花 takes 花火, 花見 and 花")
        << QStringList{"cxCheckBoxTheme"} << QStringList{"LookupComboEditTheme=花"}
        << QStringList{"前夜", "rock'n'roll", "真夜中"};
    // The upper bound '2016/11/16' takes the row at exactly midnight but not the one a second
    // later. The row at 23:59:59 on the 14th falls below the lower bound.
    QTest::newRow("one day takes the midnight after it")
        << QStringList{"cxCheckBoxSatueibi"}
        << QStringList{"cxDateEditSatueibiFrom=2016-11-15", "cxDateEditSatueibiTo=2016-11-15"}
        << QStringList{"rock'n'roll", "真夜中"};
    QTest::newRow("from only") << QStringList{"cxCheckBoxSatueibi"} << QStringList{"cxDateEditSatueibiFrom=2016-11-16"}
                               << QStringList{"真夜中", "翌日", "春\u3000桜", "遠い未来"};
    // '2016/11/15' is midnight, so the 10:00 row on the 15th is already past it.
    QTest::newRow("to only") << QStringList{"cxCheckBoxSatueibi"} << QStringList{"cxDateEditSatueibiTo=2016-11-14"}
                             << QStringList{"前夜"};
    QTest::newRow("to on the last day the database knows")
        << QStringList{"cxCheckBoxSatueibi"}
        << QStringList{"cxDateEditSatueibiFrom=2016-12-01", "cxDateEditSatueibiTo=9999-12-31"}
        << QStringList{"春\u3000桜", "遠い未来"};
    // The blanks around the title are trimmed and its apostrophes doubled before the search.
    QTest::newRow("apostrophes in a title") << QStringList{"cxCheckBoxTitle"} << QStringList{"EditTitle= rock'n'roll "}
                                            << QStringList{"rock'n'roll"};
    QTest::newRow("ideographic space searched for")
        << QStringList{"cxCheckBoxTitle"} << QStringList{"EditTitle=\u3000"} << QStringList{"春\u3000桜"};
    // The underscore matches the apostrophe in rock'n'roll.
    QTest::newRow("underscore is a wildcard") << QStringList{"cxCheckBoxTitle"} << QStringList{"EditTitle=rock_n"}
                                              << QStringList{"rock'n'roll"};
    QTest::newRow("mark and place") << QStringList{"cxCheckBoxOkiniiri", "cxCheckBoxSatueiti"}
                                    << QStringList{"EditSatueiti=京都"} << QStringList{"rock'n'roll", "春\u3000桜"};
    // No catalogue row has the important mark.
    QTest::newRow("no record") << QStringList{"cxCheckBoxJuuyou"} << QStringList{} << QStringList{};
    // A range that cannot match is not refused; it simply selects nothing.
    QTest::newRow("from later than to")
        << QStringList{"cxCheckBoxSatueibi"}
        << QStringList{"cxDateEditSatueibiFrom=2016-11-20", "cxDateEditSatueibiTo=2016-11-10"} << QStringList{};
}
// clang-format on

void tst_Selection::selectsRecords()
{
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, selected);
    WindowFixture w(kCatalogue);
    TFormTavolin& form = *w.window;
    form.ui().RadioSitei->click();
    QMap<QString, QString> values;
    for (const QString& pair : inputs)
        values.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    fillPanel(form, ticked, values);

    form.ui().cxButtonSelectData->click();
    QCOMPARE(titles(w.photo()), selected);
    QVERIFY(w.photo().isFiltered());
    QVERIFY(form.ui().LabelDataCount->isVisibleTo(&form));
    QCOMPARE(form.ui().LabelDataCount->text(), QStringLiteral("件数：%1").arg(selected.size()));
    // Only an empty result shows a box, the Information box with kNoData.
    if (selected.isEmpty()) {
        QCOMPARE(w.messages.boxes().size(), 1);
        QCOMPARE(w.messages.boxes()[0].type, MessageType::Information);
        QCOMPARE(w.messages.boxes()[0].text, kNoData);
    } else {
        QVERIFY(w.messages.boxes().isEmpty());
    }
    // The whole catalogue still counts in the record position.
    QVERIFY(form.ui().LabelRecNo->text().endsWith(QStringLiteral(" / %1").arg(kCatalogueRows)));
}

// clang-format off
void tst_Selection::refusedPressChangesNothing_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing ticked") << QStringList{} << int(MessageType::Warning) << "条件を指定してください。";
    QTest::newRow("dates blank") << QStringList{"cxCheckBoxSatueibi", "cxCheckBoxOkiniiri"} << int(MessageType::Information)
                                 << "撮影日を指定してください。";
    // The keyword is ticked but none is chosen, and Keyword comes before OuboTitle in the check
    // order.
    QTest::newRow("keyword not chosen") << QStringList{"cxCheckBoxKeyword", "cxCheckBoxOuboTitle"}
                                        << int(MessageType::Information) << "キーワードが入力されていません。";
}
// clang-format on

void tst_Selection::refusedPressChangesNothing()
{
    QFETCH(QStringList, ticked);
    QFETCH(int, type);
    QFETCH(QString, message);
    WindowFixture w(kCatalogue);
    TFormTavolin& form = *w.window;
    form.ui().RadioSitei->click();
    // A first, valid selection on the place 京都 gives three rows and a known condition to compare
    // against.
    fillPanel(form, {"cxCheckBoxSatueiti"}, {{"EditSatueiti", "京都"}});
    form.ui().cxButtonSelectData->click();
    const QString applied = w.photo().condition();
    QCOMPARE(form.ui().LabelDataCount->text(), QStringLiteral("件数：3"));
    // The place box is unticked so that only the ticks in each data row decide the second press.
    form.ui().cxCheckBoxSatueiti->setChecked(false);
    w.messages.clear();

    fillPanel(form, ticked, {});
    form.ui().cxButtonSelectData->click();
    QCOMPARE(w.messages.boxes().size(), 1);
    QCOMPARE(int(w.messages.boxes()[0].type), type);
    QCOMPARE(w.messages.boxes()[0].text, message);
    // After a refused press the condition, filter, rows and label all keep the earlier selection.
    QCOMPARE(w.photo().condition(), applied);
    QVERIFY(w.photo().isFiltered());
    QCOMPARE(w.photo().recordCount(), 3);
    QCOMPARE(form.ui().LabelDataCount->text(), QStringLiteral("件数：3"));
}

void tst_Selection::pressingAgainReadsNewRows()
{
    WindowFixture w(kCatalogue);
    TFormTavolin& form = *w.window;
    form.ui().RadioSitei->click();
    fillPanel(form, {"cxCheckBoxOkiniiri"}, {});
    form.ui().cxButtonSelectData->click();
    QCOMPARE(w.photo().recordCount(), 2);
    // A record added in the selection without the mark stays in view until
    // the rows are read again; the same press then drops it.
    addRow(w.photo(), {{"SATUEIBI", QDateTime(QDate(2017, 1, 1), QTime(9, 0), Qt::UTC)}, {"TITLE", "新しい"}});
    // The new row has no mark, yet it shows until the rows are read again.
    QCOMPARE(w.photo().recordCount(), 3);
    form.ui().cxButtonSelectData->click();
    // Pressing again re-runs the same condition, so the unmarked row drops out.
    QCOMPARE(titles(w.photo()), QStringList({"rock'n'roll", "春\u3000桜"}));
    QCOMPARE(form.ui().LabelDataCount->text(), QStringLiteral("件数：2"));
}

void tst_Selection::switchingModes()
{
    WindowFixture w(kCatalogue);
    TFormTavolin& form = *w.window;
    form.ui().RadioSitei->click();
    // Range mode enables the panel and turns its text black, but the rows stay unfiltered until
    // the select button is pressed.
    QVERIFY(form.ui().PanelBottomRight->isEnabled());
    QCOMPARE(textColour(form.ui().PanelBottomRight), QColor(Qt::black));
    QCOMPARE(form.ui().cxButtonSelectData->palette().color(QPalette::ButtonText), QColor(Qt::black));
    QCOMPARE(w.photo().recordCount(), kCatalogueRows);

    fillPanel(form, {"cxCheckBoxOkiniiri"}, {});
    form.ui().cxButtonSelectData->click();
    QCOMPARE(w.photo().recordCount(), 2);
    const QString condition = w.photo().condition();

    // All data: everything in view, the label shows the whole catalogue, the
    // condition text is kept for later.
    form.ui().RadioAllData->click();
    QVERIFY(!form.ui().PanelBottomRight->isEnabled());
    QCOMPARE(textColour(form.ui().PanelBottomRight), QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    QVERIFY(!w.photo().isFiltered());
    QCOMPARE(w.photo().condition(), condition);
    QCOMPARE(w.photo().recordCount(), kCatalogueRows);
    QVERIFY(form.ui().LabelDataCount->isVisibleTo(&form));
    QCOMPARE(form.ui().LabelDataCount->text(), QStringLiteral("件数：%1").arg(kCatalogueRows));

    // Range mode again after a selection: all records at once, label as it was.
    fillPanel(form, {}, {});
    form.ui().RadioSitei->click();
    form.ui().cxButtonSelectData->click();
    QCOMPARE(w.photo().recordCount(), 2);
    form.ui().RadioAllData->click();
    form.ui().RadioSitei->click();
    // Entering range mode again shows every record until the next press.
    QVERIFY(!w.photo().isFiltered());
    QCOMPARE(w.photo().recordCount(), kCatalogueRows);
    QCOMPARE(form.ui().LabelDataCount->text(), QStringLiteral("件数：%1").arg(kCatalogueRows));

    // A click on the mode already chosen changes nothing.
    form.ui().cxButtonSelectData->click();
    // RadioSitei is already chosen, so this click keeps the selection made just before.
    form.ui().RadioSitei->click();
    QVERIFY(w.photo().isFiltered());
    QCOMPARE(w.photo().recordCount(), 2);
    QVERIFY(w.messages.boxes().isEmpty());
}

void tst_Selection::allDataBeforeSelectionLeavesLabelHidden()
{
    WindowFixture w(kCatalogue);
    TFormTavolin& form = *w.window;
    form.ui().RadioSitei->click();
    form.ui().RadioAllData->click();
    // The label text is updated to the full count, but it stays hidden because no selection was
    // made yet.
    QCOMPARE(form.ui().LabelDataCount->text(), QStringLiteral("件数：%1").arg(kCatalogueRows));
    QVERIFY(!form.ui().LabelDataCount->isVisibleTo(&form));
}

void tst_Selection::selectPostsEditedRecordFirst()
{
    WindowFixture w(kCatalogue);
    TFormTavolin& form = *w.window;
    form.ui().RadioSitei->click();
    w.photo().first();
    // The first row, 前夜 in 大阪, is edited to 京都駅 and not posted.
    w.photo().edit();
    w.photo().setValue(QStringLiteral("SATUEITI"), QStringLiteral("京都駅"));
    QCOMPARE(w.photo().state(), db::Dataset::State::Edit);

    fillPanel(form, {"cxCheckBoxSatueiti"}, {{"EditSatueiti", "京都"}});
    form.ui().cxButtonSelectData->click();
    // The press posts the edit first, which leaves the dataset in browse state.
    QCOMPARE(w.photo().state(), db::Dataset::State::Browse);
    // The database judged the edited place.
    QCOMPARE(titles(w.photo()), QStringList({"前夜", "rock'n'roll", "真夜中", "春\u3000桜"}));
    QCOMPARE(form.ui().LabelDataCount->text(), QStringLiteral("件数：4"));
    QVERIFY(w.messages.boxes().isEmpty());
}

// A post that fails shows one error box naming the shooting date and keeps the row in insert
// state. The selection is then skipped, with no filter, no kNoData box and the count label still
// hidden.
void tst_Selection::failingPostStopsSelection()
{
    WindowFixture w(kCatalogue);
    TFormTavolin& form = *w.window;
    form.ui().RadioSitei->click();
    w.photo().append(); // no shooting date: the post is refused
    w.photo().setValue(QStringLiteral("TITLE"), QStringLiteral("日付なし"));
    fillPanel(form, {"cxCheckBoxOkiniiri"}, {});
    form.ui().cxButtonSelectData->click();
    QCOMPARE(w.messages.boxes().size(), 1);
    QCOMPARE(w.messages.boxes()[0].type, MessageType::Error);
    QVERIFY(w.messages.boxes()[0].text.contains(QStringLiteral("撮影日")));
    QCOMPARE(w.photo().state(), db::Dataset::State::Insert);
    QVERIFY(!w.photo().isFiltered());
    QVERIFY(!form.ui().LabelDataCount->isVisibleTo(&form));
}

void tst_Selection::modeSwitchPostsEditedRecord()
{
    WindowFixture w(kCatalogue);
    TFormTavolin& form = *w.window;
    form.ui().RadioSitei->click();
    fillPanel(form, {"cxCheckBoxOkiniiri"}, {});
    form.ui().cxButtonSelectData->click();
    w.photo().first();
    w.photo().edit();
    w.photo().setValue(QStringLiteral("TITLE"), QStringLiteral("直した題"));
    QCOMPARE(w.photo().state(), db::Dataset::State::Edit);

    // Switching to all data posts the pending edit before reading every row.
    form.ui().RadioAllData->click();
    QCOMPARE(w.photo().state(), db::Dataset::State::Browse);
    QCOMPARE(w.photo().recordCount(), kCatalogueRows);
    QVERIFY(titles(w.photo()).contains(QStringLiteral("直した題")));
    QVERIFY(w.messages.boxes().isEmpty());
}

void tst_Selection::keywordListFollowsTheme()
{
    WindowFixture w(kCatalogue);
    TFormTavolin& form = *w.window;
    // This keyword dataset feeds the keyword combo, so its filter decides which keywords are
    // listed.
    db::Dataset& keywords = *w.dataModule->IBTableKeyword4SetteiSentaku;
    form.ui().RadioSitei->click();
    QCOMPARE(comboItems(form.ui().LookupComboEditKeyword), QStringList({"夜空", "山", "海"}));

    // Every change of the theme text narrows the list, ticked or not.
    form.ui().LookupComboEditTheme->setEditText(QStringLiteral("風景"));
    QVERIFY(keywords.isFiltered());
    QCOMPARE(comboItems(form.ui().LookupComboEditKeyword), QStringList({"山", "海"}));
    // The narrowing needs an exact theme, so 風 alone lists no keyword.
    form.ui().LookupComboEditTheme->setEditText(QStringLiteral("風"));
    QCOMPARE(comboItems(form.ui().LookupComboEditKeyword), QStringList());
    form.ui().LookupComboEditTheme->setEditText(QStringLiteral("花火"));
    QCOMPARE(comboItems(form.ui().LookupComboEditKeyword), QStringList({"夜空"}));

    // The theme tick box switches the narrowing off and on.
    form.ui().cxCheckBoxTheme->setChecked(true);
    QVERIFY(keywords.isFiltered());
    form.ui().cxCheckBoxTheme->setChecked(false);
    QVERIFY(!keywords.isFiltered());
    QCOMPARE(comboItems(form.ui().LookupComboEditKeyword).size(), 3);
    // Ticking again narrows by the theme text currently typed.
    form.ui().cxCheckBoxTheme->setChecked(true);
    QCOMPARE(comboItems(form.ui().LookupComboEditKeyword), QStringList({"夜空"}));
    QCOMPARE(keywords.condition(), QStringLiteral("THEME = '花火'"));
    QVERIFY(w.messages.boxes().isEmpty());
}

void tst_Selection::typedThemeStaysAsTyped()
{
    WindowFixture w(kCatalogue);
    QVERIFY(w.show());
    TFormTavolin& form = *w.window;
    form.ui().RadioSitei->click();
    form.ui().cxCheckBoxTheme->setChecked(true);
    QLineEdit* edit = form.ui().LookupComboEditTheme->lineEdit();
    // Keystrokes need real focus on the line edit, so the test waits until it has it.
    edit->setFocus(Qt::TabFocusReason);
    QVERIFY(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    // The master list holds 花火; the typed 花 is what gets searched.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("花"), Qt::NoModifier);
    // The text typed in the combo is kept, even though the list holds 花火.
    QCOMPARE(form.ui().LookupComboEditTheme->currentText(), QStringLiteral("花"));
    form.ui().cxButtonSelectData->click();
    QCOMPARE(titles(w.photo()), QStringList({"前夜", "rock'n'roll", "真夜中"}));
}

void tst_Selection::withoutCatalogue()
{
    // The catalogue is empty here.
    WindowFixture w({}, false);
    TFormTavolin& form = *w.window;
    w.messages.clear(); // the start-up warning
    form.ui().RadioSitei->click();
    // Even with an empty catalogue, range mode enables the panel and a press finds no record.
    QVERIFY(form.ui().PanelBottomRight->isEnabled());
    fillPanel(form, {"cxCheckBoxOkiniiri"}, {});
    form.ui().cxButtonSelectData->click();
    QCOMPARE(w.messages.boxes().size(), 1);
    QCOMPARE(w.messages.boxes()[0].text, kNoData);
    QCOMPARE(form.ui().LabelDataCount->text(), QStringLiteral("件数：0"));

    // Nothing to count: the error is shown and the window goes on.
    w.messages.clear();
    form.ui().RadioAllData->click();
    QVERIFY(!form.ui().PanelBottomRight->isEnabled());
    // Switching to all data shows one error box, and the label keeps its count of 0.
    QCOMPARE(w.messages.boxes().size(), 1);
    QCOMPARE(w.messages.boxes()[0].type, MessageType::Error);
    QCOMPARE(form.ui().LabelDataCount->text(), QStringLiteral("件数：0"));
}

// The panel on components of its own, beside the window: it narrows the
// shared catalogue dataset, shows its count in its own label only, and
// leaves an error to its caller.
void tst_Selection::panelWorksOnTheComponentsItIsGiven()
{
    WindowFixture w(kCatalogue);
    QMainWindow other;
    TFormTavolinUi ui;
    // The second window gets its own widgets, built from the same data module and message service.
    ui.setupUi(&other, *w.dataModule, w.messages);
    SelectionPanel panel(ui, *w.dataModule, w.messages);
    QCOMPARE(comboItems(ui.LookupComboEditTheme), QStringList({"花火", "風景"}));

    // showRange, select and showAllData do what RadioSitei, the select button and RadioAllData do
    // in the window.
    panel.showRange();
    QVERIFY(ui.PanelBottomRight->isEnabled());
    ui.cxCheckBoxOkiniiri->setChecked(true);
    panel.select();
    QCOMPARE(titles(w.photo()), QStringList({"rock'n'roll", "春\u3000桜"}));
    QVERIFY(ui.LabelDataCount->isVisibleTo(&other));
    QCOMPARE(ui.LabelDataCount->text(), QStringLiteral("件数：2"));
    // The main window's label and panel are left untouched by the second panel.
    QVERIFY(!w.window->ui().LabelDataCount->isVisibleTo(w.window.get()));
    QVERIFY(!w.window->ui().PanelBottomRight->isEnabled());

    panel.showAllData();
    QVERIFY(!ui.PanelBottomRight->isEnabled());
    QCOMPARE(ui.LabelDataCount->text(), QStringLiteral("件数：%1").arg(kCatalogueRows));
    QCOMPARE(w.photo().recordCount(), kCatalogueRows);

    // A row that cannot be posted stops the press with the dataset's error.
    panel.showRange();
    w.photo().append();
    // Called directly, the panel throws the dataset's error instead of showing a box.
    QVERIFY_THROWS_EXCEPTION(std::exception, panel.select());
    QCOMPARE(w.photo().state(), db::Dataset::State::Insert);
    QVERIFY(!w.photo().isFiltered());
    QVERIFY(w.messages.boxes().isEmpty());
    // Cancel drops the row that could not be posted.
    w.photo().cancel();
}

QTEST_MAIN(tst_Selection)
#include "tst_selection.moc"
