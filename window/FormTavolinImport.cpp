// Photo import: a new record with its source file, Exif data and picture.
#include "window/FormTavolin.h"

#include "core/ProgramValues.h"
#include "catalogue/DTMTavolin.h"
#include "db/Dataset.h"
#include "imaging/SourcePicture.h"
#include "catalogue/ExifShootingDate.h"
#include "window/FormGazouSize.h"
#include "catalogue/ImportStoring.h"
#include "window/JpegPictureView.h"
#include "catalogue/TrimControls.h"
#include "widgets/ErrorGuard.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "widgets/WaitCursor.h"

#include <QDate>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace {

// The filter of the file dialog in its stored form: description|patterns
// pairs, patterns separated by semicolons.
const QString kOpenPictureFilter = QStringLiteral(
    "JPEG イメージファイル (*.jpg)|*.jpg|JPEG イメージファイル (*.jpeg)|*.jpeg|"
    "すべて (*.png;*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf)|"
    "*.png;*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf");

// Asked when the plan's question is TurnUpright: yes turns the picture upright, and no stores it
// as it is, through plan.onNo.
const QString kQuestionTurnUpright = QStringLiteral(
    "画像サイズが大きいと、画像を縦長に変換するのに\r\n少々時間がかかります。それでも実行しますか？\r\n"
    "[はい]で変換します。[いいえ]でそのまま保存します。");
// Asked for the other question kind: yes resizes the picture, and no falls back to plan.onNo.
const QString kQuestionChangeSize =
    QStringLiteral("画像サイズを変更しますか？\r\n[はい]で変換します。[いいえ]でそのまま保存します。");

// Qt's file dialog reads the patterns from the parentheses of each entry,
// separated by blanks: "すべて (*.png *.gif ...)".
QString qtFilter(const QString& pairs)
{
    // The stored form alternates description and patterns, so "A (*.jpg)|*.jpg" splits into two
    // parts that make one entry.
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList entries;
    // The loop steps by pairs; an odd last part with no patterns after it is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // Cutting at the last parenthesis removes the old pattern list but keeps the blank before
        // it. "JPEG イメージファイル (*.jpg)" becomes "JPEG イメージファイル " and then "JPEG イメージファイル (*.jpg)"
        // again, while the "すべて" entry gets its patterns separated by blanks.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0)
            description.truncate(open);
        entries << QStringLiteral("%1(%2)").arg(description, QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    }
    // Qt separates the entries of a filter with double semicolons.
    return entries.join(QStringLiteral(";;"));
}

// The folder part of a path without its trailing separator; the root keeps it.
QString folderOf(const QString& path)
{
    // For "C:/photos/a.jpg" this gives "C:/photos".
    return QFileInfo(path).path();
}

// These are the two fields that identify the record to return to after a cancelled import.
const QString kDirName = QStringLiteral("DIRNAME");
const QString kFileName = QStringLiteral("FILENAME");

} // namespace

void TFormTavolin::LMDFMDropImagePhotoFMDragDrop(QObject* sender, const QStringList& FileList)
{
    guarded(m_messages, [&] {
        // Several files are refused outright, with a warning. An empty list does nothing.
        if (FileList.size() > 1) {
            m_messages.warning(QStringLiteral("ドロップするファイルは１個にしてください。"));
            return;
        }
        if (FileList.isEmpty())
            return;
        SrcImageFilename = FileList.first();
        const QString suffix = QFileInfo(SrcImageFilename).suffix();
        // The suffix is upper-cased with a dot in front, so "a.jpg" and "a.JPG" both pass, while
        // "a.jpeg" and a name with no suffix are refused.
        const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toUpper();
        if (extension != QLatin1String(".JPG")) {
            m_messages.warning(QStringLiteral("JPGファイルではありません。"));
            return;
        }
        // The drop target is passed as sender, which is not the import button, so the import skips
        // the file dialog and uses SrcImageFilename.
        BtnLoadImageFileClick(sender);
    });
}

