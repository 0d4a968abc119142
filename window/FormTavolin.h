#pragma once

#include "catalogue/RecordPositionView.h"
#include "exif/ExifInfo.h"
#include "widgets/HiddenDialogs.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class ComboTextLink;
class ExifReportCommand;
class FileDialogService;
class HelpService;
class MessageService;
class PhotoImport;
class PrintCommands;
class SelectionPanel;
class SettingsCommand;
class ShellOpenService;
class TDTMTavolin;
class TFormExifInfo;
class TFormGazouSize;
class TFormSettei;
struct ProgramValues;
struct TFormTavolinUi;

// The catalogue window, the program's only main window: a top bar with the
// record navigator and the commands, a card tab (one record with its
// picture) and a list tab, and a bottom panel with the record selection and
// the close button. Every data-aware control is bound to the data module's
// catalogue dataset; the data module reports each move back through
// RecordPositionView.
//
// The components, with the names other windows and the help texts use
// (Panel1, DBNaviTavolin, cxDBDateEdit1, ...) as object names, are held in
// TFormTavolinUi (window/FormTavolinUi.h). The window binds the card's
// controls and answers its own commands; the record selection, the photo
// import with the quarter turns, the Exif report, the print commands and the
// settings button are classes of their own, each given the components and
// services it works with, and the handlers of those features hand the event
// on to them. Each handler runs under guarded(): an error is shown through
// the MessageService and the window goes on.
//
// The data module, the values and the services must outlive the window;
// help may be null (the help button and F1 then show nothing); otherwise F1
// shows the topic of the focused control's "helpContext" property.
class TFormTavolin : public QMainWindow, public RecordPositionView, public HiddenDialogs
{
    Q_OBJECT
public:
    TFormTavolin(TDTMTavolin& dataModule, ProgramValues& values, MessageService& messages,
        FileDialogService& fileDialogs, ShellOpenService& shell, HelpService* help, QWidget* parent = nullptr);
    ~TFormTavolin() override;

    // RecordPositionView
    void showRecordPosition(const QString& caption) override;
    void showContestPanel(bool visible) override;

    // HiddenDialogs: the image-size dialog, the settings dialog and the Exif
    // text dialog, in that order.
    void createHiddenDialogs() override;
    TFormGazouSize& gazouSizeDialog();
    TFormSettei& setteiDialog();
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
    // Shows the settings dialog (SettingsCommand).
    void BitBtnSetteiClick();
    void SButtonVersionClick();
    void SBHelpClick();
    void cxDBCheckBoxOubosakuhinClick();
    // Opens the folder named by the folder box with the desktop.
    void cxDBHyperLinkEditDirDblClick();
    // Narrows the card's keyword list to the theme in the theme box. Also
    // for the settings dialog, after it saved keywords.
    void cxDBLookupComboThemePropertiesChange();

    // The data module opened or closed a catalogue (the settings dialog's
    // connection test): nothing of the catalogue before stays on show. The
    // caption follows the data folder; the keyword list is narrowed anew;
    // the record label and the selection start over. With no catalogue open
    // the data-bound controls are empty and disabled (their links see to it).
    void catalogueOpened();
    void catalogueClosed();

    // Record selection (SelectionPanel)
    void cxButtonSelectDataClick();
    void RadioAllDataClick();
    void RadioSiteiClick();
    void cxCheckBoxThemePropertiesChange();
    void LookupComboEditThemePropertiesChange();

    // Exif detail report (ExifReportCommand)
    void BitBtnExifInfoClick();

    // Photo import (PhotoImport). sender is the import button, which asks
    // for the file, or anything else when SrcImageFilename names it.
    void BtnLoadImageFileClick(QObject* sender);
    // A drop on either drop target; sender is the target.
    void LMDFMDropImagePhotoFMDragDrop(QObject* sender, const QStringList& FileList);
    // Quarter turns of the card's picture (PhotoImport): sender is
    // cxButtonRotate90 (clockwise) or cxButtonRotate270.
    void cxButtonRotateClick(QObject* sender);

    // List printing and report design (PrintCommands).
    void BitBtnFreeInsatuClick();
    void BitBtnFreeDesignClick();

    // The Exif reader of the import and the detail report.
    TExifInfo ExifInfo1;
    // Full path of the file the import in progress reads.
    QString SrcImageFilename;

    // The named components. The pointers inside are the window's children
    // and live as long as the window.
    const TFormTavolinUi& ui() const { return *m_ui; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Bindings and signal connections (FormTavolinBindings.cpp)
    void bindControls();
    void connectHandlers();

    TDTMTavolin& m_dataModule;
    ProgramValues& m_values;
    MessageService& m_messages;
    FileDialogService& m_fileDialogs;
    ShellOpenService& m_shell;
    HelpService* m_help;
    std::unique_ptr<TFormTavolinUi> m_ui;
    TFormGazouSize* m_gazouSize = nullptr;
    TFormSettei* m_settei = nullptr;
    TFormExifInfo* m_exifInfo = nullptr;
    ComboTextLink* m_themeLink = nullptr;
    // Theme text the keyword list was last narrowed to by a change of the
    // theme box; showing the same theme again needs no re-read.
    std::optional<QString> m_keywordTheme;

    // The features, each working on its own part of the components.
    std::unique_ptr<SelectionPanel> m_selection;
    std::unique_ptr<PhotoImport> m_photoImport;
    std::unique_ptr<ExifReportCommand> m_exifReport;
    std::unique_ptr<PrintCommands> m_print;
    std::unique_ptr<SettingsCommand> m_settings;
};
