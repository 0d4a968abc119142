/*
 * A dialog that shows a prepared report one page at a time as an image. Its toolbar offers
 * printing, opening and saving prepared report files, PDF and PNG export, zoom, text search, a
 * page outline and page navigation. Its state is the report, the current page, the zoom and its
 * mode, and the index of the item found last; every change to them ends in render, which draws the
 * current page again. setReport resets the page and the search and rebuilds the outline and the
 * page box. showPage keeps both in step with the page, blocking their signals so they do not call
 * it back. Page setup works only with a reprepare function, which builds a new prepared report
 * from new page settings.
 */
#include "report/ReportPreview.h"
#include "report/PagePainter.h"
#include "report/PageSetupDialog.h"
#include "report/PreparedReportFile.h"
#include "report/ReportPreparer.h"

#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "widgets/ErrorGuard.h"
#include "widgets/WaitCursor.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

namespace {

// 96 dpi is 100% zoom, the page at its true size on such a screen.
constexpr double kScreenDpi = 96;
// One zoom-in step multiplies by 1.25 and one zoom-out step divides by it; every zoom is kept
// between 10% and 800%.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8;

const QString kPreparedFilter = QStringLiteral("帳票ファイル (*.qrp);;すべてのファイル (*)");
const QString kPdfFilter = QStringLiteral("PDFファイル (*.pdf)");

// The zoom box's entries: text and zoom (0 for the fitting modes).
struct ZoomEntry
{
    const char* text;
    ReportPreview::ZoomMode mode;
    double zoom;
};
// The box's item indexes are these entries' indexes. The activated handler reads an entry by its
// index, and setZoomMode selects 0 and 1 for the two fitting modes, so those entries must stay
// first.
const ZoomEntry kZoomEntries[] = {
    {"ページ全体", ReportPreview::ZoomMode::WholePage, 0},
    {"ページ幅", ReportPreview::ZoomMode::PageWidth, 0},
    {"50%", ReportPreview::ZoomMode::Percent, 0.5},
    {"75%", ReportPreview::ZoomMode::Percent, 0.75},
    {"100%", ReportPreview::ZoomMode::Percent, 1.0},
    {"150%", ReportPreview::ZoomMode::Percent, 1.5},
    {"200%", ReportPreview::ZoomMode::Percent, 2.0},
};

} // namespace

// The report is moved into the member first and handed to setReport only once the widgets
// setReport updates exist.
ReportPreview::ReportPreview(PreparedReport report, MessageService& messages, FileDialogService& files,
    const QString& folder, Reprepare reprepare, QWidget* parent)
    : QDialog(parent)
    , m_report(std::move(report))
    , m_messages(messages)
    , m_files(files)
    , m_folder(folder)
    , m_reprepare(std::move(reprepare))
{
    setObjectName(QStringLiteral("frxPreview"));
    setWindowTitle(QStringLiteral("プレビュー"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(900, 800);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // buildToolBar makes the zoom box, page box and page total that setReport and render use, so
    // it runs before them.
    buildToolBar();

    auto* splitter = new QSplitter(this);
    m_outline = new QListWidget(splitter);
    m_outline->setObjectName(QStringLiteral("outline"));
    m_outline->setMaximumWidth(160);
    // Hidden until the outline action is checked.
    m_outline->hide();
    m_scroll = new QScrollArea(splitter);
    m_scroll->setObjectName(QStringLiteral("pageArea"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pageView = new QLabel(m_scroll);
    m_pageView->setObjectName(QStringLiteral("pageView"));
    m_scroll->setWidget(m_pageView);
    // The page area takes all extra width; the outline is capped at 160 pixels.
    splitter->setStretchFactor(1, 1);
    // findChild returns the bar made in buildToolBar, the one toolbar this dialog creates.
    layout->addWidget(findChild<QToolBar*>(), 0);
    layout->addWidget(splitter, 1);

    // setReport and showPage block this signal, so it reacts only to rows picked in the list; -1
    // means no row.
    connect(m_outline, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            showPage(row);
    });
    setReport(std::move(m_report));
}

ReportPreview::~ReportPreview() = default;

// Actions made here run their command through guarded with the message service. The zoom, find,
// outline, navigation and close actions are connected directly.
QAction* ReportPreview::addCommand(const QString& name, const QString& text, void (ReportPreview::*command)())
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, command] { guarded(m_messages, [&] { (this->*command)(); }); });
    return action;
}

