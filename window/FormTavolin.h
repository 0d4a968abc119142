#pragma once

#include "catalogue/RecordPositionView.h"
#include "exif/ExifInfo.h"
#include "widgets/HiddenDialogs.h"

#include <QMainWindow>

class ComboTextLink;
class FileDropTarget;
class FileDialogService;
class HelpService;
class JpegPictureView;
class MessageService;
class NullableDateEdit;
class RecordNavigator;
class ShellOpenService;
class TDTMTavolin;
class TFormExifInfo;
class TFormGazouSize;
class TavolinGrid;
struct ProgramValues;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

// The catalogue window, the program's only main window: a top bar with the
// record navigator and the commands, a card tab (one record with its
// picture) and a list tab, and a bottom panel with the record selection and
// the close button. Every data-aware control is bound to the data module's
// catalogue dataset; the data module reports each move back through
// RecordPositionView.
//
// The components carry the names other windows and the help texts use
// (Panel1, DBNaviTavolin, cxDBDateEdit1, ...) as public members and as
// object names. Each handler runs its body under guarded(): an error is
// shown through the MessageService and the window goes on.
//
// The data module, the values and the services must outlive the window;
// help may be null (the help button and F1 then show nothing); otherwise F1
// shows the topic of the focused control's "helpContext" property.
class TFormTavolin : public QMainWindow, public RecordPositionView, public HiddenDialogs
{
    Q_OBJECT
public:
    TFormTavolin(TDTMTavolin& dataModule, ProgramValues& values, MessageService& messages,
                 FileDialogService& fileDialogs, ShellOpenService& shell, HelpService* help,
                 QWidget* parent = nullptr);
    ~TFormTavolin() override;

    // RecordPositionView
    void showRecordPosition(const QString& caption) override;
    void showContestPanel(bool visible) override;

    // HiddenDialogs: the image-size dialog and the Exif text dialog, in that
    // order (the settings dialog will stand between them).
    void createHiddenDialogs() override;
    TFormGazouSize& gazouSizeDialog();
    TFormExifInfo& exifInfoDialog();

    // Handlers. FormCreate runs in the constructor; FormCloseQuery and
    // FormClose run from closeEvent.
    void FormCreate();
    // True when the window may close; otherwise the user was told why.
    bool FormCloseQuery();
    // Posts the catalogue, photographer and theme rows being edited, in that
    // order; throws when a post fails.
    void FormClose();
    void BitBtnCloseClick();
    void SpeedBtnDBRefreshClick();
    void BitBtnOpenPhotoFileClick();
    void BitBtnSetteiClick();
    void SButtonVersionClick();
    void SBHelpClick();
    void cxDBCheckBoxOubosakuhinClick();
    // Opens the folder named by the folder box with the desktop.
    void cxDBHyperLinkEditDirDblClick();
    // Narrows the card's keyword list to the theme in the theme box. Also
    // for the settings dialog, after it saved keywords.
    void cxDBLookupComboThemePropertiesChange();

    // Record selection (FormTavolinSelection.cpp)
    void cxButtonSelectDataClick();
    void RadioAllDataClick();
    void RadioSiteiClick();
    void cxCheckBoxThemePropertiesChange();
    void LookupComboEditThemePropertiesChange();

    // Exif detail report (FormTavolinExifInfo.cpp)
    void BitBtnExifInfoClick();

    // Photo import (FormTavolinImport.cpp). sender is the button, or the
    // drop target whose drop chose SrcImageFilename.
    void BtnLoadImageFileClick(QObject* sender);
    void LMDFMDropImagePhotoFMDragDrop(QObject* sender, const QStringList& FileList);
    // Quarter turns of the card's picture (FormTavolinRotate.cpp).
    void cxButtonRotateClick(QObject* sender);

    // The Exif reader of the import and the detail report.
    TExifInfo ExifInfo1;
    // Full path of the file the import in progress reads.
    QString SrcImageFilename;

    // Top bar
    QWidget* Panel1 = nullptr;
    RecordNavigator* DBNaviTavolin = nullptr;
    QToolButton* SpeedBtnDBRefresh = nullptr;
    QPushButton* BitBtnFreeInsatu = nullptr;
    QPushButton* BitBtnFreeDesign = nullptr;
    QPushButton* BitBtnSettei = nullptr;
    QToolButton* SButtonVersion = nullptr;
    QToolButton* SBHelp = nullptr;

    // Page control
    QTabWidget* cxPageControlCardOrItiran = nullptr;
    QWidget* TabSCard = nullptr;
    QWidget* TabSGrid = nullptr;
    // Files dropped on either page are imported.
    FileDropTarget* LMDFMDropImagePhoto = nullptr;
    FileDropTarget* LMDFMDropGridItiran = nullptr;
    TavolinGrid* cxGridItiran = nullptr;

