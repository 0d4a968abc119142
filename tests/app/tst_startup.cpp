#include "TestEnvironment.h"
#include "app/FormSplash.h"
#include "app/ProgramIcon.h"
#include "app/StartUp.h"
#include "core/VersionText.h"
#include "catalogue/DTMTavolin.h"
#include "help/HelpService.h"
#include "core/ScriptedMessageService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString kConnectionWarning = QStringLiteral("データベースへ接続できませんでした。\r\n"
                                                  "[設定]ボタンをクリック後、[データベースファイルの指定]で\r\n"
                                                  "有効なデータベースファイル(MarrowinV3.fdb)を指定してください。");
const QString kArgumentWarning = QStringLiteral("保存先フォルダがないか、または、作成できません。\r\n"
                                                "正しい保存先フォルダを指定してください。\r\n"
                                                "プログラムを終了します。");

// What start-up looked like at each moment the test could see it.
struct Observations
{
    QStringList events;
    bool splashVisibleAtBox = true;
    bool splashVisibleAtMainWindow = false;
    bool splashGoneWhenShown = false;
    bool quitWhenShown = false;
    bool refuseToClose = false;
};

// Answers boxes like ScriptedMessageService and notes the splash meanwhile.
class ObservingMessages : public ScriptedMessageService
{
public:
    ObservingMessages(Observations& seen, const StartUp*& startUp)
        : m_seen(seen)
        , m_startUp(startUp)
    { }
    MessageButton show(MessageType type, const QString& text, MessageButtons buttons) override
    {
        const TFormSplash* splash = m_startUp ? m_startUp->splash() : nullptr;
        m_seen.events << (splash ? "box with splash" : "box");
        m_seen.splashVisibleAtBox = splash && splash->isVisible();
        return ScriptedMessageService::show(type, text, buttons);
    }

private:
    Observations& m_seen;
    const StartUp*& m_startUp;
};

class ObservedMainWindow : public QWidget
{
public:
    ObservedMainWindow(Observations& seen, const StartUp& startUp)
        : m_seen(seen)
        , m_startUp(startUp)
    { }

protected:
    void showEvent(QShowEvent*) override
    {
        m_seen.events << "main window shown";
        m_seen.splashGoneWhenShown = m_startUp.splash() == nullptr;
        // Stands for the user closing the window once the loop runs.
        if (m_seen.quitWhenShown)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (m_seen.refuseToClose)
            event->ignore();
    }

private:
    Observations& m_seen;
    const StartUp& m_startUp;
};

// A start-up with the test's message and help services and an observed main
// window in place of the catalogue window.
struct ObservedStartUp
{
    Observations seen;
    const StartUp* observed = nullptr;
    ObservingMessages messages{seen, observed};
    ScriptedHelpService help;
    StartUp startUp;

    explicit ObservedStartUp(const QStringList& arguments)
        : startUp(arguments, messages, [this](const StartUpContext& context) {
            seen.events << "main window created";
            seen.splashVisibleAtMainWindow = startUp.splash() && startUp.splash()->isVisible();
            [&] {
                QCOMPARE(&context.dataModule, startUp.dataModule());
                QCOMPARE(&context.help, static_cast<HelpService*>(&help));
                QCOMPARE(&context.values, &startUp.values());
            }();
            return std::make_unique<ObservedMainWindow>(seen, startUp);
        })
    {
        observed = &startUp;
        startUp.useHelpService(help);
    }
};

// Ends the message loop after a while when nothing else did; says whether it
// had to.
struct LoopGuard
{
    bool fired = false;
    QTimer timer;
    LoopGuard()
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            fired = true;
            QCoreApplication::exit(1);
        });
        timer.start(10000);
    }
};

} // namespace

class tst_StartUp : public QObject
{
    Q_OBJECT

private slots:
    void versionTextHasItsFiveLines();
    void splashWindow();
    void startUpOrderWithMissingCatalogue();
    void unmakeableDataFolderEndsTheProgramWhenTheLoopStarts();
    void splashIsHiddenWhileABoxIsOpen();
    void titleGivesEveryWindowTheMenuEntrysIcon_data();
    void titleGivesEveryWindowTheMenuEntrysIcon();
};

void tst_StartUp::versionTextHasItsFiveLines()
{
    const QString text = versionText();
    QCOMPARE(text,
        QStringLiteral("目印つければ、すぐに探せる！\r\n"
                       "“クイルムーアV3”\r\n"
                       "デジタル写真のカタログ管理ソフト\r\n"
                       "Version 3.0.1.1 20221202\r\n"
                       "Copyright (C) 2022 Velmont"));
    // No stray line feeds or carriage returns besides the four separators.
    QCOMPARE(text.count('\n'), 4);
    QCOMPARE(text.count('\r'), 4);
}

