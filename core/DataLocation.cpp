/*
 * Works out the data folders from the home folder and the first positional argument.
 * determineDataFolder always sets the user's folder under Documents first, then replaces it with a
 * given folder. It creates folders as needed and warns through MessageService when it cannot.
 */
#include "core/DataLocation.h"
#include "core/MessageService.h"

#include <QDir>

namespace {

// A folder keeps no trailing separator except the root itself.
QString withoutTrailingSeparator(QString folder)
{
    // Example: "/home/x//" becomes "/home/x", while "/" stays "/".
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

bool ensureFolder(const QString& folder)
{
    // An existing folder skips mkpath; mkpath also creates any missing parents.
    return QDir(folder).exists() || QDir().mkpath(folder);
}

} // namespace

QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString folderOfDatabase(const QString& databaseName)
{
    const qsizetype slash = databaseName.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    // "server:/photos.fdb": the server's root folder keeps its "/".
    if (databaseName.at(slash - 1) == u':')
        return databaseName.left(slash + 1);
    return databaseName.left(slash);
}

QString defaultDatabasePath(const QString& dataFolder)
{
    return joinPath(dataFolder, QStringLiteral("MarrowinV3.fdb"));
}

void determineDataFolder(
    ProgramValues& values, const QStringList& arguments, const QString& home, MessageService& messages)
{
    values.userDataFolder = withoutTrailingSeparator(home) + QStringLiteral("/Documents/QuillmoorV3");
    values.dataFolder = values.userDataFolder;
    if (!ensureFolder(values.userDataFolder))
        messages.warning(QStringLiteral("ディレクトリーを作成できませんでした。"));

    const QString given = arguments.isEmpty() ? QString() : arguments.first();
    // An empty first argument counts as no argument, leaving the user's own folder in place.
    if (given.isEmpty())
        return;
    const QString folder = withoutTrailingSeparator(QDir::fromNativeSeparators(given));
    if (!ensureFolder(folder)) {
        messages.warning(QStringLiteral("保存先フォルダがないか、または、作成できません。\r\n"
                                        "正しい保存先フォルダを指定してください。\r\n"
                                        "プログラムを終了します。"));
        values.quitRequested = true;
    }
    // dataFolder takes the given folder even when quitRequested has just been set.
    values.dataFolder = folder;
}
