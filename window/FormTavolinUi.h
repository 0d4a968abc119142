#pragma once

class FileDropTarget;
class JpegPictureView;
class MessageService;
class NullableDateEdit;
class RecordNavigator;
class TDTMTavolin;
class TavolinGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

// The named components of the catalogue window, in the shape of a generated
// form class: one pointer per component, each widget also carrying its name
// as objectName (other windows, the help texts and the tests find it by that
// name) and its help context. setupUi() makes and lays out every one of them
// as children of the window, which owns them; the pointers stay valid as
// long as the window lives.
//
// Nothing here binds a control to data or connects a handler: the window
// does its own bindings, and each feature class (the selection panel, the
// photo import, the Exif report, ...) is handed the components it works on.
struct TFormTavolinUi
{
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

    // Bottom panel: the record selection
    QWidget* PanelBottom = nullptr;
    QWidget* PaneBotomLeft = nullptr;
    QRadioButton* RadioAllData = nullptr;
    QRadioButton* RadioSitei = nullptr;
    QLabel* LabelDataCount = nullptr;
    // The conditions, disabled and in grey text until range mode is chosen.
    QWidget* PanelBottomRight = nullptr;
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

    // Makes every component above on window (its name, font, size and
    // central widget included). The list grid reads the data module's
    // catalogue and theme datasets, and the grid and the navigators report
    // their errors through messages; both must outlive the window.
    void setupUi(QMainWindow* window, TDTMTavolin& dataModule, MessageService& messages);

private:
    // The parts of setupUi, top to bottom (FormTavolinUi*.cpp).
    QWidget* setupTopBar(QMainWindow* window, MessageService& messages);
    QWidget* setupCard(QWidget* pages, MessageService& messages);
    QWidget* setupRecordPanel();
    QWidget* setupContestPanel();
    QWidget* setupBottomPanel(QWidget* parent);
    void setupSelectionConditions();
};
