// The three master-list pages of the settings dialog: themes, keywords of a
// theme, photographers.

#include "catalogue/CatalogueColumns.h"
#include "catalogue/DTMTavolin.h"
#include "catalogue/KeywordCondition.h"
#include "core/MessageService.h"
#include "db/Dataset.h"
#include "settings/FormSettei.h"
#include "settings/ListGrid.h"
#include "settings/MasterListSave.h"
#include "settings/ThemeBox.h"
#include "widgets/ErrorGuard.h"
#include "widgets/PageControl.h"

#include <QSignalBlocker>

namespace col = catalogue::col;

// Picks the grid by comparing the page control's current page with the three list-page widgets, so
// callers must handle nullptr on the image-size and database-file pages.
ListGrid* TFormSettei::activeGrid() const
{
    QWidget* page = cxPageControlSettei->currentPage();
    if (page == cxTabSTheme)
        return StringGridTheme;
    if (page == cxTabSKeyword)
        return StringGridKeyword;
    if (page == cxTabSSatueisha)
        return StringGridSatueisha;
    return nullptr;
}

void TFormSettei::takeActiveEntry()
{
    if (ListGrid* grid = activeGrid())
        grid->takeEntry();
}

// A closed dataset leaves the grid as it was. Otherwise each record's textField is read by row
// index, so grid row 0 is the dataset's first record. An empty table still shows one blank row,
// because setTexts keeps at least one.
void TFormSettei::fillGrid(ListGrid& grid, db::Dataset& dataset, const QString& textField)
{
    if (!dataset.isActive())
        return;
    QStringList texts;
    dataset.first();
    for (int row = 0; row < dataset.recordCount(); ++row)
        texts << dataset.valueAt(row, textField).toString();
    grid.setTexts(texts);
}

void TFormSettei::ListupTheme()
{
    fillGrid(*StringGridTheme, *m_dataModule.IBTableTheme, col::THEME);
}

void TFormSettei::ListupSatueisha()
{
    fillGrid(*StringGridSatueisha, *m_dataModule.IBTableSatueisha, col::SATUEISHA);
}

// The theme is recorded in m_keywordTheme before narrowing, so keepUnsavedKeywords can later put
// the box back to the theme this grid lists.
void TFormSettei::ListupKeyword()
{
    db::Dataset& keywords = *m_dataModule.IBTableKeyword4SetteiSentaku;
    if (!keywords.isActive())
        return;
    // The theme is quoted: a theme such as Rock'n'Roll must neither break
    // the condition nor change what it selects.
    m_keywordTheme = cxDBLookupComboThemeSettei->currentText();
    narrowToTheme(keywords, m_keywordTheme);
    fillGrid(*StringGridKeyword, keywords, col::KEYWORD);
}

// Only the keyword page with IsChanged set counts. The QSignalBlocker keeps the reset from firing
// the box's change handler again. When the theme is no longer in the box, findText gives -1 and
// the box is left with no selection.
bool TFormSettei::keepUnsavedKeywords()
{
    if (!IsChanged || cxPageControlSettei->currentPage() != cxTabSKeyword)
        return false;
    const QSignalBlocker quiet(cxDBLookupComboThemeSettei);
    cxDBLookupComboThemeSettei->setCurrentIndex(cxDBLookupComboThemeSettei->findText(m_keywordTheme));
    return true;
}

void TFormSettei::SaveKeywords()
{
    saveList(*StringGridKeyword, *m_dataModule.IBTableKeyword4SetteiSentaku, col::KEYWORD, true);
}

// A closed dataset throws, and that error is not caught in saveListPage. Rows that
// replaceMasterList refuses are reported together in one warning and do not make the save fail.
void TFormSettei::saveList(ListGrid& grid, db::Dataset& dataset, const QString& textField, bool keywords)
{
    if (!dataset.isActive())
        throw std::runtime_error("カタログが開かれていないため、一覧を保存できません。");
    // The keywords written are those of the theme in the box, whatever the
    // dataset was last narrowed to: the save deletes and inserts by theme.
    const auto theme = keywords ? std::optional<QString>(cxDBLookupComboThemeSettei->currentText()) : std::nullopt;
    const QList<RefusedListRow> refused = replaceMasterList(dataset, textField, grid.texts(), theme);
    if (!refused.isEmpty())
        m_messages.warning(refusedRowsWarning(refused));
}