void ReportPreview::buildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("previewBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    bar->addAction(addCommand(QStringLiteral("actionPrint"), QStringLiteral("印刷"), &ReportPreview::print));
    bar->addAction(addCommand(QStringLiteral("actionOpen"), QStringLiteral("開く"), &ReportPreview::openReport));
    bar->addAction(addCommand(QStringLiteral("actionSave"), QStringLiteral("保存"), &ReportPreview::saveReport));

    auto* exportMenu = new QMenu(this);
    exportMenu->addAction(
        addCommand(QStringLiteral("actionExportPdf"), QStringLiteral("PDFファイル..."), &ReportPreview::exportToPdf));
    exportMenu->addAction(addCommand(QStringLiteral("actionExportImage"), QStringLiteral("このページをPNG画像..."),
        &ReportPreview::exportPageImage));
    auto* exportButton = new QToolButton(bar);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setText(QStringLiteral("エクスポート"));
    exportButton->setMenu(exportMenu);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(exportButton);
    bar->addAction(
        addCommand(QStringLiteral("actionQuickExport"), QStringLiteral("PDFに出力"), &ReportPreview::quickExport));
    bar->addSeparator();

    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    for (const ZoomEntry& entry : kZoomEntries)
        m_zoomBox->addItem(QString::fromUtf8(entry.text));
    m_zoomBox->setCurrentText(QStringLiteral("100%"));
    // activated comes only from the user, not from setCurrentText or setCurrentIndex, so setZoom
    // and setZoomMode do not loop back here.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        const ZoomEntry& entry = kZoomEntries[index];
        if (entry.mode == ZoomMode::Percent)
            setZoom(entry.zoom);
        else
            setZoomMode(entry.mode);
    });
    bar->addWidget(m_zoomBox);
    auto* zoomIn = new QAction(QStringLiteral("拡大"), this);
    zoomIn->setObjectName(QStringLiteral("actionZoomIn"));
    // Zooming in or out from a fitting mode starts from the zoom that mode last computed and
    // switches to Percent.
    connect(zoomIn, &QAction::triggered, this, [this] { setZoom(m_zoom * kZoomStep); });
    auto* zoomOut = new QAction(QStringLiteral("縮小"), this);
    zoomOut->setObjectName(QStringLiteral("actionZoomOut"));
    connect(zoomOut, &QAction::triggered, this, [this] { setZoom(m_zoom / kZoomStep); });
    bar->addAction(zoomIn);
    bar->addAction(zoomOut);
    bar->addSeparator();

    m_findEdit = new QLineEdit(bar);
    m_findEdit->setObjectName(QStringLiteral("findEdit"));
    m_findEdit->setPlaceholderText(QStringLiteral("検索する文字"));
    m_findEdit->setMaximumWidth(160);
    bar->addWidget(m_findEdit);
    auto* find = new QAction(QStringLiteral("検索"), this);
    find->setObjectName(QStringLiteral("actionFind"));
    connect(find, &QAction::triggered, this, [this] { findNext(m_findEdit->text()); });
    // Return in the find box triggers the find action, so both search on from the item after the
    // last one found.
    connect(m_findEdit, &QLineEdit::returnPressed, find, &QAction::trigger);
    bar->addAction(find);

    auto* outline = new QAction(QStringLiteral("アウトライン"), this);
    outline->setObjectName(QStringLiteral("actionOutline"));
    outline->setCheckable(true);
    connect(outline, &QAction::toggled, this, [this](bool on) { m_outline->setVisible(on); });
    bar->addAction(outline);
    QAction* setup
        = addCommand(QStringLiteral("actionPageSetup"), QStringLiteral("ページ設定"), &ReportPreview::pageSetup);
    // Page setup needs a way to prepare the report again, so without reprepare the action stays
    // disabled.
    setup->setEnabled(bool(m_reprepare));
    bar->addAction(setup);

    auto* toolsMenu = new QMenu(this);
    toolsMenu->addAction(
        addCommand(QStringLiteral("actionGoToPage"), QStringLiteral("ページへ移動..."), &ReportPreview::goToPage));
    auto* tools = new QToolButton(bar);
    tools->setObjectName(QStringLiteral("toolsButton"));
    tools->setText(QStringLiteral("ツール"));
    tools->setMenu(toolsMenu);
    tools->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(tools);
    bar->addSeparator();

    // target maps the current page to the page to show, and showPage clamps it. Prior on the first
    // page and next on the last page therefore stay where they are.
    const auto navigate = [this, bar](const QString& name, const QString& text, auto target) {
        auto* action = new QAction(text, this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, target] { showPage(target(m_page)); });
        bar->addAction(action);
    };
    navigate(QStringLiteral("actionFirstPage"), QStringLiteral("|◀"), [](int) { return 0; });
    navigate(QStringLiteral("actionPriorPage"), QStringLiteral("◀"), [](int page) { return page - 1; });
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    // The box counts from 1, pages from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
    bar->addWidget(m_pageBox);
    m_pageTotal = new QLabel(bar);
    m_pageTotal->setObjectName(QStringLiteral("pageTotal"));
    bar->addWidget(m_pageTotal);
    navigate(QStringLiteral("actionNextPage"), QStringLiteral("▶"), [](int page) { return page + 1; });
    navigate(QStringLiteral("actionLastPage"), QStringLiteral("▶|"), [this](int) { return pageCount() - 1; });
    bar->addSeparator();
    auto* close = new QAction(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("actionClose"));
    connect(close, &QAction::triggered, this, &QDialog::accept);
    bar->addAction(close);
}

