// The photo import and the quarter turns of the catalogue window, on real
// catalogue files and real JPEG files with chosen Exif data.
#include "WindowFixture.h"
#include "db/Dataset.h"
#include "imaging/JpegCodec.h"
#include "imaging/ReencodePicture.h"
#include "imaging/SourcePicture.h"
#include "tests/support/ExifJpegBuilder.h"
#include "widgets/FileDropTarget.h"
#include "catalogue/ExifShootingDate.h"
#include "window/FormGazouSize.h"
#include "window/JpegPictureView.h"
#include "window/PhotoImport.h"

#include <QBuffer>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include <ctime>
#include <functional>

using imaging::QuarterTurn;

namespace {

// Asked only when the Exif orientation calls for a quarter turn and the source size was chosen;
// Yes turns the picture, No stores the file's bytes.
const QString kTurnUprightQuestion = QStringLiteral(
    "画像サイズが大きいと、画像を縦長に変換するのに\r\n少々時間がかかります。それでも実行しますか？\r\n"
    "[はい]で変換します。[いいえ]でそのまま保存します。");
// Asked for a picture without Exif kept at its source size; Yes re-encodes it, No keeps it as it
// is.
const QString kChangeSizeQuestion
    = QStringLiteral("画像サイズを変更しますか？\r\n[はい]で変換します。[いいえ]でそのまま保存します。");

// The file photoBytes makes: by default a 48 by 32 picture with Exif, upright orientation, a
// shooting date, and a make and model padded with spaces and a tab that the import trims.
struct PhotoSpec
{
    int width = 48;
    int height = 32;
    bool exif = true;
    int orientation = 1;                     // 0: no orientation tag
    QByteArray shot = "2016:11:03 10:22:33"; // empty: no DateTimeOriginal
    QByteArray make = "Velmont Optics  ";
    QByteArray model = " QV-7\t";
    // Changes the Exif data and the segments around it before the file is made.
    std::function<void(testsupport::ExifJpegBuilder&)> adjust;
};

// A picture whose left half is dark and right half bright, so that any
// turn shows in the stored pixels.
QByteArray pictureJpeg(int width, int height)
{
    // Three bytes per pixel, each row reached through row(y).
    imaging::Raster r = imaging::Raster::allocate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = r.row(y) + 3 * x;
            // All three channels are first dark or bright by half; the second channel is then
            // replaced with a top-to-bottom ramp, so a mirrored or flipped result would show too:
            // with height 32, row 16 gets 100. std::max keeps a zero height from dividing by zero.
            p[0] = p[1] = p[2] = x < width / 2 ? 30 : 220;
            p[1] = static_cast<unsigned char>(y * 200 / std::max(1, height));
        }
    return imaging::encodeJpeg(r, 92);
}

QByteArray photoBytes(const PhotoSpec& spec)
{
    const QByteArray picture = pictureJpeg(spec.width, spec.height);
    // Without Exif, the encoder's output is the whole file.
    if (!spec.exif)
        return picture;
    // Little-endian TIFF data; the tags follow PhotoSpec: make, model and orientation in the first
    // directory, the original shooting date in the Exif directory.
    testsupport::ExifJpegBuilder b(testsupport::TiffByteOrder::Intel);
    b.ifd0().ascii(0x010F, spec.make);
    b.ifd0().ascii(0x0110, spec.model);
    // Orientation 0 leaves the tag out altogether.
    if (spec.orientation)
        b.ifd0().shorts(0x0112, {static_cast<quint16>(spec.orientation)});
    if (!spec.shot.isEmpty())
        b.exif().ascii(0x9003, spec.shot);
    else
        b.exif().ascii(0x9290, "00"); // an Exif directory without the date
    // Runs last, so it can change or add to anything set above.
    if (spec.adjust)
        spec.adjust(b);
    return b.jpeg(picture);
}

// Any failure stops the whole test run, since no test can go on without its file.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // WriteOnly truncates, so a name written twice holds only the last bytes.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

enum class SizeAnswer { Reduce, SourceSize, Cancel };

// Answers the image-size dialog once, as soon as it shows: the choice, the
// width typed into the box, then OK (or Cancel). Keeps looking until then,
// so it may be set up before whatever brings the dialog up.
void answerSizeDialog(TFormGazouSize& dialog, SizeAnswer answer, int width = 0)
{
    // The timer is a child of the dialog and ends with it; if the dialog never shows, it keeps
    // polling and answers nothing.
    auto* poll = new QTimer(&dialog);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, &dialog, [&dialog, poll, answer, width] {
        if (!dialog.isVisible())
            return;
        // Stopped and released at the first sight of the dialog, so each call answers one showing
        // only.
        poll->stop();
        poll->deleteLater();
        // A width of zero leaves the spin box as the dialog set it.
        if (width > 0)
            dialog.SpinEditDestWidth->setValue(width);
        if (answer == SizeAnswer::Cancel) {
            dialog.BitBtn2->click();
            return;
        }
        (answer == SizeAnswer::Reduce ? dialog.RadioButtonResize : dialog.RadioButtonOriginalSize)->setChecked(true);
        dialog.BitBtn1->click();
    });
    poll->start();
}

// Imports path through the button and its file dialog, reduced to 1024.
void importWithButton(WindowFixture& f, const QString& path)
{
    // Both answers are set up before the click, which returns only once the import is done.
    f.files.queueAnswer(path);
    answerSizeDialog(f.window->gazouSizeDialog(), SizeAnswer::Reduce, 1024);
    f.window->ui().BtnLoadImageFile->click();
}

QSize jpegSize(const QByteArray& jpeg)
{
    // Only the header is read, so the size comes without decoding.
    const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
    return {info.width, info.height};
}

QStringList boxTexts(const ScriptedMessageService& m)
{
    QStringList texts;
    for (const auto& box : m.boxes())
        texts << box.text;
    return texts;
}

} // namespace

