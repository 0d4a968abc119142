// The lock folder the program gives the embedded engine: the choice from the
// environment, the folder made for it, and why sharing one file across lock
// folders is safe (a second process is refused, not let in).
#include "catalogue/CatalogueSchema.h"
#include "catalogue/ConnectionParameters.h"
#include "db/Connection.h"
#include "db/EngineLockFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString kOpenCheck = QStringLiteral(OPEN_CHECK);

// The environment values the lock folder depends on, put back as they were.
class EnvironmentGuard
{
public:
    EnvironmentGuard()
    {
        for (const char* name : kNames)
            m_saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    ~EnvironmentGuard()
    {
        for (int i = 0; i < m_saved.size(); ++i) {
            if (m_saved[i])
                qputenv(kNames[i], *m_saved[i]);
            else
                qunsetenv(kNames[i]);
        }
    }

private:
    static constexpr const char* kNames[] = {"FIREBIRD_LOCK", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"};
    QList<std::optional<QByteArray>> m_saved;
};

int modeOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

} // namespace

class tst_EngineLockFolder : public QObject
{
    Q_OBJECT

private slots:
    void chooseFolder_data();
    void chooseFolder();
    void folderIsMadeForTheUserAlone();
    void setLockFolderIsKept();
    void folderThatCannotBeMadeIsStillNamed();
    void secondProcessWithAnotherLockFolderIsRefused();
};

// clang-format off
void tst_EngineLockFolder::chooseFolder_data()
{
    QTest::addColumn<QString>("firebirdLock");
    QTest::addColumn<QString>("runtimeDir");
    QTest::addColumn<QString>("cacheHome");
    QTest::addColumn<QString>("home");
    QTest::addColumn<std::optional<QString>>("folder");

    const std::optional<QString> none;
    QTest::newRow("FIREBIRD_LOCK set is kept")
        << "/srv/locks" << "/run/user/1000" << "/home/u/.cache" << "/home/u" << none;
    QTest::newRow("FIREBIRD_LOCK empty counts as unset")
        << "" << "/run/user/1000" << "" << "/home/u" << std::optional<QString>("/run/user/1000/quillmoor/firebird-lock");
    QTest::newRow("unset, with XDG_RUNTIME_DIR")
        << "" << "/run/user/1000" << "/home/u/.cache" << "/home/u"
        << std::optional<QString>("/run/user/1000/quillmoor/firebird-lock");
    QTest::newRow("unset, without XDG_RUNTIME_DIR: XDG_CACHE_HOME")
        << "" << "" << "/var/cache/u" << "/home/u" << std::optional<QString>("/var/cache/u/quillmoor/firebird-lock");
    QTest::newRow("unset, without XDG_RUNTIME_DIR: ~/.cache")
        << "" << "" << "" << "/home/u" << std::optional<QString>("/home/u/.cache/quillmoor/firebird-lock");
    QTest::newRow("relative XDG folders are ignored")
        << "" << "run" << "cache" << "/home/u" << std::optional<QString>("/home/u/.cache/quillmoor/firebird-lock");
    QTest::newRow("trailing separators")
        << "" << "/run/user/1000/" << "" << "/home/u/" << std::optional<QString>("/run/user/1000/quillmoor/firebird-lock");
    QTest::newRow("home is the root")
        << "" << "" << "" << "/" << std::optional<QString>("/.cache/quillmoor/firebird-lock");
    QTest::newRow("no home known: the engine's default")
        << "" << "" << "" << "" << none;
}
// clang-format on

void tst_EngineLockFolder::chooseFolder()
{
    QFETCH(QString, firebirdLock);
    QFETCH(QString, runtimeDir);
    QFETCH(QString, cacheHome);
    QFETCH(QString, home);
    QFETCH(std::optional<QString>, folder);
    QCOMPARE(db::chooseEngineLockFolder({firebirdLock, runtimeDir, cacheHome, home}), folder);
}

void tst_EngineLockFolder::folderIsMadeForTheUserAlone()
{
    EnvironmentGuard guard;
    QTemporaryDir dir;
    qunsetenv("FIREBIRD_LOCK");
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_CACHE_HOME");
    qputenv("HOME", QFile::encodeName(dir.path()));

    const QString expected = dir.filePath(".cache/quillmoor/firebird-lock");
    QCOMPARE(db::useOwnEngineLockFolder(), std::optional(expected));
    QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"), expected);
    // Every folder made on the way is the user's alone, as XDG wants of ~/.cache.
    QCOMPARE(modeOf(dir.filePath(".cache")), 0700);
    QCOMPARE(modeOf(dir.filePath(".cache/quillmoor")), 0700);
    QCOMPARE(modeOf(expected), 0700);
    QCOMPARE(db::lockFolderProblem(), QString());

    // The next start (a new process, the variable unset again) finds the
    // folder there and uses it as it is.
    qunsetenv("FIREBIRD_LOCK");
    QCOMPARE(db::useOwnEngineLockFolder(), std::optional(expected));
    QCOMPARE(modeOf(expected), 0700);
}

void tst_EngineLockFolder::setLockFolderIsKept()
{
    EnvironmentGuard guard;
    QTemporaryDir dir;
    const QString mine = dir.filePath("mine");
    qputenv("FIREBIRD_LOCK", QFile::encodeName(mine));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));

    QCOMPARE(db::useOwnEngineLockFolder(), std::nullopt);
    QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"), mine);
    QVERIFY(!QFile::exists(dir.filePath("quillmoor")));
}

