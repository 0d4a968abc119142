#pragma once

#include "report/PreparedReport.h"

#include <QDialog>
#include <functional>

class FileDialogService;
class MessageService;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QSpinBox;

namespace report {

// The preview of a prepared report: one page at a time, not editable, with
// print (printer dialog, default printer), open and save of prepared
// reports, PDF export and quick export, zoom (100 % at the start, whole
// page, page width, in, out), find text, the outline (a page list), page
// setup, tools (go to a page) and the page navigator. Errors of a command
// are shown in an error box and the preview stays open.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    enum class ZoomMode { Percent, WholePage, PageWidth };

    // Prepares the report anew on another page set-up; without it page
    // setup is off.
    using Reprepare = std::function<PreparedReport(const PageSetup&)>;

    // folder: where the file choosers open.
    ReportPreview(PreparedReport report, MessageService& messages, FileDialogService& files, const QString& folder,
        Reprepare reprepare = {}, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const PreparedReport& report() const { return m_report; }
    int pageCount() const { return int(m_report.pages.size()); }
    // 0-based.
    int currentPage() const { return m_page; }
    void showPage(int page);
    double zoom() const { return m_zoom; }
    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoom(double zoom);
    void setZoomMode(ZoomMode mode);

    // The commands of the buttons.
    void print();
    void openReport();
    void saveReport();
    void exportToPdf();
    void exportPageImage();
    void quickExport();
    // Goes to the next page, after the current one and around, that shows
    // text containing what; false (with a message) when none does.
    bool findNext(const QString& what);
    void goToPage();
    void pageSetup();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolBar();
    QAction* addCommand(const QString& name, const QString& text, void (ReportPreview::*command)());
    void setReport(PreparedReport report);
    void render();
    // Asks where to write the report as a file of the given kind, proposing
    // "一覧.<suffix>" in the report's folder; empty when cancelled.
    QString chooseSaveFile(const QString& caption, const QString& filter, const QString& suffix);

    PreparedReport m_report;
    MessageService& m_messages;
    FileDialogService& m_files;
    QString m_folder;
    Reprepare m_reprepare;
    int m_page = 0;
    double m_zoom = 1.0;
    ZoomMode m_zoomMode = ZoomMode::Percent;
    // The item that findNext found last on the current page; -1 for none.
    int m_found = -1;

    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageView = nullptr;
    QListWidget* m_outline = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageTotal = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLineEdit* m_findEdit = nullptr;
};

} // namespace report
