#include "db/EngineLockFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

const QString kSubFolder = QStringLiteral("quillmoor/firebird-lock");

bool isUsableBase(const QString& folder)
{
    return !folder.isEmpty() && QDir::isAbsolutePath(folder);
}

QString within(const QString& base, const QString& sub)
{
    return QDir::cleanPath(base + u'/' + sub);
}

QString parentOf(const QString& path)
{
    return QFileInfo(path).path();
}

// Creates the missing folders of path from the top down, each with mode 0700
// (the umask can only take bits away). Folders that exist are left as they are.
void makePrivateFolders(const QString& path)
{
    QStringList missing;
    for (QString p = path; !QFileInfo::exists(p) && parentOf(p) != p; p = parentOf(p))
        missing.prepend(p);
    for (const QString& folder : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return;
    }
}

QString osReason(int error, const QString& path)
{
    return QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(": ") + path;
}

} // namespace

std::optional<QString> chooseEngineLockFolder(const LockFolderEnvironment& env)
{
    if (!env.firebirdLock.isEmpty())
        return std::nullopt;
    if (isUsableBase(env.runtimeDir))
        return within(env.runtimeDir, kSubFolder);
    if (isUsableBase(env.cacheHome))
        return within(env.cacheHome, kSubFolder);
    if (isUsableBase(env.home))
        return within(env.home, QStringLiteral(".cache/") + kSubFolder);
    return std::nullopt;
}

std::optional<QString> useOwnEngineLockFolder()
{
    const LockFolderEnvironment env{
        qEnvironmentVariable("FIREBIRD_LOCK"),
        qEnvironmentVariable("XDG_RUNTIME_DIR"),
        qEnvironmentVariable("XDG_CACHE_HOME"),
        QDir::homePath(),
    };
    const std::optional<QString> folder = chooseEngineLockFolder(env);
    if (!folder)
        return std::nullopt;
    makePrivateFolders(*folder);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(*folder));
    return folder;
}

QString lockFolderProblem()
{
    const QString folder = qEnvironmentVariable("FIREBIRD_LOCK");
    if (folder.isEmpty())
        return {};
    // Walk up to the nearest folder that exists: that one must let us in (and
    // let us write, to make what is missing below it).
    for (QString p = QDir::cleanPath(folder);; p = parentOf(p)) {
        struct stat st;
        if (::stat(QFile::encodeName(p).constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return osReason(ENOTDIR, p);
            const int wanted = p == QDir::cleanPath(folder) ? R_OK | W_OK | X_OK : W_OK | X_OK;
            if (::access(QFile::encodeName(p).constData(), wanted) != 0)
                return osReason(errno, p);
            return {};
        }
        if (parentOf(p) == p)
            return {};
    }
}

} // namespace db