// After each save the grid is listed again from the dataset, so it shows the table's rows rather
// than the edits. Only EListTooLong is turned into false here. On a page without a list, nothing
// is saved and true is returned.
bool TFormSettei::saveListPage()
{
    QWidget* page = cxPageControlSettei->currentPage();
    try {
        if (page == cxTabSTheme) {
            saveList(*StringGridTheme, *m_dataModule.IBTableTheme, col::THEME, false);
            ListupTheme();
        } else if (page == cxTabSKeyword) {
            SaveKeywords();
            ListupKeyword();
            emit keywordsSaved();
        } else if (page == cxTabSSatueisha) {
            saveList(*StringGridSatueisha, *m_dataModule.IBTableSatueisha, col::SATUEISHA, false);
            ListupSatueisha();
        }
    } catch (const EListTooLong& e) {
        m_messages.warning(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// Every button marks the page changed before acting, even a move that does nothing. For example,
// Up on row 0 leaves the grid as it was but still sets IsChanged.
void TFormSettei::gridButton(ListGrid& grid, void (ListGrid::*operation)())
{
    IsChanged = true;
    // Append leaves the editor open on the new row; the others close it.
    if (operation != &ListGrid::appendRow)
        grid.setAlwaysShowEditor(false);
    (grid.*operation)();
}

void TFormSettei::BitBtnThemeUpClick()
{
    gridButton(*StringGridTheme, &ListGrid::moveCurrentUp);
}

void TFormSettei::BitBtnThemeDownClick()
{
    gridButton(*StringGridTheme, &ListGrid::moveCurrentDown);
}

void TFormSettei::BitBtnThemeAppendClick()
{
    gridButton(*StringGridTheme, &ListGrid::appendRow);
}

void TFormSettei::BitBtnThemeDeleteClick()
{
    gridButton(*StringGridTheme, &ListGrid::deleteCurrentRow);
}

void TFormSettei::BitBtnKeywordUpClick()
{
    gridButton(*StringGridKeyword, &ListGrid::moveCurrentUp);
}

void TFormSettei::BitBtnKeywordDownClick()
{
    gridButton(*StringGridKeyword, &ListGrid::moveCurrentDown);
}

void TFormSettei::BitBtnKeywordAppendClick()
{
    gridButton(*StringGridKeyword, &ListGrid::appendRow);
}

void TFormSettei::BitBtnKeywordDeleteClick()
{
    gridButton(*StringGridKeyword, &ListGrid::deleteCurrentRow);
}

void TFormSettei::BitBtnUpSatueishaClick()
{
    gridButton(*StringGridSatueisha, &ListGrid::moveCurrentUp);
}

void TFormSettei::BitBtnDownSatueishaClick()
{
    gridButton(*StringGridSatueisha, &ListGrid::moveCurrentDown);
}

void TFormSettei::BitBtnAppendSatueishaClick()
{
    gridButton(*StringGridSatueisha, &ListGrid::appendRow);
}

void TFormSettei::BitBtnDeleteSatueishaClick()
{
    gridButton(*StringGridSatueisha, &ListGrid::deleteCurrentRow);
}

// Any key counts as a change, arrows included.
void TFormSettei::StringGridThemeKeyDown()
{
    IsChanged = true;
}

void TFormSettei::StringGridKeywordKeyDown()
{
    IsChanged = true;
}

// Entering the box saves the grid's keywords before another theme can be chosen. Clearing
// IsChanged afterwards lets the change handler list the new theme. If SaveKeywords throws,
// IsChanged stays true and keepUnsavedKeywords puts the box back.
void TFormSettei::cxDBLookupComboThemeSetteiEnter()
{
    guarded(m_messages, [this] {
        if (!IsChanged)
            return;
        SaveKeywords();
        IsChanged = false;
        // The card's keyword list shows the keywords just saved when its
        // theme is the one they belong to.
        emit keywordsSaved();
    });
}

// Same rule as the close-up handler: list the box's theme unless unsaved keywords must be kept.
void TFormSettei::cxDBLookupComboThemeSetteiPropertiesChange()
{
    guarded(m_messages, [this] {
        if (!keepUnsavedKeywords())
            ListupKeyword();
    });
}

void TFormSettei::cxDBLookupComboThemeSetteiPropertiesCloseUp()
{
    guarded(m_messages, [this] {
        if (!keepUnsavedKeywords())
            ListupKeyword();
    });
}
