// The design button: template choice without posting or record check, the
// designer on the template in memory ("untitled.fr3" after a cancelled
// choice), the catalogue's views still while it is open and on again after
// it, also after an error; the designer's edits used by the next print.
#include "PrintFixtures.h"
#include "WindowFixture.h"
#include "db/Dataset.h"
#include "report/DefaultLayout.h"
#include "report/DesignerView.h"
#include "report/ReportDesigner.h"
#include "report/ReportPreview.h"
#include "report/TemplateFile.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <functional>

using report::ReportDesigner;
using report::ReportPreview;

namespace {

QString titleText(const report::ReportTemplate& layout)
{
    // Reads the text of the second object in the first band, the object the tests below change as
    // the title.
    return layout.bands[0].objects[1].text;
}

} // namespace

class tst_DesignCommand : public QObject
{
    Q_OBJECT

private slots:
    void cancelledChoiceDesignsTemplateInMemoryAsUntitled()
    {
        WindowFixture w(photoRows(3, QStringLiteral("港")));
        QTemporaryDir dir;
        report::ReportTemplate other = report::defaultLayout();
        other.bands[0].objects[1].text = QStringLiteral("別の一覧");
        const QString path = dir.filePath(QStringLiteral("別.fr3"));
        report::saveTemplate(other, path);

        // Loaded through the design button, the designer works under its name.
        QString title;
        bool still = false;
        // The watch runs while the designer is modal, recording its caption, whether the
        // catalogue's controls are still disabled, and that it holds the loaded template.
        ModalWatch<ReportDesigner> watch([&](ReportDesigner& designer) {
            title = designer.windowTitle();
            still = w.photo().controlsDisabled();
            QCOMPARE(designer.reportTemplate(), other);
        });
        // The queued path becomes the file dialog's answer, so the design button loads that file.
        w.files.queueAnswer(path);
        w.window->BitBtnFreeDesignClick();
        QCOMPARE(watch.shown, 1);
        QVERIFY2(title.contains(QStringLiteral("別.fr3")), qPrintable(title));
        QVERIFY(still);
        QVERIFY(!w.photo().controlsDisabled());
        // Choosing the file through the design button stores it as the template setting.
        QCOMPARE(storedTemplateSetting(), path);

        // Cancelled: the same template in memory, under "untitled.fr3".
        w.window->BitBtnFreeDesignClick();
        QCOMPARE(watch.shown, 2);
        QVERIFY2(title.contains(QStringLiteral("untitled.fr3")), qPrintable(title));
        QVERIFY(still);
        QVERIFY(!w.photo().controlsDisabled());
        QCOMPARE(storedTemplateSetting(), path);
        QVERIFY(w.messages.boxes().isEmpty());
    }

    // A window without rows: the designer opens with no message and after one file request.
    void noRecordInViewStillDesigns()
    {
        WindowFixture w;
        ModalWatch<ReportDesigner> watch;
        w.window->BitBtnFreeDesignClick();
        QCOMPARE(watch.shown, 1);
        QCOMPARE(w.files.requests(), 1);
        QVERIFY(w.messages.boxes().isEmpty());
        QVERIFY(!w.photo().controlsDisabled());
    }

    void editKeptInMemoryIsPrinted()
    {
        WindowFixture w(photoRows(2, QStringLiteral("港")));
        QTemporaryDir dir;
        ModalWatch<ReportDesigner> designerWatch([&](ReportDesigner& designer) {
            designer.edit(QStringLiteral("題"),
                [](report::ReportTemplate& layout) { layout.bands[0].objects[1].text = QStringLiteral("直した題"); });
            // No is queued for the save question that closing the edited designer raises.
            w.messages.queueAnswer(MessageButton::No);
            designer.close();
        });
        w.window->BitBtnFreeDesignClick();
        QCOMPARE(designerWatch.shown, 1);
        QCOMPARE(w.messages.boxes().size(), 1);
        QCOMPARE(w.messages.boxes()[0].text, QStringLiteral("テンプレートは変更されています。保存しますか？"));
        // いいえ wrote nothing, and the program does not remember a file.
        QVERIFY(QDir(w.values.userDataFolder).entryList({QStringLiteral("*.fr3")}, QDir::Files).isEmpty());
        QCOMPARE(storedTemplateSetting(), QStringLiteral("<none>"));

        QStringList texts;
        ModalWatch<ReportPreview> previewWatch([&](ReportPreview& preview) {
            for (const report::PreparedItem& item : preview.report().pages.at(0).items)
                texts << item.text;
        });
        // The print gets a file that does not exist, and its preview still shows the title edited
        // in memory.
        w.files.queueAnswer(dir.filePath(QStringLiteral("なし.fr3")));
        w.window->BitBtnFreeInsatuClick();
        QCOMPARE(previewWatch.shown, 1);
        QVERIFY(texts.contains(QStringLiteral("直した題")));
    }

