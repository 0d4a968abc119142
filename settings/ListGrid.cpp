/*
 * A one-column table of texts used as an editable list. setTexts fills it, and texts reads it back
 * after first taking any open editor's entry. The delegate reports each editor it creates, so the
 * grid tracks its open editor in m_editor, and closeEditor clears it. m_filling silences edited
 * while the code rewrites cells itself. Row operations take the open entry first, then move texts
 * between cells. keyPressed fires for keys pressed in the grid or in its editor.
 */
#include "settings/ListGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

// Tells the grid of each editor it opens and draws the two-pixel lines.
class ListGridDelegate : public QStyledItemDelegate
{
public:
    explicit ListGridDelegate(ListGrid* grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    { }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_grid->editorOpened(editor);
        return editor;
    }

    // Grid lines are turned off, so each cell draws its own two-pixel bottom and right lines in
    // the palette's Mid colour.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QColor line = option.palette.color(QPalette::Mid);
        const QRect r = option.rect;
        painter->fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), line);
        painter->fillRect(QRect(r.right() - 1, r.top(), 2, r.height()), line);
    }

private:
    ListGrid* m_grid;
};

// The grid starts with one row and one column. The stretching last section makes that column fill
// the width, and AnyKeyPressed starts editing on typing.
ListGrid::ListGrid(QWidget* parent)
    : QTableWidget(1, 1, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(false);
    setItemDelegate(new ListGridDelegate(this));
    setCurrentCell(0, 0);
    connect(this, &QTableWidget::itemChanged, this, [this] {
        if (!m_filling)
            emit edited();
    });
    // In always-show mode, moving the current cell while the grid has focus opens the editor on
    // the new cell.
    connect(this, &QTableWidget::currentCellChanged, this, [this] {
        if (m_alwaysShowEditor && hasFocus())
            openEditorOnCurrent();
    });
}

// The open editor is closed with RevertModelCache, so its entry is dropped. For example, three
// texts give rows 0 to 2 with the current cell on row 0.
void ListGrid::setTexts(const QStringList& texts)
{
    if (m_editor)
        closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
    m_filling = true;
    clearContents();
    setRowCountKeepingOne(int(texts.size()));
    for (int r = 0; r < texts.size(); ++r)
        setText(r, texts[r]);
    m_filling = false;
    setCurrentCell(0, 0);
}

// Blank rows are included in the list.
QStringList ListGrid::texts()
{
    takeEntry();
    QStringList list;
    for (int r = 0; r < rowCount(); ++r)
        list << text(r);
    return list;
}

QString ListGrid::text(int row) const
{
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->text() : QString();
}

// A local copy is used because closeEditor sets m_editor to nullptr.
void ListGrid::takeEntry()
{
    if (!m_editor)
        return;
    QWidget* editor = m_editor;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ListGrid::setAlwaysShowEditor(bool on)
{
    m_alwaysShowEditor = on;
    if (!on)
        takeEntry();
}

void ListGrid::appendRow()
{
    takeEntry();
    setRowCount(rowCount() + 1);
    setCurrentCell(rowCount() - 1, 0);
    setFocus();
    setAlwaysShowEditor(true);
    openEditorOnCurrent();
}

// Texts are shifted up rather than the row being removed. For example, with A,B,C and row 1
// current, row 1 becomes C, row 2 is blanked, and the count drops to 2, leaving A,C with row 1
// current. With a single row, that row just becomes blank.
void ListGrid::deleteCurrentRow()
{
    takeEntry();
    const int current = qMax(currentRow(), 0);
    const int last = rowCount() - 1;
    m_filling = true;
    for (int r = current; r < last; ++r)
        setText(r, text(r + 1));
    setText(last, QString());
    m_filling = false;
    setRowCountKeepingOne(last);
    setCurrentCell(qMin(current, rowCount() - 1), 0);
}

void ListGrid::moveCurrentUp()
{
    takeEntry();
    const int current = currentRow();
    if (rowCount() >= 2 && current > 0)
        swapWithCurrent(current - 1);
}

void ListGrid::moveCurrentDown()
{
    takeEntry();
    const int current = currentRow();
    if (current >= 0 && current < rowCount() - 1)
        swapWithCurrent(current + 1);
}

// The current cell follows the moved text.
void ListGrid::swapWithCurrent(int other)
{
    const int current = currentRow();
    const QString moving = text(current);
    m_filling = true;
    setText(current, text(other));
    setText(other, moving);
    m_filling = false;
    setCurrentCell(other, 0);
}

void ListGrid::setRowCountKeepingOne(int rows)
{
    setRowCount(qMax(rows, 1));
}

void ListGrid::setText(int row, const QString& text)
{
    if (QTableWidgetItem* cell = item(row, 0))
        cell->setText(text);
    else
        setItem(row, 0, new QTableWidgetItem(text));
}

// An empty row has no item until one is made here, so that it can be edited. edit is skipped while
// an editor is already open.
void ListGrid::openEditorOnCurrent()
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return;
    if (!item(index.row(), 0))
        setText(index.row(), QString());
    if (state() != QAbstractItemView::EditingState)
        edit(index);
}

void ListGrid::editorOpened(QWidget* editor)
{
    m_editor = editor;
    editor->installEventFilter(this);
}

void ListGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The view deletes a closed editor later; it holds no entry from now on.
    if (editor == m_editor)
        m_editor = nullptr;
    QTableWidget::closeEditor(editor, hint);
}

void ListGrid::keyPressEvent(QKeyEvent* event)
{
    emit keyPressed();
    QTableWidget::keyPressEvent(event);
}

void ListGrid::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    if (m_alwaysShowEditor)
        openEditorOnCurrent();
}

// Keys typed in an editor go to the editor, not to keyPressEvent, so they are reported here.
bool ListGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress)
        emit keyPressed();
    return QTableWidget::eventFilter(watched, event);
}