class tst_PhotoImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shootingDate_data();
    void shootingDate();
    void storingTable_data();
    void storingTable();
    void fieldsWritten();
    void noExifLeavesExifFieldsEmpty();
    void cameraFilesWithSmallDefects_data();
    void cameraFilesWithSmallDefects();
    void sizeDialogShowsSourceSizeAndPreset();
    void dropRules_data();
    void dropRules();
    void dropEventReachesHandler();
    void cancelGoesBack_data();
    void cancelGoesBack();
    void secondImportStopsWhenFirstCannotBePosted();
    void importFailures_data();
    void importFailures();
    void sameFileTwiceGivesTwoRecords();
    void otherFormatIsStoredAsJpeg();
    void rotateWithoutPictureDoesNothing();
    void rotateTurnsAndCancelRestores();
    void rotateWhileImporting();
    void rotateIgnoresPictureThatIsNoJpeg();
    void rotateBrokenPictureKeepsIt();
    void importWorksOnWhatItIsGiven();

private:
    // Every test writes its files here; a name used again replaces the earlier file.
    QTemporaryDir m_files;
};

void tst_PhotoImport::initTestCase()
{
    // A zone with daylight saving, so that a shooting time inside the
    // spring-forward gap would show if the date went through local time.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C runtime read the TZ value just set.
    tzset();
}

// clang-format off
void tst_PhotoImport::shootingDate_data()
{
    QTest::addColumn<QString>("exifText");
    QTest::addColumn<QDateTime>("stored");  // invalid: refused
    // Builds a UTC time, the form every accepted shooting date takes.
    const auto at = [](int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
    };
    QTest::newRow("camera text") << "2016:11:03 10:22:33" << at(2016, 11, 3, 10, 22, 33);
    // The fields are read by their places, so any separator passes.
    QTest::newRow("date separators are not looked at") << "2016-11-03T10:22:33" << at(2016, 11, 3, 10, 22, 33);
    QTest::newRow("inside the spring-forward gap") << "2016:03:27 02:30:00" << at(2016, 3, 27, 2, 30, 0);
    QTest::newRow("29 February") << "2016:02:29 23:59:59" << at(2016, 2, 29, 23, 59, 59);
    // An empty text stands for Exif without a shooting date; it is refused like the malformed
    // ones.
    QTest::newRow("missing tag") << "" << QDateTime();
    QTest::newRow("blanks") << "    :  :     :  :  " << QDateTime();
    QTest::newRow("month zero") << "2016:00:03 10:22:33" << QDateTime();
    QTest::newRow("30 February") << "2016:02:30 10:22:33" << QDateTime();
    QTest::newRow("hour 24") << "2016:11:03 24:00:00" << QDateTime();
}
// clang-format on

void tst_PhotoImport::shootingDate()
{
    QFETCH(QString, exifText);
    QFETCH(QDateTime, stored);
    // A valid expectation must match exactly; an invalid one means shootingDateFromExif throws
    // std::runtime_error.
    if (stored.isValid()) {
        QCOMPARE(shootingDateFromExif(exifText), stored);
    } else {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, shootingDateFromExif(exifText));
    }
}

// clang-format off
void tst_PhotoImport::storingTable_data()
{
    QTest::addColumn<bool>("exif");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("reduce");
    QTest::addColumn<int>("importWidth");
    QTest::addColumn<QString>("question");   // empty: none asked
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("fileBytes");
    QTest::addColumn<QSize>("drawn");        // re-encoded size before the turn
    QTest::addColumn<int>("turn");           // 0 none, 1 clockwise, 2 counter-clockwise
    QTest::addColumn<int>("preset");         // the import width before; 0: the width typed

    const QSize p(48, 32);
    // A 48 by 32 picture tagged 6 is turned clockwise once the question is answered Yes, and is
    // stored 32 by 48.
    QTest::newRow("Exif, source size, 6, yes: turned clockwise") << true << 6 << p << false << 40 << kTurnUprightQuestion << true << false << p << 1 << 0;
    QTest::newRow("Exif, source size, 8, yes: turned counter-clockwise") << true << 8 << p << false << 40 << kTurnUprightQuestion << true << false << p << 2 << 0;
    QTest::newRow("Exif, source size, 6, no: file bytes") << true << 6 << p << false << 40 << kTurnUprightQuestion << false << true << QSize() << 0 << 0;
    QTest::newRow("Exif, source size, 1: file bytes") << true << 1 << p << false << 40 << QString() << false << true << QSize() << 0 << 0;
    // Orientation 3 calls for a half turn, which is never made, so no question comes and the bytes
    // stay.
    QTest::newRow("Exif, source size, 3 (half turn never corrected)") << true << 3 << p << false << 40 << QString() << false << true << QSize() << 0 << 0;
    // Reduced to width 24 with the height scaled in proportion: 32 × 24 / 48 = 16.
    QTest::newRow("Exif, reduce, wider, 1") << true << 1 << p << true << 24 << QString() << false << false << QSize(24, 16) << 0 << 0;
    // 40 by 30 reduced to 32 gives 32 by 24, and the clockwise turn then stores 24 by 32.
    QTest::newRow("Exif, reduce, wider, 6: reduced then turned") << true << 6 << QSize(40, 30) << true << 32 << QString() << false << false << QSize(32, 24) << 1 << 0;
    QTest::newRow("Exif, reduce, 6, a width other than the preset typed") << true << 6 << QSize(40, 30) << true << 32 << QString() << false << false << QSize(32, 24) << 1 << 20;
    // 41 wide reduced to 40: the height 30 × 40 / 41 ≈ 29.3 becomes 29.
    QTest::newRow("Exif, reduce, one wider than the width") << true << 1 << QSize(41, 30) << true << 40 << QString() << false << false << QSize(40, 29) << 0 << 0;
    // No orientation tag; the portrait picture is narrowed to 24 and its height becomes 40 × 24 /
    // 30 = 32.
    QTest::newRow("Exif, reduce, portrait 30x40 to 24") << true << 0 << QSize(30, 40) << true << 24 << QString() << false << false << QSize(24, 32) << 0 << 0;
    // Not wider than the width, yet tag 8 still forces a re-encode with the counter-clockwise
    // turn.
    QTest::newRow("Exif, reduce, not wider, 8: turned") << true << 8 << p << true << 48 << QString() << false << false << p << 2 << 0;
    QTest::newRow("Exif, reduce, not wider, 6: turned without a question") << true << 6 << p << true << 100 << QString() << false << false << p << 1 << 0;
    // A picture exactly as wide as the width needs neither a reduce nor a turn, so the file's
    // bytes are stored.
    QTest::newRow("Exif, reduce, as wide as the width: file bytes") << true << 1 << p << true << 48 << QString() << false << true << QSize() << 0 << 0;
    QTest::newRow("Exif, reduce, not wider, 3: file bytes") << true << 3 << p << true << 64 << QString() << false << true << QSize() << 0 << 0;
    // Without Exif the size question is asked; Yes re-encodes at the picture's own size.
    QTest::newRow("no Exif, source size, yes") << false << 0 << p << false << 40 << kChangeSizeQuestion << true << false << p << 0 << 0;
    QTest::newRow("no Exif, source size, no") << false << 0 << p << false << 40 << kChangeSizeQuestion << false << true << QSize() << 0 << 0;
    QTest::newRow("no Exif, reduce, wider") << false << 0 << p << true << 24 << QString() << false << false << QSize(24, 16) << 0 << 0;
    // Without Exif and narrower than the width, nothing is done to the picture.
    QTest::newRow("no Exif, reduce, not wider") << false << 0 << p << true << 64 << QString() << false << true << QSize() << 0 << 0;
}
// clang-format on