void tst_StartUp::splashWindow()
{
    TFormSplash splash;
    QCOMPARE(splash.size(), QSize(278, 250));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(splash.isWindow());
    QCOMPARE(splash.windowTitle(), QStringLiteral("クイルムーア"));

    // One picture of the window's size, and not a plain fill.
    const QImage& picture = splash.picture();
    QCOMPARE(picture.size(), QSize(278, 250));
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 10)
        for (int x = 0; x < picture.width(); x += 10)
            colours.insert(picture.pixel(x, y));
    QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));
    QCOMPARE(splash.Image1->pixmap().size(), picture.size());
    QCOMPARE(splash.Image1->alignment(), Qt::AlignCenter);

    splash.showPainted();
    QVERIFY(splash.isVisible());
    QCOMPARE(splash.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    // The label fills the window, so the picture is centred in it.
    QCOMPARE(splash.Image1->geometry(), splash.rect());
}

void tst_StartUp::startUpOrderWithMissingCatalogue()
{
    TestEnvironment env;
    ObservedStartUp s({});
    s.seen.quitWhenShown = true;
    LoopGuard guard;
    QCOMPARE(s.startUp.run(), 0);
    QVERIFY(!guard.fired);

    // The data module's one warning came while the splash existed, then the
    // main window was made (splash still up) and shown after the splash went.
    const QStringList order = {"box with splash", "main window created", "main window shown"};
    QCOMPARE(s.seen.events, order);
    QCOMPARE(s.messages.boxes().size(), 1);
    QCOMPARE(s.messages.boxes()[0].type, MessageType::Warning);
    QCOMPARE(s.messages.boxes()[0].text, kConnectionWarning);
    QVERIFY(s.seen.splashVisibleAtMainWindow);
    QVERIFY(s.seen.splashGoneWhenShown);
    QVERIFY(!s.startUp.splash());

    // The program went on without data. (Quitting has closed the window.)
    QVERIFY(s.startUp.mainWindow());
    QVERIFY(s.startUp.dataModule());
    QCOMPARE(s.startUp.values().dataFolder, env.root.filePath("home/Documents/QuillmoorV3"));
    QVERIFY(!s.startUp.values().quitRequested);
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("クイルムーア"));
    QVERIFY(s.help.requests().isEmpty());
}

void tst_StartUp::unmakeableDataFolderEndsTheProgramWhenTheLoopStarts()
{
    TestEnvironment env;
    // A folder cannot be made below a plain file.
    QFile blocker(env.root.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ObservedStartUp s({env.root.filePath("blocker/data")});
    // Like a window with an unsaved row: the program ends all the same.
    s.seen.refuseToClose = true;
    LoopGuard guard;
    QCOMPARE(s.startUp.run(), 0);
    QVERIFY2(!guard.fired, "the message loop ran on");

    QVERIFY(s.startUp.values().quitRequested);
    QVERIFY(!s.messages.boxes().isEmpty());
    QCOMPARE(s.messages.boxes()[0].text, kArgumentWarning);
    // The remaining steps still ran.
    QCOMPARE(s.seen.events.mid(s.seen.events.size() - 2), QStringList({"main window created", "main window shown"}));
    QVERIFY(!s.startUp.splash());
}

void tst_StartUp::splashIsHiddenWhileABoxIsOpen()
{
    TestEnvironment env;
    ObservedStartUp s({});
    s.startUp.createSplash();
    QVERIFY(s.startUp.splash()->isVisible());
    s.startUp.setHelpFile();
    s.startUp.setTitle();
    s.startUp.createDataModule();
    QCOMPARE(s.messages.boxes().size(), 1);
    QVERIFY2(!s.seen.splashVisibleAtBox, "the warning opened under the splash");
    QVERIFY(s.startUp.splash()->isVisible());
}

void tst_StartUp::titleGivesEveryWindowTheMenuEntrysIcon_data()
{
    QTest::addColumn<int>("side");
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QStringLiteral("%1x%1").arg(side))) << side;
}

// The window's icon is the one installed for the menu entry, size for size,
// and the desktop is told the entry that has it.
void tst_StartUp::titleGivesEveryWindowTheMenuEntrysIcon()
{
    QFETCH(int, side);
    TestEnvironment env;
    ObservedStartUp s({});
    s.startUp.setTitle();

    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("クイルムーア"));
    const QString id = QGuiApplication::desktopFileName();
    QCOMPARE(id, desktopEntryId());
    QVERIFY2(QFile::exists(QStringLiteral(DIST_FOLDER "/%1.desktop").arg(id)), qPrintable(id));

    const QIcon icon = QApplication::windowIcon();
    QCOMPARE(icon.availableSizes().size(), 7);
    QWidget window;
    QCOMPARE(window.windowIcon().cacheKey(), icon.cacheKey());

    const QString installed = QStringLiteral(DIST_FOLDER "/icons/hicolor/%1x%1/apps/%2.png").arg(side).arg(id);
    const QImage expected(installed);
    QVERIFY2(!expected.isNull(), qPrintable(installed));
    QCOMPARE(expected.size(), QSize(side, side));
    const QImage shown = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown, expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QTEST_MAIN(tst_StartUp)
#include "tst_startup.moc"