    void savedUnderAnotherNameNotRemembered()
    {
        WindowFixture w(photoRows(1, QStringLiteral("港")));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("三段.fr3"));
        {
            ModalWatch<ReportDesigner> watch([&](ReportDesigner& designer) {
                designer.addBand(report::BandKind::PageFooter);
                w.files.queueAnswer(path);
                // The designer's own save writes the template to the queued path. Only the last
                // band being PageFooter is checked afterwards.
                designer.action(QStringLiteral("save"))->trigger();
            });
            w.window->BitBtnFreeDesignClick();
            QCOMPARE(watch.shown, 1);
            QCOMPARE(report::loadTemplate(path).bands.last().kind, report::BandKind::PageFooter);
        }
        QCOMPARE(storedTemplateSetting(), QStringLiteral("<none>"));
        // The next design proposes the remembered (default) name, and a
        // cancelled choice goes on as untitled again.
        QString title;
        ModalWatch<ReportDesigner> again([&](ReportDesigner& designer) { title = designer.windowTitle(); });
        w.window->BitBtnFreeDesignClick();
        // Saving under another name did not change the proposal, and with no answer queued the
        // choice is cancelled, giving untitled again.
        QCOMPARE(w.files.lastRequest().fileName, w.values.userDataFolder + QStringLiteral("/一覧２列.fr3"));
        QVERIFY2(title.contains(QStringLiteral("untitled.fr3")), qPrintable(title));
    }

    void nameWithoutFileIsWhereTheDesignerSaves()
    {
        // First use: the proposed 一覧２列.fr3 is not there; the default
        // layout is designed and saved under that name without asking.
        WindowFixture w(photoRows(1, QStringLiteral("港")));
        const QString proposed = w.values.userDataFolder + QStringLiteral("/一覧２列.fr3");
        // The proposed file does not exist yet, so the designer starts from defaultLayout() under
        // that name.
        w.files.queueAnswer(proposed);
        QString title;
        ModalWatch<ReportDesigner> watch([&](ReportDesigner& designer) {
            title = designer.windowTitle();
            QCOMPARE(designer.reportTemplate(), report::defaultLayout());
            designer.addBand(report::BandKind::PageFooter);
            designer.action(QStringLiteral("save"))->trigger();
        });
        w.window->BitBtnFreeDesignClick();
        QCOMPARE(watch.shown, 1);
        QVERIFY2(title.contains(QStringLiteral("一覧２列.fr3")), qPrintable(title));
        // One request in all shows that saving to the proposed name asked for no file again.
        QCOMPARE(w.files.requests(), 1);
        QCOMPARE(report::loadTemplate(proposed).bands.last().kind, report::BandKind::PageFooter);
        QCOMPARE(storedTemplateSetting(), QStringLiteral("<none>"));
    }

    void previewFromDesignerShowsRecordsInView()
    {
        WindowFixture w(photoRows(3, QStringLiteral("港")));
        QStringList texts;
        ModalWatch<ReportPreview> previewWatch([&](ReportPreview& preview) {
            for (const report::PreparedItem& item : preview.report().pages.at(0).items)
                texts << item.text;
        });
        bool stillDuringPreview = false;
        ModalWatch<ReportDesigner> watch([&](ReportDesigner& designer) {
            designer.edit(QStringLiteral("題"),
                [](report::ReportTemplate& layout) { layout.bands[0].objects[1].text = QStringLiteral("試し刷り"); });
            // The preview is triggered from inside the designer, so the catalogue's controls are
            // checked while both are open.
            designer.action(QStringLiteral("preview"))->trigger();
            stillDuringPreview = w.photo().controlsDisabled();
            // Marking the undo stack clean leaves the edit counted as saved, so no save question
            // is answered in this test.
            designer.undoStack().setClean();
        });
        w.window->BitBtnFreeDesignClick();
        QCOMPARE(previewWatch.shown, 1);
        QVERIFY(texts.contains(QStringLiteral("試し刷り")));
        // The preview shows both the edited title and the records in view, here the third row's
        // text.
        QVERIFY(texts.contains(QStringLiteral("写真3")));
        QVERIFY(stillDuringPreview);
        QVERIFY(!w.photo().controlsDisabled());
    }

    void errorsSwitchViewsOnAgain()
    {
        WindowFixture w(photoRows(3, QStringLiteral("港")));
        QTemporaryDir dir;
        // A file the designer cannot write: the error is shown, the designer
        // stays open, and its closing switches the views on.
        ModalWatch<ReportDesigner> watch([&](ReportDesigner& designer) {
            designer.addBand(report::BandKind::PageFooter);
            // The folder ない does not exist in the temporary directory, so the designer's save
            // fails.
            w.files.queueAnswer(dir.filePath(QStringLiteral("ない/フォルダ.fr3")));
            designer.action(QStringLiteral("save"))->trigger();
            // After the failed save the designer is still open; the error box is counted below.
            QVERIFY(designer.isVisible());
        });
        w.window->BitBtnFreeDesignClick();
        QCOMPARE(watch.shown, 1);
        QCOMPARE(w.messages.boxes().size(), 1);
        QCOMPARE(w.messages.boxes()[0].type, MessageType::Error);
        QVERIFY(!w.photo().controlsDisabled());

        // An unreadable template ends the handler before the designer.
        const QString broken = dir.filePath(QStringLiteral("壊れた.fr3"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A band height of "x" cannot be read, so loading this template fails.
        file.write("<quillmoorReport>\n<band height=\"x\"/>\n</quillmoorReport>\n");
        file.close();
        w.files.queueAnswer(broken);
        w.window->BitBtnFreeDesignClick();
        // The count stays at 1: the load error ends the handler before any designer is shown.
        QCOMPARE(watch.shown, 1);
        QCOMPARE(w.messages.boxes().size(), 2);
        QCOMPARE(w.messages.boxes()[1].type, MessageType::Error);
        // Even after this error the catalogue's controls are enabled again.
        QVERIFY(!w.photo().controlsDisabled());
    }
};

QTEST_MAIN(tst_DesignCommand)
#include "tst_designcommand.moc"
