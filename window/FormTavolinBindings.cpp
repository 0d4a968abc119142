// Which field each control shows, and which handler each event runs.

#include "window/FormTavolin.h"
#include "window/FormTavolinUi.h"
#include "window/JpegPictureView.h"
#include "window/TavolinGrid.h"

#include "catalogue/CatalogueColumns.h"
#include "catalogue/DTMTavolin.h"
#include "db/Dataset.h"
#include "widgets/ComboTextLink.h"
#include "widgets/DateEditLink.h"
#include "widgets/FileDropTarget.h"
#include "widgets/LineEditLink.h"
#include "widgets/LookupList.h"
#include "widgets/MarkCheckBoxLink.h"
#include "widgets/PlainTextLink.h"
#include "widgets/RecordNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace col = catalogue::col;

void TFormTavolin::bindControls()
{
    const TFormTavolinUi& ui = *m_ui;
    db::Dataset& photo = *m_dataModule.IBTableTavolin;
    MessageService& m = m_messages;

    ui.DBNaviTavolin->setDataset(&photo);
    ui.CaptionDBNavi1->setDataset(&photo);
    new JpegPictureLink(ui.cxDBImagePhoto, photo, col::GAZOU, m);

    new MarkCheckBoxLink(ui.cxDBCheckBoxOkiniiri, photo, col::OKINIIRI, m);
    new MarkCheckBoxLink(ui.cxDBCheckBoxJuuyou, photo, col::JUUYOU, m);
    new MarkCheckBoxLink(ui.cxDBCheckBoxOubosakuhin, photo, col::OUBOSAKUHINKA, m);

    new LookupList(ui.cxDBLookupComboTheme, *m_dataModule.IBTableTheme, col::THEME, m);
    m_themeLink = new ComboTextLink(ui.cxDBLookupComboTheme, photo, col::THEME, m);
    new LookupList(ui.cxDBLookupComboKeyword, *m_dataModule.IBTableKeyword, col::KEYWORD, m);
    new ComboTextLink(ui.cxDBLookupComboKeyword, photo, col::KEYWORD, m);
    new LookupList(ui.cxDBLookupComboSatueisha, *m_dataModule.IBTableSatueisha, col::SATUEISHA, m);
    new ComboTextLink(ui.cxDBLookupComboSatueisha, photo, col::SATUEISHA, m);

    const std::pair<QLineEdit*, QLatin1StringView> texts[] = {
        {ui.DBEdit4, col::TITLE},
        {ui.DBEdit6, col::MAKER},
        {ui.DBEdit1, col::SATUEITI},
        {ui.DBEdit7, col::CAMERA},
        {ui.cxDBHyperLinkEditDir, col::DIRNAME},
        {ui.DBEditFilename, col::FILENAME},
        {ui.DBEdit5, col::OUBOSAKI},
        {ui.DBEdit8, col::OUBOTHEME},
        {ui.DBEdit9, col::OUBOTITLE},
    };
    for (const auto& [box, field] : texts)
        new LineEditLink(box, photo, field, m);

    new DateEditLink(ui.cxDBDateEdit1, photo, col::SATUEIBI, m);
    new DateEditLink(ui.cxDBDateEdit2, photo, col::SIMEKIRIBI, m);
    new DateEditLink(ui.cxDBDateEdit3, photo, col::OUBOBI, m);
    new PlainTextLink(ui.DBMemo1, photo, col::SATUEIYOUSI, m);
    new PlainTextLink(ui.DBMemo2, photo, col::BIKOU, m);
}

void TFormTavolin::connectHandlers()
{
    const TFormTavolinUi& ui = *m_ui;
    connect(ui.BitBtnClose, &QPushButton::clicked, this, &TFormTavolin::BitBtnCloseClick);
    connect(ui.SpeedBtnDBRefresh, &QToolButton::clicked, this, &TFormTavolin::SpeedBtnDBRefreshClick);
    connect(ui.BitBtnOpenPhotoFile, &QPushButton::clicked, this, &TFormTavolin::BitBtnOpenPhotoFileClick);
    connect(ui.BitBtnFreeInsatu, &QPushButton::clicked, this, &TFormTavolin::BitBtnFreeInsatuClick);
    connect(ui.BitBtnFreeDesign, &QPushButton::clicked, this, &TFormTavolin::BitBtnFreeDesignClick);
    connect(ui.BitBtnSettei, &QPushButton::clicked, this, &TFormTavolin::BitBtnSetteiClick);
    connect(ui.SButtonVersion, &QToolButton::clicked, this, &TFormTavolin::SButtonVersionClick);
    connect(ui.SBHelp, &QToolButton::clicked, this, &TFormTavolin::SBHelpClick);
    // Connected after the check box's link, so the mark is already written.
    connect(ui.cxDBCheckBoxOubosakuhin, &QCheckBox::clicked, this, &TFormTavolin::cxDBCheckBoxOubosakuhinClick);
    // The link reports every change of the theme box, typed or shown; moving
    // between rows of the same theme must not re-read the keyword list.
    connect(m_themeLink, &FieldLink::contentChanged, this, [this] {
        if (m_keywordTheme == m_ui->cxDBLookupComboTheme->currentText())
            return;
        cxDBLookupComboThemePropertiesChange();
    });
    ui.cxDBHyperLinkEditDir->installEventFilter(this);
    // cxGridDBTPhotoCellClick: a click on a picture shows the card.
    connect(ui.cxGridItiran, &TavolinGrid::pictureCellClicked, this,
        [this] { m_ui->cxPageControlCardOrItiran->setCurrentWidget(m_ui->TabSCard); });

    // toggled(true), not clicked: a click on the mode already chosen changes
    // nothing, while choosing a mode from code acts as a click would.
    connect(&m_dataModule, &TDTMTavolin::catalogueOpened, this, &TFormTavolin::catalogueOpened);
    connect(&m_dataModule, &TDTMTavolin::catalogueClosed, this, &TFormTavolin::catalogueClosed);

    connect(ui.RadioAllData, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioAllDataClick();
    });
    connect(ui.RadioSitei, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioSiteiClick();
    });
    connect(ui.cxButtonSelectData, &QPushButton::clicked, this, &TFormTavolin::cxButtonSelectDataClick);
    connect(ui.cxCheckBoxTheme, &QCheckBox::toggled, this, &TFormTavolin::cxCheckBoxThemePropertiesChange);
    // Refilling the list runs with the box's signals blocked, so only a
    // typed or picked text gets here.
    connect(ui.LookupComboEditTheme, &QComboBox::editTextChanged, this,
        &TFormTavolin::LookupComboEditThemePropertiesChange);

    connect(
        ui.BtnLoadImageFile, &QPushButton::clicked, this, [this] { BtnLoadImageFileClick(m_ui->BtnLoadImageFile); });
    // Queued: the import shows modal dialogs, and the file manager's drag
    // must be over before they come up, not wait for the user to answer.
    for (FileDropTarget* target : {ui.LMDFMDropImagePhoto, ui.LMDFMDropGridItiran})
        connect(
            target, &FileDropTarget::filesDropped, this,
            [this, target](const QStringList& files) { LMDFMDropImagePhotoFMDragDrop(target, files); },
            Qt::QueuedConnection);
    for (QPushButton* rotate : {ui.cxButtonRotate90, ui.cxButtonRotate270})
        connect(rotate, &QPushButton::clicked, this, [this, rotate] { cxButtonRotateClick(rotate); });
    connect(ui.BitBtnExifInfo, &QPushButton::clicked, this, &TFormTavolin::BitBtnExifInfoClick);
}