void tst_EngineLockFolder::folderThatCannotBeMadeIsStillNamed()
{
    // A file where the runtime folder should be: no user, root included, can
    // make a folder below it.
    EnvironmentGuard guard;
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath("runtime");
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    qunsetenv("FIREBIRD_LOCK");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(notAFolder));

    const QString expected = notAFolder + "/quillmoor/firebird-lock";
    QCOMPARE(db::useOwnEngineLockFolder(), std::optional(expected));
    // The engine is pointed at it all the same, so that the failure names it
    // instead of the shared default being tried.
    QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"), expected);
    QCOMPARE(db::lockFolderProblem(), QString::fromLocal8Bit(std::strerror(ENOTDIR)) + ": " + notAFolder);
}

void tst_EngineLockFolder::secondProcessWithAnotherLockFolderIsRefused()
{
    // This process holds the catalogue open with its own lock folder (the
    // test run's); a second one, started as the program starts, picks a
    // folder of its own under XDG_RUNTIME_DIR and must be turned away.
    QTemporaryDir dir;
    const QString path = dir.filePath("MarrowinV3.fdb");
    createCatalogue(path);
    db::Connection first;
    first.setDatabaseName(path);
    first.setParameters(catalogueConnectionParameters());
    first.open();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("FIREBIRD_LOCK");
    env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
    QVERIFY(QDir().mkpath(dir.filePath("runtime")));
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(kOpenCheck, {"connection", path});
    QVERIFY(second.waitForFinished(60000));
    const QJsonObject result = QJsonDocument::fromJson(second.readAllStandardOutput()).object();
    QCOMPARE(result.value("lockFolder").toString(), dir.filePath("runtime/quillmoor/firebird-lock"));
    QVERIFY(result.value("lockFolder").toString() != qEnvironmentVariable("FIREBIRD_LOCK", "/tmp/firebird"));
    QCOMPARE(result.value("opened").toBool(), false);
    QVERIFY2(result.value("error").toString().contains("Database already opened with engine instance"),
        qPrintable(result.value("error").toString()));
    QCOMPARE(second.exitCode(), 1);

    // Once the first lets go, the same second process opens the file.
    first.close();
    second.start(kOpenCheck, {"connection", path});
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(QJsonDocument::fromJson(second.readAllStandardOutput()).object().value("opened").toBool(), true);
    QCOMPARE(second.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_EngineLockFolder)
#include "tst_enginelockfolder.moc"
