// The print button: template choice, the records in view prepared and shown
// in the preview, the catalogue's views still meanwhile, on a real catalogue
// with scripted file choosers and message boxes.
#include "PrintFixtures.h"
#include "WindowFixture.h"
#include "db/Dataset.h"
#include "report/DefaultLayout.h"
#include "report/ReportPreview.h"
#include "report/TemplateFile.h"
#include "tests/support/ExifJpegBuilder.h"

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

using report::PreparedItem;
using report::ReportPreview;

namespace {

using PreviewWatch = ModalWatch<ReportPreview>;

// Collects, in order, the texts of the text items on one prepared page of the preview's report and
// skips items of any other kind. The page index is zero-based and must name an existing page.
QStringList pageTexts(const ReportPreview& preview, int page)
{
    QStringList texts;
    for (const PreparedItem& item : preview.report().pages.at(page).items) {
        if (item.kind == PreparedItem::Kind::Text)
            texts << item.text;
    }
    return texts;
}

// Runs pdftotext with "-" as the output so the extracted text comes back on standard output, and
// waits up to 60 seconds for it. Spaces are removed so that the contains checks do not depend on
// how pdftotext spaces the words. If the tool cannot start, the result is empty and those checks
// fail.
QString popplerText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).remove(QLatin1Char(' '));
}

} // namespace

// Each test builds a WindowFixture over a catalogue of photo rows, queues answers for the scripted
// file chooser, then clicks print. A PreviewWatch records how often the modal preview appeared and
// can run a callback against it while it is open.
class tst_PrintCommands : public QObject
{
    Q_OBJECT

private slots:
    void buttons()
    {
        // With one record in view, both print buttons must be usable.
        WindowFixture w(photoRows(1));
        QVERIFY(w.window->ui().BitBtnFreeInsatu->isEnabled());
        QVERIFY(w.window->ui().BitBtnFreeDesign->isEnabled());
    }

    void noRecordInView()
    {
        // An empty catalogue is rejected before the file chooser is asked. One information box
        // appears, no file request is made and no preview is shown.
        WindowFixture w;
        PreviewWatch watch;
        w.window->BitBtnFreeInsatuClick();
        QCOMPARE(w.messages.boxes().size(), 1);
        QCOMPARE(w.messages.boxes()[0].type, MessageType::Information);
        QCOMPARE(w.messages.boxes()[0].text, QStringLiteral("表示するデータがありません。"));
        QCOMPARE(w.files.requests(), 0);
        QCOMPARE(watch.shown, 0);
    }

    void firstUseProposesDefaultName()
    {
        // Seventeen rows fill two pages of the default layout, so the first page carries the
        // footer "1 / 2". The proposed name does not exist on disk.
        WindowFixture w(photoRows(17));
        const QString proposed = w.values.userDataFolder + QStringLiteral("/一覧２列.fr3");
        w.files.queueAnswer(proposed);
        int pages = 0;
        QStringList first;
        PreviewWatch watch([&](ReportPreview& preview) {
            pages = preview.pageCount();
            first = pageTexts(preview, 0);
        });
        w.window->BitBtnFreeInsatuClick();
        // On failure this prints the first box's text. value(0) gives an empty box when none was
        // shown.
        QVERIFY2(w.messages.boxes().isEmpty(), qPrintable(w.messages.boxes().value(0).text));
        const FileRequest& request = w.files.lastRequest();
        QCOMPARE(request.caption, QStringLiteral("fr3ファイルを開く"));
        QCOMPARE(request.folder, w.values.userDataFolder);
        QCOMPARE(request.fileName, proposed);
        QCOMPARE(request.filter, QStringLiteral("fr3ファイル (*.fr3);;すべてのファイル (*.*)"));
        QCOMPARE(request.defaultSuffix, QStringLiteral("fr3"));
        // The chooser must accept a name that does not exist yet, because that name is answered
        // here and still leads to the default layout.
        QVERIFY(request.mayNotExist);
        // No file there: the default layout, nothing written.
        QCOMPARE(watch.shown, 1);
        QCOMPARE(pages, 2);
        QVERIFY(first.contains(QStringLiteral("Marrowin一覧印刷")));
        QVERIFY(first.contains(QStringLiteral("1 / 2")));
        QCOMPARE(storedTemplateSetting(), QStringLiteral("<none>"));
    }

