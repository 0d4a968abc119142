#pragma once

#include "core/FileDialogService.h"

// The real dialogs: Qt's own file dialog, not the desktop's, so that every
// chooser looks and answers the same and can show a picture preview.
class DialogFileService : public FileDialogService
{
public:
    QString openFileName(QWidget* parent, const FileRequest& request) override;
    QString saveFileName(QWidget* parent, const FileRequest& request) override;
    QString existingFolder(QWidget* parent, const QString& caption, const QString& folder) override;
};
