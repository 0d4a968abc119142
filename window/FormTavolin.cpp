/*
 * Implements the catalogue main window's own handlers and wires its features together. The
 * constructor builds the UI, then creates the selection panel, photo import, Exif report, print
 * and settings commands over the same data module, values and message service. Dialogs are handed
 * to the features as getters, so each is asked for only when a feature needs it. Most handlers run
 * their work inside guarded with the message service. Closing first takes up the pending entries
 * of the photo, photographer and theme tables, refuses while the current photo row has no shooting
 * date, and posts any row still being edited.
 */
#include "window/FormTavolin.h"

#include "catalogue/CatalogueColumns.h"
#include "catalogue/DTMTavolin.h"
#include "catalogue/KeywordCondition.h"
#include "core/ProgramValues.h"
#include "core/SettingsStore.h"
#include "core/VersionText.h"
#include "core/WindowCaption.h"
#include "db/Dataset.h"
#include "help/HelpService.h"
#include "widgets/ErrorGuard.h"
#include "widgets/ShellOpenService.h"
#include "window/ExifReportCommand.h"
#include "window/FormTavolinUi.h"
#include "window/PhotoFilePath.h"
#include "window/PhotoImport.h"
#include "window/PrintCommands.h"
#include "window/SelectionPanel.h"
#include "window/SettingsCommand.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace col = catalogue::col;

namespace {

// Shown when closing while the photo table holds rows and the current row has a null shooting
// date; the lines are separated by CR LF.
const QString kNoShootingDate = QStringLiteral("撮影日が入力されていません。\r\n"
                                               "撮影日を入力するか\r\n"
                                               "登録を取り消すときは [取消] ボタンをクリックしてください。");

// Gives a panel its fixed height back when the scope ends, on every path.
class HeightRestorer
{
public:
    // Records the widget's height when it is constructed. The destructor applies that height with
    // setFixedHeight, so the widget ends fixed at that height even if it was not fixed before.
    explicit HeightRestorer(QWidget* w)
        : m_widget(w)
        , m_height(w->height())
    { }
    ~HeightRestorer() { m_widget->setFixedHeight(m_height); }
    HeightRestorer(const HeightRestorer&) = delete;
    HeightRestorer& operator=(const HeightRestorer&) = delete;

private:
    QWidget* m_widget;
    int m_height;
};

} // namespace

TFormTavolin::TFormTavolin(TDTMTavolin& dataModule, ProgramValues& values, MessageService& messages,
    FileDialogService& fileDialogs, ShellOpenService& shell, HelpService* help, QWidget* parent)
    : QMainWindow(parent)
    , m_dataModule(dataModule)
    , m_values(values)
    , m_messages(messages)
    , m_fileDialogs(fileDialogs)
    , m_shell(shell)
    , m_help(help)
    , m_ui(std::make_unique<TFormTavolinUi>())
{
    m_ui->setupUi(this, m_dataModule, m_messages);
    const TFormTavolinUi& ui = *m_ui;
    m_selection = std::make_unique<SelectionPanel>(ui, m_dataModule, m_messages);
    // ExifInfo1 is one reader shared by the photo import and the Exif report. The dialog getters
    // capture this, so a feature asks the window for a dialog only at the moment it shows one.
    m_photoImport = std::make_unique<PhotoImport>(m_dataModule, m_values, m_messages, fileDialogs, ExifInfo1,
        SrcImageFilename, *ui.cxDBImagePhoto, [this]() -> TFormGazouSize& { return gazouSizeDialog(); });
    m_exifReport = std::make_unique<ExifReportCommand>(ExifInfo1, m_messages, *ui.cxDBHyperLinkEditDir,
        *ui.DBEditFilename, [this]() -> TFormExifInfo& { return exifInfoDialog(); });
    m_print = std::make_unique<PrintCommands>(
        *ui.BitBtnFreeInsatu, *ui.BitBtnFreeDesign, m_dataModule, m_values, m_messages, fileDialogs, *this);
    m_settings = std::make_unique<SettingsCommand>([this]() -> TFormSettei& { return setteiDialog(); });
    bindControls();
    connectHandlers();
    if (m_help)
        installHelpShortcut(this, *m_help);
    // Registered so the data module can call showRecordPosition on this window; the destructor
    // unregisters it as its first step.
    m_dataModule.setRecordPositionView(this);
    // Runs last, once every feature and every handler connection is in place.
    FormCreate();
}