    void cancelPrintsNothing()
    {
        // Nothing is queued, so the single file request gets no name. The click must then end
        // quietly, with no preview, no box and the views switched back on.
        WindowFixture w(photoRows(3));
        PreviewWatch watch;
        w.window->BitBtnFreeInsatuClick();
        QCOMPARE(w.files.requests(), 1);
        QCOMPARE(watch.shown, 0);
        QVERIFY(w.messages.boxes().isEmpty());
        QVERIFY(!w.photo().controlsDisabled());
    }

    void loadedTemplateKeptAndRemembered()
    {
        WindowFixture w(photoRows(3));
        QTemporaryDir dir;
        report::ReportTemplate other = report::defaultLayout();
        // Retitles the heading object of the first band so that this template's pages can be told
        // apart from the default ones.
        other.bands[0].objects[1].text = QStringLiteral("別の一覧");
        const QString otherPath = dir.filePath(QStringLiteral("別.fr3"));
        report::saveTemplate(other, otherPath);

        QStringList titles;
        PreviewWatch watch(
            [&](ReportPreview& preview) { titles << pageTexts(preview, 0).filter(QStringLiteral("一覧")); });
        w.files.queueAnswer(otherPath);
        w.window->BitBtnFreeInsatuClick();
        // Loading an existing file stores its path.
        QCOMPARE(storedTemplateSetting(), otherPath);
        // The next run proposes it; a name with no file keeps it in memory
        // and writes nothing.
        w.files.queueAnswer(dir.filePath(QStringLiteral("なし.fr3")));
        w.window->BitBtnFreeInsatuClick();
        // The second run proposes the stored path, and the folder is taken from that path's
        // directory.
        QCOMPARE(w.files.lastRequest().fileName, otherPath);
        QCOMPARE(w.files.lastRequest().folder, dir.path());
        QCOMPARE(storedTemplateSetting(), otherPath);
        // Both previews carry the changed title. So the second run, given a missing file, reused
        // the template held in memory rather than falling back to the default layout.
        QCOMPARE(titles, (QStringList{QStringLiteral("別の一覧"), QStringLiteral("別の一覧")}));
        QVERIFY(w.messages.boxes().isEmpty());
    }