void tst_PhotoImport::storingTable()
{
    QFETCH(bool, exif);
    QFETCH(int, orientation);
    QFETCH(QSize, picture);
    QFETCH(bool, reduce);
    QFETCH(int, importWidth);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    QFETCH(bool, fileBytes);
    QFETCH(QSize, drawn);
    QFETCH(int, turn);
    QFETCH(int, preset);

    // Starts on an empty catalogue, as the single record in fieldsWritten shows.
    WindowFixture f;
    PhotoSpec spec;
    spec.exif = exif;
    spec.orientation = orientation;
    spec.width = picture.width();
    spec.height = picture.height();
    const QByteArray bytes = photoBytes(spec);
    // Each row writes its own file, named after the data tag with spaces, colons and commas made
    // underscores.
    const QString path = writeFile(m_files.filePath(QStringLiteral("DSC_%1.JPG")
                                                        .arg(QTest::currentDataTag())
                                                        .replace(' ', '_')
                                                        .replace(':', '_')
                                                        .replace(',', '_')),
        bytes);

    // The width the size box offers; the answer below may type another.
    f.values.importWidth = preset ? preset : importWidth;
    f.files.queueAnswer(path);
    // A Yes or No is queued only where a question is expected; the box list checked below shows
    // that no other was asked.
    if (!question.isEmpty())
        f.messages.queueAnswer(yes ? MessageButton::Yes : MessageButton::No);
    answerSizeDialog(f.window->gazouSizeDialog(), reduce ? SizeAnswer::Reduce : SizeAnswer::SourceSize, importWidth);
    f.window->ui().BtnLoadImageFile->click();

    QCOMPARE(boxTexts(f.messages), question.isEmpty() ? QStringList() : QStringList{question});
    // The import leaves the new record open, not posted.
    QCOMPARE(f.photo().state(), db::Dataset::State::Insert);
    const QByteArray stored = f.photo().value(QStringLiteral("GAZOU")).toByteArray();
    if (fileBytes) {
        QCOMPARE(stored, bytes);
    } else {
        // The file decoded at full size, drawn, turned, at quality 90: the
        // very bytes, and no Exif of the source's.
        const QuarterTurn t = turn == 1 ? QuarterTurn::Clockwise
            : turn == 2                 ? QuarterTurn::CounterClockwise
                                        : QuarterTurn::None;
        // The same re-encode run on the same decoded file must give the same bytes, so the stored
        // picture is checked byte for byte.
        const imaging::Reencoded expected
            = imaging::reencodePicture(imaging::decodeJpeg(bytes), drawn.width(), drawn.height(), t);
        // A turned picture swaps its sides, as drawn.transposed() does.
        QCOMPARE(jpegSize(stored), turn ? drawn.transposed() : drawn);
        QVERIFY(stored == expected.jpeg);
        QVERIFY(!stored.contains("Exif"));
    }
    // The width typed in the dialog becomes the import width, for example 32 in the row whose
    // preset was 20.
    if (reduce)
        QCOMPARE(f.values.importWidth, importWidth);
}

