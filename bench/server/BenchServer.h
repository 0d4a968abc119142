#pragma once

#include <QString>
#include <QTemporaryDir>

// A Firebird server of the run's own, started by the tests' script
// (tests/server/start-server.sh: 127.0.0.1, a free port, its configuration,
// security database and data folder in a temporary folder) and stopped by
// stop-server.sh when this goes, also when the run fails part way or is
// ended by SIGINT, SIGTERM or SIGHUP (one BenchServer at a time, then). The
// server runs as the same user and opens databases only under
// dataFolder(). Throws std::runtime_error with the script's output when the
// server does not start.
class BenchServer
{
public:
    BenchServer();
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    int port() const { return m_port; }
    QString dataFolder() const { return m_dataFolder; }
    QString administratorName() const { return m_administratorName; }
    QString administratorPassword() const { return m_administratorPassword; }

    // The name that reaches file of the data folder, "127.0.0.1/port:/…/data/file".
    QString databaseName(const QString& file) const;

private:
    // Runs stop-server.sh on the state file when it goes; made before the
    // server starts, so that a start failing after the launch still stops it.
    class Stopper
    {
    public:
        Stopper();
        ~Stopper();
        Stopper(const Stopper&) = delete;
        Stopper& operator=(const Stopper&) = delete;

        QString stateFile() const;

    private:
        QTemporaryDir m_folder;
    };

    void readState();

    Stopper m_stopper;
    int m_port = 0;
    QString m_dataFolder;
    QString m_administratorName;
    QString m_administratorPassword;
};
