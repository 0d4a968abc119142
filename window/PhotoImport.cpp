/*
 * Runs the import and turn commands against the catalogue dataset. importDropped checks a dropped
 * list and hands the file to importPhoto. importPhoto appends a record, fills it from the file and
 * its Exif data, asks the size dialog and the plan's question, then stores the picture. goBack
 * undoes the append when a dialog is cancelled. turn re-encodes the stored picture a quarter turn.
 */
#include "window/PhotoImport.h"

#include "catalogue/CatalogueColumns.h"
#include "catalogue/DTMTavolin.h"
#include "catalogue/ExifShootingDate.h"
#include "catalogue/ImportStoring.h"
#include "catalogue/ReencodeGazou.h"
#include "catalogue/TrimControls.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/ProgramValues.h"
#include "db/Dataset.h"
#include "exif/ExifInfo.h"
#include "imaging/JpegCodec.h"
#include "imaging/SourcePicture.h"
#include "widgets/WaitCursor.h"
#include "window/FormGazouSize.h"
#include "window/JpegPictureView.h"

#include <QDate>
#include <QFileInfo>
#include <QRadioButton>

#include <optional>

namespace col = catalogue::col;

namespace {

// The filter of the file dialog in its stored form: description|patterns
// pairs, patterns separated by semicolons.
const QString kOpenPictureFilter
    = QStringLiteral("JPEG イメージファイル (*.jpg)|*.jpg|JPEG イメージファイル (*.jpeg)|*.jpeg|"
                     "すべて (*.png;*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf)|"
                     "*.png;*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf");

const QString kQuestionTurnUpright = QStringLiteral(
    "画像サイズが大きいと、画像を縦長に変換するのに\r\n少々時間がかかります。それでも実行しますか？\r\n"
    "[はい]で変換します。[いいえ]でそのまま保存します。");
const QString kQuestionChangeSize
    = QStringLiteral("画像サイズを変更しますか？\r\n[はい]で変換します。[いいえ]でそのまま保存します。");

// Qt's file dialog reads the patterns from the parentheses of each entry,
// separated by blanks: "すべて (*.png *.gif ...)".
QString qtFilter(const QString& pairs)
{
    // Each description is followed by its patterns, so parts go in pairs and a trailing unpaired
    // part is ignored; "Pictures (*.a;*.b)|*.a;*.b" becomes "Pictures (*.a *.b)", which keeps the
    // blank before the parenthesis, and entries are joined with ";;".
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0)
            description.truncate(open);
        entries << QStringLiteral("%1(%2)").arg(
            description, QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

// The folder part of a path without its trailing separator; the root keeps it.
QString folderOf(const QString& path)
{
    return QFileInfo(path).path();
}

} // namespace

PhotoImport::PhotoImport(TDTMTavolin& dataModule, ProgramValues& values, MessageService& messages,
    FileDialogService& fileDialogs, TExifInfo& exif, QString& sourceFile, JpegPictureView& card,
    std::function<TFormGazouSize&()> sizeDialog)
    : m_dataModule(dataModule)
    , m_values(values)
    , m_messages(messages)
    , m_fileDialogs(fileDialogs)
    , m_exif(exif)
    , m_sourceFile(sourceFile)
    , m_card(card)
    , m_sizeDialog(std::move(sizeDialog))
{ }

void PhotoImport::importDropped(const QStringList& files)
{
    // Several files are refused before the empty check, so only a multiple drop warns; an empty
    // list returns silently.
    if (files.size() > 1) {
        m_messages.warning(QStringLiteral("ドロップするファイルは１個にしてください。"));
        return;
    }
    if (files.isEmpty())
        return;
    // Set before the extension check, so a refused file still stays named in sourceFile.
    m_sourceFile = files.first();
    const QString suffix = QFileInfo(m_sourceFile).suffix();
    // Upper-cased with a dot, so .jpg and .Jpg pass while .jpeg and a missing suffix are refused.
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toUpper();
    if (extension != QLatin1String(".JPG")) {
        m_messages.warning(QStringLiteral("JPGファイルではありません。"));
        return;
    }
    importPhoto(Choice::SourceFile);
}

void PhotoImport::importPhoto(Choice choice)
{
    db::Dataset& photos = *m_dataModule.IBTableTavolin;

    QString rememberedDir;
    QString rememberedFile;
    // Read before the append, which makes the new empty record current; with no records both stay
    // empty.
    if (photos.recordCount() > 0) {
        rememberedDir = photos.value(col::DIRNAME).toString();
        rememberedFile = photos.value(col::FILENAME).toString();
    }
    // Back to the record current before: the new one is dropped.
    const auto goBack = [&] {
        photos.cancel();
        const auto stored = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
        photos.locate({col::DIRNAME, col::FILENAME}, {stored(rememberedDir), stored(rememberedFile)});
    };

    // Appended before the file dialog, so every cancel below has to go back through goBack.
    photos.append();

    if (choice == Choice::FileDialog) {
        FileRequest request;
        request.caption = QStringLiteral("開く");
        request.filter = qtFilter(kOpenPictureFilter);
        request.defaultSuffix = QStringLiteral("jpg");
        request.picturePreview = true;
        const QString chosen = m_fileDialogs.openFileName(m_card.window(), request);
        if (chosen.isEmpty()) {
            goBack();
            return;
        }
        m_sourceFile = chosen;
    }

    // The decoded picture and the hourglass go on every path out.
    WaitCursor wait;
    std::optional<imaging::SourcePicture> picture;

    // Split as QFileInfo sees the path: "C:/a/b.jpg" stores folder "C:/a" and name "b.jpg".
    photos.setValue(col::DIRNAME, folderOf(m_sourceFile));
    photos.setValue(col::FILENAME, QFileInfo(m_sourceFile).fileName());

    // Sampled while decoding: the picture shown now, and the picture reduced
    // to the width the size dialog will offer.
    const QSize room = m_card.size() * m_card.devicePixelRatioF();
    picture = imaging::SourcePicture::load(m_sourceFile, {room, m_values.importWidth});
    const int width = picture->width();
    const int height = picture->height();
    // The full size, not the preview's, decides where the card draws it, so the fitted rectangle
    // matches the photo's shape.
    m_card.showPicture(picture->preview(), QSize(width, height));

    TFormGazouSize& sizeDialog = m_sizeDialog();
    sizeDialog.setOriginalSize(width, height);

    const bool hasExif = m_exif.IsExif(m_sourceFile);
    // 1 stays when there is no Exif and maps to no turn.
    int orientation = 1;
    if (hasExif) {
        m_exif.SetImageFileName(m_sourceFile);
        orientation = static_cast<int>(m_exif.Orientation());
        // A shooting date already in the record is kept.
        if (photos.isNull(col::SATUEIBI))
            photos.setValue(col::SATUEIBI, shootingDateFromExif(m_exif.DateTimeOriginalText()));
        photos.setValue(col::HOZONBI, QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC));
        photos.setValue(col::MAKER, trimControls(m_exif.Make()));
        photos.setValue(col::CAMERA, trimControls(m_exif.Model()));
    }

