#pragma once

#include <QDialog>

class FileDialogService;
class ListGrid;
class MessageService;
class PageControl;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TDTMTavolin;
class ThemeBox;
struct ProgramValues;

namespace db {
class Dataset;
}

// The settings dialog: five pages (the size imported pictures are stored
// at, the catalogue's database file, and the master lists of themes,
// keywords and photographers) above OK and Cancel. Made once when the
// program starts and only shown modally and hidden after, so each showing
// opens on the page that was active when it last closed.
//
// IsChanged is true while the active page holds changes not yet saved; the
// page cannot be changed then (the page guard), only OK saves the page and
// Cancel drops the changes. A list page is written back as a whole: every
// row of its table (for keywords: of the theme in the theme box) is
// replaced by the grid's rows, DISPORDER being the grid row counted from 0.
//
// The connection test switches the running program to the file in the file
// box at once; OK on that page makes the next start open it. The dialog
// tells the catalogue window through its two signals.
//
// The handlers run under the default error handler (guarded()).
class TFormSettei : public QDialog
{
    Q_OBJECT
public:
    // The data module, the values and the services must outlive the dialog.
    TFormSettei(TDTMTavolin& dataModule, ProgramValues& values, MessageService& messages,
        FileDialogService& fileDialogs, QWidget* parent = nullptr);
    ~TFormSettei() override;

    // Frame (FormSettei.cpp)
    void FormCreate();
    void SetSetteiStatus();
    // Asked before the page changes; false refuses the change.
    bool cxPageControlSetteiPageChanging();
    void BitBtnOKClick();
    void BitBtnCancelClick();
    void FormClose();

    // Master lists (FormSetteiLists.cpp)
    void ListupTheme();
    void ListupSatueisha();
    void ListupKeyword();
    void SaveKeywords();
    void BitBtnThemeUpClick();
    void BitBtnThemeDownClick();
    void BitBtnThemeAppendClick();
    void BitBtnThemeDeleteClick();
    void BitBtnKeywordUpClick();
    void BitBtnKeywordDownClick();
    void BitBtnKeywordAppendClick();
    void BitBtnKeywordDeleteClick();
    void BitBtnUpSatueishaClick();
    void BitBtnDownSatueishaClick();
    void BitBtnAppendSatueishaClick();
    void BitBtnDeleteSatueishaClick();
    void StringGridThemeKeyDown();
    void StringGridKeywordKeyDown();
    void cxDBLookupComboThemeSetteiEnter();
    void cxDBLookupComboThemeSetteiPropertiesChange();
    void cxDBLookupComboThemeSetteiPropertiesCloseUp();

    // Image size and database file (FormSetteiFiles.cpp)
    void SetIsChangedTrue();
    void LMDFileOpenDBFileChange();
    void BitBtnConnectTestClick();

    bool IsChanged = false;

    PageControl* cxPageControlSettei = nullptr;
    QWidget* cxTabSGazouSize = nullptr;
    QWidget* cxTabSDatabaseFile = nullptr;
    QWidget* cxTabSTheme = nullptr;
    QWidget* cxTabSKeyword = nullptr;
    QWidget* cxTabSSatueisha = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnCancel = nullptr;

    QRadioButton* RadioButtonResize = nullptr;
    QSpinBox* SpinEditDestWidth = nullptr;
    QRadioButton* RadioButtonOriginalSize = nullptr;

    QLineEdit* LMDFileOpenDBFile = nullptr;
    QToolButton* LMDFileOpenDBFileBrowse = nullptr;
    QPushButton* BitBtnConnectTest = nullptr;

    ListGrid* StringGridTheme = nullptr;
    QPushButton* BitBtnThemeUp = nullptr;
    QPushButton* BitBtnThemeDown = nullptr;
    QPushButton* BitBtnThemeAppend = nullptr;
    QPushButton* BitBtnThemeDelete = nullptr;

    ThemeBox* cxDBLookupComboThemeSettei = nullptr;
    ListGrid* StringGridKeyword = nullptr;
    QPushButton* BitBtnKeywordUp = nullptr;
    QPushButton* BitBtnKeywordDown = nullptr;
    QPushButton* BitBtnKeywordAppend = nullptr;
    QPushButton* BitBtnKeywordDelete = nullptr;

    ListGrid* StringGridSatueisha = nullptr;
    QPushButton* BitBtnUpSatueisha = nullptr;
    QPushButton* BitBtnDownSatueisha = nullptr;
    QPushButton* BitBtnAppendSatueisha = nullptr;
    QPushButton* BitBtnDeleteSatueisha = nullptr;

signals:
    // Keywords of a theme were saved: the card's keyword list reads them.
    void keywordsSaved();
    // The data folder changed (OK on the database-file page).
    void dataFolderChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void reject() override;

private:
    // Building (FormSetteiUi.cpp)
    void buildWindow();
    QWidget* buildGazouSizePage();
    QWidget* buildDatabaseFilePage();
    QWidget* buildThemePage();
    QWidget* buildKeywordPage();
    QWidget* buildSatueishaPage();
    void connectHandlers();

    // Master lists
    // The grid of the active page; nullptr on the other two pages.
    ListGrid* activeGrid() const;
    // Takes what the active page's cell editor holds into its grid: text
    // typed there without a key reaching the grid (an input method, a
    // paste with the mouse) is a change of the page like any other.
    void takeActiveEntry();
    void fillGrid(ListGrid& grid, db::Dataset& dataset, const QString& textField);
    // While the keyword grid holds edits that entering the theme box could
    // not save, puts the box back to the theme the grid lists and returns
    // true: listing another theme would drop them.
    bool keepUnsavedKeywords();
    // Writes the active list page back; returns false when the list was too
    // long to store (the user was told; nothing changed).
    bool saveListPage();
    // What each of the twelve grid buttons does to its page's grid.
    void gridButton(ListGrid& grid, void (ListGrid::*operation)());
    void saveList(ListGrid& grid, db::Dataset& dataset, const QString& textField, bool keywords);
    void browseDatabaseFile();

    // Image size and database file
    void presetFilePages();
    void saveGazouSizePage();
    void saveDatabaseFilePage();

    TDTMTavolin& m_dataModule;
    ProgramValues& m_values;
    MessageService& m_messages;
    FileDialogService& m_fileDialogs;
    // The theme whose keywords StringGridKeyword lists.
    QString m_keywordTheme;
};