void tst_PhotoImport::fieldsWritten()
{
    WindowFixture f;
    // A name with a space and non-ASCII letters, kept as it is in FILENAME.
    const QString path = writeFile(m_files.filePath(QStringLiteral("撮影 01.JPG")), photoBytes({}));
    importWithButton(f, path);
    // The picture dialog previews pictures and adds ".jpg" to a bare name.
    QCOMPARE(f.files.lastRequest().caption, QStringLiteral("開く"));
    QCOMPARE(f.files.lastRequest().defaultSuffix, QStringLiteral("jpg"));
    QVERIFY(f.files.lastRequest().picturePreview);

    QVERIFY2(f.messages.boxes().isEmpty(), qPrintable(boxTexts(f.messages).join('\n')));
    const db::Dataset& p = f.photo();
    QCOMPARE(p.state(), db::Dataset::State::Insert);
    QCOMPARE(p.recordCount(), 1);
    // The folder goes into DIRNAME in its cleaned form, and the bare file name into FILENAME.
    QCOMPARE(p.value("DIRNAME").toString(), QDir::cleanPath(m_files.path()));
    QCOMPARE(p.value("FILENAME").toString(), QStringLiteral("撮影 01.JPG"));
    // The Exif wall-clock time is stored as UTC and is not shifted by the zone set in
    // initTestCase.
    QCOMPARE(p.value("SATUEIBI").toDateTime(), QDateTime(QDate(2016, 11, 3), QTime(10, 22, 33), Qt::UTC));
    const QDate saved = p.value("HOZONBI").toDateTime().date();
    QVERIFY(saved == QDate::currentDate() || saved == QDate::currentDate().addDays(-1)); // run across midnight
    // The saving day carries no time of day.
    QCOMPARE(p.value("HOZONBI").toDateTime().time(), QTime(0, 0));
    // The padding of PhotoSpec's make and model is gone from both ends.
    QCOMPARE(p.value("MAKER").toString(), QStringLiteral("Velmont Optics"));
    QCOMPARE(p.value("CAMERA").toString(), QStringLiteral("QV-7"));
    QVERIFY(p.isNull("TOUROKUID"));
    QVERIFY(p.isNull("TITLE"));
    QCOMPARE(f.window->SrcImageFilename, path);
    // The card shows the stored picture.
    QCOMPARE(f.window->ui().cxDBImagePhoto->jpeg(), p.value("GAZOU").toByteArray());
    // The wait cursor set during the import is gone.
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // Nothing is posted by the import itself.
    f.window.reset();
    f.dataModule.reset();
    // Reconnects so the count is read through the test's own connection after the window and data
    // module are gone.
    f.catalogue.reconnect();
    db::Statement s(*f.catalogue.transaction);
    s.setSql(QStringLiteral("SELECT COUNT(*) FROM TAVOLIN"));
    s.execQuery();
    QCOMPARE(s.value(0).toInt(), 1); // closing the window posted it, as closing does
}

void tst_PhotoImport::noExifLeavesExifFieldsEmpty()
{
    WindowFixture f;
    PhotoSpec spec;
    spec.exif = false;
    const QString path = writeFile(m_files.filePath(QStringLiteral("plain.jpg")), photoBytes(spec));
    importWithButton(f, path);
    const db::Dataset& p = f.photo();
    QCOMPARE(p.state(), db::Dataset::State::Insert);
    // Without Exif, the shooting date, saving date, maker and camera stay empty; being narrower
    // than 1024, the picture is stored as the file's bytes.
    for (const char* field : {"SATUEIBI", "HOZONBI", "MAKER", "CAMERA"})
        QVERIFY2(p.isNull(field), field);
    QCOMPARE(p.value("GAZOU").toByteArray(), photoBytes(spec));
    // Cancelled, since closing the window would post the record.
    f.photo().cancel();
}

// clang-format off
void tst_PhotoImport::cameraFilesWithSmallDefects_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exif");  // false: a file without Exif data

    // A default photo with one change made by adjust.
    const auto defect = [](std::function<void(testsupport::ExifJpegBuilder&)> adjust) {
        PhotoSpec spec;
        spec.adjust = std::move(adjust);
        return photoBytes(spec);
    };
    // An early compact camera: the Interoperability pointer leads nowhere.
    QTest::newRow("Interoperability pointer beyond the data") << defect([](testsupport::ExifJpegBuilder& b) {
        // The pointer's offset lies far past the end of the Exif data.
        b.exif().field(0xA005, testsupport::TiffType::Long, 1, 0x00FFFF00);
    }) << true;
    // An image editor left bytes between the Exif segment and the next.
    QTest::newRow("stray bytes between two segments")
        << defect([](testsupport::ExifJpegBuilder& b) { b.setBytesAfter(QByteArray("\x00\x00\x0D\x0A", 4)); })
        << true;
    // The builder is given the APP1 marker on its own, so the segment's first four bytes, its
    // marker and length, are dropped.
    QTest::newRow("XMP before the Exif segment")
        << defect([](testsupport::ExifJpegBuilder& b) { b.addSegmentBefore(0xE1, testsupport::xmpSegment().mid(4)); })
        << true;
    // No Exif at all: the XMP segment follows the start marker directly.
    QTest::newRow("XMP as the only APP1 segment")
        << testsupport::insertAfterSoi(pictureJpeg(48, 32), testsupport::xmpSegment()) << false;
}
// clang-format on

void tst_PhotoImport::cameraFilesWithSmallDefects()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exif);
    WindowFixture f;
    const QString path = writeFile(m_files.filePath(QStringLiteral("defect.jpg")), bytes);
    importWithButton(f, path);

    // The size dialog came and went, no message: the picture (narrower than
    // the import width) is stored as the file's bytes.
    QVERIFY2(f.messages.boxes().isEmpty(), qPrintable(boxTexts(f.messages).join('\n')));
    const db::Dataset& p = f.photo();
    QCOMPARE(p.state(), db::Dataset::State::Insert);
    QCOMPARE(p.value("FILENAME").toString(), QStringLiteral("defect.jpg"));
    // The defaults are narrower than 1024 and upright, so the file's bytes are kept.
    QCOMPARE(p.value("GAZOU").toByteArray(), bytes);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    if (exif) {
        QCOMPARE(p.value("SATUEIBI").toDateTime(), QDateTime(QDate(2016, 11, 3), QTime(10, 22, 33), Qt::UTC));
        QVERIFY(!p.isNull("HOZONBI"));
        QCOMPARE(p.value("MAKER").toString(), QStringLiteral("Velmont Optics"));
        QCOMPARE(p.value("CAMERA").toString(), QStringLiteral("QV-7"));
    } else {
        // The user types the shooting date.
        for (const char* field : {"SATUEIBI", "HOZONBI", "MAKER", "CAMERA"})
            QVERIFY2(p.isNull(field), field);
    }
    f.photo().cancel();
}

