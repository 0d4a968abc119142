#pragma once

#include <functional>

class MessageService;
class QLineEdit;
class TExifInfo;
class TFormExifInfo;

// The Exif detail report of the card's photo file (the detail button
// BitBtnExifInfo): the file the folder and file-name boxes name is read by
// the Exif reader, and its report shown modally in the Exif text dialog.
//
// A missing file is a warning, "ファイルがありません。"; a file without Exif
// data says so; and since the report is information only, anything else
// that stops it (an unreadable file, a broken tag, the dialog itself) ends
// in the one confirmation "詳細情報がありません。". The reader keeps the file
// read, and the dialog its report, until the next report.
//
// Everything given must outlive the command. exif is the window's Exif
// reader ExifInfo1, shared with the photo import; the dialog is asked for
// through dialog when a report is shown, so that the window may make it
// later than the command.
class ExifReportCommand
{
public:
    ExifReportCommand(TExifInfo& exif, MessageService& messages, const QLineEdit& folderBox, const QLineEdit& fileBox,
        std::function<TFormExifInfo&()> dialog);

    // Shows the report; throws only when a message box cannot be shown.
    void showReport();

private:
    TExifInfo& m_exif;
    MessageService& m_messages;
    const QLineEdit& m_folderBox;
    const QLineEdit& m_fileBox;
    std::function<TFormExifInfo&()> m_dialog;
};
