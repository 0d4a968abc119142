/*
 * Checks the file dialog that DialogFileService opens, and the picture preview it can carry, using
 * real files in a temporary folder. typeIntoNextDialog queues a timer that waits for the modal
 * dialog inside openFileName, types a name and presses Enter, so the blocking call returns a path.
 * The preview test builds a PictureFileDialog directly and drives it by emitting currentChanged
 * with a path.
 */
#include "widgets/DialogFileService.h"
#include "widgets/PictureFileDialog.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A real JPEG file of the given size, made through Qt's JPEG writer.
QString writeJpeg(const QTemporaryDir& dir, const QString& name, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    const QString path = dir.filePath(name);
    // An empty path means the JPEG writer failed; callers check for it with QVERIFY.
    return picture.save(path, "JPG", 90) ? path : QString();
}

// Answers the modal file dialog that is about to open by typing name into
// its file-name box and pressing Enter.
void typeIntoNextDialog(const QString& name)
{
    // A zero timer fires only once an event loop runs, which here is the dialog's own modal loop
    // started by openFileName.
    QTimer::singleShot(0, [name] {
        QWidget* dialog = nullptr;
        // If no modal widget appears within the wait, the lambda gives up without touching
        // anything.
        if (!QTest::qWaitFor([&] { return (dialog = QApplication::activeModalWidget()) != nullptr; }))
            return;
        // fileNameEdit is the name box of Qt's own widget-based file dialog. Without it the dialog
        // is closed so that openFileName still returns.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            dialog->close();
            return;
        }
        // A null name accepts the name the dialog proposes.
        if (!name.isNull())
            edit->setText(name);
        // Return accepts the dialog with the name that is in the box.
        QTest::keyClick(edit, Qt::Key_Return);
        // A dialog that did not take the name must not hang the test.
        if (dialog->isVisible())
            dialog->close();
    });
}

} // namespace

class tst_PictureFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void nameWithoutExtensionGetsTheDefault_data();
    void nameWithoutExtensionGetsTheDefault();
    void previewShowsThePictureUnderTheCursor();
    void nameThatNeedNotExist_data();
    void nameThatNeedNotExist();
};

// clang-format off
void tst_PictureFileDialog::nameWithoutExtensionGetsTheDefault_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    // A bare name gets defaultSuffix appended. A name with any extension keeps it, even one that
    // is not a picture.
    QTest::newRow("bare name")          << "photo"     << "photo.jpg";
    QTest::newRow("with extension")     << "photo.jpg" << "photo.jpg";
    QTest::newRow("other extension")    << "notes.txt" << "notes.txt";
}
// clang-format on

void tst_PictureFileDialog::nameWithoutExtensionGetsTheDefault()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QVERIFY(!writeJpeg(dir, "photo.jpg", {40, 30}).isEmpty());
    QFile notes(dir.filePath("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();

    FileRequest request;
    request.caption = QStringLiteral("開く");
    request.folder = dir.path();
    request.filter = QStringLiteral("すべて (*)");
    request.defaultSuffix = QStringLiteral("jpg");
    // The preview is on, so the name handling is checked on the dialog that carries the picture
    // label.
    request.picturePreview = true;
    DialogFileService service;
    typeIntoNextDialog(typed);
    // Blocks until the queued timer answers the dialog.
    const QString result = service.openFileName(nullptr, request);
    QCOMPARE(result, dir.filePath(chosen));
}

// clang-format off
void tst_PictureFileDialog::nameThatNeedNotExist_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    // A null typed name accepts the proposed fileName, which does not exist in the folder.
    QTest::newRow("proposed name accepted")  << QString()    << "一覧２列.fr3";
    // "list" names no file; mayNotExist lets the dialog return it with .fr3 appended.
    QTest::newRow("bare name typed")         << "list"       << "list.fr3";
    QTest::newRow("existing file typed")     << "old.fr3"    << "old.fr3";
}
// clang-format on

void tst_PictureFileDialog::nameThatNeedNotExist()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QFile old(dir.filePath("old.fr3"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();

    FileRequest request;
    request.caption = QStringLiteral("fr3ファイルを開く");
    request.folder = dir.path();
    request.fileName = dir.filePath(QStringLiteral("一覧２列.fr3"));
    request.filter = QStringLiteral("fr3ファイル (*.fr3);;すべてのファイル (*.*)");
    request.defaultSuffix = QStringLiteral("fr3");
    // mayNotExist allows a name for a file that is not there.
    request.mayNotExist = true;
    DialogFileService service;
    typeIntoNextDialog(typed);
    QCOMPARE(service.openFileName(nullptr, request), dir.filePath(chosen));
}

void tst_PictureFileDialog::previewShowsThePictureUnderTheCursor()
{
    QTemporaryDir dir;
    const QString wide = writeJpeg(dir, "wide.jpg", {1600, 800});
    QVERIFY(!wide.isEmpty());
    QFile notes(dir.filePath("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();

    FileRequest request;
    request.folder = dir.path();
    request.filter = QStringLiteral("すべて (*)");
    request.picturePreview = true;
    PictureFileDialog dialog(nullptr, request, QFileDialog::AcceptOpen);
    dialog.show();
    QLabel* preview = dialog.preview();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    // Before any file is current, the label shows its placeholder text.
    QCOMPARE(preview->text(), QStringLiteral("プレビューなし"));

    // Emitting currentChanged stands for the user moving the cursor onto a file.
    emit dialog.currentChanged(wide);
    QVERIFY(!preview->pixmap().isNull());
    // Scaled down to fit, proportions kept.
    QVERIFY(preview->pixmap().width() <= preview->width());
    // 1600 x 800 is 2:1, so the scaled pixmap's width stays twice its height.
    QCOMPARE(preview->pixmap().width(), preview->pixmap().height() * 2);
    // The fill's red of 200 stays above 150 after JPEG compression and scaling.
    QCOMPARE(preview->pixmap().toImage().pixelColor(10, 10).red() > 150, true);

    emit dialog.currentChanged(dir.filePath("notes.txt"));
    // A file that is no picture clears the pixmap and brings the placeholder back.
    QVERIFY(preview->pixmap().isNull());
    QCOMPARE(preview->text(), QStringLiteral("プレビューなし"));

    FileRequest plain = request;
    plain.picturePreview = false;
    PictureFileDialog without(nullptr, plain, QFileDialog::AcceptOpen);
    // Without picturePreview there is no label, but the dialog is still the widget-based one that
    // typeIntoNextDialog depends on.
    QCOMPARE(without.preview(), nullptr);
    QVERIFY(without.testOption(QFileDialog::DontUseNativeDialog));
}

QTEST_MAIN(tst_PictureFileDialog)
#include "tst_picturefiledialog.moc"
