/*
 * Draws the catalogue dataset as a scrolled list in which each record takes one block of cells
 * laid out by m_geometry, under a header with a band row above the column captions and a row
 * indicator strip on the left. The vertical scroll bar counts whole records, its value being the
 * first record shown, and m_current mirrors the dataset's record number less one, or -1 when there
 * is no row. The dataset's signals bring the list back in step through followDataset and drop
 * decoded pictures from m_pictures, which is keyed by TOUROKUID, when they may be stale. A cell is
 * edited through a single GridCellEditor laid over it; closeEditor writes its value into the
 * dataset, putting the row into edit first, and a date entry that cannot be taken throws a
 * DatabaseError after focusing its box. Mouse, key and signal handlers run their work under
 * guarded or connectGuarded, so errors are reported through messages.
 */
#include "window/TavolinGrid.h"

#include "catalogue/CatalogueColumns.h"
#include "catalogue/CatalogueFields.h"
#include "db/DatabaseError.h"
#include "db/Dataset.h"
#include "widgets/ErrorGuard.h"
#include "widgets/RefusedEntry.h"
#include "core/WindowFont.h"
#include "window/GridCellEditor.h"
#include "window/GridCellText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include <utility>

namespace {

// Width in pixels of the indicator strip at the left of the header and of every record; cells
// start to its right.
constexpr int kIndicatorWidth = 14;
// Horizontal padding taken from each side of a text cell before the text is elided to fit.
constexpr int kTextMargin = 3;

// True when widget is container or has it among its ancestors; a null widget gives false.
bool isInside(const QWidget* widget, const QWidget* container)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == container)
            return true;
    return false;
}

} // namespace