void tst_PhotoImport::sizeDialogShowsSourceSizeAndPreset()
{
    // The setup writes the size setting off; the dialog state expected below shows it as the
    // source-size choice ticked.
    WindowFixture f(
        {}, true, [] { SettingsStore().writeBool(QStringLiteral("GazouSize"), QStringLiteral("SiteiSize"), false); });
    // The preset the spin box is expected to show.
    f.values.importWidth = 777;
    PhotoSpec spec;
    spec.width = 60;
    spec.height = 45;
    f.files.queueAnswer(writeFile(m_files.filePath(QStringLiteral("size.jpg")), photoBytes(spec)));
    TFormGazouSize& d = f.window->gazouSizeDialog();
    QString seen;
    bool cardShowsSource = false;
    bool hourglass = false;
    // Queued now, it runs only when an event loop turns, which the check expects while the dialog
    // is up; it records the dialog, card and cursor, then cancels.
    QTimer::singleShot(0, &d, [&] {
        seen = QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(d.LabelOriginalWidth->text(), d.LabelOriginalHeight->text())
                   .arg(d.SpinEditDestWidth->value())
                   .arg(d.RadioButtonResize->isChecked())
                   .arg(d.RadioButtonOriginalSize->isChecked())
                   .arg(d.windowTitle());
        // The card already shows the photo, not yet stored anywhere.
        JpegPictureView* card = f.window->ui().cxDBImagePhoto;
        // The card already shows the decoded source while the record has no picture and the card
        // holds no JPEG bytes.
        cardShowsSource = card->hasPicture() && card->jpeg().isEmpty() && f.photo().isNull("GAZOU")
            && !card->decodedImage().isNull();
        hourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        d.BitBtn2->click();
    });
    f.window->ui().BtnLoadImageFile->click();
    // Source width and height, preset width, the reduce and source-size choices as 0 and 1, then
    // the title.
    QCOMPARE(seen, QStringLiteral("幅：60 ピクセル|高さ：45 ピクセル|777|0|1|画像の保存時のサイズ"));
    QVERIFY(cardShowsSource);
    QVERIFY(hourglass);
    // The wait cursor seen during the dialog is gone after the cancel.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// clang-format off
void tst_PhotoImport::dropRules_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("records");
    // Two files give a warning; only the extension jpg is taken, in any case, so .jpeg and a bare
    // name with no extension are refused.
    QTest::newRow("two files") << QStringList{"a.jpg", "b.jpg"} << QStringLiteral("ドロップするファイルは１個にしてください。") << 0;
    QTest::newRow("a.jpeg") << QStringList{"a.jpeg"} << QStringLiteral("JPGファイルではありません。") << 0;
    QTest::newRow("no extension") << QStringList{"jpg"} << QStringLiteral("JPGファイルではありません。") << 0;
    QTest::newRow("A.Jpg") << QStringList{"A.Jpg"} << QString() << 1;
    QTest::newRow("b.JPG") << QStringList{"b.JPG"} << QString() << 1;
}
// clang-format on

void tst_PhotoImport::dropRules()
{
    QFETCH(QStringList, names);
    QFETCH(QString, warning);
    QFETCH(int, records);
    WindowFixture f;
    QStringList paths;
    for (const QString& name : names)
        paths << writeFile(m_files.filePath(name), photoBytes({}));
    // The size dialog is answered only where a record is expected; a refused drop never shows it.
    if (records)
        answerSizeDialog(f.window->gazouSizeDialog(), SizeAnswer::Reduce, 1024);
    // Calls the drop handler directly, with the list's drop target and the paths.
    f.window->LMDFMDropImagePhotoFMDragDrop(f.window->ui().LMDFMDropGridItiran, paths);

    // The paths come with the drop, so the file dialog is never asked.
    QCOMPARE(f.files.requests(), 0); // a drop never asks for a file
    QCOMPARE(f.photo().recordCount(), records);
    if (warning.isEmpty()) {
        QVERIFY2(f.messages.boxes().isEmpty(), qPrintable(boxTexts(f.messages).join('\n')));
        QCOMPARE(f.photo().value("FILENAME").toString(), names.first());
    } else {
        QCOMPARE(f.messages.boxes().size(), 1);
        QCOMPARE(f.messages.boxes().first().type, MessageType::Warning);
        QCOMPARE(f.messages.boxes().first().text, warning);
    }
}

void tst_PhotoImport::dropEventReachesHandler()
{
    WindowFixture f;
    QVERIFY(f.show());
    const QString a = writeFile(m_files.filePath(QStringLiteral("drop1.jpg")), photoBytes({}));
    const QString b = writeFile(m_files.filePath(QStringLiteral("drop2.jpg")), photoBytes({}));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    // Dropped over a text box of the card: the files go to the import, not
    // into the box as text.
    QWidget* over = f.window->ui().DBEditFilename;
    // Without the entry accepted, there is no drop to deliver.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(over, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(over, &drop);
    QVERIFY(drop.isAccepted());
    // The import runs once the drop is over, not inside it.
    QVERIFY(f.messages.boxes().isEmpty());
    // The warning arrives once the event loop has run, hence the waiting check.
    QTRY_COMPARE(boxTexts(f.messages), QStringList{QStringLiteral("ドロップするファイルは１個にしてください。")});
    QVERIFY(f.window->ui().DBEditFilename->text().isEmpty());

    // One file on the list page imports it.
    f.window->ui().cxPageControlCardOrItiran->setCurrentWidget(f.window->ui().TabSGrid);
    QMimeData one;
    one.setUrls({QUrl::fromLocalFile(a)});
    answerSizeDialog(f.window->gazouSizeDialog(), SizeAnswer::Reduce, 1024);
    // Qt hands a drop to the widget that took the drag's entry.
    QDragEnterEvent enterGrid(QPoint(2, 2), Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window->ui().TabSGrid, &enterGrid);
    QVERIFY(enterGrid.isAccepted());
    QDropEvent dropOne(QPointF(2, 2), Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window->ui().TabSGrid, &dropOne);
    QTRY_COMPARE(f.photo().recordCount(), 1);
    // Still the one warning from the first drop: the second drop added no box.
    QCOMPARE(boxTexts(f.messages).size(), 1);
    QCOMPARE(f.photo().value("FILENAME").toString(), QStringLiteral("drop1.jpg"));
    QCOMPARE(f.window->SrcImageFilename, a);
}

