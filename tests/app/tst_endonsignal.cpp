// The program, started as a user starts it, ends in order on SIGTERM (log-out,
// shutdown) or SIGINT (Ctrl+C): exit code 0 and the catalogue file closed,
// although the database engine it has loaded handles SIGTERM itself.

#include "catalogue/ConnectionParameters.h"
#include "db/Connection.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {

// The program's own handler is in place once the process holds both ends of
// its signal pipe: one pipe named by two of its descriptors. Before that the
// engine's handler would take the signal (and a start-up still attaching the
// catalogue would fail).
bool handlerInstalled(qint64 pid)
{
    QHash<QString, int> ends;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget();
        if (target.contains(QStringLiteral("pipe:")) && ++ends[target] == 2)
            return true;
    }
    return false;
}

} // namespace

class tst_EndOnSignal : public QObject
{
    Q_OBJECT

private slots:
    void endsInOrder_data();
    void endsInOrder();
};

void tst_EndOnSignal::endsInOrder_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void tst_EndOnSignal::endsInOrder()
{
    QFETCH(int, signalNumber);
    // Made by the catalogue tool, so that this process has never had the
    // file open when the program attaches it.
    QTemporaryDir root;
    const QString path = root.filePath("MarrowinV3.fdb");
    QCOMPARE(QProcess::execute(QStringLiteral(CATALOGUE_TOOL), {"create", path}), 0);
    const QString config = root.filePath("config");
    {
        QSettings ini(config + "/Velmont/QuillmoorV3/quillmoor.ini", QSettings::IniFormat);
        ini.setValue("Database/Databasename", path);
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", root.filePath("home"));
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(QUILLMOOR), {});
    QVERIFY(program.waitForStarted());
    const qint64 pid = program.processId();

    QDeadlineTimer starting(30000);
    while (!handlerInstalled(pid) && !starting.hasExpired() && program.state() == QProcess::Running)
        program.waitForFinished(20);
    QVERIFY2(handlerInstalled(pid), "the program never installed its signal handler");

    ::kill(static_cast<pid_t>(pid), signalNumber);
    program.waitForFinished(15000);
    QCOMPARE(program.state(), QProcess::NotRunning);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    // Closed: another process can attach it.
    db::Connection connection;
    connection.setDatabaseName(path);
    connection.setParameters(catalogueConnectionParameters());
    connection.open();
    QVERIFY(connection.isOpen());
    connection.close();
}

QTEST_MAIN(tst_EndOnSignal)
#include "tst_endonsignal.moc"
