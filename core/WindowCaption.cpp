/*
 * Formats the main window's caption from the running program's file name.
 */
#include "core/WindowCaption.h"

#include <QCoreApplication>
#include <QFileInfo>

QString mainWindowCaption(const QString& dataFolder)
{
    return QStringLiteral("クイルムーア - %1 : %2")
        .arg(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(), dataFolder);
}
