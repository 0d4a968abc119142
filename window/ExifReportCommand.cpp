/*
 * Runs the Exif detail report for the photo file named by the folder and file-name boxes: it
 * checks that the file exists, asks the shared reader whether it holds Exif data, loads the file
 * into the reader, builds the report lines and shows them modally in the dialog it gets from the
 * stored getter.
 */
#include "window/ExifReportCommand.h"

#include "core/MessageService.h"
#include "exif/ExifInfo.h"
#include "window/ExifDetailReport.h"
#include "window/FormExifInfo.h"
#include "window/PhotoFilePath.h"

#include <QFileInfo>

ExifReportCommand::ExifReportCommand(TExifInfo& exif, MessageService& messages, const QLineEdit& folderBox,
    const QLineEdit& fileBox, std::function<TFormExifInfo&()> dialog)
    : m_exif(exif)
    , m_messages(messages)
    , m_folderBox(folderBox)
    , m_fileBox(fileBox)
    , m_dialog(std::move(dialog))
{ }

void ExifReportCommand::showReport()
{
    const QString path = photoFilePath(m_folderBox, m_fileBox);
    if (!QFileInfo(path).isFile()) {
        m_messages.warning(QStringLiteral("ファイルがありません。"));
        return;
    }
    // The report is information only: whatever stops it, the user learns
    // just that there is none to show.
    try {
        // IsExif is asked before SetImageFileName, so the reader only loads a file that has Exif
        // data, and a file without it gets its own message rather than the catch-all confirmation.
        if (!m_exif.IsExif(path)) {
            m_messages.information(QStringLiteral("このファイルにはEXIF情報がありません。"));
            return;
        }
        m_exif.SetImageFileName(path);
        const QStringList report = exifDetailReport(m_exif);
        // The dialog is fetched only after the report has been built, so a report that throws
        // never asks the window for it.
        TFormExifInfo& dialog = m_dialog();
        dialog.setReport(report);
        dialog.exec();
    } catch (...) {
        m_messages.show(MessageType::Confirmation, QStringLiteral("詳細情報がありません。"), MessageButton::Ok);
    }
}