// clang-format off
void tst_PhotoImport::cancelGoesBack_data()
{
    QTest::addColumn<bool>("emptyCatalogue");
    QTest::addColumn<bool>("atSizeDialog");
    QTest::newRow("file dialog") << false << false;
    QTest::newRow("size dialog") << false << true;
    QTest::newRow("file dialog, empty catalogue") << true << false;
    QTest::newRow("size dialog, empty catalogue") << true << true;
}
// clang-format on

void tst_PhotoImport::cancelGoesBack()
{
    QFETCH(bool, emptyCatalogue);
    QFETCH(bool, atSizeDialog);
    // Template for rows in /photos, filled with a date, a file name and a title.
    const QString row = QStringLiteral(
        "INSERT INTO TAVOLIN (SATUEIBI, DIRNAME, FILENAME, TITLE) VALUES ('%1', '/photos', '%2', '%3')");
    // The same file twice: going back finds the first of them.
    const QStringList rows = emptyCatalogue
        ? QStringList()
        : QStringList{row.arg("2020-01-01", "a.jpg", "first a"), row.arg("2020-02-01", "b.jpg", "b"),
            row.arg("2020-03-01", "a.jpg", "second a"), row.arg("2020-04-01", "c.jpg", "c")};
    WindowFixture f(rows);
    if (!emptyCatalogue)
        f.photo().setRecNo(3); // the second a.jpg
    // Only the size-dialog rows queue a file and a Cancel with 640 typed; the other rows queue no
    // answer for the file dialog.
    if (atSizeDialog) {
        f.files.queueAnswer(writeFile(m_files.filePath(QStringLiteral("cancel.jpg")), photoBytes({})));
        answerSizeDialog(f.window->gazouSizeDialog(), SizeAnswer::Cancel, 640);
    }
    f.window->ui().BtnLoadImageFile->click();

    // Back to browsing with the rows unchanged and, where rows exist, on the first record of the
    // same file.
    QCOMPARE(f.photo().state(), db::Dataset::State::Browse);
    QCOMPARE(f.photo().recordCount(), emptyCatalogue ? 0 : 4);
    if (!emptyCatalogue)
        QCOMPARE(f.photo().value("TITLE").toString(), QStringLiteral("first a"));
    if (atSizeDialog)
        QCOMPARE(f.values.importWidth, 640); // the width typed is kept
    QVERIFY(f.messages.boxes().isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_PhotoImport::secondImportStopsWhenFirstCannotBePosted()
{
    WindowFixture f;
    PhotoSpec spec;
    // Without Exif the shooting date stays empty, so the new record cannot be posted.
    spec.exif = false;
    const QString path = writeFile(m_files.filePath(QStringLiteral("nodate.jpg")), photoBytes(spec));
    importWithButton(f, path);
    QCOMPARE(f.photo().state(), db::Dataset::State::Insert);

    // The second click must post the first record before appending, and that post fails.
    f.files.queueAnswer(path);
    f.window->ui().BtnLoadImageFile->click();
    // The append's post failed on the missing shooting date: reported, and
    // the first record still open as it was; no file dialog.
    QCOMPARE(f.messages.boxes().size(), 1);
    QCOMPARE(f.messages.boxes().first().type, MessageType::Error);
    QVERIFY2(f.messages.boxes().first().text.contains(QStringLiteral("撮影日")),
        qPrintable(f.messages.boxes().first().text));
    // Still one request: the second click stopped before the file dialog, and the path queued here
    // goes unused.
    QCOMPARE(f.files.requests(), 1);
    QCOMPARE(f.photo().recordCount(), 1);
    QCOMPARE(f.photo().state(), db::Dataset::State::Insert);
    QCOMPARE(f.photo().value("FILENAME").toString(), QStringLiteral("nodate.jpg"));
    // The first picture is still in the open record.
    QVERIFY(!f.photo().value("GAZOU").toByteArray().isEmpty());
    f.photo().cancel();
}

// clang-format off
void tst_PhotoImport::importFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    PhotoSpec noDate;
    noDate.shot.clear();
    PhotoSpec blankDate;
    blankDate.shot = "    :  :     :  :  ";
    PhotoSpec zeroMonth;
    zeroMonth.shot = "2016:00:03 10:22:33";
    // A 16 by 16 picture; sof is where the SOF0 marker starts, and bytes 5 to 8 from it hold the
    // frame's height and width, overwritten so the header announces the size in the row name.
    QByteArray huge = pictureJpeg(16, 16);
    const qsizetype sof = huge.indexOf(QByteArray("\xFF\xC0", 2));
    huge[sof + 5] = char(0x75);
    huge[sof + 6] = char(0x30);
    huge[sof + 7] = char(0x75);
    huge[sof + 8] = char(0x30);
    // Each message is checked as a substring of the error text.
    QTest::newRow("Exif without DateTimeOriginal") << photoBytes(noDate) << QStringLiteral("正しい日付と時刻ではありません");
    QTest::newRow("blank shooting date") << photoBytes(blankDate) << QStringLiteral("正しい日付と時刻ではありません");
    // The message quotes the date with slashes, in the form the import reports it.
    QTest::newRow("month zero") << photoBytes(zeroMonth) << QStringLiteral("'2016/00/03 10:22:33'");
    // A start marker and an APP0 marker, then text where the segment should be.
    QTest::newRow("corrupt JPEG") << QByteArray("\xFF\xD8\xFF\xE0 broken beyond repair", 25) << QStringLiteral("JPEG");
    QTest::newRow("no picture at all") << QByteArray("hello") << QStringLiteral("画像として読めない");
    QTest::newRow("header of 900 megapixels") << huge << QStringLiteral("大きすぎて");
}
// clang-format on

void tst_PhotoImport::importFailures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    WindowFixture f;
    const QString path = writeFile(m_files.filePath(QStringLiteral("broken.jpg")), bytes);
    f.files.queueAnswer(path);
    // The size dialog must not come up; if it did, it would be cancelled.
    answerSizeDialog(f.window->gazouSizeDialog(), SizeAnswer::Cancel);
    f.window->ui().BtnLoadImageFile->click();

    // One error box and no size dialog.
    QCOMPARE(f.messages.boxes().size(), 1);
    QCOMPARE(f.messages.boxes().first().type, MessageType::Error);
    QVERIFY2(f.messages.boxes().first().text.contains(message), qPrintable(f.messages.boxes().first().text));
    // The new record stays open with what was written before the failure.
    const db::Dataset& p = f.photo();
    QCOMPARE(p.state(), db::Dataset::State::Insert);
    QCOMPARE(p.value("DIRNAME").toString(), QDir::cleanPath(m_files.path()));
    QCOMPARE(p.value("FILENAME").toString(), QStringLiteral("broken.jpg"));
    // Nothing read from the file was written, not even the picture.
    for (const char* field : {"SATUEIBI", "HOZONBI", "MAKER", "CAMERA", "GAZOU"})
        QVERIFY2(p.isNull(field), field);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    f.photo().cancel();
}