TFormTavolin::~TFormTavolin()
{
    // Unregistered first, so the data module has no pointer to a window that is being destroyed.
    m_dataModule.setRecordPositionView(nullptr);
    // The components go first: a signal one of them sends while it ends must
    // not reach a handler whose feature or form is gone already.
    delete takeCentralWidget();
}

void TFormTavolin::showRecordPosition(const QString& caption)
{
    m_ui->LabelRecNo->setText(caption);
}

void TFormTavolin::showContestPanel(bool visible)
{
    m_ui->PanelOubosaki->setVisible(visible);
}

void TFormTavolin::FormCreate()
{
    guarded(m_messages, [this] {
        // Read once, at creation, into the shared import width. A stored 0 or -5 becomes 1024; a
        // stored 800 is kept.
        const int width = SettingsStore().readInteger(QStringLiteral("GazouSize"), QStringLiteral("destWidth"), 1024);
        // A hand-edited width of zero or less would make every reduced
        // import an empty picture; the size box itself never goes below 1.
        m_values.importWidth = width >= 1 ? width : 1024;
        m_ui->cxPageControlCardOrItiran->setCurrentWidget(m_ui->TabSCard);
        setWindowTitle(mainWindowCaption(m_values.dataFolder));
        // Called directly so that the keyword table is narrowed to the theme the combo shows at
        // start.
        cxDBLookupComboThemePropertiesChange();
    });
}

void TFormTavolin::catalogueOpened()
{
    guarded(m_messages, [this] {
        setWindowTitle(mainWindowCaption(m_values.dataFolder));
        // The theme box may show the same text as before, over another
        // catalogue's keywords.
        m_keywordTheme.reset();
        cxDBLookupComboThemePropertiesChange();
    });
}

void TFormTavolin::catalogueClosed()
{
    guarded(m_messages, [this] {
        // The remembered theme is forgotten and the selection panel is reset, so the next
        // catalogue starts afresh; the record caption goes back to 1 / 1.
        m_keywordTheme.reset();
        m_selection->catalogueClosed();
        showRecordPosition(QStringLiteral("1 / 1"));
        setWindowTitle(mainWindowCaption(m_values.dataFolder));
    });
}

bool TFormTavolin::FormCloseQuery()
{
    bool canClose = true;
    // If taking up the entries fails, the close is refused right away and the shooting-date check
    // does not run.
    const bool entriesTaken = guarded(m_messages, [this] {
        // A date still sitting in its box counts as typed: the question below
        // is about the row as the user sees it.
        for (db::Dataset* ds : {m_dataModule.IBTableTavolin, m_dataModule.IBTableSatueisha, m_dataModule.IBTableTheme})
            ds->updateRecord();
    });
    if (!entriesTaken)
        return false;
    guarded(m_messages, [&] {
        const db::Dataset& photo = *m_dataModule.IBTableTavolin;
        // The check needs an open table with at least one row, so an empty or closed table never
        // blocks closing.
        if (photo.isActive() && photo.recordCount() > 0 && photo.isNull(col::SATUEIBI)) {
            m_messages.warning(kNoShootingDate);
            canClose = false;
        }
    });
    return canClose;
}

void TFormTavolin::FormClose()
{
    // Only datasets in edit state are posted, in the order photo, photographer, theme.
    for (db::Dataset* ds : {m_dataModule.IBTableTavolin, m_dataModule.IBTableSatueisha, m_dataModule.IBTableTheme}) {
        if (ds->isEditing())
            ds->post();
    }
}

