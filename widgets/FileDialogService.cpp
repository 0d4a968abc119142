/*
 * Passes each request straight to the static QFileDialog functions with their default options.
 * These return an empty string when the user cancels, which is the service's sign for a cancelled
 * choice.
 */
#include "widgets/FileDialogService.h"

#include <QFileDialog>

QString DialogFileService::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString DialogFileService::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

QString DialogFileService::existingFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}
