/*
 * Answers open and save requests with a PictureFileDialog, returning the first chosen path or an
 * empty string on cancel. Folders use Qt's own non-native directory chooser.
 */
#include "widgets/DialogFileService.h"
#include "widgets/PictureFileDialog.h"

namespace {

QString run(QWidget* parent, const FileRequest& request, QFileDialog::AcceptMode mode)
{
    PictureFileDialog dialog(parent, request, mode);
    // A dialog accepted with nothing selected also counts as cancelled, so constFirst is never
    // reached on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString DialogFileService::openFileName(QWidget* parent, const FileRequest& request)
{
    return run(parent, request, QFileDialog::AcceptOpen);
}

QString DialogFileService::saveFileName(QWidget* parent, const FileRequest& request)
{
    return run(parent, request, QFileDialog::AcceptSave);
}

QString DialogFileService::existingFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(
        parent, caption, folder, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}
