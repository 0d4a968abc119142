/*
 * Runs a settings dialog of several pages in which IsChanged marks unsaved edits on the current
 * page. The page control's change guard refuses to leave a page while IsChanged is set. OK saves
 * the page shown, chosen by which page it is, then asks whether to go on with other settings;
 * Cancel drops the edits. Every close ends in done, which clears the keyword table's filter
 * through FormClose, and each show from the program reloads the page contents from the data
 * module.
 */
#include "settings/FormSettei.h"

#include "catalogue/CatalogueColumns.h"
#include "catalogue/DTMTavolin.h"
#include "core/MessageService.h"
#include "db/Dataset.h"
#include "settings/ListGrid.h"
#include "settings/MasterListSave.h"
#include "settings/ThemeBox.h"
#include "widgets/ErrorGuard.h"
#include "widgets/LookupList.h"
#include "widgets/PageControl.h"

#include <QShowEvent>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The warning shown when the change guard refuses a tab change.
const QString kPageGuard = QStringLiteral("設定が変更されています。\r\n"
                                          "[OK] ボタンか [キャンセル] ボタンをクリック後に\r\n"
                                          "タブを切り替えてください。");

// Marks the page changed on a click anywhere in a control (the spin box's
// arrows and its text alike).
class ClickWatcher : public QObject
{
public:
    ClickWatcher(QObject* parent, std::function<void()> onClick)
        : QObject(parent)
        , m_onClick(std::move(onClick))
    { }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_onClick();
        // Returns false so the press still reaches the control.
        return false;
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

// A title bar without system menu or close button, kept above other windows; buildWindow must come
// first since the lookup list and the connections use its widgets, and FormCreate comes last.
TFormSettei::TFormSettei(TDTMTavolin& dataModule, ProgramValues& values, MessageService& messages,
    FileDialogService& fileDialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_dataModule(dataModule)
    , m_values(values)
    , m_messages(messages)
    , m_fileDialogs(fileDialogs)
{
    buildWindow();
    new LookupList(cxDBLookupComboThemeSettei, *m_dataModule.IBTableTheme, catalogue::col::THEME, m_messages);
    connectHandlers();
    FormCreate();
}

TFormSettei::~TFormSettei() = default;

void TFormSettei::connectHandlers()
{
    // The target index is ignored; returning false keeps the current page.
    cxPageControlSettei->setChangeGuard([this](int) { return cxPageControlSetteiPageChanging(); });
    // Themes made on the theme page while the dialog is open leave the
    // theme box without a choice; the keyword page then opens on the first.
    connect(cxPageControlSettei, &PageControl::currentChanged, this, [this] {
        if (cxPageControlSettei->currentPage() == cxTabSKeyword && cxDBLookupComboThemeSettei->currentIndex() < 0
            && cxDBLookupComboThemeSettei->count() > 0)
            cxDBLookupComboThemeSettei->setCurrentIndex(0);
    });
    connect(BitBtnOK, &QPushButton::clicked, this, &TFormSettei::BitBtnOKClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TFormSettei::BitBtnCancelClick);

    connect(BitBtnThemeUp, &QPushButton::clicked, this, &TFormSettei::BitBtnThemeUpClick);
    connect(BitBtnThemeDown, &QPushButton::clicked, this, &TFormSettei::BitBtnThemeDownClick);
    connect(BitBtnThemeAppend, &QPushButton::clicked, this, &TFormSettei::BitBtnThemeAppendClick);
    connect(BitBtnThemeDelete, &QPushButton::clicked, this, &TFormSettei::BitBtnThemeDeleteClick);
    connect(BitBtnKeywordUp, &QPushButton::clicked, this, &TFormSettei::BitBtnKeywordUpClick);
    connect(BitBtnKeywordDown, &QPushButton::clicked, this, &TFormSettei::BitBtnKeywordDownClick);
    connect(BitBtnKeywordAppend, &QPushButton::clicked, this, &TFormSettei::BitBtnKeywordAppendClick);
    connect(BitBtnKeywordDelete, &QPushButton::clicked, this, &TFormSettei::BitBtnKeywordDeleteClick);
    connect(BitBtnUpSatueisha, &QPushButton::clicked, this, &TFormSettei::BitBtnUpSatueishaClick);
    connect(BitBtnDownSatueisha, &QPushButton::clicked, this, &TFormSettei::BitBtnDownSatueishaClick);
    connect(BitBtnAppendSatueisha, &QPushButton::clicked, this, &TFormSettei::BitBtnAppendSatueishaClick);
    connect(BitBtnDeleteSatueisha, &QPushButton::clicked, this, &TFormSettei::BitBtnDeleteSatueishaClick);
    // The photographer grid shares the theme grid's key handler.
    for (ListGrid* grid : {StringGridTheme, StringGridSatueisha}) {
        connect(grid, &ListGrid::keyPressed, this, &TFormSettei::StringGridThemeKeyDown);
        connect(grid, &ListGrid::edited, this, &TFormSettei::StringGridThemeKeyDown);
    }
    connect(StringGridKeyword, &ListGrid::keyPressed, this, &TFormSettei::StringGridKeywordKeyDown);
    connect(StringGridKeyword, &ListGrid::edited, this, &TFormSettei::StringGridKeywordKeyDown);

    connect(cxDBLookupComboThemeSettei, &ThemeBox::entered, this, &TFormSettei::cxDBLookupComboThemeSetteiEnter);
    connect(cxDBLookupComboThemeSettei, &QComboBox::currentTextChanged, this,
        &TFormSettei::cxDBLookupComboThemeSetteiPropertiesChange);
    connect(cxDBLookupComboThemeSettei, &ThemeBox::closedUp, this,
        &TFormSettei::cxDBLookupComboThemeSetteiPropertiesCloseUp);

    connect(RadioButtonResize, &QRadioButton::clicked, this, &TFormSettei::SetIsChangedTrue);
    connect(RadioButtonOriginalSize, &QRadioButton::clicked, this, &TFormSettei::SetIsChangedTrue);
    auto* clicks = new ClickWatcher(this, [this] { SetIsChangedTrue(); });
    SpinEditDestWidth->installEventFilter(clicks);
    // Presses land on the spin box's inner widgets, so each child gets the filter too.
    for (QObject* child : SpinEditDestWidth->children())
        child->installEventFilter(clicks);
    // A width typed or stepped with the keys is as much the user's choice
    // as one clicked: OK must not drop it.
    connect(SpinEditDestWidth, &QSpinBox::valueChanged, this, [this] {
        // Only while focused: values the code sets when filling the page do not mark it changed.
        if (SpinEditDestWidth->hasFocus())
            SetIsChangedTrue();
    });

    connect(LMDFileOpenDBFile, &QLineEdit::textEdited, this, &TFormSettei::LMDFileOpenDBFileChange);
    connect(LMDFileOpenDBFileBrowse, &QToolButton::clicked, this,
        [this] { guarded(m_messages, [this] { browseDatabaseFile(); }); });
    connect(BitBtnConnectTest, &QPushButton::clicked, this, &TFormSettei::BitBtnConnectTestClick);
}

void TFormSettei::FormCreate()
{
    // The dialog opens on cxTabSGazouSize, and IsChanged is cleared afterwards, so it starts with
    // nothing to save.
    cxPageControlSettei->setCurrentPage(cxTabSGazouSize);
    IsChanged = false;
}

void TFormSettei::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only a
    // show from the program reloads the lists, so restoring keeps unsaved edits.
    if (!event->spontaneous())
        SetSetteiStatus();
}

void TFormSettei::SetSetteiStatus()
{
    guarded(m_messages, [this] {
        presetFilePages();
        ListupTheme();
        ListupSatueisha();
        // Cleared after the lists are filled, so loading them does not count as an edit.
        IsChanged = false;
        // The first theme is chosen only when the table is open and has rows; otherwise the box is
        // left as it is.
        if (m_dataModule.IBTableTheme->isActive() && !m_dataModule.IBTableTheme->isEmpty())
            cxDBLookupComboThemeSettei->setCurrentIndex(0);
        ListupKeyword();
    });
}

bool TFormSettei::cxPageControlSetteiPageChanging()
{
    // A tab takes no focus, so a cell editor may still be open with an
    // entry the page has not heard of yet.
    takeActiveEntry();
    if (!IsChanged)
        return true;
    m_messages.warning(kPageGuard);
    return false;
}

// Saves the page shown when it has changes; a list page whose save returns false leaves the dialog
// open with IsChanged still set. Then, changed or not, answering yes keeps the dialog open for
// other pages, and answering no accepts it.
void TFormSettei::BitBtnOKClick()
{
    guarded(m_messages, [this] {
        takeActiveEntry();
        if (IsChanged) {
            QWidget* page = cxPageControlSettei->currentPage();
            if (page == cxTabSGazouSize)
                saveGazouSizePage();
            else if (page == cxTabSDatabaseFile)
                saveDatabaseFilePage();
            else if (!saveListPage())
                return;
            IsChanged = false;
        }
        if (!m_messages.confirm(QStringLiteral("他の項目の設定を続けますか？")))
            accept();
    });
}

// IsChanged is cleared before QDialog::reject, which ends in done and so in FormClose.
void TFormSettei::BitBtnCancelClick()
{
    IsChanged = false;
    QDialog::reject();
}

void TFormSettei::reject()
{
    // Escape and the window's own close ask for the same as Cancel.
    BitBtnCancelClick();
}

// Accept and reject both end here, so FormClose runs on every way of closing, before the dialog is
// hidden.
void TFormSettei::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TFormSettei::FormClose()
{
    // Turns off the filter on IBTableKeyword4SetteiSentaku, so the table is left unfiltered after
    // the dialog closes.
    guarded(m_messages, [this] { m_dataModule.IBTableKeyword4SetteiSentaku->setFiltered(false); });
}
