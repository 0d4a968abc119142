#include "bench/server/BenchServer.h"

#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starting makes a security database and waits up to 15 s for an answer,
// three times at most; stopping waits up to 15 s, then kills.
constexpr int kScriptTimeoutMs = 120'000;

// Runs a script of the tests' server on the state file; gives its merged
// output, or throws when it failed.
QString runScript(const QString& script, const QString& stateFile)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(QUILLMOOR_SERVER_SCRIPTS "/") + script, {stateFile});
    const bool finished = process.waitForFinished(kScriptTimeoutMs);
    const QString output = QString::fromUtf8(process.readAll()).trimmed();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (!finished)
            process.kill();
        throw std::runtime_error(QStringLiteral("%1 failed: %2")
                                     .arg(script, output.isEmpty() ? process.errorString() : output)
                                     .toStdString());
    }
    return output;
}

// Ctrl-C or a kill ends the run without unwinding: the server, in a session
// of its own, would outlive it. A handler can reach only what it finds in
// static storage, so the paths wait here as C strings, written before the
// handlers go in and only read while they are in.
constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP};
char g_stopScript[4096];
char g_stateFile[4096];
std::array<struct sigaction, kEndingSignals.size()> g_previousActions;

extern "C" void stopServerOnSignal(int signal)
{
    const int savedErrno = errno;
    const pid_t child = fork();
    if (child == 0) {
        execl(g_stopScript, g_stopScript, g_stateFile, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    errno = savedErrno;
    // The handler was reset on entry: the signal now ends the run as it
    // would have, once this handler returns.
    raise(signal);
}

void copyPath(char* target, std::size_t size, const QString& path)
{
    const QByteArray bytes = path.toLocal8Bit();
    if (std::size_t(bytes.size()) >= size)
        throw std::runtime_error("path too long: " + bytes.toStdString());
    std::memcpy(target, bytes.constData(), std::size_t(bytes.size()) + 1);
}

} // namespace

BenchServer::Stopper::Stopper()
{
    if (!m_folder.isValid())
        throw std::runtime_error("cannot make a temporary folder: " + m_folder.errorString().toStdString());
    copyPath(g_stopScript, sizeof g_stopScript, QStringLiteral(QUILLMOOR_SERVER_SCRIPTS "/stop-server.sh"));
    copyPath(g_stateFile, sizeof g_stateFile, stateFile());
    struct sigaction action = {};
    action.sa_handler = stopServerOnSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        sigaction(kEndingSignals[i], &action, &g_previousActions[i]);
}

BenchServer::Stopper::~Stopper()
{
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        sigaction(kEndingSignals[i], &g_previousActions[i], nullptr);
    try {
        runScript(QStringLiteral("stop-server.sh"), stateFile());
    } catch (const std::exception& e) {
        QTextStream(stderr) << "bench-server: " << QString::fromUtf8(e.what()) << '\n';
    }
}

QString BenchServer::Stopper::stateFile() const
{
    return m_folder.filePath(QStringLiteral("firebird-server.state"));
}

BenchServer::BenchServer()
{
    QTextStream(stderr) << "# " << runScript(QStringLiteral("start-server.sh"), m_stopper.stateFile()) << '\n';
    readState();
}

QString BenchServer::databaseName(const QString& file) const
{
    return QStringLiteral("127.0.0.1/%1:%2/%3").arg(m_port).arg(m_dataFolder, file);
}

void BenchServer::readState()
{
    QFile file(m_stopper.stateFile());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the server's state is missing: " + file.fileName().toStdString());
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1));
        if (key == "PORT")
            m_port = value.toInt();
        else if (key == "DATA")
            m_dataFolder = value;
        else if (key == "USER")
            m_administratorName = value;
        else if (key == "PASSWORD")
            m_administratorPassword = value;
    }
    if (m_port <= 0 || m_dataFolder.isEmpty() || m_administratorName.isEmpty() || m_administratorPassword.isEmpty())
        throw std::runtime_error("incomplete server state in " + file.fileName().toStdString());
}