// The columns follow the dataset's field definitions, or the catalogue's own field list while the
// dataset has none.
TavolinGrid::TavolinGrid(db::Dataset& tavolin, db::Dataset& themes, MessageService& messages, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_tavolin(tavolin)
    , m_themes(themes)
    , m_messages(messages)
    , m_geometry(
          tavolinGridBands(), tavolinGridColumns(tavolin.fieldDefs().isEmpty() ? tavolinFields() : tavolin.fieldDefs()))
{
    setObjectName(QStringLiteral("cxGridItiran"));
    viewport()->setObjectName(QStringLiteral("cxGridDBTPhoto"));
    QFont f = font();
    f.setFamilies(meiryoUiFamilies());
    setFont(f);
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    // Columns are fitted to the width in relayout, so there is nothing to scroll sideways; the
    // vertical bar steps one record at a time.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(1);

    using db::Dataset;
    connectGuarded(&m_tavolin, &Dataset::afterScroll, this, m_messages, [this] { followDataset(); });
    // After a reset the rows belong to other data, so the open entry is dropped unstored and every
    // cached picture goes.
    connectGuarded(&m_tavolin, &Dataset::dataReset, this, m_messages, [this] {
        closeEditor(false);
        m_pictures.clear();
        followDataset();
    });
    // A changed picture field drops only the current row's cached picture; any other field needs
    // just a repaint.
    connectGuarded(&m_tavolin, &Dataset::fieldChanged, this, m_messages, [this](const QString& field) {
        if (field == catalogue::col::GAZOU)
            forgetCurrentPicture();
        viewport()->update();
    });
    // A posted or cancelled row may carry a different picture than the one
    // decoded while it was being edited (a turned picture, an import).
    connectGuarded(&m_tavolin, &Dataset::afterPost, this, m_messages, [this] {
        forgetCurrentPicture();
        followDataset();
    });
    connectGuarded(&m_tavolin, &Dataset::stateChanged, this, m_messages, [this](Dataset::State state) {
        // A post has taken the entry already; a cancel throws it away with
        // the rest of the row's changes.
        if (state == Dataset::State::Browse || state == Dataset::State::Inactive)
            closeEditor(false);
        // Every state change drops the current row's cached picture and brings the view back in
        // step.
        forgetCurrentPicture();
        followDataset();
    });
    connectGuarded(&m_tavolin, &Dataset::afterDelete, this, m_messages, [this] { followDataset(); });
    // Watched application-wide so that an open editor takes or refuses its entry as soon as the
    // focus leaves it.
    connect(qApp, &QApplication::focusChanged, this, &TavolinGrid::onFocusChanged);
    // Registered with the dataset as an entry holder, answered by takeEntry, until the destructor
    // removes it.
    m_tavolin.addEntryHolder(this);

    // The layout comes first: followDataset needs the record height to set the scroll range.
    relayout();
    followDataset();
}

TavolinGrid::~TavolinGrid()
{
    m_tavolin.removeEntryHolder(this);
}

// Stores the open editor's entry, throwing a DatabaseError when the entry is refused; without an
// editor nothing happens.
void TavolinGrid::takeEntry()
{
    closeEditor(true);
}

// nullptr for a name that is not in the layout.
const GridColumn* TavolinGrid::column(const QString& name) const
{
    const int i = m_geometry.indexOf(name);
    return i < 0 ? nullptr : &m_geometry.columns()[i];
}

int TavolinGrid::indicatorWidth() const
{
    return kIndicatorWidth;
}

int TavolinGrid::headerHeight() const
{
    // One line for the band captions plus as many lines as a record block has, for the column
    // captions.
    return m_geometry.lineHeight() * (1 + kGridLinesPerRecord);
}

int TavolinGrid::firstVisibleRecord() const
{
    // The value is a record index, not a pixel offset.
    return verticalScrollBar()->value();
}

// Partly shown records count too, by rounding up: an area of 100 pixels with records 30 high gives
// (100 + 29) / 30 = 4; the count is capped by the records left from the first shown, and is 0
// while the dataset is closed.
int TavolinGrid::visibleRecordCount() const
{
    const int recordHeight = std::max(1, m_geometry.recordHeight());
    const int area = std::max(0, viewport()->height() - headerHeight());
    const int count = m_tavolin.isActive() ? m_tavolin.recordCount() : 0;
    return std::clamp((area + recordHeight - 1) / recordHeight, 0, std::max(0, count - firstVisibleRecord()));
}

// In viewport coordinates, right of the indicator; a record above the first shown gets a negative
// top.
QRect TavolinGrid::recordRect(int record) const
{
    const int h = m_geometry.recordHeight();
    return QRect(kIndicatorWidth, headerHeight() + (record - firstVisibleRecord()) * h,
        viewport()->width() - kIndicatorWidth, h);
}

// An empty rectangle for an unknown column or a record not on screen, which placeEditor turns into
// a hidden editor.
QRect TavolinGrid::cellRect(int record, const QString& columnName) const
{
    const int c = m_geometry.indexOf(columnName);
    if (c < 0 || record < firstVisibleRecord() || record >= firstVisibleRecord() + visibleRecordCount())
        return {};
    return m_geometry.cellRect(c).translated(recordRect(record).topLeft());
}

// The hit stays default-constructed in the header, on a zero-height layout or below the last
// record shown; its column is set only right of the indicator.
TavolinGrid::Hit TavolinGrid::hitAt(QPoint pos) const
{
    Hit hit;
    if (pos.y() < headerHeight() || m_geometry.recordHeight() <= 0)
        return hit;
    // With a header 60 high and records 40 high, y = 150 over first record 10 gives 10 + 90 / 40 =
    // 12.
    const int record = firstVisibleRecord() + (pos.y() - headerHeight()) / m_geometry.recordHeight();
    if (record >= firstVisibleRecord() + visibleRecordCount())
        return hit;
    hit.record = record;
    if (pos.x() >= kIndicatorWidth)
        hit.column = m_geometry.columnAt(pos - recordRect(record).topLeft());
    return hit;
}

void TavolinGrid::relayout()
{
    // The line height is the font's height plus 6 pixels; the scroll range and the editor's place
    // follow the new layout.
    m_geometry.fit(viewport()->width() - kIndicatorWidth, fontMetrics().height() + 6);
    updateScrollRange();
    placeEditor();
}

// Only whole records make a page: a viewport 400 high with a header of 60 and records of 40 shows
// 340 / 40 = 8, so 50 records scroll from 0 to 42, the last 8 then fully shown.
void TavolinGrid::updateScrollRange()
{
    const int count = m_tavolin.isActive() ? m_tavolin.recordCount() : 0;
    const int recordHeight = std::max(1, m_geometry.recordHeight());
    const int fullyShown = std::max(1, (viewport()->height() - headerHeight()) / recordHeight);
    verticalScrollBar()->setPageStep(fullyShown);
    verticalScrollBar()->setRange(0, std::max(0, count - fullyShown));
}

void TavolinGrid::followDataset()
{
    const int before = m_current;
    // recNo counts from 1 and m_current from 0; a closed or empty dataset gives -1.
    m_current = m_tavolin.isActive() && !m_tavolin.isEmpty() ? m_tavolin.recNo() - 1 : -1;
    // Moving to another row drops the open entry unstored.
    if (m_current != before)
        closeEditor(false);
    // No catalogue, no list to work in.
    setEnabled(m_tavolin.isActive());
    updateScrollRange();
    ensureVisible(m_current);
    viewport()->update();
}

// Scrolls as little as needed: a record above the first shown becomes the first, one past the
// fully shown ones becomes the last of them, e.g. record 20 with 8 shown sets the value to 13.
void TavolinGrid::ensureVisible(int record)
{
    if (record < 0)
        return;
    const int recordHeight = std::max(1, m_geometry.recordHeight());
    const int fullyShown = std::max(1, (viewport()->height() - headerHeight()) / recordHeight);
    QScrollBar* bar = verticalScrollBar();
    if (record < bar->value())
        bar->setValue(record);
    else if (record >= bar->value() + fullyShown)
        bar->setValue(record - fullyShown + 1);
}

// Clamps, so a page down past the end lands on the last record; m_current is not set here, it
// changes only in followDataset.
void TavolinGrid::moveTo(int record)
{
    const int count = m_tavolin.recordCount();
    if (!m_tavolin.isActive() || count == 0)
        return;
    record = std::clamp(record, 0, count - 1);
    if (record != m_current)
        m_tavolin.setRecNo(record + 1);
}

// Only the current row's picture is dropped; a row without identifier is never cached, so it has
// nothing to drop.
void TavolinGrid::forgetCurrentPicture()
{
    if (m_current < 0 || m_current >= m_tavolin.recordCount())
        return;
    const QVariant id = m_tavolin.valueAt(m_current, catalogue::col::TOUROKUID);
    if (!id.isNull())
        m_pictures.remove(id.toLongLong());
}

// A completed click on the picture column emits pictureCellClicked; which record was clicked does
// not matter.
void TavolinGrid::cxGridDBTPhotoCellClick(int record, int column)
{
    Q_UNUSED(record);
    if (column >= 0 && column < m_geometry.columns().size()
        && m_geometry.columns()[column].kind == GridColumn::Kind::Picture)
        emit pictureCellClicked();
}

// --- editing ---------------------------------------------------------------

QWidget* TavolinGrid::editCell(const QString& columnName)
{
    // Returns the editor widget open afterwards, which is an earlier editor or nullptr when this
    // column could not be opened.
    openEditor(m_geometry.indexOf(columnName));
    return editorWidget();
}

QWidget* TavolinGrid::editorWidget() const
{
    return m_editor ? m_editor->widget() : nullptr;
}

void TavolinGrid::openEditor(int column, const QKeyEvent* typed)
{
    if (column < 0 || column >= m_geometry.columns().size() || m_current < 0)
        return;
    const GridColumn& c = m_geometry.columns()[column];
    if (!c.isEditable())
        return;
    // The open editor stores its entry first; a refused date throws here and the new editor is not
    // opened.
    closeEditor(true);
    ensureVisible(m_current);
    m_focusColumn = column;
    m_editor = std::make_unique<GridCellEditor>(c, m_tavolin.value(c.field), &m_themes, m_messages, viewport());
    GridCellEditor* editor = m_editor.get();
    // The first change in the box puts the row into edit, before the entry itself is written on
    // closing.
    connectGuarded(editor, &GridCellEditor::edited, this, m_messages, [this] {
        if (!m_tavolin.isEditing())
            m_tavolin.edit();
    });
    // A date box also takes its entry when the focus leaves it for another
    // control; the focus goes back to the grid only from a key in the box.
    auto finish = [this](bool store) {
        const bool hadFocus = m_editor && isInside(QApplication::focusWidget(), m_editor->widget());
        closeEditor(store);
        if (hadFocus)
            setFocus();
    };
    // closeEditor may throw from inside the editor's signal; the guard reports it and the editor
    // stays open.
    connectGuarded(editor, &GridCellEditor::accepted, this, m_messages, [finish] { finish(true); });
    connectGuarded(editor, &GridCellEditor::rejected, this, m_messages, [finish] { finish(false); });
    placeEditor();
    editor->widget()->show();
    // Entered as from the keyboard: text boxes select their text, date
    // boxes put the caret on the first digit, so typing replaces the value.
    editor->inputWidget()->setFocus(Qt::TabFocusReason);
    // The key that opened the editor is sent on to its input, so it becomes the first character
    // typed.
    if (typed) {
        const GridColumn::Kind kind = editor->column().kind;
        auto* line = qobject_cast<QLineEdit*>(editor->inputWidget());
        if (line && kind != GridColumn::Kind::Date && kind != GridColumn::Kind::DateTime)
            line->selectAll();
        // A fresh event is built because typed is const and belongs to the grid's own key
        // handling.
        QKeyEvent key(QEvent::KeyPress, typed->key(), typed->modifiers(), typed->text());
        QCoreApplication::sendEvent(editor->inputWidget(), &key);
    }
}

void TavolinGrid::placeEditor()
{
    if (!m_editor || m_current < 0)
        return;
    const QRect cell = cellRect(m_current, m_editor->column().name);
    m_editor->widget()->setGeometry(cell);
    // The editor is hidden while its row is scrolled out and shown again when the row comes back.
    m_editor->widget()->setVisible(!cell.isEmpty());
}

void TavolinGrid::closeEditor(bool store)
{
    // m_closingEditor stops a second close from starting while this one runs, for instance from
    // the focus change that hiding the box can cause.
    if (!m_editor || m_closingEditor)
        return;
    // A refused entry throws before anything is released, so the editor stays open with the text
    // typed.
    if (store && !m_editor->takeEntry())
        refuseEditorEntry();
    m_closingEditor = true;
    // The editor may be closing from inside one of its own handlers, so it
    // goes at the next turn of the event loop, and before anything here can
    // throw.
    GridCellEditor* editor = m_editor.release();
    // Field and value are read before the editor is handed to deleteLater.
    const QString field = editor->column().field;
    const QVariant entry = editor->value();
    editor->widget()->hide();
    editor->deleteLater();
    m_closingEditor = false;
    // A report still queued for a refused entry no longer applies.
    m_refusedEntry.clear();
    viewport()->update();
    // Nothing is written when not storing, without a current row or when the value is unchanged,
    // so merely visiting a cell leaves the row in browse.
    if (!store || m_current < 0 || m_tavolin.value(field) == entry)
        return;
    if (!m_tavolin.isEditing())
        m_tavolin.edit();
    m_tavolin.setValue(field, entry);
}

// Always throws; the message names the field's display label and the text typed, and the box is
// revealed and focused first so it can be mended.
void TavolinGrid::refuseEditorEntry()
{
    m_refusedEntry.clear();
    const QString field = m_editor->column().field;
    const QString label = m_tavolin.displayLabel(field);
    const QString entry = m_editor->pendingEntry();
    revealAndFocus(m_editor->inputWidget());
    throw db::DatabaseError(refusedDateEntryText(label, entry));
}

// Runs queued from onFocusChanged; the exchange clears the pending entry whether or not a report
// follows.
void TavolinGrid::reportRefusedEntry()
{
    const QString entry = std::exchange(m_refusedEntry, QString());
    // Not when an action has told it already, or the entry was mended.
    if (entry.isEmpty() || !m_editor || m_editor->pendingEntry() != entry)
        return;
    guarded(m_messages, [this] { refuseEditorEntry(); });
}

void TavolinGrid::onFocusChanged(QWidget* old, QWidget* now)
{
    Q_UNUSED(old);
    if (!m_editor || !now || m_closingEditor)
        return;
    // Focus moving inside the box, into a popup such as a drop-down list, or to another window
    // leaves the editor open.
    QWidget* box = m_editor->widget();
    if (isInside(now, box) || now->window()->windowType() == Qt::Popup || now->window() != window())
        return;
    // An entry that can be taken is stored at once and the editor closes.
    if (m_editor->canTakeEntry()) {
        guarded(m_messages, [this] { closeEditor(true); });
        return;
    }
    // Told once the event that moved the focus has run its course: a modal
    // box inside a focus change would swallow the click that caused it.
    if (m_refusedEntry.isEmpty()) {
        // m_refusedEntry keeps a single report pending however often the focus moves meanwhile.
        m_refusedEntry = m_editor->pendingEntry();
        QMetaObject::invokeMethod(this, &TavolinGrid::reportRefusedEntry, Qt::QueuedConnection);
    }
}

// --- events ----------------------------------------------------------------

void TavolinGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new size refits the columns, the scroll range and the editor's place.
    relayout();
}