void ReportPreview::setReport(PreparedReport report)
{
    m_report = std::move(report);
    // A new report starts at its first page with no found item, since both indexes belonged to the
    // old pages.
    m_page = 0;
    m_found = -1;
    {
        // Signals are blocked so that rebuilding the list does not call showPage halfway.
        const QSignalBlocker block(m_outline);
        m_outline->clear();
        for (int page = 1; page <= pageCount(); ++page)
            m_outline->addItem(QStringLiteral("%1 ページ").arg(page));
    }
    {
        const QSignalBlocker block(m_pageBox);
        // The range never drops below 1, even for a report without pages.
        m_pageBox->setRange(1, qMax(1, pageCount()));
        m_pageBox->setValue(1);
    }
    m_pageTotal->setText(QStringLiteral(" / %1").arg(pageCount()));
    render();
}

void ReportPreview::showPage(int page)
{
    // Clamps to the report's pages: with 5 pages, 7 gives 4 and -1 gives 0; with no pages it gives
    // 0.
    page = qBound(0, page, qMax(0, pageCount() - 1));
    // The found index refers to items of its own page, so the highlight goes when the page
    // changes.
    if (page != m_page)
        m_found = -1;
    m_page = page;
    {
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setValue(page + 1);
    }
    {
        const QSignalBlocker block(m_outline);
        m_outline->setCurrentRow(page);
    }
    render();
}

void ReportPreview::setZoom(double zoom)
{
    // Any explicit zoom leaves the fitting modes.
    m_zoomMode = ZoomMode::Percent;
    m_zoom = qBound(kMinZoom, zoom, kMaxZoom);
    // When the zoom matches an entry, such as 150%, that entry becomes current. Otherwise, as with
    // 125% after one zoom-in from 100%, the current text stays and the value is set as edit text.
    m_zoomBox->setCurrentText(QStringLiteral("%1%").arg(qRound(m_zoom * 100)));
    if (m_zoomBox->currentText() != QStringLiteral("%1%").arg(qRound(m_zoom * 100)))
        m_zoomBox->setEditText(QStringLiteral("%1%").arg(qRound(m_zoom * 100)));
    render();
}