    // Card: picture side
    QWidget* PanelLeftClient = nullptr;
    JpegPictureView* cxDBImagePhoto = nullptr;
    QWidget* PanelLeftBottom = nullptr;
    QPushButton* cxButtonRotate90 = nullptr;
    QPushButton* cxButtonRotate270 = nullptr;
    RecordNavigator* CaptionDBNavi1 = nullptr;
    QLabel* LabelRecNo = nullptr;

    // Card: record panel, in tab order
    QWidget* PanelRight = nullptr;
    QWidget* PanelHontaiTop = nullptr;
    QCheckBox* cxDBCheckBoxOkiniiri = nullptr;
    QCheckBox* cxDBCheckBoxJuuyou = nullptr;
    QCheckBox* cxDBCheckBoxOubosakuhin = nullptr;
    QComboBox* cxDBLookupComboTheme = nullptr;
    QComboBox* cxDBLookupComboKeyword = nullptr;
    QLineEdit* DBEdit4 = nullptr;
    NullableDateEdit* cxDBDateEdit1 = nullptr;
    QComboBox* cxDBLookupComboSatueisha = nullptr;
    QLineEdit* DBEdit6 = nullptr;
    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* DBEdit7 = nullptr;
    QLineEdit* cxDBHyperLinkEditDir = nullptr;
    QLineEdit* DBEditFilename = nullptr;
    QPushButton* BitBtnExifInfo = nullptr;
    QPushButton* BitBtnOpenPhotoFile = nullptr;
    QPushButton* BtnLoadImageFile = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;

    // Card: contest panel, in tab order
    QWidget* PanelOubosaki = nullptr;
    QLineEdit* DBEdit5 = nullptr;
    QLineEdit* DBEdit8 = nullptr;
    QLineEdit* DBEdit9 = nullptr;
    NullableDateEdit* cxDBDateEdit2 = nullptr;
    NullableDateEdit* cxDBDateEdit3 = nullptr;
    QPlainTextEdit* DBMemo2 = nullptr;

    // Bottom panel
    QWidget* PanelBottom = nullptr;
    QWidget* PaneBotomLeft = nullptr;
    QRadioButton* RadioAllData = nullptr;
    QRadioButton* RadioSitei = nullptr;
    QLabel* LabelDataCount = nullptr;
    QWidget* PanelBottomRight = nullptr;
    // Selection conditions inside PanelBottomRight (FormTavolinSelection.cpp)
    QCheckBox* cxCheckBoxOkiniiri = nullptr;
    QCheckBox* cxCheckBoxJuuyou = nullptr;
    QCheckBox* cxCheckBoxOubosakuhin = nullptr;
    QCheckBox* cxCheckBoxTheme = nullptr;
    QComboBox* LookupComboEditTheme = nullptr;
    QCheckBox* cxCheckBoxKeyword = nullptr;
    QComboBox* LookupComboEditKeyword = nullptr;
    QCheckBox* cxCheckBoxTitle = nullptr;
    QLineEdit* EditTitle = nullptr;
    QCheckBox* cxCheckBoxYousi = nullptr;
    QLineEdit* EditYousi = nullptr;
    QCheckBox* cxCheckBoxSatueiti = nullptr;
    QLineEdit* EditSatueiti = nullptr;
    QCheckBox* cxCheckBoxSatueibi = nullptr;
    NullableDateEdit* cxDateEditSatueibiFrom = nullptr;
    QLabel* Label18 = nullptr;
    NullableDateEdit* cxDateEditSatueibiTo = nullptr;
    QLabel* Label19 = nullptr;
    QCheckBox* cxCheckBoxOubosaki = nullptr;
    QLineEdit* EditOubosaki = nullptr;
    QCheckBox* cxCheckBoxOuboTheme = nullptr;
    QLineEdit* EditOuboTheme = nullptr;
    QCheckBox* cxCheckBoxOuboTitle = nullptr;
    QLineEdit* EditOuboTitle = nullptr;
    QPushButton* cxButtonSelectData = nullptr;

    QPushButton* BitBtnClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (FormTavolinLayout.cpp)
    void createComponents();
    QWidget* createTopBar();
    QWidget* createCard();
    QWidget* createRecordPanel();
    QWidget* createContestPanel();
    QWidget* createBottomPanel();
    // Fills PanelBottomRight (FormTavolinSelection.cpp)
    void createSelectionConditions();
    // The current record's photo file as the folder and file-name boxes
    // show it: folder, "/", name, nothing trimmed or normalised.
    QString photoFilePath() const;
    // Bindings and signal connections (FormTavolinBindings.cpp)
    void bindControls();
    void connectHandlers();

    TDTMTavolin& m_dataModule;
    ProgramValues& m_values;
    MessageService& m_messages;
    FileDialogService& m_fileDialogs;
    ShellOpenService& m_shell;
    HelpService* m_help;
    TFormGazouSize* m_gazouSize = nullptr;
    TFormExifInfo* m_exifInfo = nullptr;
    ComboTextLink* m_themeLink = nullptr;
    // Theme text the keyword list was last narrowed to by a change of the
    // theme box; showing the same theme again needs no re-read.
    QString m_keywordTheme;
    bool m_keywordThemeSet = false;
};