void TavolinGrid::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // Line heights come from the font, so a font change refits the layout as well.
    if (event->type() == QEvent::FontChange)
        relayout();
}

void TavolinGrid::scrollContentsBy(int, int)
{
    // Nothing is shifted by pixels: the editor is placed anew from the scroll value and the whole
    // viewport repaints.
    placeEditor();
    viewport()->update();
}

void TavolinGrid::mousePressEvent(QMouseEvent* event)
{
    guarded(m_messages, [&] {
        // Any press stores the open entry first; when it is refused the guard reports it and the
        // row does not move.
        closeEditor(true);
        // Remembered so that the release can tell whether the click ended on the same cell.
        m_pressed = hitAt(event->position().toPoint());
        if (m_pressed.record < 0 || event->button() != Qt::LeftButton)
            return;
        // The focus column moves only for a press inside a record's cells, not on the indicator.
        if (m_pressed.column >= 0)
            m_focusColumn = m_pressed.column;
        moveTo(m_pressed.record);
        viewport()->update();
    });
}

void TavolinGrid::mouseReleaseEvent(QMouseEvent* event)
{
    guarded(m_messages, [&] {
        const Hit hit = hitAt(event->position().toPoint());
        const Hit pressed = std::exchange(m_pressed, Hit());
        // A click counts only with the left button, released on the same record and column it was
        // pressed on.
        if (event->button() == Qt::LeftButton && hit.record >= 0 && hit.record == pressed.record
            && hit.column == pressed.column)
            cxGridDBTPhotoCellClick(hit.record, hit.column);
    });
}

void TavolinGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    guarded(m_messages, [&] {
        const Hit hit = hitAt(event->position().toPoint());
        // Out-of-range and non-editable columns are ignored by openEditor.
        if (hit.record >= 0 && hit.record == m_current)
            openEditor(hit.column);
    });
}

void TavolinGrid::keyPressEvent(QKeyEvent* event)
{
    guarded(m_messages, [&] {
        // A page is the number of fully shown records set by updateScrollRange.
        const int page = verticalScrollBar()->pageStep();
        const int count = m_tavolin.isActive() ? m_tavolin.recordCount() : 0;
        // Left and Right move the focus only among editable columns, in layout order.
        QList<int> editable;
        for (int i = 0; i < m_geometry.columns().size(); ++i)
            if (m_geometry.columns()[i].isEditable())
                editable.append(i);
        // When m_focusColumn is not an editable column, at is -1 and both Left and Right land on
        // the first editable one.
        const int at = editable.indexOf(m_focusColumn);
        switch (event->key()) {
        case Qt::Key_Up:
            moveTo(m_current - 1);
            return;
        case Qt::Key_Down:
            moveTo(m_current + 1);
            return;
        case Qt::Key_PageUp:
            moveTo(m_current - page);
            return;
        case Qt::Key_PageDown:
            moveTo(m_current + page);
            return;
        case Qt::Key_Home:
            moveTo(0);
            return;
        case Qt::Key_End:
            moveTo(count - 1);
            return;
        case Qt::Key_Left:
            m_focusColumn = editable.value(std::max(0, at - 1));
            viewport()->update();
            return;
        case Qt::Key_Right:
            m_focusColumn = editable.value(std::min(int(editable.size()) - 1, at + 1));
            viewport()->update();
            return;
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            openEditor(m_focusColumn);
            return;
        case Qt::Key_Escape:
            // Escape cancels all changes to the row, not only the cell.
            if (m_tavolin.isEditing())
                m_tavolin.cancel();
            return;
        default:
            break;
        }
        const QString text = event->text();
        // Printable text without Ctrl or Alt opens an editor on the focus column and is typed into
        // it; other keys get the scroll area's own handling.
        if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            openEditor(m_focusColumn, event);
        else
            QAbstractScrollArea::keyPressEvent(event);
    });
}

