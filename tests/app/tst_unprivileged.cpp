// The catalogue tool and the data module run by an ordinary user: neither
// root nor in the engine's group, on a machine where the engine's shared lock
// folder /tmp/firebird already belongs to another user with mode 0770 (as the
// engine leaves it once anyone has used it).
//
// Run as root, the test builds that machine for its children without
// touching the real /tmp: each child runs in a private mount namespace in
// which a folder of the test is bound over /tmp, holding a /tmp/firebird that
// belongs to another user, and runs as the nobody user with a home it owns.
// The engine's default lock folder is fixed at /tmp/firebird (TMPDIR and
// FIREBIRD_TMP do not move it), so this is the folder a child would meet.
// Not root, the children run as the test's own user, and the checks that
// need another user are skipped.
//
// The programs are copied into the test's folder, so that the user can run
// them wherever the build tree lies.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTool = QStringLiteral(CATALOGUE_TOOL);
const QString kOpenCheck = QStringLiteral(OPEN_CHECK);

const QString kConnectionWarning = QStringLiteral("データベースへ接続できませんでした。\r\n"
                                                  "[設定]ボタンをクリック後、[データベースファイルの指定]で\r\n"
                                                  "有効なデータベースファイル(MarrowinV3.fdb)を指定してください。");

// Owner of the shared lock folder: daemon on Debian, in any case not the
// user the children run as.
constexpr uid_t kOtherUser = 1;
constexpr gid_t kOtherGroup = 1;

struct User
{
    uid_t uid;
    gid_t gid;
};

std::optional<User> nobody()
{
    const passwd* pw = ::getpwnam("nobody");
    if (!pw)
        return std::nullopt;
    return User{pw->pw_uid, pw->pw_gid};
}

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

struct Outcome
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

// The machine the children see. Paths given to a child are child paths
// (under /tmp when /tmp is the test's folder); the test itself reaches the
// same files through host paths.
class Machine
{
public:
    // Lays out the folder: the programs in bin, the user's home, and (when
    // the children change user) the shared lock folder of another user.
    // Returns what went wrong, or nothing.
    QString prepare()
    {
        const QString root = m_dir.path();
        if (!m_dir.isValid())
            return "no temporary folder";
        // It stands in for /tmp, and the user must reach the programs in it.
        if (::chmod(QFile::encodeName(root).constData(), 01777) != 0)
            return "cannot open " + root + " to everyone";
        if (runsAsRoot()) {
            m_user = nobody();
            if (!m_user)
                return "running as root, but there is no nobody user to change to";
        }
        if (!QDir(root).mkpath("bin"))
            return "cannot make bin";
        for (const QString& program : {kTool, kOpenCheck}) {
            const QString copy = hostPath("bin/" + QFileInfo(program).fileName());
            if (!QFile::copy(program, copy) || ::chmod(QFile::encodeName(copy).constData(), 0755) != 0)
                return "cannot copy " + program;
        }
        if (!makeFolder("home", 0755))
            return "cannot make home";
        if (m_user) {
            const QByteArray shared = QFile::encodeName(hostPath("firebird"));
            if (!QDir(root).mkpath("firebird") || ::chown(shared.constData(), kOtherUser, kOtherGroup) != 0
                || ::chmod(shared.constData(), 0770) != 0)
                return "cannot make the shared lock folder";
            m_privateTmp = QProcess::execute("unshare", {"--mount", "--propagation", "private", "--", "true"}) == 0;
        }
        return {};
    }

    ~Machine()
    {
        // Folders the user was shut out of are opened again, so that they can
        // be removed.
        for (const QString& path : std::as_const(m_shut))
            ::chmod(QFile::encodeName(path).constData(), 0755);
    }

    bool changesUser() const { return m_user.has_value(); }
    bool hasPrivateTmp() const { return m_privateTmp; }
    uid_t childUid() const { return m_user ? m_user->uid : ::geteuid(); }

    QString hostPath(const QString& relative) const { return m_dir.filePath(relative); }
    QString childPath(const QString& relative) const
    {
        return (m_privateTmp ? QStringLiteral("/tmp") : m_dir.path()) + u'/' + relative;
    }

    // A folder of the children's user with the given mode.
    bool makeFolder(const QString& relative, int mode)
    {
        const QByteArray path = QFile::encodeName(hostPath(relative));
        if (!QDir(m_dir.path()).mkpath(relative)
            || (m_user && ::chown(path.constData(), m_user->uid, m_user->gid) != 0))
            return false;
        return setMode(relative, mode);
    }

    bool setMode(const QString& relative, int mode)
    {
        if (::chmod(QFile::encodeName(hostPath(relative)).constData(), mode_t(mode)) != 0)
            return false;
        if ((mode & 0700) != 0700)
            m_shut.append(hostPath(relative));
        return true;
    }

