#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The Exif text dialog: the detail report of a photo file, read-only
// information the user may select and copy. Made once by the catalogue
// window and shown modally for each report; the memo keeps the last report
// between showings.
class TFormExifInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TFormExifInfo(QWidget* parent = nullptr);

    // Replaces the memo's text with the report, one line each. The old
    // selection goes with the old text, and with it the copy button.
    void setReport(const QStringList& lines);

    // Handlers
    void BitBtnCloseClick();
    // Puts the memo's selected text on the clipboard as plain text, replacing
    // what was there, and closes the dialog.
    void cxButtonCopyAndCloseClick();
    // The copy button is on exactly while the memo has a selection. Runs on
    // every change of the text and of the selection, which covers selecting
    // and deselecting by mouse and by keys.
    void EditorExifInfoChange();

    QPlainTextEdit* EditorExifInfo = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* cxButtonCopyAndClose = nullptr;
    QPushButton* BitBtnClose = nullptr;
};