// --- painting --------------------------------------------------------------

void TavolinGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    // The whole viewport is cleared first, so space below the last record stays blank.
    p.fillRect(viewport()->rect(), palette().base());
    paintHeader(p);
    const int first = firstVisibleRecord();
    for (int r = first; r < first + visibleRecordCount(); ++r)
        paintRecord(p, r);
}

void TavolinGrid::paintHeader(QPainter& p) const
{
    const int line = m_geometry.lineHeight();
    auto section = [&](const QRect& rect, const QString& text, Qt::Alignment align) {
        QStyleOptionHeader opt;
        opt.initFrom(this);
        opt.rect = rect;
        opt.text = text;
        opt.textAlignment = align | Qt::AlignVCenter;
        opt.position = QStyleOptionHeader::Middle;
        // The style may leave a clip or brush behind.
        p.save();
        style()->drawControl(QStyle::CE_Header, &opt, &p, this);
        p.restore();
    };
    // The indicator's corner section spans the whole header height.
    section(QRect(0, 0, kIndicatorWidth, headerHeight()), {}, Qt::AlignLeft);
    for (int b = 0; b < m_geometry.bands().size(); ++b)
        section(m_geometry.bandRect(b, line).translated(kIndicatorWidth, 0), m_geometry.bands()[b].caption,
            Qt::AlignHCenter);
    // Column captions sit one line down, below the band row, each placed like its cell in a record
    // block.
    for (int c = 0; c < m_geometry.columns().size(); ++c) {
        const GridColumn& col = m_geometry.columns()[c];
        section(m_geometry.cellRect(c).translated(kIndicatorWidth, line), col.caption,
            col.hasCentredHeader() ? Qt::AlignHCenter : Qt::AlignLeft);
    }
}

