/*
 * Builds the designer page's graphics items from a template and turns mouse work on them into edit
 * signals. show() lays the bands out with layBands(), then adds the paper, the margin outline, one
 * BandItem per band and one ObjectItem per object, each placed from the band origins kept in
 * m_origins. The items report drags through setPendingResize and setPendingBandHeight, and the
 * release handler turns that, or the selected items' new places, into a single signal.
 */
#include "report/DesignerScene.h"
#include "report/DesignerItems.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QPen>
#include <cmath>

namespace report {

namespace {

// Room left of the paper for the bands' names, and above and left of that
// for the view's rulers, which lie over the scene's edge.
constexpr double kLabelRoom = 42;
// Both in millimetres, the scene's unit; show() widens the scene left by their sum, 54 mm, and
// upward by the ruler room alone.
constexpr double kRulerRoom = 12;

} // namespace

QString bandName(BandKind kind)
{
    switch (kind) {
    case BandKind::PageHeader:
        return QStringLiteral("ページヘッダー");
    case BandKind::MasterData:
        return QStringLiteral("マスターデータ");
    case BandKind::PageFooter:
        return QStringLiteral("ページフッター");
    }
    return {};
}

DesignerScene::DesignerScene(QObject* parent)
    : QGraphicsScene(parent)
{
    connect(this, &QGraphicsScene::selectionChanged, this, [this] {
        // show() clears the scene and reselects items, and each of those steps fires
        // selectionChanged; m_building keeps them from reaching the designer as the user's
        // selection.
        if (!m_building)
            emit objectSelectionChanged();
    });
}

QRectF DesignerScene::pageRect() const
{
    if (!m_report)
        return {};
    return {0, 0, m_report->page.pageWidth(), m_report->page.pageHeight()};
}

double DesignerScene::snap(double mm) const
{
    if (m_modifiers & Qt::AltModifier)
        return mm;
    // Rounds to the nearest multiple of the step: with a 1 mm grid, 12.4 gives 12 and 12.6 gives
    // 13. m_modifiers holds the state from the last mouse event, so Alt counts only while the
    // mouse is in use.
    return std::round(mm / m_grid) * m_grid;
}

QPointF DesignerScene::bandOrigin(int band) const
{
    // An index outside the laid-out bands gives the paper's corner, (0, 0).
    return band >= 0 && band < m_origins.size() ? m_origins[band] : QPointF();
}

void DesignerScene::layBands()
{
    // Headers and data from the top margin down in their order, footers
    // against the bottom margin as they print, below the rest when the page
    // is too short for both.
    const PageSetup& page = m_report->page;
    m_origins.clear();
    double top = page.topMargin;
    double footers = 0;
    for (const Band& band : m_report->bands) {
        if (band.kind == BandKind::PageFooter)
            footers += band.height;
    }
    for (const Band& band : m_report->bands) {
        if (band.kind != BandKind::PageFooter) {
            m_origins.append({page.leftMargin, top});
            top += band.height;
        } else {
            m_origins.append(QPointF());
        }
    }
    // Example: a 297 mm page with 10 mm margins, a 20 mm header, a 30 mm data band and a 15 mm
    // footer puts the header at 10 and the data at 30. The footer goes at max(60, 272) = 272; were
    // the footers too tall for the gap, they would start at 60, right under the data.
    double footerTop = std::max(top, page.pageHeight() - page.bottomMargin - footers);
    for (int i = 0; i < m_report->bands.size(); ++i) {
        if (m_report->bands[i].kind == BandKind::PageFooter) {
            m_origins[i] = {page.leftMargin, footerTop};
            footerTop += m_report->bands[i].height;
        }
    }
}

void DesignerScene::show(const ReportTemplate& report, const Selection& selection)
{
    m_building = true;
    clear();
    m_report = &report;
    layBands();
    const PageSetup& page = report.page;
    const QRectF paper = pageRect();
    setSceneRect(paper.adjusted(-kLabelRoom - kRulerRoom, -kRulerRoom, 10, 10));

    auto* sheet = addRect(paper, QPen(Qt::darkGray, 0), Qt::white);
    // Z order: paper at -3, margin outline at -2, bands and column outlines at -1, and objects
    // from 0 up in band order, so a later object lies over an earlier one.
    sheet->setZValue(-3);
    QPen margin(QColor(160, 160, 200), 0, Qt::DashLine);
    addRect(QRectF(page.leftMargin, page.topMargin, page.printableWidth(),
                page.pageHeight() - page.topMargin - page.bottomMargin),
        margin)
        ->setZValue(-2);

    const auto columns = page.columnBoxes();
    for (int b = 0; b < report.bands.size(); ++b) {
        const Band& band = report.bands[b];
        // A data band is as wide as the first column box's width (its second value); the other
        // bands span the whole printable width.
        const double width = band.kind == BandKind::MasterData ? columns.first().second : page.printableWidth();
        auto* item = new BandItem(b, band, m_origins[b], width);
        item->setZValue(-1);
        addItem(item);
        if (band.kind == BandKind::MasterData) {
            // The other columns the data bands fill, outlined only.
            for (int c = 1; c < columns.size(); ++c) {
                auto* column = addRect(
                    QRectF(page.leftMargin + columns[c].first, m_origins[b].y(), columns[c].second, band.height),
                    QPen(QColor(190, 190, 190), 0, Qt::DotLine));
                column->setZValue(-1);
            }
        }
        for (int i = 0; i < band.objects.size(); ++i) {
            auto* object = new ObjectItem({b, i}, band.objects[i], report.font, m_origins[b]);
            object->setZValue(i);
            addItem(object);
            // The selection is restored by band and object index, so the same objects stay
            // selected across the rebuild.
            object->setSelected(selection.contains(ObjectRef{b, i}));
        }
    }
    // Keeps the current band a valid index after bands are removed: -1 only when there are none,
    // otherwise 0 when it fell out of range or was unset.
    if (m_currentBand >= report.bands.size())
        m_currentBand = report.bands.isEmpty() ? -1 : 0;
    if (m_currentBand < 0 && !report.bands.isEmpty())
        m_currentBand = 0;
    m_building = false;
}

Selection DesignerScene::selectedObjects() const
{
    Selection refs;
    for (QGraphicsItem* item : selectedItems()) {
        if (auto* object = dynamic_cast<ObjectItem*>(item))
            refs.append(object->ref());
    }
    std::sort(refs.begin(), refs.end());
    return refs;
}

void DesignerScene::setCurrentBand(int band)
{
    if (band == m_currentBand)
        return;
    m_currentBand = band;
    update();
    emit currentBandChanged(band);
}

void DesignerScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_modifiers = event->modifiers();
    QGraphicsScene::mousePressEvent(event);
}

void DesignerScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    m_modifiers = event->modifiers();
    QGraphicsScene::mouseMoveEvent(event);
}

void DesignerScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_modifiers = event->modifiers();
    QGraphicsScene::mouseReleaseEvent(event);
    // The items are rebuilt by the edit, so the edit is made only here,
    // when no item's handler is running any more.
    if (m_pendingResize) {
        // A pending resize comes before a band height, and both come before a move, so one release
        // gives one signal. Each pending value is cleared before emitting because the edit
        // rebuilds the scene.
        const auto [ref, rect] = *m_pendingResize;
        m_pendingResize.reset();
        emit objectResized(ref, rect);
        return;
    }
    if (m_pendingBand) {
        const auto [band, height] = *m_pendingBand;
        m_pendingBand.reset();
        emit bandResized(band, height);
        return;
    }
    if (!m_report)
        return;
    Selection moved;
    QList<QRectF> rects;
    for (QGraphicsItem* item : selectedItems()) {
        auto* object = dynamic_cast<ObjectItem*>(item);
        if (!object)
            continue;
        const QRectF shown = object->shownRect();
        const QRectF model = object->object().rect;
        const QPointF shift = shown.topLeft() - model.topLeft();
        // An object counts as moved when its shown corner differs from the template's by more than
        // 1e-6 mm. It is sent with its new corner and the template's size, so a move never changes
        // the size.
        if (std::abs(shift.x()) > 1e-6 || std::abs(shift.y()) > 1e-6) {
            rects.append(QRectF(shown.topLeft(), model.size()));
            moved.append(object->ref());
        }
    }
    if (!moved.isEmpty())
        emit objectsMoved(moved, rects);
}

} // namespace report
