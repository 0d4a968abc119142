// The command line of the program and its two tools: the parsing of the
// program's arguments as a function, and --help, --version and a wrong
// option of each built program as a process.
#include "core/ProgramCommandLine.h"
#include "core/VersionText.h"

#include <QProcess>
#include <QtTest>

using Action = CommandLineRequest::Action;
// Registering the Action enum as a metatype lets it serve as a column type for QTest::addColumn
// and QFETCH in programArguments_data and programArguments.
Q_DECLARE_METATYPE(CommandLineRequest::Action)

namespace {

// The default values (finished false, exit code -1, empty texts) are what run returns when the
// process hangs or crashes, so a test can tell that case apart from a real exit code.
struct Run
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the program with the caller's environment plus QT_QPA_PLATFORM=offscreen, so the built
// programs start without a display. It waits at most 60000 ms and returns the empty Run on a
// timeout or an abnormal end; otherwise it returns the exit code and both outputs decoded as
// UTF-8.
Run run(const QString& program, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {
        true, p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// "Version 3.0.1.1 20221202": the version box's version line.
QString versionLine()
{
    // The version text is split on CRLF and its fourth line (index 3) is taken. QStringList::value
    // gives an empty QString instead of failing when there are fewer lines.
    return versionText().split(QStringLiteral("\r\n")).value(3);
}

} // namespace

// programArguments calls the parser as a function, while programs runs the three built
// executables. Their paths come from the QUILLMOOR_PROGRAM, CATALOGUE_TOOL and EXIF_TOOL macros.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void programArguments_data();
    void programArguments();
    void programs_data();
    void programs();
};

// clang-format off
void TestCommandLine::programArguments_data()
{
    // Each row gives the arguments after the program name, the expected action, the folders kept,
    // and a text that the message must contain; an empty text means the message must be empty.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("positional");
    QTest::addColumn<QString>("message");
    QTest::newRow("none")                 << QStringList{}                        << Action::Run         << QStringList{}                  << QString();
    QTest::newRow("data folder")          << QStringList{"写真/2024"}             << Action::Run         << QStringList{"写真/2024"}       << QString();
    // Everything after "--" is kept as a folder, even text that looks like an option, such as
    // "-folder" or "--help".
    QTest::newRow("folder after --")      << QStringList{"--", "-folder"}         << Action::Run         << QStringList{"-folder"}         << QString();
    QTest::newRow("--help after --")      << QStringList{"--", "--help"}          << Action::Run         << QStringList{"--help"}          << QString();
    QTest::newRow("two folders kept")     << QStringList{"a", "b"}                << Action::Run         << QStringList{"a", "b"}          << QString();
    QTest::newRow("--help")               << QStringList{"--help"}                << Action::ShowHelp    << QStringList{}                  << "使い方: quillmoor [オプション] [--] [データフォルダ]";
    // A help option anywhere wins over a folder given before it, and the kept folder list is then
    // empty.
    QTest::newRow("-h with a folder")     << QStringList{"photos", "-h"}          << Action::ShowHelp    << QStringList{}                  << "--version";
    QTest::newRow("--version")            << QStringList{"--version"}             << Action::ShowVersion << QStringList{}                  << versionLine();
    QTest::newRow("-v")                   << QStringList{"-v"}                    << Action::ShowVersion << QStringList{}                  << versionLine();
    QTest::newRow("unknown long option")  << QStringList{"--colour"}              << Action::Refuse      << QStringList{}                  << "quillmoor: 不明なオプションです: --colour";
    QTest::newRow("folder-like option")   << QStringList{"-folder"}               << Action::Refuse      << QStringList{}                  << "不明なオプションです: -folder\n";
    // Every unknown option is listed in the order typed, separated by single spaces; "-vz" counts
    // as unknown even though "-v" alone asks for the version.
    QTest::newRow("two unknown, as typed") << QStringList{"-zq", "--no=1", "-vz"}  << Action::Refuse      << QStringList{}                  << "不明なオプションです: -zq --no=1 -vz\n";
    QTest::newRow("value for --help")     << QStringList{"--help=yes"}            << Action::Refuse      << QStringList{}                  << "quillmoor: オプションの指定が正しくありません（";
    // An option that follows a folder is still parsed as an option, so it is refused rather than
    // kept as a second folder.
    QTest::newRow("option after folder")  << QStringList{"photos", "--x"}         << Action::Refuse      << QStringList{}                  << "不明なオプションです: --x\n";
}
// clang-format on

void TestCommandLine::programArguments()
{
    QFETCH(QStringList, args);
    QFETCH(Action, action);
    QFETCH(QStringList, positional);
    QFETCH(QString, message);
    // The parser takes the whole argument vector, program name included, so "quillmoor" is put in
    // front; the expected folder lists show that the name itself is never kept as a folder.
    const CommandLineRequest request = parseProgramCommandLine(QStringList{QStringLiteral("quillmoor")} + args);
    QCOMPARE(request.action, action);
    QCOMPARE(request.positional, positional);
    // The message is checked by substring, so a row only needs a distinctive part of a longer help
    // or error text.
    if (message.isEmpty())
        QVERIFY2(request.message.isEmpty(), qPrintable(request.message));
    else
        QVERIFY2(request.message.contains(message), qPrintable(request.message));
}

// clang-format off
void TestCommandLine::programs_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // These macros must expand to string literals, because QStringLiteral only accepts literals.
    const QString program = QStringLiteral(QUILLMOOR_PROGRAM);
    const QString catalogue = QStringLiteral(CATALOGUE_TOOL);
    const QString exif = QStringLiteral(EXIF_TOOL);
    const QString version = versionLine();
    // Help and version end with exit code 0 and print only to stdout; refused arguments end with
    // exit code 2.
    QTest::newRow("quillmoor --help")              << program   << QStringList{"--help"}    << 0 << "使い方: quillmoor [オプション] [--] [データフォルダ]" << QString();
    QTest::newRow("quillmoor --version")           << program   << QStringList{"--version"} << 0 << "quillmoor (クイルムーアV3) " + version      << QString();
    QTest::newRow("quillmoor wrong option")        << program   << QStringList{"--colour"}  << 2 << QString() << "quillmoor: 不明なオプションです: --colour\n使い方: quillmoor";
    QTest::newRow("quillmoor-catalogue --help")    << catalogue << QStringList{"--help"}    << 0 << "使い方: quillmoor-catalogue [オプション] create [--] PATH" << QString();
    QTest::newRow("quillmoor-catalogue --version") << catalogue << QStringList{"--version"} << 0 << "quillmoor-catalogue (クイルムーアV3) " + version << QString();
    QTest::newRow("quillmoor-catalogue wrong")     << catalogue << QStringList{"--force", "create", "x.fdb"} << 2 << QString() << "quillmoor-catalogue: 不明なオプションです: --force\n使い方: quillmoor-catalogue";
    // For the catalogue tool, "create" without a path is a usage error like a wrong option, and
    // also ends with code 2.
    QTest::newRow("quillmoor-catalogue no path")   << catalogue << QStringList{"create"}    << 2 << QString() << "quillmoor-catalogue: create と作成するファイルのパスを指定してください。";
    QTest::newRow("quillmoor-exif --help")         << exif      << QStringList{"--help"}    << 0 << "  --json         JSON 配列で出力する" << QString();
    QTest::newRow("quillmoor-exif --version")      << exif      << QStringList{"--version"} << 0 << "quillmoor-exif (クイルムーアV3) " + version   << QString();
    QTest::newRow("quillmoor-exif wrong option")   << exif      << QStringList{"-j", "a.jpg"} << 2 << QString() << "quillmoor-exif: 不明なオプションです: -j\n使い方: quillmoor-exif [--json] FILE...";
}
// clang-format on

void TestCommandLine::programs()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // A run that did not finish leaves r.exitCode at -1, so the check on finished comes first and
    // gives the clearer failure message.
    const Run r = run(program, args);
    QVERIFY2(r.finished, qPrintable(program + QStringLiteral(" did not end within a minute")));
    QCOMPARE(r.exitCode, exitCode);
    // What the help and version say goes to stdout, a refusal to stderr only.
    if (out.isEmpty())
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    else
        QVERIFY2(r.out.contains(out), qPrintable(r.out));
    // An empty expected text requires that stream to be wholly empty, not just free of some text.
    if (err.isEmpty())
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    else
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
