#pragma once

#include "db/EntryHolder.h"
#include "window/GridLayout.h"
#include "window/GridPictureCache.h"

#include <QAbstractScrollArea>
#include <memory>

class GridCellEditor;
class MessageService;
class QKeyEvent;
class QPainter;
namespace db {
class Dataset;
}

// The list of the catalogue (cxGridItiran with its banded view
// cxGridDBTPhoto): the rows of the catalogue dataset as record blocks four
// lines high under three bands, "画像", "写真データ" and "応募データ", with a
// row indicator on the left. Column widths follow the grid's width; records
// scroll vertically one at a time.
//
// The grid shares the current row with the dataset: a click on a record makes
// it current (a changed row is posted by the dataset's own rules), and every
// move of the dataset moves the grid and scrolls the record into view.
//
// Values are read for the records on screen only. Pictures are decoded small
// and kept in a bounded cache (GridPictureCache), so a screen of records
// costs the decoding of its pictures, whatever the number of rows.
//
// Editable cells (all but the picture, the marks and the filler) are edited
// in place after a double-click, F2 or typing: the first change puts the
// dataset in edit state on the current row, and the entry is stored in the
// field of that row when it ends (Enter, or leaving the box) or when the
// dataset asks for it before it posts, moves, re-reads, inserts or closes
// (db::EntryHolder); Escape, or the row's edit being cancelled, throws it
// away. A date entry that is no date is never dropped: the editor stays open
// on it with the focus, and a message names the field.
// Keys on the grid itself: Up, Down, Page Up, Page Down, Home and End move
// the dataset; Left and Right choose the cell; Escape cancels the row's edit.
//
// The widget is named cxGridItiran and its viewport, the view, cxGridDBTPhoto.
//
// Every handler runs under the default error guard: a database error is
// shown through the MessageService and the grid goes on.
class TavolinGrid : public QAbstractScrollArea, public db::EntryHolder
{
    Q_OBJECT
public:
    // tavolin: the catalogue dataset; themes: the theme list for the theme
    // column's drop-down. Both, and messages, must outlive the grid.
    TavolinGrid(db::Dataset& tavolin, db::Dataset& themes, MessageService& messages, QWidget* parent = nullptr);
    ~TavolinGrid() override;

    const GridGeometry& geometry() const { return m_geometry; }
    // The column called name (e.g. "cxGridDBTPhotoGAZOU"); null when none.
    const GridColumn* column(const QString& name) const;

    // 0-based record shown as current; -1 when there is none.
    int currentRecord() const { return m_current; }
    int firstVisibleRecord() const;
    int visibleRecordCount() const;
    // Where a column's cell of a record lies in the viewport (empty when the
    // record is not on screen).
    QRect cellRect(int record, const QString& columnName) const;
    // Height of the band and column headers.
    int headerHeight() const;
    int indicatorWidth() const;

    // Opens the box for the current record's cell of columnName, when that
    // column is editable; returns the editor widget or null.
    QWidget* editCell(const QString& columnName);
    QWidget* editorWidget() const;

    // Stores the open editor's entry in its row's field and closes it.
    void takeEntry() override;

    const GridPictureCache& pictureCache() const { return m_pictures; }

    // Click on a grid cell: a cell of the picture column asks for the card.
    void cxGridDBTPhotoCellClick(int record, int column);

signals:
    // A cell of the picture column was clicked; the window shows the card tab.
    void pictureCellClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    struct Hit
    {
        int record = -1;
        int column = -1;
    };
    Hit hitAt(QPoint viewportPos) const;
    QRect recordRect(int record) const;

    void relayout();
    void updateScrollRange();
    void followDataset();
    void ensureVisible(int record);
    void moveTo(int record);
    void forgetCurrentPicture();

    // typed: the key that opened the box, passed on to it as its first key.
    void openEditor(int column, const QKeyEvent* typed = nullptr);
    // Throws, leaving the editor open with the focus, for an entry that is no
    // value.
    void closeEditor(bool store);
    [[noreturn]] void refuseEditorEntry();
    void reportRefusedEntry();
    void placeEditor();
    void onFocusChanged(QWidget* old, QWidget* now);

    void paintHeader(QPainter& p) const;
    void paintRecord(QPainter& p, int record);
    void paintIndicator(QPainter& p, int record, const QRect& rect) const;

    db::Dataset& m_tavolin;
    db::Dataset& m_themes;
    MessageService& m_messages;
    GridGeometry m_geometry;
    GridPictureCache m_pictures;
    int m_current = -1;
    int m_focusColumn = -1;
    Hit m_pressed;
    std::unique_ptr<GridCellEditor> m_editor;
    bool m_closingEditor = false;
    // A refused entry that leaving the editor is still to tell.
    QString m_refusedEntry;
};
