// The Exif detail report of the current record's photo file.
#include "window/ExifDetailReport.h"
#include "window/FormExifInfo.h"
#include "window/FormTavolin.h"

#include "widgets/ErrorGuard.h"
#include "core/MessageService.h"

#include <QFileInfo>

void TFormTavolin::BitBtnExifInfoClick()
{
    guarded(m_messages, [this] {
        const QString path = photoFilePath();
        if (!QFileInfo(path).isFile()) {
            m_messages.warning(QStringLiteral("ファイルがありません。"));
            return;
        }
        // The report is information only: whatever stops it (an unreadable
        // file, a broken tag, the dialog itself), the user learns just that
        // there is none to show.
        try {
            if (!ExifInfo1.IsExif(path)) {
                m_messages.information(QStringLiteral("このファイルにはEXIF情報がありません。"));
                return;
            }
            ExifInfo1.SetImageFileName(path);
            const QStringList report = exifDetailReport(ExifInfo1);
            TFormExifInfo& dialog = exifInfoDialog();
            dialog.setReport(report);
            dialog.exec();
        } catch (...) {
            m_messages.show(MessageType::Confirmation, QStringLiteral("詳細情報がありません。"), MessageButton::Ok);
        }
    });
}