void ReportPreview::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    if (mode == ZoomMode::Percent) {
        // Percent keeps the current zoom and goes through setZoom so the box shows it.
        setZoom(m_zoom);
        return;
    }
    m_zoomBox->setCurrentIndex(mode == ZoomMode::WholePage ? 0 : 1);
    render();
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only the fitting modes depend on the viewport size.
    if (m_zoomMode != ZoomMode::Percent)
        render();
}

void ReportPreview::render()
{
    // With no pages there is nothing to draw, and the view is emptied.
    if (m_report.pages.isEmpty()) {
        m_pageView->clear();
        return;
    }
    const QSizeF pageMm(m_report.page.pageWidth(), m_report.page.pageHeight());
    // Page size in pixels at 100%: an A4 width of 210 mm is about 794 pixels.
    const QSizeF at100 = pageMm * kScreenDpi / 25.4;
    // Eight pixels are kept free around the page.
    const QSize room = m_scroll->viewport()->size() - QSize(8, 8);
    // Whole page takes the smaller of the width and height ratios, so the entire page fits. Page
    // width also leaves room for the vertical scroll bar that a tall page brings.
    if (m_zoomMode == ZoomMode::WholePage)
        m_zoom = qMin(room.width() / at100.width(), room.height() / at100.height());
    else if (m_zoomMode == ZoomMode::PageWidth)
        m_zoom = (room.width() - m_scroll->verticalScrollBar()->sizeHint().width()) / at100.width();
    // A fitting zoom is bounded like a chosen one, so a tiny viewport still draws at 10%.
    m_zoom = qBound(kMinZoom, m_zoom, kMaxZoom);

    const double dpi = kScreenDpi * m_zoom;
    QImage image = renderPage(m_report, m_page, dpi);
    // m_found is checked against the page's items because it may be -1.
    if (m_found >= 0 && m_found < m_report.pages[m_page].items.size()) {
        QPainter painter(&image);
        const QRectF mm = m_report.pages[m_page].items[m_found].rect;
        const double scale = dpi / 25.4;
        // The found item's rectangle is in millimetres; it is scaled to pixels at the drawing dpi
        // and covered in translucent yellow.
        painter.fillRect(QRectF(mm.topLeft() * scale, mm.size() * scale), QColor(255, 220, 0, 90));
    }
    m_pageView->setPixmap(QPixmap::fromImage(image));
    m_pageView->resize(image.size());
}

// Suggests a fixed base name with the suffix in the folder; callers treat an empty result as no
// file chosen.
QString ReportPreview::chooseSaveFile(const QString& caption, const QString& filter, const QString& suffix)
{
    FileRequest request;
    request.caption = caption;
    request.folder = m_folder;
    request.filter = filter;
    request.defaultSuffix = suffix;
    request.fileName = QDir(m_folder).filePath(QStringLiteral("一覧.") + suffix);
    return m_files.saveFileName(this, request);
}