void tst_PhotoImport::sameFileTwiceGivesTwoRecords()
{
    WindowFixture f;
    const QString path = writeFile(m_files.filePath(QStringLiteral("twice.jpg")), photoBytes({}));
    // The second import posts the first record before it appends.
    for (int i = 0; i < 2; ++i) {
        importWithButton(f, path);
    }
    // The second record is posted here, so both are in the data module, each naming the same file
    // and folder.
    f.photo().post();
    QVERIFY(f.messages.boxes().isEmpty());
    QCOMPARE(f.photo().recordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(f.photo().valueAt(row, "FILENAME").toString(), QStringLiteral("twice.jpg"));
        QCOMPARE(f.photo().valueAt(row, "DIRNAME").toString(), QDir::cleanPath(m_files.path()));
    }
}

void tst_PhotoImport::otherFormatIsStoredAsJpeg()
{
    WindowFixture f;
    // A 30 by 20 PNG in a single colour.
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));
    const QString path = writeFile(m_files.filePath(QStringLiteral("chart.png")), png);
    f.files.queueAnswer(path);
    f.messages.queueAnswer(MessageButton::No); // Q2: keep the file as it is
    answerSizeDialog(f.window->gazouSizeDialog(), SizeAnswer::SourceSize);
    f.window->ui().BtnLoadImageFile->click();

    // Only the size question, since a PNG carries no Exif.
    QCOMPARE(boxTexts(f.messages), QStringList{kChangeSizeQuestion});
    const QByteArray stored = f.photo().value("GAZOU").toByteArray();
    // Even though No was answered, the stored picture is a JPEG at 30 by 20; the PNG bytes are not
    // stored.
    QCOMPARE(jpegSize(stored), QSize(30, 20)); // JPEG, at its own size
    const imaging::Raster decoded = imaging::decodeJpeg(stored);
    // Channel 1 of the first pixel was filled with 200; the margin of 8 allows for JPEG loss.
    QVERIFY(qAbs(decoded.rgb[1] - 200) < 8);
    f.photo().cancel();
}

void tst_PhotoImport::rotateWithoutPictureDoesNothing()
{
    // A record with no picture: both turn buttons leave it browsing and show nothing.
    WindowFixture f({QStringLiteral("INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2020-01-01', 'no picture')")});
    f.window->ui().cxButtonRotate90->click();
    f.window->ui().cxButtonRotate270->click();
    QCOMPARE(f.photo().state(), db::Dataset::State::Browse);
    QVERIFY(f.photo().isNull("GAZOU"));
    QVERIFY(f.messages.boxes().isEmpty());
}

