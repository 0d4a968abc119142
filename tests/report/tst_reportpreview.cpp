// The preview on its own: zoom, navigation, outline and find, over a report
// prepared from a real catalogue.
#include "ReportCatalogue.h"

#include "core/FileDialogService.h"
#include "core/ScriptedMessageService.h"
#include "report/CatalogueRowSource.h"
#include "report/DefaultLayout.h"
#include "report/ReportPreparer.h"
#include "report/ReportPreview.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>

using namespace report;

class ReportPreviewTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The catalogue, its row source and the preview are rebuilt for each test, so zoom, page
        // and message state never carry over from one test to the next.
        m_data = std::make_unique<ReportCatalogue>(40);
        m_rows = std::make_unique<CatalogueRowSource>(*m_data->photos);
        // A fixed report date makes every run prepare the same report.
        m_preview = std::make_unique<ReportPreview>(
            prepareReport(defaultLayout(), *m_rows, QDate(2026, 5, 3)), m_messages, m_files, QStringLiteral("/tmp"));
        m_preview->resize(900, 700);
        // The window must be shown and exposed before any test runs, so the scroll area's viewport
        // has a real size for the fitting zoom modes to measure.
        m_preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_preview.get()));
    }
    void cleanup()
    {
        // Teardown runs in reverse order of construction: the preview goes first, then the rows,
        // then the catalogue the rows read. Clearing the messages makes each test's count of boxes
        // start at zero.
        m_preview.reset();
        m_rows.reset();
        m_data.reset();
        m_messages.clear();
    }

    void zoom()
    {
        auto* page = m_preview->findChild<QLabel*>(QStringLiteral("pageView"));
        auto* area = m_preview->findChild<QScrollArea*>(QStringLiteral("pageArea"));
        QCOMPARE(m_preview->zoom(), 1.0);
        // 100 %: A4 at 96 dpi.
        QCOMPARE(page->pixmap().size(), QSize(qRound(210 / 25.4 * 96), qRound(297 / 25.4 * 96)));
        // Stepping in from 1.0 gives 1.25, and stepping out twice gives 1.0 and then 0.8.
        action("actionZoomIn")->trigger();
        QCOMPARE(m_preview->zoom(), 1.25);
        action("actionZoomOut")->trigger();
        action("actionZoomOut")->trigger();
        QCOMPARE(m_preview->zoom(), 0.8);
        m_preview->setZoomMode(ReportPreview::ZoomMode::WholePage);
        // The whole-page mode fits the page's height to the viewport with at most 20 px to spare.
        // The page-width mode fits the width with at most 40 px to spare.
        QVERIFY(page->pixmap().height() <= area->viewport()->height());
        QVERIFY(page->pixmap().height() >= area->viewport()->height() - 20);
        m_preview->setZoomMode(ReportPreview::ZoomMode::PageWidth);
        QVERIFY(page->pixmap().width() <= area->viewport()->width());
        QVERIFY(page->pixmap().width() >= area->viewport()->width() - 40);
        // The fitting modes follow the window's size.
        const int before = page->pixmap().width();
        m_preview->resize(1200, 700);
        // A resize reaches the layout through events, so the check retries until the wider page
        // appears.
        QTRY_VERIFY(page->pixmap().width() > before);
    }

    void navigation()
    {
        QCOMPARE(m_preview->pageCount(), 3);
        auto* box = m_preview->findChild<QSpinBox*>(QStringLiteral("pageBox"));
        auto* outline = m_preview->findChild<QListWidget*>(QStringLiteral("outline"));
        QVERIFY(!outline->isVisible());
        action("actionOutline")->trigger();
        QVERIFY(outline->isVisible());
        QCOMPARE(outline->count(), 3);
        action("actionLastPage")->trigger();
        QCOMPARE(m_preview->currentPage(), 2);
        // The spin box counts pages from 1, while currentPage counts from 0.
        QCOMPARE(box->value(), 3);
        QCOMPARE(outline->currentRow(), 2);
        // Going next on the last page, or prior on the first, leaves the page unchanged.
        action("actionNextPage")->trigger();
        QCOMPARE(m_preview->currentPage(), 2);
        // Choosing an outline row moves the current page and the spin box along with it.
        outline->setCurrentRow(0);
        QCOMPARE(m_preview->currentPage(), 0);
        QCOMPARE(box->value(), 1);
        action("actionPriorPage")->trigger();
        QCOMPARE(m_preview->currentPage(), 0);
    }

    void find()
    {
        // 写真3 is on the first page, 写真33 on the third.
        QVERIFY(m_preview->findNext(QStringLiteral("写真3")));
        QCOMPARE(m_preview->currentPage(), 0);
        // Repeating the same search continues past the previous hit, so the same text lands on the
        // next page.
        QVERIFY(m_preview->findNext(QStringLiteral("写真3")));
        QCOMPARE(m_preview->currentPage(), 1);
        QVERIFY(m_preview->findNext(QStringLiteral("写真33")));
        QCOMPARE(m_preview->currentPage(), 2);
        // A successful search shows no message. A miss returns false and shows one information box
        // that quotes the searched text.
        QVERIFY(m_messages.boxes().isEmpty());
        QVERIFY(!m_preview->findNext(QStringLiteral("ありえない言葉")));
        QCOMPARE(m_messages.boxes().size(), 1);
        QCOMPARE(m_messages.boxes()[0].type, MessageType::Information);
        QCOMPARE(m_messages.boxes()[0].text, QStringLiteral("「ありえない言葉」は見つかりません。"));
    }

private:
    // The tests drive the preview through its actions, looked up by object name.
    QAction* action(const char* name) const { return m_preview->findChild<QAction*>(QLatin1StringView(name)); }

    // These two services are declared before the pointers, so they are destroyed after the preview
    // that was handed them.
    ScriptedMessageService m_messages;
    ScriptedFileService m_files;
    std::unique_ptr<ReportCatalogue> m_data;
    std::unique_ptr<CatalogueRowSource> m_rows;
    std::unique_ptr<ReportPreview> m_preview;
};

QTEST_MAIN(ReportPreviewTest)
#include "tst_reportpreview.moc"
