// Which field each control shows, and which handler each event runs.

#include "window/FormTavolin.h"
#include "window/JpegPictureView.h"

#include "catalogue/DTMTavolin.h"
#include "db/Dataset.h"
#include "widgets/ComboTextLink.h"
#include "widgets/DateEditLink.h"
#include "widgets/ErrorGuard.h"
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
#include <QToolButton>

void TFormTavolin::bindControls()
{
    db::Dataset& photo = *m_dataModule.IBTableTavolin;
    MessageService& m = m_messages;

    DBNaviTavolin->setDataset(&photo);
    CaptionDBNavi1->setDataset(&photo);
    new JpegPictureLink(cxDBImagePhoto, photo, QStringLiteral("GAZOU"), m);

    new MarkCheckBoxLink(cxDBCheckBoxOkiniiri, photo, QStringLiteral("OKINIIRI"), m);
    new MarkCheckBoxLink(cxDBCheckBoxJuuyou, photo, QStringLiteral("JUUYOU"), m);
    new MarkCheckBoxLink(cxDBCheckBoxOubosakuhin, photo, QStringLiteral("OUBOSAKUHINKA"), m);

    new LookupList(cxDBLookupComboTheme, *m_dataModule.IBTableTheme, QStringLiteral("THEME"), m);
    m_themeLink = new ComboTextLink(cxDBLookupComboTheme, photo, QStringLiteral("THEME"), m);
    new LookupList(cxDBLookupComboKeyword, *m_dataModule.IBTableKeyword, QStringLiteral("KEYWORD"), m);
    new ComboTextLink(cxDBLookupComboKeyword, photo, QStringLiteral("KEYWORD"), m);
    new LookupList(cxDBLookupComboSatueisha, *m_dataModule.IBTableSatueisha, QStringLiteral("SATUEISHA"), m);
    new ComboTextLink(cxDBLookupComboSatueisha, photo, QStringLiteral("SATUEISHA"), m);

    const std::pair<QLineEdit*, const char*> texts[] = {
        {DBEdit4, "TITLE"},     {DBEdit6, "MAKER"},        {DBEdit1, "SATUEITI"},
        {DBEdit7, "CAMERA"},    {cxDBHyperLinkEditDir, "DIRNAME"}, {DBEditFilename, "FILENAME"},
        {DBEdit5, "OUBOSAKI"},  {DBEdit8, "OUBOTHEME"},    {DBEdit9, "OUBOTITLE"},
    };
    for (const auto& [box, field] : texts)
        new LineEditLink(box, photo, QString::fromLatin1(field), m);

    new DateEditLink(cxDBDateEdit1, photo, QStringLiteral("SATUEIBI"), m);
    new DateEditLink(cxDBDateEdit2, photo, QStringLiteral("SIMEKIRIBI"), m);
    new DateEditLink(cxDBDateEdit3, photo, QStringLiteral("OUBOBI"), m);
    new PlainTextLink(DBMemo1, photo, QStringLiteral("SATUEIYOUSI"), m);
    new PlainTextLink(DBMemo2, photo, QStringLiteral("BIKOU"), m);
}

void TFormTavolin::connectHandlers()
{
    connect(BitBtnClose, &QPushButton::clicked, this, &TFormTavolin::BitBtnCloseClick);
    connect(SpeedBtnDBRefresh, &QToolButton::clicked, this, &TFormTavolin::SpeedBtnDBRefreshClick);
    connect(BitBtnOpenPhotoFile, &QPushButton::clicked, this, &TFormTavolin::BitBtnOpenPhotoFileClick);
    connect(BitBtnSettei, &QPushButton::clicked, this, &TFormTavolin::BitBtnSetteiClick);
    connect(SButtonVersion, &QToolButton::clicked, this, &TFormTavolin::SButtonVersionClick);
    connect(SBHelp, &QToolButton::clicked, this, &TFormTavolin::SBHelpClick);
    // Connected after the check box's link, so the mark is already written.
    connect(cxDBCheckBoxOubosakuhin, &QCheckBox::clicked, this, &TFormTavolin::cxDBCheckBoxOubosakuhinClick);
    // The link reports every change of the theme box, typed or shown; moving
    // between rows of the same theme must not re-read the keyword list.
    connect(m_themeLink, &FieldLink::contentChanged, this, [this] {
        if (m_keywordThemeSet && m_keywordTheme == cxDBLookupComboTheme->currentText())
            return;
        cxDBLookupComboThemePropertiesChange();
    });
    cxDBHyperLinkEditDir->installEventFilter(this);

    connect(BtnLoadImageFile, &QPushButton::clicked, this, [this] { BtnLoadImageFileClick(BtnLoadImageFile); });
    LMDFMDropImagePhoto = new FileDropTarget(TabSCard, QStringLiteral("LMDFMDropImagePhoto"));
    LMDFMDropGridItiran = new FileDropTarget(TabSGrid, QStringLiteral("LMDFMDropGridItiran"));
    // Queued: the import shows modal dialogs, and the file manager's drag
    // must be over before they come up, not wait for the user to answer.
    for (FileDropTarget* target : {LMDFMDropImagePhoto, LMDFMDropGridItiran})
        connect(
            target, &FileDropTarget::filesDropped, this,
            [this, target](const QStringList& files) { LMDFMDropImagePhotoFMDragDrop(target, files); },
            Qt::QueuedConnection);
    for (QPushButton* rotate : {cxButtonRotate90, cxButtonRotate270})
        connect(rotate, &QPushButton::clicked, this, [this, rotate] { cxButtonRotateClick(rotate); });
    connect(BitBtnExifInfo, &QPushButton::clicked, this, &TFormTavolin::BitBtnExifInfoClick);
}
