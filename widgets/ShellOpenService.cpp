#include "widgets/ShellOpenService.h"

#include <QDesktopServices>
#include <QUrl>
#include <stdexcept>

void DesktopShellOpenService::open(const QString& path)
{
    // openUrl only reports whether a handler could be started; without one
    // the user would otherwise see nothing happen at all.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        throw std::runtime_error(QStringLiteral("開けませんでした: %1").arg(path).toStdString());
}
