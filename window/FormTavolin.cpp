#include "window/FormTavolin.h"

#include "core/ProgramValues.h"
#include "core/SettingsStore.h"
#include "core/VersionText.h"
#include "catalogue/DTMTavolin.h"
#include "catalogue/KeywordCondition.h"
#include "db/Dataset.h"
#include "widgets/ComboTextLink.h"
#include "widgets/ErrorGuard.h"
#include "help/HelpService.h"
#include "widgets/ShellOpenService.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

const QString kNoShootingDate = QStringLiteral(
    "撮影日が入力されていません。\r\n"
    "撮影日を入力するか\r\n"
    "登録を取り消すときは [取消] ボタンをクリックしてください。");

// Gives a panel its fixed height back when the scope ends, on every path.
class HeightRestorer
{
public:
    explicit HeightRestorer(QWidget* w) : m_widget(w), m_height(w->height()) {}
    ~HeightRestorer() { m_widget->setFixedHeight(m_height); }
    HeightRestorer(const HeightRestorer&) = delete;
    HeightRestorer& operator=(const HeightRestorer&) = delete;

private:
    QWidget* m_widget;
    int m_height;
};

} // namespace

TFormTavolin::TFormTavolin(TDTMTavolin& dataModule, ProgramValues& values, MessageService& messages,
                           FileDialogService& fileDialogs, ShellOpenService& shell, HelpService* help,
                           QWidget* parent)
    : QMainWindow(parent)
    , m_dataModule(dataModule)
    , m_values(values)
    , m_messages(messages)
    , m_fileDialogs(fileDialogs)
    , m_shell(shell)
    , m_help(help)
{
    createComponents();
    bindControls();
    connectHandlers();
    if (m_help)
        installHelpShortcut(this, *m_help);
    m_dataModule.setRecordPositionView(this);
    FormCreate();
}

TFormTavolin::~TFormTavolin()
{
    m_dataModule.setRecordPositionView(nullptr);
}

void TFormTavolin::showRecordPosition(const QString& caption)
{
    LabelRecNo->setText(caption);
}

void TFormTavolin::showContestPanel(bool visible)
{
    PanelOubosaki->setVisible(visible);
}

void TFormTavolin::FormCreate()
{
    guarded(m_messages, [this] {
        const int width = SettingsStore().readInteger(QStringLiteral("GazouSize"), QStringLiteral("destWidth"), 1024);
        // A hand-edited width of zero or less would make every reduced
        // import an empty picture; the size box itself never goes below 1.
        m_values.importWidth = width >= 1 ? width : 1024;
        cxPageControlCardOrItiran->setCurrentWidget(TabSCard);
        setWindowTitle(QStringLiteral("クイルムーア - %1 : %2")
                           .arg(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
                                m_values.dataFolder));
        cxDBLookupComboThemePropertiesChange();
    });
}

bool TFormTavolin::FormCloseQuery()
{
    bool canClose = true;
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
        if (photo.isActive() && photo.recordCount() > 0 && photo.isNull(QStringLiteral("SATUEIBI"))) {
            m_messages.warning(kNoShootingDate);
            canClose = false;
        }
    });
    return canClose;
}

void TFormTavolin::FormClose()
{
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
        // The contest panel is flattened while the rows are fetched again so
        // that the card does not jump as rows come and go.
        const HeightRestorer restore(PanelOubosaki);
        PanelOubosaki->setFixedHeight(0);
        if (photo.isEditing())
            photo.post();
        const QVariant shot = photo.value(QStringLiteral("SATUEIBI"));
        photo.refresh();
        photo.locate({QStringLiteral("SATUEIBI")}, {shot});
    });
}

void TFormTavolin::BitBtnOpenPhotoFileClick()
{
    guarded(m_messages, [this] {
        const QString path = photoFilePath();
        if (QFileInfo(path).isFile())
            m_shell.open(path);
        else
            m_messages.warning(QStringLiteral("ファイルがありません。"));
    });
}

QString TFormTavolin::photoFilePath() const
{
    return cxDBHyperLinkEditDir->text() + QLatin1Char('/') + DBEditFilename->text();
}

void TFormTavolin::BitBtnSetteiClick()
{
    // The settings dialog is not part of the program yet.
}

void TFormTavolin::SButtonVersionClick()
{
    guarded(m_messages, [this] { m_messages.information(versionText()); });
}

void TFormTavolin::SBHelpClick()
{
    guarded(m_messages, [this] {
        if (m_help)
            m_help->showContents();
    });
}

void TFormTavolin::cxDBCheckBoxOubosakuhinClick()
{
    guarded(m_messages, [this] { showContestPanel(cxDBCheckBoxOubosakuhin->isChecked()); });
}

void TFormTavolin::cxDBHyperLinkEditDirDblClick()
{
    guarded(m_messages, [this] {
        if (!cxDBHyperLinkEditDir->text().isEmpty())
            m_shell.open(cxDBHyperLinkEditDir->text());
    });
}

void TFormTavolin::cxDBLookupComboThemePropertiesChange()
{
    guarded(m_messages, [this] {
        const QString theme = cxDBLookupComboTheme->currentText();
        narrowToTheme(*m_dataModule.IBTableKeyword, theme);
        m_keywordTheme = theme;
        m_keywordThemeSet = true;
    });
}

bool TFormTavolin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cxDBHyperLinkEditDir && event->type() == QEvent::MouseButtonDblClick) {
        cxDBHyperLinkEditDirDblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