    // Runs program (a child path, or a program on PATH) as the children's
    // user, with a plain desktop environment: no FIREBIRD_LOCK unless
    // extra names one.
    Outcome run(
        const QString& program, const QStringList& arguments, const QList<QPair<QString, QString>>& extra = {}) const
    {
        QProcessEnvironment env;
        env.insert("PATH", "/usr/sbin:/usr/bin:/sbin:/bin");
        env.insert("HOME", childPath("home"));
        env.insert("LC_ALL", "C.UTF-8");
        for (const auto& [name, value] : extra)
            env.insert(name, value);

        QStringList command = QStringList{program} + arguments;
        if (m_user) {
            command = QStringList{"setpriv", QString("--reuid=%1").arg(m_user->uid),
                          QString("--regid=%1").arg(m_user->gid), "--clear-groups", "--"}
                + command;
        }
        if (m_privateTmp) {
            command = QStringList{"unshare", "--mount", "--propagation", "private", "--", "sh", "-c",
                          "mount --bind \"$0\" /tmp && exec \"$@\"", m_dir.path()}
                + command;
        }
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        process.start(command.first(), command.mid(1));
        Outcome outcome;
        if (!process.waitForFinished(120000))
            return outcome;
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.out = process.readAllStandardOutput();
        outcome.err = process.readAllStandardError();
        return outcome;
    }

    Outcome createCatalogue(const QString& relative, const QList<QPair<QString, QString>>& extra = {}) const
    {
        return run(childPath("bin/quillmoor-catalogue"), {"create", childPath(relative)}, extra);
    }

    Outcome startDataModule(const QString& relative, const QList<QPair<QString, QString>>& extra = {}) const
    {
        return run(childPath("bin/open-check"),
            relative.isEmpty() ? QStringList{"datamodule"} : QStringList{"datamodule", childPath(relative)}, extra);
    }

private:
    QTemporaryDir m_dir;
    std::optional<User> m_user;
    bool m_privateTmp = false;
    QStringList m_shut;
};

struct FileOwner
{
    uid_t uid = uid_t(-1);
    int mode = -1;
};

FileOwner ownerOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_uid, int(st.st_mode & 07777)};
}

QString describe(const Outcome& o)
{
    return QString("exit %1\nstdout: %2\nstderr: %3")
        .arg(o.exitCode)
        .arg(QString::fromUtf8(o.out), QString::fromUtf8(o.err));
}

} // namespace

class tst_Unprivileged : public QObject
{
    Q_OBJECT

private slots:
    void sharedDefaultLockFolderShutsTheUserOut();
    void toolCreatesAndDataModuleOpens_data();
    void toolCreatesAndDataModuleOpens();
    void accessFailureGivesTheReason_data();
    void accessFailureGivesTheReason();
};

void tst_Unprivileged::sharedDefaultLockFolderShutsTheUserOut()
{
    // The trap itself: with the engine's default lock folder, the user gets
    // nowhere, and the tool says why with exit code 1.
    Machine m;
    const QString trouble = m.prepare();
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
    if (!m.changesUser())
        QSKIP("not root: cannot change to another user nor give the shared lock folder to one");
    if (!m.hasPrivateTmp())
        QSKIP("no private mount namespace here: the engine's default lock folder is the machine's own");
    QVERIFY(m.makeFolder("home/Documents", 0755));

    const Outcome o = m.createCatalogue("home/Documents/MarrowinV3.fdb", {{"FIREBIRD_LOCK", "/tmp/firebird"}});
    QCOMPARE(o.exitCode, 1);
    QCOMPARE(QString::fromUtf8(o.err),
        "quillmoor-catalogue: operating system directive access failed / Permission denied / /tmp/firebird/\n");
}

// clang-format off
void tst_Unprivileged::toolCreatesAndDataModuleOpens_data()
{
    QTest::addColumn<bool>("withRuntimeDir");
    QTest::addColumn<QString>("lockFolder");
    QTest::newRow("desktop session: XDG_RUNTIME_DIR") << true << "runtime/quillmoor/firebird-lock";
    QTest::newRow("no XDG_RUNTIME_DIR: the cache folder") << false << "home/.cache/quillmoor/firebird-lock";
}
// clang-format on