void TFormTavolin::closeEvent(QCloseEvent* event)
{
    // A row that cannot be posted keeps the window open, so nothing typed is
    // lost with the program.
    const bool canClose = FormCloseQuery() && guarded(m_messages, [this] { FormClose(); });
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TFormTavolin::BitBtnCloseClick()
{
    close();
}

void TFormTavolin::SpeedBtnDBRefreshClick()
{
    guarded(m_messages, [this] {
        db::Dataset& photo = *m_dataModule.IBTableTavolin;
        if (!photo.isActive())
            return;
        // A server that was lost and is back is attached again here; the
        // row being edited is kept and posted below.
        m_dataModule.reattachIfLost();
        // The contest panel is flattened while the rows are fetched again so
        // that the card does not jump as rows come and go.
        const HeightRestorer restore(m_ui->PanelOubosaki);
        // The panel is held at height 0 while the rows are fetched again; HeightRestorer puts the
        // previous height back whether the lambda returns or throws.
        m_ui->PanelOubosaki->setFixedHeight(0);
        if (photo.isEditing())
            photo.post();
        // The current row's shooting date is saved before the refresh and then used to move back
        // to a row with that date.
        const QVariant shot = photo.value(col::SATUEIBI);
        photo.refresh();
        photo.locate({col::SATUEIBI}, {shot});
    });
}

void TFormTavolin::BitBtnOpenPhotoFileClick()
{
    guarded(m_messages, [this] {
        // This is the same check the Exif report makes: a path that is not an existing regular
        // file gives a warning instead of being opened.
        const QString path = photoFilePath(*m_ui->cxDBHyperLinkEditDir, *m_ui->DBEditFilename);
        if (QFileInfo(path).isFile())
            m_shell.open(path);
        else
            m_messages.warning(QStringLiteral("ファイルがありません。"));
    });
}

void TFormTavolin::SButtonVersionClick()
{
    guarded(m_messages, [this] { m_messages.information(versionText()); });
}

void TFormTavolin::SBHelpClick()
{
    guarded(m_messages, [this] {
        // Without a help service the button does nothing.
        if (m_help)
            m_help->showContents();
    });
}

void TFormTavolin::cxDBCheckBoxOubosakuhinClick()
{
    guarded(m_messages, [this] { showContestPanel(m_ui->cxDBCheckBoxOubosakuhin->isChecked()); });
}

void TFormTavolin::cxDBHyperLinkEditDirDblClick()
{
    guarded(m_messages, [this] {
        const QString folder = m_ui->cxDBHyperLinkEditDir->text();
        // An empty folder box opens nothing.
        if (!folder.isEmpty())
            m_shell.open(folder);
    });
}

void TFormTavolin::cxDBLookupComboThemePropertiesChange()
{
    guarded(m_messages, [this] {
        const QString theme = m_ui->cxDBLookupComboTheme->currentText();
        // m_keywordTheme is set only after narrowToTheme returns, so it holds the last theme that
        // was actually applied.
        narrowToTheme(*m_dataModule.IBTableKeyword, theme);
        m_keywordTheme = theme;
    });
}

bool TFormTavolin::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the folder box opens the folder and is consumed here, so the box does not
    // handle it as well.
    if (watched == m_ui->cxDBHyperLinkEditDir && event->type() == QEvent::MouseButtonDblClick) {
        cxDBHyperLinkEditDirDblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- the features: each handler hands its event on ---------------------------

void TFormTavolin::cxButtonSelectDataClick()
{
    guarded(m_messages, [this] { m_selection->select(); });
}

void TFormTavolin::RadioAllDataClick()
{
    guarded(m_messages, [this] { m_selection->showAllData(); });
}

void TFormTavolin::RadioSiteiClick()
{
    guarded(m_messages, [this] { m_selection->showRange(); });
}

void TFormTavolin::cxCheckBoxThemePropertiesChange()
{
    guarded(m_messages, [this] { m_selection->themeTickChanged(); });
}

void TFormTavolin::LookupComboEditThemePropertiesChange()
{
    guarded(m_messages, [this] { m_selection->themeTextChanged(); });
}

void TFormTavolin::BitBtnExifInfoClick()
{
    guarded(m_messages, [this] { m_exifReport->showReport(); });
}

void TFormTavolin::BtnLoadImageFileClick(QObject* sender)
{
    // The load button imports through the file dialog; any other sender imports the source file.
    const auto choice
        = sender == m_ui->BtnLoadImageFile ? PhotoImport::Choice::FileDialog : PhotoImport::Choice::SourceFile;
    guarded(m_messages, [&] { m_photoImport->importPhoto(choice); });
}

void TFormTavolin::LMDFMDropImagePhotoFMDragDrop(QObject* /*sender*/, const QStringList& FileList)
{
    guarded(m_messages, [&] { m_photoImport->importDropped(FileList); });
}

void TFormTavolin::cxButtonRotateClick(QObject* sender)
{
    // The Rotate270 button turns counter-clockwise; any other sender turns clockwise.
    const auto direction
        = sender == m_ui->cxButtonRotate270 ? imaging::QuarterTurn::CounterClockwise : imaging::QuarterTurn::Clockwise;
    guarded(m_messages, [&] { m_photoImport->turn(direction); });
}

void TFormTavolin::BitBtnFreeInsatuClick()
{
    guarded(m_messages, [this] { m_print->print(); });
}

void TFormTavolin::BitBtnFreeDesignClick()
{
    guarded(m_messages, [this] { m_print->design(); });
}

void TFormTavolin::BitBtnSetteiClick()
{
    guarded(m_messages, [this] { m_settings->showSettings(); });
}