void TavolinGrid::paintIndicator(QPainter& p, int record, const QRect& rect) const
{
    // Every record gets the strip; only the current one gets a mark.
    p.fillRect(rect, palette().button());
    p.setPen(palette().mid().color());
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    if (record != m_current)
        return;
    p.setPen(palette().buttonText().color());
    const QPoint c = rect.center();
    // Browse shows a triangle, insert an asterisk and any other state an I.
    if (m_tavolin.state() == db::Dataset::State::Browse) {
        p.setBrush(palette().buttonText());
        p.drawPolygon(QPolygon({c + QPoint(-3, -5), c + QPoint(3, 0), c + QPoint(-3, 5)}));
        p.setBrush(Qt::NoBrush);
    } else {
        // Editing or inserting: the row is not yet in the database.
        p.drawText(rect, Qt::AlignCenter,
            m_tavolin.state() == db::Dataset::State::Insert ? QStringLiteral("*") : QStringLiteral("I"));
    }
}

void TavolinGrid::paintRecord(QPainter& p, int record)
{
    const QRect block = recordRect(record);
    paintIndicator(p, record, QRect(0, block.top(), kIndicatorWidth, block.height()));
    const bool current = record == m_current;
    // Cells of the current record get the highlight at alpha 50; the focus cell gets the full
    // highlight only while the grid has the focus.
    QColor tint = palette().highlight().color();
    tint.setAlpha(50);
    const QPen gridPen(palette().mid().color());
    for (int c = 0; c < m_geometry.columns().size(); ++c) {
        const GridColumn& col = m_geometry.columns()[c];
        const QRect cell = m_geometry.cellRect(c).translated(block.topLeft());
        const bool focused = current && c == m_focusColumn && hasFocus();
        if (focused)
            p.fillRect(cell, palette().highlight());
        else if (current)
            p.fillRect(cell, tint);
        try {
            if (col.kind == GridColumn::Kind::Picture) {
                const QVariant id = m_tavolin.valueAt(record, catalogue::col::TOUROKUID);
                const QSize room = cell.size() - QSize(2, 2);
                auto bytes = [&] { return m_tavolin.valueAt(record, col.field).toByteArray(); };
                // A new row has no identifier yet; its picture is not kept.
                const QImage image = id.isNull() ? GridPictureCache::decodeToFill(bytes(), room)
                                                 : m_pictures.picture(id.toLongLong(), room, bytes);
                if (!image.isNull()) {
                    // Scaled to fit and centred, e.g. a 400 x 300 image in a 98 x 48 room is drawn
                    // 64 x 48.
                    QRect target(QPoint(), image.size().scaled(room, Qt::KeepAspectRatio));
                    target.moveCenter(cell.center());
                    p.setRenderHint(QPainter::SmoothPixmapTransform);
                    p.drawImage(target, image);
                }
            } else {
                const QString text = gridCellText(m_tavolin, record, col);
                p.setPen(focused ? palette().highlightedText().color() : palette().text().color());
                const QRect inner = cell.adjusted(kTextMargin, 0, -kTextMargin, 0);
                const Qt::Alignment align
                    = col.kind == GridColumn::Kind::Mark ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
                // Text too wide for the padded cell is cut with an ellipsis at the right.
                p.drawText(inner, align, fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
            }
        } catch (const std::exception& e) {
            // A paint must not raise a message box on every repaint; the
            // cell stays empty and the reason goes to the log.
            qWarning("TavolinGrid: %s", e.what());
        }
        // Each cell draws its own right and bottom edges, which together make the grid lines.
        p.setPen(gridPen);
        p.drawLine(cell.topRight(), cell.bottomRight());
        p.drawLine(cell.bottomLeft(), cell.bottomRight());
    }
}
