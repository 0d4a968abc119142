/*
 * Tests the help system: helpContextFor picks a widget's topic number by climbing its parents, the
 * shortcut installed on a window sends F1 to a help service with the focused control's number, and
 * HelpWindowService shows the contents or a topic page from the qrc:/help resources in a window it
 * makes on first use and then keeps. The page tests read the same resource files the window shows.
 * So a topic added or renamed must also appear in kContexts and in the titles table, and every
 * link in every page must name an existing file.
 */
#include "help/HelpService.h"
#include "help/HelpWindowService.h"

#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The context numbers the main window's controls carry.
const QList<int> kContexts = {1, 4, 16, 21, 22, 24, 26, 29, 33, 50, 51, 57, 63, 64, 82};

// Reads a help resource as UTF-8; a missing resource gives an empty string, which makes the
// contains() checks that use it fail rather than crash.
QString pageText(const QString& resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class tst_Help : public QObject
{
    Q_OBJECT

private slots:
    void helpContext_data();
    void helpContext();
    void f1AsksForTheFocusedControlsTopic();

    void contentsPage();
    void topicPage_data();
    void topicPage();
    void numberWithoutTopicShowsContents_data();
    void numberWithoutTopicShowsContents();
    void windowIsMadeOnceAndReused();
    void everyLinkLeadsToAPage();
    void openHelpDoesNotKeepTheProgramRunning();
};

// A window (16) holding a panel (22) holding a box without a number, and a
// box of its own (82) beside a box in no numbered panel.
// clang-format off
void tst_Help::helpContext_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("expected");
    QTest::newRow("own number") << "title" << 82;
    // An own number wins over the panel's: 63, not 22.
    QTest::newRow("own number inside a numbered panel") << "titleInPanel" << 63;
    QTest::newRow("panel's number") << "inPanel" << 22;
    QTest::newRow("window's number through two levels") << "plain" << 16;
    QTest::newRow("the window itself") << "window" << 16;
    // The orphan's parents carry no number at all, yet the result is 16, as for a null widget: 16
    // is what the lookup gives when it finds nothing.
    QTest::newRow("no number anywhere") << "orphan" << 16;
    // A number of 0 is skipped, so the lookup goes on up to the panel's 22.
    QTest::newRow("zero counts as none") << "zero" << 22;
    QTest::newRow("null widget") << "" << 16;
}
// clang-format on

void tst_Help::helpContext()
{
    QFETCH(QString, widget);
    QFETCH(int, expected);

    QWidget window;
    window.setObjectName("window");
    window.setProperty("helpContext", 16);
    auto* outer = new QWidget(&window);
    auto* panel = new QWidget(outer);
    panel->setProperty("helpContext", 22);
    auto* inPanel = new QLineEdit(panel);
    inPanel->setObjectName("inPanel");
    auto* titleInPanel = new QLineEdit(panel);
    titleInPanel->setObjectName("titleInPanel");
    titleInPanel->setProperty("helpContext", 63);
    auto* zero = new QLineEdit(panel);
    zero->setObjectName("zero");
    zero->setProperty("helpContext", 0);
    auto* title = new QLineEdit(outer);
    title->setObjectName("title");
    title->setProperty("helpContext", 82);
    auto* plain = new QLineEdit(outer);
    plain->setObjectName("plain");
    QWidget orphanParent;
    auto* orphan = new QLineEdit(&orphanParent);
    orphan->setObjectName("orphan");

    // Left null only for the empty name, which is the null-widget row; any other name must be
    // found, or the QVERIFY below stops the row before helpContextFor is called.
    const QWidget* w = nullptr;
    if (widget == "window")
        w = &window;
    else if (widget == "orphan")
        w = orphan;
    else if (!widget.isEmpty())
        w = window.findChild<QWidget*>(widget);
    QVERIFY(w || widget.isEmpty());
    QCOMPARE(helpContextFor(w), expected);
}

void tst_Help::f1AsksForTheFocusedControlsTopic()
{
    ScriptedHelpService help;
    QWidget window;
    window.setProperty("helpContext", 16);
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new QWidget(&window);
    panel->setProperty("helpContext", 22);
    auto* inPanel = new QLineEdit(panel);
    auto* title = new QLineEdit(&window);
    title->setProperty("helpContext", 82);
    layout->addWidget(panel);
    layout->addWidget(title);
    installHelpShortcut(&window, help);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The focus change is awaited each time, so that the F1 below reaches the control meant and is
    // answered with that control's number.
    title->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), title);
    QTest::keyClick(title, Qt::Key_F1);
    inPanel->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), inPanel);
    QTest::keyClick(inPanel, Qt::Key_F1);
    // Other keys ask for nothing.
    QTest::keyClick(inPanel, Qt::Key_F2);

    // One request per F1, in order, each with the number helpContextFor gives: 82 for the box with
    // its own number, 22 for the box inside the panel.
    const QList<ScriptedHelpService::Request> expected = {{false, 82}, {false, 22}};
    QCOMPARE(help.requests(), expected);
}