void ReportPreview::print()
{
    // The default printer, on the report's paper.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // The dialog offers pages 1 to pageCount.
    dialog.setMinMax(1, pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int first = 0;
    int last = pageCount() - 1;
    // Dialog pages are one-based. A from page of 0 becomes the first page and a to page past the
    // end becomes the last, so first and last end up zero-based and inside the report.
    if (printer.printRange() == QPrinter::PageRange) {
        first = qMax(1, printer.fromPage()) - 1;
        last = qMin(pageCount(), printer.toPage()) - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        // The current page prints alone.
        first = last = m_page;
    }
    WaitCursor busy;
    printReport(m_report, printer, first, last);
}

void ReportPreview::openReport()
{
    FileRequest request;
    request.caption = QStringLiteral("帳票ファイルを開く");
    request.folder = m_folder;
    request.filter = kPreparedFilter;
    request.defaultSuffix = QStringLiteral("qrp");
    const QString path = m_files.openFileName(this, request);
    if (path.isEmpty())
        return;
    WaitCursor busy;
    // A loaded report replaces the shown one and starts at its first page.
    setReport(loadPreparedReport(path));
}

void ReportPreview::saveReport()
{
    const QString path = chooseSaveFile(QStringLiteral("帳票ファイルに保存"), kPreparedFilter, QStringLiteral("qrp"));
    if (path.isEmpty())
        return;
    WaitCursor busy;
    savePreparedReport(m_report, path);
}

void ReportPreview::exportToPdf()
{
    const QString path = chooseSaveFile(QStringLiteral("PDFファイルに出力"), kPdfFilter, QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    WaitCursor busy;
    exportPdf(m_report, path, windowTitle());
}

void ReportPreview::quickExport()
{
    // Quick: the whole report as PDF with nothing but the file name asked.
    exportToPdf();
}

void ReportPreview::exportPageImage()
{
    const QString path
        = chooseSaveFile(QStringLiteral("PNG画像に出力"), QStringLiteral("PNG画像 (*.png)"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    WaitCursor busy;
    // PNG export always renders at 300 dpi, whatever the zoom; a failed write throws to the
    // guarded command.
    if (!renderPage(m_report, m_page, 300).save(path, "PNG"))
        throw std::runtime_error(QStringLiteral("PNG画像 %1 を書けません。").arg(path).toStdString());
}

bool ReportPreview::findNext(const QString& what)
{
    if (what.isEmpty())
        return false;
    // From the item after the one found last, through every page and back
    // to where the search started.
    const int pages = pageCount();
    // step runs up to pages inclusive, so the search comes back to the starting page from its
    // first item and can find matches before the last one found. With 3 pages, starting on page 1,
    // it looks at pages 1, 2, 0 and 1.
    for (int step = 0; step <= pages; ++step) {
        const int page = (m_page + step) % pages;
        const auto& items = m_report.pages[page].items;
        // Only the first visit of the starting page skips to after m_found; when m_found is -1 it
        // starts from the first item.
        const int from = step == 0 ? m_found + 1 : 0;
        for (int i = from; i < items.size(); ++i) {
            // Only text items are searched, ignoring case.
            if (items[i].kind == PreparedItem::Kind::Text && items[i].text.contains(what, Qt::CaseInsensitive)) {
                showPage(page);
                // m_found is set after showPage, which clears it on a page change; render then
                // runs again to draw the highlight.
                m_found = i;
                render();
                return true;
            }
        }
    }
    // Nothing found: the highlight goes and the user is told.
    m_found = -1;
    render();
    m_messages.information(QStringLiteral("「%1」は見つかりません。").arg(what));
    return false;
}

void ReportPreview::goToPage()
{
    bool ok = false;
    // The dialog takes and returns one-based pages within the report.
    const int page = QInputDialog::getInt(
        this, QStringLiteral("ページへ移動"), QStringLiteral("ページ:"), m_page + 1, 1, pageCount(), 1, &ok);
    if (ok)
        showPage(page - 1);
}

void ReportPreview::pageSetup()
{
    // Without reprepare the action is disabled; this check returns as well.
    if (!m_reprepare)
        return;
    // The dialog starts from the page setup the shown report was prepared with.
    PageSetupDialog dialog(m_report.page, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only a cancelled preparation is caught here; any other error goes on to the guarded command.
    // In both cases setReport is not reached, so the shown report stays.
    try {
        WaitCursor busy;
        setReport(m_reprepare(dialog.pageSetup()));
    } catch (const PrepareCancelled&) {
        // The pages shown stay.
    }
}

} // namespace report