void tst_PhotoImport::rotateTurnsAndCancelRestores()
{
    WindowFixture f({QStringLiteral("INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2020-01-01', 'turn me')")});
    const QByteArray original = pictureJpeg(40, 30);
    // Stores the picture and posts it, so the record browses with original as its stored value.
    f.photo().edit();
    f.photo().setValue("GAZOU", original);
    f.photo().post();

    f.window->ui().cxButtonRotate90->click();
    // The turn opens the record for editing rather than posting it.
    QCOMPARE(f.photo().state(), db::Dataset::State::Edit);
    QByteArray turned = f.photo().value("GAZOU").toByteArray();
    // 40 by 30 turned clockwise is 30 by 40, the bytes equal to a re-encode at the source size
    // with that turn.
    QCOMPARE(jpegSize(turned), QSize(30, 40));
    QCOMPARE(turned, imaging::reencodePicture(imaging::decodeJpeg(original), 40, 30, QuarterTurn::Clockwise).jpeg);
    QCOMPARE(f.window->ui().cxDBImagePhoto->jpeg(), turned); // the card follows

    // The next press turns the turned picture; back to the first size.
    f.window->ui().cxButtonRotate270->click();
    QCOMPARE(jpegSize(f.photo().value("GAZOU").toByteArray()), QSize(40, 30));
    QVERIFY(f.photo().value("GAZOU").toByteArray() != original); // re-compressed twice

    // Cancel brings back the posted bytes.
    f.photo().cancel();
    QCOMPARE(f.photo().value("GAZOU").toByteArray(), original);
    QVERIFY(f.messages.boxes().isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_PhotoImport::rotateWhileImporting()
{
    WindowFixture f;
    importWithButton(f, writeFile(m_files.filePath(QStringLiteral("new.jpg")), photoBytes({})));
    f.window->ui().cxButtonRotate90->click();
    // On a record still being appended, the turn keeps the append state: 48 by 32 becomes 32 by
    // 48.
    QCOMPARE(f.photo().state(), db::Dataset::State::Insert);
    QCOMPARE(jpegSize(f.photo().value("GAZOU").toByteArray()), QSize(32, 48));
    f.photo().cancel();
}

void tst_PhotoImport::rotateIgnoresPictureThatIsNoJpeg()
{
    WindowFixture f({QStringLiteral("INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2020-01-01', 'bad picture')")});
    const QByteArray bad("not a JPEG at all");
    f.photo().edit();
    f.photo().setValue("GAZOU", bad);
    f.photo().post();
    // The card shows no picture, so there is nothing to turn.
    QVERIFY(!f.window->ui().cxDBImagePhoto->hasPicture());
    f.window->ui().cxButtonRotate90->click();
    QVERIFY(f.messages.boxes().isEmpty());
    // No message, still browsing, and the bytes untouched.
    QCOMPARE(f.photo().state(), db::Dataset::State::Browse);
    QCOMPARE(f.photo().value("GAZOU").toByteArray(), bad);
}

void tst_PhotoImport::rotateBrokenPictureKeepsIt()
{
    WindowFixture f({QStringLiteral("INSERT INTO TAVOLIN (SATUEIBI, TITLE) VALUES ('2020-01-01', 'broken picture')")});
    // The header reads, so the card counts it as a picture, but the first
    // component asks for a quantisation table that is not there: decoding
    // fails.
    QByteArray broken = pictureJpeg(40, 30);
    const qsizetype sof = broken.indexOf(QByteArray("\xFF\xC0", 2));
    broken[sof + 12] = char(3);
    f.photo().edit();
    f.photo().setValue("GAZOU", broken);
    f.photo().post();
    QVERIFY(f.window->ui().cxDBImagePhoto->hasPicture());
    // The card has a picture, so the turn tries to decode it and fails.
    f.window->ui().cxButtonRotate90->click();
    // Reported; the picture stays, the record in the editing state.
    QCOMPARE(f.messages.boxes().size(), 1);
    QCOMPARE(f.messages.boxes().first().type, MessageType::Error);
    QCOMPARE(f.photo().value("GAZOU").toByteArray(), broken);
    // The failed turn still leaves the record in the editing state.
    QCOMPARE(f.photo().state(), db::Dataset::State::Edit);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    f.photo().cancel();
}

// The import without the window's parts: the card, the Exif reader, the
// source-file name and the size dialog it is given are all it works with, and
// a failure reaches its caller.
void tst_PhotoImport::importWorksOnWhatItIsGiven()
{
    WindowFixture f;
    // A separate card, Exif reader, source name and dialog, so what is written to them shows the
    // import used what it was given and not the window's own.
    JpegPictureView card;
    card.resize(120, 90);
    TExifInfo exif;
    QString sourceFile;
    TFormGazouSize sizeDialog(f.values);
    // The dialog comes through the function, called only when the import needs it.
    PhotoImport import(*f.dataModule, f.values, f.messages, f.files, exif, sourceFile, card,
        [&]() -> TFormGazouSize& { return sizeDialog; });

    const QString path = writeFile(m_files.filePath(QStringLiteral("given.jpg")), photoBytes({}));
    // Dropped paths skip the file dialog; the default 48 by 32 file, narrower than 1024, is stored
    // as its bytes.
    answerSizeDialog(sizeDialog, SizeAnswer::Reduce, 1024);
    import.importDropped({path});
    QVERIFY2(f.messages.boxes().isEmpty(), qPrintable(boxTexts(f.messages).join('\n')));
    QCOMPARE(f.files.requests(), 0);
    QCOMPARE(f.photo().state(), db::Dataset::State::Insert);
    QCOMPARE(f.photo().value("FILENAME").toString(), QStringLiteral("given.jpg"));
    QCOMPARE(f.photo().value("GAZOU").toByteArray(), photoBytes({}));
    QCOMPARE(sourceFile, path);
    // The Exif reader was pointed at the file.
    QCOMPARE(exif.ImageFileName(), path);
    QVERIFY(card.hasPicture());
    // The window's own source name stays empty.
    QVERIFY(f.window->SrcImageFilename.isEmpty());

    // The turn looks at the card it was given: with a picture there it turns
    // the stored one, with none it does nothing.
    import.turn(QuarterTurn::CounterClockwise);
    // A counter-clockwise turn of the 48 by 32 picture gives 32 by 48.
    QCOMPARE(jpegSize(f.photo().value("GAZOU").toByteArray()), QSize(32, 48));
    // With the card emptied, the next turn changes nothing, though the record still holds a
    // picture.
    card.setJpeg({});
    const QByteArray turned = f.photo().value("GAZOU").toByteArray();
    import.turn(QuarterTurn::Clockwise);
    QCOMPARE(f.photo().value("GAZOU").toByteArray(), turned);
    f.photo().cancel();

    // A file that is no picture: the error goes to the caller, the new record
    // stays open with its folder and file name.
    const QString broken = writeFile(m_files.filePath(QStringLiteral("broken.jpg")), QByteArray("hello"));
    // The failure reaches the caller as SourcePictureError, with no box shown and the cursor
    // restored.
    QVERIFY_THROWS_EXCEPTION(imaging::SourcePictureError, import.importDropped({broken}));
    QCOMPARE(f.photo().state(), db::Dataset::State::Insert);
    QCOMPARE(f.photo().value("FILENAME").toString(), QStringLiteral("broken.jpg"));
    QVERIFY(f.messages.boxes().isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    f.photo().cancel();
}

QTEST_MAIN(tst_PhotoImport)
#include "tst_photoimport.moc"