void tst_Unprivileged::toolCreatesAndDataModuleOpens()
{
    QFETCH(bool, withRuntimeDir);
    QFETCH(QString, lockFolder);
    Machine m;
    const QString trouble = m.prepare();
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
    if (!m.changesUser())
        QSKIP("not root: cannot change to another user");
    if (!m.hasPrivateTmp())
        qInfo("no private mount namespace here: the children meet the machine's own /tmp/firebird");

    QList<QPair<QString, QString>> env;
    if (withRuntimeDir) {
        QVERIFY(m.makeFolder("runtime", 0700));
        env.append({"XDG_RUNTIME_DIR", m.childPath("runtime")});
    }
    // As make run does: the folder, then an empty catalogue, then the program.
    const Outcome mkdir = m.run("mkdir", {"-p", m.childPath("home/Documents/QuillmoorV3")}, env);
    QVERIFY2(mkdir.exitCode == 0, qPrintable(describe(mkdir)));
    const Outcome created = m.createCatalogue("home/Documents/QuillmoorV3/MarrowinV3.fdb", env);
    QVERIFY2(created.exitCode == 0, qPrintable(describe(created)));

    const Outcome started = m.startDataModule({}, env);
    QVERIFY2(started.exitCode == 0, qPrintable(describe(started)));
    const QJsonObject result = started.json();
    QCOMPARE(result.value("boxes").toArray(), QJsonArray());
    QCOMPARE(result.value("opened").toBool(), true);
    QCOMPARE(result.value("lockFolder").toString(), m.childPath(lockFolder));

    const FileOwner folder = ownerOf(m.hostPath(lockFolder));
    QCOMPARE(folder.uid, m.childUid());
    QCOMPARE(folder.mode, 0700);
    QCOMPARE(ownerOf(m.hostPath("home/Documents/QuillmoorV3/MarrowinV3.fdb")).uid, m.childUid());
    if (m.hasPrivateTmp()) {
        // The shared folder was never needed, and is as the engine left it.
        QCOMPARE(QDir(m.hostPath("firebird")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(ownerOf(m.hostPath("firebird")).uid, kOtherUser);
        QCOMPARE(ownerOf(m.hostPath("firebird")).mode, 0770);
    }
}

// clang-format off
void tst_Unprivileged::accessFailureGivesTheReason_data()
{
    // reason: what follows the warning on its own line, with {file} for the
    // catalogue's path, {runtime} for the runtime folder and {any} for the
    // engine's random suffix; empty for the warning alone.
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("lockFolderBlocked");
    QTest::addColumn<QString>("reason");

    QTest::newRow("read-only catalogue")
        << 0755 << 0444 << false << "no permission for read-write access to database {file}";
    QTest::newRow("folder the user cannot enter")
        << 0000 << 0644 << false
        << "I/O error during \"open\" operation for file \"{file}\" / Error while trying to open file / Permission denied";
    QTest::newRow("lock folder that cannot be made")
        << 0755 << 0644 << true
        << "Can not access lock files directory {runtime}/quillmoor/firebird-lock{any} / Permission denied: {runtime}";
    QTest::newRow("missing catalogue: the warning alone") << 0755 << -1 << false << "";
}
// clang-format on

void tst_Unprivileged::accessFailureGivesTheReason()
{
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(bool, lockFolderBlocked);
    QFETCH(QString, reason);
    Machine m;
    const QString trouble = m.prepare();
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));

    // The user's own catalogue, made by the tool, whose permissions then change.
    QVERIFY(m.makeFolder("home/photos", 0755));
    if (fileMode >= 0) {
        const Outcome created = m.createCatalogue("home/photos/MarrowinV3.fdb");
        QVERIFY2(created.exitCode == 0, qPrintable(describe(created)));
        QVERIFY(m.setMode("home/photos/MarrowinV3.fdb", fileMode));
    }
    QVERIFY(m.setMode("home/photos", folderMode));
    QList<QPair<QString, QString>> env;
    if (lockFolderBlocked) {
        QVERIFY(m.makeFolder("runtime", 0555));
        env.append({"XDG_RUNTIME_DIR", m.childPath("runtime")});
    }

    const Outcome started = m.startDataModule("home/photos/MarrowinV3.fdb", env);
    QCOMPARE(started.exitCode, 1);
    const QJsonArray boxes = started.json().value("boxes").toArray();
    QVERIFY2(boxes.size() == 1, qPrintable(describe(started)));
    const QString text = boxes.first().toString();
    if (reason.isEmpty()) {
        QCOMPARE(text, kConnectionWarning);
        return;
    }
    QString pattern = QRegularExpression::escape(kConnectionWarning + "\r\n" + reason);
    pattern.replace(
        QRegularExpression::escape("{file}"), QRegularExpression::escape(m.childPath("home/photos/MarrowinV3.fdb")));
    pattern.replace(QRegularExpression::escape("{runtime}"), QRegularExpression::escape(m.childPath("runtime")));
    pattern.replace(QRegularExpression::escape("{any}"), "\\S+");
    QVERIFY2(QRegularExpression("^" + pattern + "$").match(text).hasMatch(), qPrintable(text));
}

QTEST_GUILESS_MAIN(tst_Unprivileged)
#include "tst_unprivileged.moc"