void tst_Help::contentsPage()
{
    HelpWindowService help;
    // No window exists before the first show; it is made on demand.
    QVERIFY(!help.window());
    help.showContents();
    QVERIFY(help.window());
    QVERIFY(help.window()->isVisible());
    QCOMPARE(help.browser()->source(), QUrl("qrc:/help/index.html"));
    QCOMPARE(help.browser()->documentTitle(), QStringLiteral("クイルムーア ヘルプ 目次"));
    // Every topic is reachable from the contents.
    const QString contents = pageText(":/help/index.html");
    for (int context : kContexts)
        QVERIFY2(contents.contains(QStringLiteral("href=\"topic%1.html\"").arg(context)),
            qPrintable(QString::number(context)));
}

// clang-format off
void tst_Help::topicPage_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("title");
    // Matched to kContexts by position, so the size check below keeps the two lists from slipping
    // against each other when either is edited.
    const QStringList titles = {
        "レコードナビゲーター", "ヘルプの使い方", "メイン画面", "写真データ", "応募データ",
        "データの選択", "目印", "選び出す条件", "一覧表", "印刷 自由設計", "印刷", "設定",
        "テーマ", "キーワード", "タイトル",
    };
    QCOMPARE(titles.size(), kContexts.size());
    for (int i = 0; i < kContexts.size(); ++i)
        QTest::addRow("%d %s", kContexts[i], qPrintable(titles[i])) << kContexts[i] << titles[i];
}
// clang-format on

void tst_Help::topicPage()
{
    QFETCH(int, context);
    QFETCH(QString, title);
    HelpWindowService help;
    help.showTopic(context);
    QCOMPARE(help.browser()->source(), QUrl(QStringLiteral("qrc:/help/topic%1.html").arg(context)));
    QCOMPARE(help.browser()->documentTitle(), title);
    // More than the title plus 20 characters: the page has a body and not a title alone.
    QVERIFY(help.browser()->toPlainText().size() > title.size() + 20);
}

// clang-format off
void tst_Help::numberWithoutTopicShowsContents_data()
{
    QTest::addColumn<int>("context");
    // None of these numbers is in kContexts, so each must fall back to the contents page.
    QTest::newRow("unused number") << 2;
    QTest::newRow("large number") << 9999;
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -16;
}
// clang-format on

void tst_Help::numberWithoutTopicShowsContents()
{
    QFETCH(int, context);
    HelpWindowService help;
    help.showTopic(context);
    QCOMPARE(help.browser()->source(), HelpWindowService::contentsUrl());
    QCOMPARE(help.browser()->documentTitle(), QStringLiteral("クイルムーア ヘルプ 目次"));
}

void tst_Help::windowIsMadeOnceAndReused()
{
    HelpWindowService help;
    help.showTopic(21);
    QWidget* first = help.window();
    // Closing only hides the window: the next show brings back the same object, with its browsing
    // history kept.
    first->close();
    QVERIFY(!first->isVisible());
    help.showContents();
    QCOMPARE(help.window(), first);
    QVERIFY(first->isVisible());
    QCOMPARE(help.browser()->source(), HelpWindowService::contentsUrl());
    // Back leads to the topic shown before.
    help.browser()->backward();
    QCOMPARE(help.browser()->source(), QUrl("qrc:/help/topic21.html"));
}

void tst_Help::everyLinkLeadsToAPage()
{
    HelpWindowService help; // registers the pages
    const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    int pages = 0;
    for (QDirIterator it(":/help"); it.hasNext();) {
        const QString page = it.next();
        ++pages;
        const QString text = pageText(page);
        QVERIFY2(text.contains("<title>") && text.contains("charset=\"utf-8\""), qPrintable(page));
        // Each href is taken as a file name relative to :/help, so a link with an anchor, a query
        // or a full URL would fail this check.
        for (auto m = href.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            QVERIFY2(QFile::exists(":/help/" + target), qPrintable(page + " -> " + target));
        }
    }
    // With the 15 context numbers, 17 pages.
    QCOMPARE(pages, kContexts.size() + 2); // the topics, the contents, the import page
}

void tst_Help::openHelpDoesNotKeepTheProgramRunning()
{
    QWidget mainWindow;
    mainWindow.show();
    HelpWindowService help;
    help.showContents();
    QVERIFY(help.window()->isVisible());

    // The close is queued so that it runs inside the event loop started below; exec() returns 0
    // only when closing the main window ends that loop while the help window is still visible.
    QTimer::singleShot(0, &mainWindow, &QWidget::close);
    // Ends the loop with 1 when closing the main window did not.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
}

QTEST_MAIN(tst_Help)
#include "tst_help.moc"
