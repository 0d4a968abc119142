// The launcher of the menu entry, run as a process with a home of its own:
// it creates the empty catalogue on a first start only, leaves a database
// named in the settings to the program, and finds the program and the
// catalogue tool beside itself. The program it starts is the built one with
// --version, which ends at once.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The launcher prints this text followed by the path of the catalogue it has just created.
const QString kCreated = QStringLiteral("空のカタログを作成しました: ");

// A run that did not finish leaves finished false, so the checks below can report a hang as such.
struct Run
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    // init runs before each test, so every test starts with a new home and a new bin folder.
    void init();
    void firstStart_data();
    void firstStart();
    void secondStartCreatesNothing();

private:
    QString home() const { return m_dir->filePath(QStringLiteral("home")); }
    // The default database path is under the temporary home; its existence shows whether the
    // launcher created the catalogue.
    QString defaultDatabase() const { return home() + QStringLiteral("/Documents/QuillmoorV3/MarrowinV3.fdb"); }
    void writeSettings(const QString& configFolder, const QByteArray& text);
    Run launch(const QString& configHome = {});

    // Kept as a pointer so init can replace the folder; replacing it deletes the folder of the
    // previous test.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_launcher;
};

// A fresh home, and the launcher installed beside the two built programs as
// the package puts them.
void TestLauncher::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(home()));
    const QString bin = m_dir->filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    m_launcher = bin + QStringLiteral("/quillmoor-launcher");
    // The launcher is copied into bin and the two programs are linked beside it. Together with the
    // narrowed PATH, this checks that the launcher finds them next to itself.
    QVERIFY(QFile::copy(QStringLiteral(LAUNCHER), m_launcher));
    QVERIFY(QFile::link(QStringLiteral(QUILLMOOR_PROGRAM), bin + QStringLiteral("/quillmoor")));
    QVERIFY(QFile::link(QStringLiteral(CATALOGUE_TOOL), bin + QStringLiteral("/quillmoor-catalogue")));
}

void TestLauncher::writeSettings(const QString& configFolder, const QByteArray& text)
{
    const QString folder = configFolder + QStringLiteral("/Velmont/QuillmoorV3");
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/quillmoor.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
}

Run TestLauncher::launch(const QString& configHome)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME points at the temporary home, and variables from the test's own environment that could
    // change which settings, files or programs are used are removed.
    env.insert(QStringLiteral("HOME"), home());
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    env.remove(QStringLiteral("QUILLMOOR_PROGRAM"));
    env.remove(QStringLiteral("QUILLMOOR_CATALOGUE_TOOL"));
    if (!configHome.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // A PATH without the build tree: the programs must be found beside the launcher.
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // --version reaches the program through the launcher, so the program prints its version and
    // ends at once instead of opening a window.
    p.start(m_launcher, {QStringLiteral("--version")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {
        true, p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// clang-format off
void TestLauncher::firstStart_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("inXdgConfigHome");
    QTest::addColumn<bool>("created");
    // The catalogue is created only when no Databasename is set in the [Database] group. A
    // Databasename in another group does not count.
    QTest::newRow("no settings")                     << QByteArray()                                                   << false << true;
    QTest::newRow("settings without a database")     << QByteArray("[Window]\nHeight=600\n")                          << false << true;
    QTest::newRow("Databasename of another group")   << QByteArray("[Other]\nDatabasename=/elsewhere/x.fdb\n")        << false << true;
    // A database named in the settings is left to the program even when the file is missing:
    // nothing is created, neither at the default path nor at the named one.
    QTest::newRow("set but missing")                 << QByteArray("[Database]\nDatabasename=@MISSING@\n")            << false << false;
    QTest::newRow("set but missing, XDG_CONFIG_HOME") << QByteArray("[Window]\nHeight=600\n\n[Database]\nDatabasename=@MISSING@\n") << true << false;
}
// clang-format on

void TestLauncher::firstStart()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, inXdgConfigHome);
    QFETCH(bool, created);
    const QString missing = m_dir->filePath(QStringLiteral("gone/MarrowinV3.fdb"));
    const QString configHome = m_dir->filePath(QStringLiteral("config"));
    // Settings go under HOME/.config, or under XDG_CONFIG_HOME in the last row. The @MISSING@
    // placeholder is replaced with the path of a database that does not exist.
    if (!settings.isEmpty())
        writeSettings(inXdgConfigHome ? configHome : home() + QStringLiteral("/.config"),
            settings.replace("@MISSING@", missing.toUtf8()));

    const Run r = launch(inXdgConfigHome ? configHome : QString());
    QVERIFY2(r.finished, "the launcher did not end within a minute");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("quillmoor (クイルムーアV3) Version")), qPrintable(r.out));
    // The report line must name the default database exactly when the file is created there.
    QCOMPARE(r.out.contains(kCreated + defaultDatabase()), created);
    QCOMPARE(QFileInfo::exists(defaultDatabase()), created);
    QVERIFY(!QFileInfo::exists(missing));
}

// The first start creates the catalogue. The second must print no creation line and nothing on
// stderr, and must leave the file's size and modification time unchanged.
void TestLauncher::secondStartCreatesNothing()
{
    const Run first = launch();
    QVERIFY2(first.finished && first.exitCode == 0, qPrintable(first.err));
    QVERIFY2(first.out.contains(kCreated), qPrintable(first.out));
    const QFileInfo before(defaultDatabase());
    QVERIFY(before.exists());

    const Run second = launch();
    QVERIFY2(second.finished && second.exitCode == 0, qPrintable(second.err));
    QVERIFY2(!second.out.contains(kCreated), qPrintable(second.out));
    QVERIFY2(second.err.isEmpty(), qPrintable(second.err));
    const QFileInfo after(defaultDatabase());
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.lastModified(), before.lastModified());
}

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