void TFormTavolin::BtnLoadImageFileClick(QObject* sender)
{
    guarded(m_messages, [&] {
        db::Dataset& photos = *m_dataModule.IBTableTavolin;

        QString rememberedDir;
        QString rememberedFile;
        // With no rows there is no record to come back to. Both fields then stay empty, and the
        // locate looks for nulls.
        if (photos.recordCount() > 0) {
            rememberedDir = photos.value(kDirName).toString();
            rememberedFile = photos.value(kFileName).toString();
        }
        // Back to the record current before: the new one is dropped.
        const auto goBack = [&] {
            photos.cancel();
            // An empty remembered text is looked up as null, matching a record whose fields were
            // never filled.
            const auto stored = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
            photos.locate({kDirName, kFileName}, {stored(rememberedDir), stored(rememberedFile)});
        };

        // The new row exists from here on. Every early return from this point calls goBack so that
        // the append is cancelled.
        photos.append();

        // Only the import button asks for a file; the drop has already set SrcImageFilename.
        if (sender == BtnLoadImageFile) {
            FileRequest request;
            request.caption = QStringLiteral("開く");
            request.filter = qtFilter(kOpenPictureFilter);
            request.defaultSuffix = QStringLiteral("jpg");
            request.picturePreview = true;
            const QString chosen = m_fileDialogs.openFileName(this, request);
            if (chosen.isEmpty()) {
                goBack();
                return;
            }
            SrcImageFilename = chosen;
        }

        // The decoded picture and the hourglass go on every path out.
        WaitCursor wait;
        std::optional<imaging::SourcePicture> picture;

        photos.setValue(kDirName, folderOf(SrcImageFilename));
        photos.setValue(kFileName, QFileInfo(SrcImageFilename).fileName());

        // Sampled while decoding: the picture shown now, and the picture
        // reduced to the width the size dialog will offer.
        const QSize room = cxDBImagePhoto->size() * cxDBImagePhoto->devicePixelRatioF();
        picture = imaging::SourcePicture::load(SrcImageFilename, {room, m_values.importWidth});
        const int width = picture->width();
        const int height = picture->height();
        cxDBImagePhoto->showPicture(picture->preview(), QSize(width, height));

        TFormGazouSize& sizeDialog = gazouSizeDialog();
        sizeDialog.setOriginalSize(width, height);

        const bool hasExif = ExifInfo1.IsExif(SrcImageFilename);
        // 1 is the value used when the file has no Exif data to read the orientation from.
        int orientation = 1;
        if (hasExif) {
            ExifInfo1.SetImageFileName(SrcImageFilename);
            orientation = static_cast<int>(ExifInfo1.Orientation());
            // A shooting date already on the row is kept; only an empty one is taken from Exif.
            if (photos.isNull(QStringLiteral("SATUEIBI")))
                photos.setValue(QStringLiteral("SATUEIBI"), shootingDateFromExif(ExifInfo1.DateTimeOriginalText()));
            photos.setValue(QStringLiteral("HOZONBI"), QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC));
            photos.setValue(QStringLiteral("MAKER"), trimControls(ExifInfo1.Make()));
            photos.setValue(QStringLiteral("CAMERA"), trimControls(ExifInfo1.Model()));
        }

        // Cancelling the size dialog drops the new record, just as cancelling the file dialog
        // does.
        if (sizeDialog.exec() != QDialog::Accepted) {
            goBack();
            return;
        }
        // Closing the dialog has put its width box into the import width.
        const bool reduce = sizeDialog.RadioButtonResize->isChecked();

        // planStoring runs after the dialog, so it uses the width the user confirmed in
        // m_values.importWidth.
        const StoringPlan plan = planStoring(hasExif, reduce, width, height, m_values.importWidth, orientation);
        StoringAction action = plan.action;
        if (plan.question != StoringQuestion::None) {
            const bool yes = m_messages.confirm(plan.question == StoringQuestion::TurnUpright ? kQuestionTurnUpright
                                                                                             : kQuestionChangeSize);
            if (!yes)
                action = plan.onNo;
        }

        storeImportedPicture(photos, *picture, action);
    });
}