    void unreadableTemplateStopsBeforePreview()
    {
        WindowFixture w(photoRows(3));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("壊れた.fr3"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The band height "x" on the second line is not a number. The error must name both the
        // file and that line ("2 行目").
        file.write("<quillmoorReport>\n<band height=\"x\"/>\n</quillmoorReport>\n");
        file.close();
        w.files.queueAnswer(path);
        PreviewWatch watch;
        w.window->BitBtnFreeInsatuClick();
        QCOMPARE(watch.shown, 0);
        QCOMPARE(w.messages.boxes().size(), 1);
        QCOMPARE(w.messages.boxes()[0].type, MessageType::Error);
        QVERIFY2(
            w.messages.boxes()[0].text.contains(path) && w.messages.boxes()[0].text.contains(QStringLiteral("2 行目")),
            qPrintable(w.messages.boxes()[0].text));
        // A template that fails to load is not remembered, and the views are on again afterwards.
        QCOMPARE(storedTemplateSetting(), QStringLiteral("<none>"));
        QVERIFY(!w.photo().controlsDisabled());
    }

    void viewsStillWhilePreviewShows()
    {
        WindowFixture w(photoRows(5));
        // Record 3 is made current so the test can check that it is restored after the preview
        // closes.
        w.photo().setRecNo(3);
        const QString label = w.window->ui().LabelRecNo->text();
        const QString title = w.window->ui().DBEdit4->text();
        w.files.queueAnswer(QStringLiteral("/nowhere/一覧２列.fr3"));
        bool still = false;
        QString labelDuring;
        PreviewWatch watch([&](ReportPreview&) {
            // While the preview is open the views must be switched off. Moving to the first record
            // then must not change the label.
            still = w.photo().controlsDisabled();
            // A move while the views are off leaves the window as it was.
            w.photo().first();
            labelDuring = w.window->ui().LabelRecNo->text();
        });
        w.window->BitBtnFreeInsatuClick();
        QCOMPARE(watch.shown, 1);
        QVERIFY(still);
        QCOMPARE(labelDuring, label);
        QVERIFY(!w.photo().controlsDisabled());
        // After closing, the current record is back at 3 and the label and title fields show what
        // they showed before.
        QCOMPARE(w.photo().recNo(), 3);
        QCOMPARE(w.window->ui().LabelRecNo->text(), label);
        QCOMPARE(w.window->ui().DBEdit4->text(), title);
    }

    void engineErrorSwitchesViewsOn()
    {
        WindowFixture w(photoRows(5));
        w.photo().setRecNo(4);
        QTemporaryDir dir;
        report::ReportTemplate wrong = report::defaultLayout();
        // An unknown field name in the second band makes preparation fail. No preview is shown,
        // the error names the field, and record 4 is restored.
        wrong.bands[1].objects[1].field = QStringLiteral("NOSUCHFIELD");
        const QString path = dir.filePath(QStringLiteral("wrong.fr3"));
        report::saveTemplate(wrong, path);
        w.files.queueAnswer(path);
        PreviewWatch watch;
        w.window->BitBtnFreeInsatuClick();
        QCOMPARE(watch.shown, 0);
        QCOMPARE(w.messages.boxes().size(), 1);
        QCOMPARE(w.messages.boxes()[0].type, MessageType::Error);
        QVERIFY(w.messages.boxes()[0].text.contains(QStringLiteral("NOSUCHFIELD")));
        QVERIFY(!w.photo().controlsDisabled());
        QCOMPARE(w.photo().recNo(), 4);
    }

    void entryNotYetTakenIsPrinted()
    {
        WindowFixture w(photoRows(2));
        w.photo().first();
        const TFormTavolinUi& ui = w.window->ui();
        ui.DBEdit4->setText(QStringLiteral("直したタイトル"));
        // setText does not emit textEdited, so the signal is emitted by hand to mark the field as
        // a pending user edit.
        emit ui.DBEdit4->textEdited(ui.DBEdit4->text());
        w.files.queueAnswer(QStringLiteral("/nowhere/一覧２列.fr3"));
        QStringList texts;
        PreviewWatch watch([&](ReportPreview& preview) { texts = pageTexts(preview, 0); });
        w.window->BitBtnFreeInsatuClick();
        QVERIFY(texts.contains(QStringLiteral("直したタイトル")));
        // Printing first posts the pending edit. The dataset returns to Browse and the catalogue
        // holds the new title.
        QCOMPARE(w.photo().state(), db::Dataset::State::Browse);
        QCOMPARE(w.catalogue.storedValue(QStringLiteral("SELECT TITLE FROM TAVOLIN WHERE FILENAME = 'photo1.jpg'"))
                     .toString(),
            QStringLiteral("直したタイトル"));
    }

    void cancelledPreparationPrintsNothing()
    {
        WindowFixture w(photoRows(1));
        // Enough records for the progress window.
        for (int n = 0; n < 600; ++n)
            addRow(w.photo(), {{QStringLiteral("SATUEIBI"), QDateTime(QDate(2023, 1, 1).addDays(n), QTime(8, 0))}});
        w.photo().setRecNo(7);
        w.files.queueAnswer(QStringLiteral("/nowhere/一覧２列.fr3"));
        int cancelled = 0;
        QTimer cancel;
        // Cancels every visible progress dialog not yet cancelled and counts it. A count of
        // exactly 1 shows that one dialog appeared and was stopped.
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            for (QProgressDialog* progress : w.window->findChildren<QProgressDialog*>()) {
                if (progress->isVisible() && !progress->wasCanceled()) {
                    progress->cancel();
                    ++cancelled;
                }
            }
        });
        // An interval of zero fires on every pass of the event loop, including the passes run
        // while preparation updates its progress dialog.
        cancel.start(0);
        PreviewWatch watch;
        w.window->BitBtnFreeInsatuClick();
        QCOMPARE(cancelled, 1);
        QCOMPARE(watch.shown, 0);
        QVERIFY(w.messages.boxes().isEmpty());
        QVERIFY(!w.photo().controlsDisabled());
        // A cancelled preparation shows no preview and no box, switches the views back on and
        // restores record 7.
        QCOMPARE(w.photo().recNo(), 7);
    }

    void previewCommands()
    {
        WindowFixture w(photoRows(17));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("一覧.pdf"));
        const QString saved = dir.filePath(QStringLiteral("一覧.qrp"));
        // The answers are used in queue order: the template, then the PDF export, save, open, and
        // finally the quick export into a folder that does not exist.
        w.files.queueAnswer(QStringLiteral("/nowhere/一覧２列.fr3"));
        w.files.queueAnswer(pdf);
        w.files.queueAnswer(saved);
        w.files.queueAnswer(saved);
        w.files.queueAnswer(dir.filePath(QStringLiteral("no/such/folder.pdf")));
        QList<int> pagesSeen;
        double startZoom = 0;
        QStringList reopened;
        bool found = false;
        PreviewWatch watch([&](ReportPreview& preview) {
            startZoom = preview.zoom();
            const auto trigger
                = [&](const char* name) { preview.findChild<QAction*>(QLatin1StringView(name))->trigger(); };
            // Pages are zero-based. Next goes to page 1. Next on the last page stays at 1, and
            // First returns to 0.
            trigger("actionNextPage");
            pagesSeen << preview.currentPage();
            trigger("actionNextPage");
            pagesSeen << preview.currentPage();
            trigger("actionFirstPage");
            pagesSeen << preview.currentPage();
            // The spin box counts from one, so a value of 2 selects page index 1.
            preview.findChild<QSpinBox*>(QStringLiteral("pageBox"))->setValue(2);
            pagesSeen << preview.currentPage();
            // Finding "写真9" moves back to page 0, which fixes the last expected entry of
            // pagesSeen.
            found = preview.findNext(QStringLiteral("写真9"));
            pagesSeen << preview.currentPage();
            trigger("actionZoomIn");
            preview.setZoomMode(ReportPreview::ZoomMode::WholePage);
            trigger("actionExportPdf");
            trigger("actionSave");
            // Reopening the saved file replaces the shown report. Page index 1 is read from the
            // reloaded pages.
            trigger("actionOpen");
            reopened = pageTexts(preview, 1);
            trigger("actionQuickExport");
        });
        w.window->BitBtnFreeInsatuClick();
        QCOMPARE(watch.shown, 1);
        // The preview opens at a zoom of 1.0.
        QCOMPARE(startZoom, 1.0);
        QVERIFY(found);
        QCOMPARE(pagesSeen, (QList<int>{1, 1, 0, 1, 0}));
        const QString text = popplerText(pdf);
        // Finding both the heading and "写真17" shows that the export wrote the pages the preview
        // had prepared, the last record included.
        QVERIFY2(text.contains(QStringLiteral("Marrowin一覧印刷")) && text.contains(QStringLiteral("夕焼けの港"))
                && text.contains(QStringLiteral("写真17")),
            qPrintable(text));
        QVERIFY(reopened.contains(QStringLiteral("写真17")));
        // The save and open round trip keeps both pages and their page footers.
        QVERIFY(reopened.contains(QStringLiteral("2 / 2")));
        // The export into a missing folder is an error shown in the preview.
        QCOMPARE(w.messages.boxes().size(), 1);
        QCOMPARE(w.messages.boxes()[0].type, MessageType::Error);
        QVERIFY(w.messages.boxes()[0].text.contains(QStringLiteral("folder.pdf")));
        QVERIFY(!w.photo().controlsDisabled());
    }
};

// QTEST_MAIN supplies main and runs each private slot as a test. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_PrintCommands)
#include "tst_printcommands.moc"
