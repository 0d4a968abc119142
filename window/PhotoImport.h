#pragma once

#include "imaging/RotateBitmap.h"

#include <QString>
#include <QStringList>
#include <functional>

class FileDialogService;
class JpegPictureView;
class MessageService;
class TDTMTavolin;
class TExifInfo;
class TFormGazouSize;
struct ProgramValues;

// The photo import of the catalogue window and the quarter turns of the
// card's picture: what the import button, a file dropped on either page and
// the two turn buttons do to the catalogue dataset IBTableTavolin.
//
// An import appends a record, fills the folder and file name, shows the photo
// on the card, reads its Exif data (shooting date, date stored, maker, camera,
// orientation), asks in the image-size dialog whether to reduce it, and stores
// GAZOU by the decision table of catalogue/ImportStoring.h: the file's bytes,
// or the picture re-encoded, reduced and turned upright. The record is left
// being inserted; the import never posts. Cancelling a dialog cancels the new
// record and goes back to the record current before; any other failure
// leaves the new record open with what was written so far.
//
// Each function throws on a failure, the hourglass and the decoded picture
// gone on every path, so that the caller's error guard reports it. The
// functions connect nothing; the window's handlers call them.
//
// Everything given must outlive the import. exif is the window's Exif reader
// ExifInfo1, shared with the Exif report; sourceFile is the window's
// SrcImageFilename, which each import sets to the file it reads. The
// image-size dialog is asked for through sizeDialog when an import needs it,
// so that the window may make it later than the import.
class PhotoImport
{
public:
    // Where the photo to import comes from.
    enum class Choice {
        FileDialog, // the user chooses it in the picture-open dialog
        SourceFile, // sourceFile names it already (a dropped file)
    };

    PhotoImport(TDTMTavolin& dataModule, ProgramValues& values, MessageService& messages,
        FileDialogService& fileDialogs, TExifInfo& exif, QString& sourceFile, JpegPictureView& card,
        std::function<TFormGazouSize&()> sizeDialog);

    // Imports one photo into a new record.
    void importPhoto(Choice choice);
    // Files dropped from the file manager: exactly one file whose extension
    // is .jpg in any letter case is imported; anything else is refused with
    // a warning and appends nothing.
    void importDropped(const QStringList& files);
    // Turns the card's stored picture a quarter turn and stores it
    // re-encoded in the row, which is left being edited. Does nothing unless
    // the card shows the stored picture; a turn that fails is reported as a
    // warning and stores nothing.
    void turn(imaging::QuarterTurn direction);

private:
    TDTMTavolin& m_dataModule;
    ProgramValues& m_values;
    MessageService& m_messages;
    FileDialogService& m_fileDialogs;
    TExifInfo& m_exif;
    QString& m_sourceFile;
    JpegPictureView& m_card;
    std::function<TFormGazouSize&()> m_sizeDialog;
};