    // A cancel also drops the Exif values just written, since they were only in the new record.
    if (sizeDialog.exec() != QDialog::Accepted) {
        goBack();
        return;
    }
    // Closing the dialog has put its width box into the import width.
    const bool reduce = sizeDialog.RadioButtonResize->isChecked();

    const StoringPlan plan = planStoring(hasExif, reduce, width, height, m_values.importWidth, orientation);
    StoringAction action = plan.action;
    // With no question the plan's action stands; a No swaps in the plan's alternative.
    if (plan.question != StoringQuestion::None) {
        const bool yes = m_messages.confirm(
            plan.question == StoringQuestion::TurnUpright ? kQuestionTurnUpright : kQuestionChangeSize);
        if (!yes)
            action = plan.onNo;
    }

    storeImportedPicture(photos, *picture, action);
}

void PhotoImport::turn(imaging::QuarterTurn direction)
{
    db::Dataset& photos = *m_dataModule.IBTableTavolin;
    // Nothing to turn unless the card shows the stored picture.
    const QByteArray stored = photos.isActive() ? photos.value(col::GAZOU).toByteArray() : QByteArray();
    if (stored.isEmpty() || !m_card.hasPicture())
        return;

    // The row is put into edit only when it was not already, and only such an edit is cancelled on
    // failure, so an edit already in progress stays.
    const bool wasEditing = photos.isEditing();
    if (!wasEditing)
        photos.edit();
    WaitCursor wait;
    imaging::Raster picture = imaging::decodeJpeg(stored);
    // Turned before anything is stored: a turn that fails stores nothing,
    // rather than the same picture compressed once more.
    if (!imaging::rotateBitmap(picture, direction)) {
        if (!wasEditing)
            photos.cancel();
        m_messages.warning(QStringLiteral("画像を回転できませんでした。画像は変更していません。"));
        return;
    }
    // Read before the move below hands the raster away; these are the sizes after the turn.
    const int width = picture.width;
    const int height = picture.height;
    // QuarterTurn::None: the raster is already turned, so it is only re-encoded.
    ReencodeGazou(photos, std::move(picture), width, height, imaging::QuarterTurn::None);
}
