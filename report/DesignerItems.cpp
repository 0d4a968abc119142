/*
 * Draws and edits report objects and bands on the designer's scene, whose units are millimetres.
 * ObjectItem shows one object at its band's origin plus its rectangle, snaps moves through the
 * scene, and resizes through eight handles, reporting each new rectangle to the scene as a pending
 * resize; BandItem draws a band with its name left of the paper, becomes the scene's current band
 * when clicked, and reports a dragged lower edge as a pending height. viewPixels turns handle and
 * grab sizes from pixels into millimetres, so they stay constant on screen at any zoom.
 */
#include "report/DesignerItems.h"
#include "report/DesignerScene.h"
#include "report/ReportFonts.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace report {

namespace {

// Both in screen pixels; viewPixels turns them into scene units.
constexpr double kGrabPixels = 4;
constexpr double kHandlePixels = 5;

// Bit flags, combined for corners: Left | Top is the top-left handle.
enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

// Ignores the last bits of a sum of millimetres.
double tidy(double mm)
{
    // Rounds to 1/10000 mm, so 0.1 + 0.2 reports as 0.3 rather than 0.30000000000000004.
    return std::round(mm * 10000) / 10000;
}

QString shownText(const ReportObject& object)
{
    // A data field shows its column name in brackets, e.g. [TITLE].
    if (object.kind == ObjectKind::DataField)
        return QStringLiteral("[%1]").arg(object.field);
    return object.text;
}

} // namespace

double viewPixels(const QGraphicsItem& item, double pixels)
{
    const QGraphicsScene* scene = item.scene();
    // Without a view, 96 pixels per inch is assumed: 4 pixels become 4 x 25.4 / 96, about 1.06 mm.
    if (!scene || scene->views().isEmpty())
        return pixels * 25.4 / 96;
    // Otherwise divides by the first view's horizontal scale, the pixels per scene unit.
    return pixels / scene->views().first()->transform().m11();
}

ObjectItem::ObjectItem(ObjectRef ref, const ReportObject& object, const ReportFont& pageFont, QPointF bandOrigin)
    : m_ref(ref)
    , m_object(object)
    , m_pageFont(pageFont)
    , m_origin(bandOrigin)
    , m_size(object.rect.size())
{
    // ItemSendsGeometryChanges is what makes itemChange see position changes for snapping.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setPos(bandOrigin + object.rect.topLeft());
}

DesignerScene* ObjectItem::designerScene() const
{
    return static_cast<DesignerScene*>(scene());
}

QRectF ObjectItem::shownRect() const
{
    // Band-relative rectangle, with the live size during a resize.
    const QPointF at = pos() - m_origin;
    return {tidy(at.x()), tidy(at.y()), tidy(m_size.width()), tidy(m_size.height())};
}

QRectF ObjectItem::boundingRect() const
{
    const double margin = viewPixels(*this, kHandlePixels);
    // The margin leaves room for the handles, which are centred on the box's edges; normalized
    // keeps a box with negative width or height valid.
    return QRectF(QPointF(), m_size).normalized().adjusted(-margin, -margin, margin, margin);
}

QPainterPath ObjectItem::shape() const
{
    // A selected object is grabbed by its handles, just outside its box; a
    // line has no area, so a pixel around it counts.
    const double margin = viewPixels(*this, isSelected() ? kGrabPixels : 1);
    QPainterPath path;
    path.addRect(QRectF(QPointF(), m_size).normalized().adjusted(-margin, -margin, margin, margin));
    return path;
}

void ObjectItem::paintContent(QPainter& painter) const
{
    const QRectF box(QPointF(), m_size);
    if (m_object.fill.isValid())
        painter.fillRect(box, m_object.fill);
    switch (m_object.kind) {
    case ObjectKind::Text:
    case ObjectKind::DataField: {
        painter.setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
        painter.drawRect(box);
        const ReportFont font = m_object.font.value_or(m_pageFont);
        // Text is laid out in the device's pixels, as the printed page does.
        const double dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
        const double perMm = dpi / 25.4;
        painter.save();
        // At 96 dpi one millimetre is about 3.78 pixels, so a 42 x 4 mm box becomes about 159 x 15
        // pixels for drawText.
        painter.scale(1 / perMm, 1 / perMm);
        painter.setFont(qtFont(font));
        painter.setPen(font.colour);
        const QRectF scaled(box.topLeft() * perMm, box.size() * perMm);
        int flags = int(m_object.alignment);
        if (m_object.wordWrap)
            flags |= Qt::TextWordWrap;
        painter.drawText(scaled, flags, shownText(m_object));
        painter.restore();
        break;
    }
    case ObjectKind::Picture:
        painter.setPen(QPen(Qt::gray, 0));
        painter.drawRect(box);
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
        break;
    case ObjectKind::Line:
        painter.setPen(QPen(m_object.lineColour, m_object.lineWidth));
        painter.drawLine(box.topLeft(), box.bottomRight());
        break;
    case ObjectKind::Frame:
        painter.setPen(QPen(m_object.lineColour, m_object.lineWidth));
        painter.drawRect(box);
        break;
    }
}

void ObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    paintContent(*painter);
    if (!isSelected())
        return;
    const QRectF box = QRectF(QPointF(), m_size).normalized();
    const double handle = viewPixels(*this, kHandlePixels);
    painter->setPen(QPen(QColor(0, 90, 200), 0));
    painter->setBrush(QColor(0, 90, 200));
    const double xs[] = {box.left(), box.center().x(), box.right()};
    const double ys[] = {box.top(), box.center().y(), box.bottom()};
    for (double x : xs) {
        for (double y : ys) {
            // Eight handles: the three-by-three grid of corners and edge middles minus the centre.
            if (x == box.center().x() && y == box.center().y())
                continue;
            painter->drawRect(QRectF(x - handle / 2, y - handle / 2, handle, handle));
        }
    }
}

QVariant ObjectItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // While resizing, mouseMoveEvent sets the position from its own rectangle, so no snapping is
    // applied here.
    if (change == ItemPositionChange && designerScene() && m_resizing == 0) {
        const QPointF at = value.toPointF() - m_origin;
        // Snaps the band-relative position, then adds the band origin back.
        return m_origin + QPointF(designerScene()->snap(at.x()), designerScene()->snap(at.y()));
    }
    return QGraphicsItem::itemChange(change, value);
}

int ObjectItem::edgesAt(QPointF point) const
{
    if (!isSelected())
        return 0;
    const double grab = viewPixels(*this, kGrabPixels);
    const QRectF box(QPointF(), m_size);
    int edges = 0;
    // Left is tested before Right (and Top before Bottom), so on a box narrower than twice the
    // grab distance the left or top edge wins.
    if (std::abs(point.x() - box.left()) <= grab)
        edges |= Left;
    else if (std::abs(point.x() - box.right()) <= grab)
        edges |= Right;
    if (std::abs(point.y() - box.top()) <= grab)
        edges |= Top;
    else if (std::abs(point.y() - box.bottom()) <= grab)
        edges |= Bottom;
    // Only the handles grab: the corners and the middles of the edges.
    const bool xHandle = (edges & (Left | Right)) || std::abs(point.x() - box.center().x()) <= grab;
    const bool yHandle = (edges & (Top | Bottom)) || std::abs(point.y() - box.center().y()) <= grab;
    // On a wide box, a point on the top edge near its middle gives Top; a point on the top edge a
    // quarter along fails the x test and gives 0.
    return xHandle && yHandle ? edges : 0;
}

void ObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const int edges = edgesAt(event->pos());
    // Diagonal cursors for corners, straight ones for edge middles, the move cursor elsewhere.
    if (edges == (Left | Top) || edges == (Right | Bottom))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Right | Top) || edges == (Left | Bottom))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Left | Right))
        setCursor(Qt::SizeHorCursor);
    else if (edges & (Top | Bottom))
        setCursor(Qt::SizeVerCursor);
    else
        setCursor(Qt::SizeAllCursor);
}

void ObjectItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
        // Shift adds to the selection or takes away from it, as Ctrl does.
        setSelected(!isSelected());
        // Remembered so that the matching release does not reach the base handler.
        m_toggled = true;
        event->accept();
        return;
    }
    // Only the left button on a handle starts a resize; other presses go to the base class to
    // select or move.
    m_resizing = event->button() == Qt::LeftButton ? edgesAt(event->pos()) : 0;
    if (m_resizing) {
        // The rectangle at the press; every move recomputes from it, not from the last move.
        m_resizeStart = shownRect();
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void ObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_resizing) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    DesignerScene* scene = designerScene();
    const QPointF at = event->scenePos() - m_origin;
    QRectF rect = m_resizeStart;
    // Each dragged edge is snapped and kept from crossing the opposite one, so a right edge pulled
    // past the left leaves width 0, never negative.
    if (m_resizing & Left)
        rect.setLeft(std::min(scene->snap(at.x()), rect.right()));
    if (m_resizing & Right)
        rect.setRight(std::max(scene->snap(at.x()), rect.left()));
    if (m_resizing & Top)
        rect.setTop(std::min(scene->snap(at.y()), rect.bottom()));
    if (m_resizing & Bottom)
        rect.setBottom(std::max(scene->snap(at.y()), rect.top()));
    // Must come before m_size changes, because boundingRect depends on it.
    prepareGeometryChange();
    m_size = rect.size();
    setPos(m_origin + rect.topLeft());
    scene->setPendingResize(m_ref, shownRect());
}

void ObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Ends a resize or a shift toggle without passing the release on.
    if (m_resizing || m_toggled) {
        m_resizing = 0;
        m_toggled = false;
        event->accept();
        return;
    }
    QGraphicsItem::mouseReleaseEvent(event);
}

BandItem::BandItem(int index, const Band& band, QPointF origin, double width)
    : m_index(index)
    , m_kind(band.kind)
    , m_height(band.height)
    , m_width(width)
{
    setPos(origin);
    setAcceptHoverEvents(true);
}

DesignerScene* BandItem::designerScene() const
{
    return static_cast<DesignerScene*>(scene());
}

QRectF BandItem::boundingRect() const
{
    // The name sits left of the paper, whose edge is at -pos().x().
    const double grab = viewPixels(*this, kGrabPixels);
    // Spans from 40 mm left of the paper to the band's right end, with grab room above and below:
    // at x = 10 the rectangle starts at -50 and is m_width + 50 wide.
    return QRectF(-pos().x() - 40, 0, m_width + pos().x() + 40, m_height).adjusted(0, -grab, 0, grab);
}

void BandItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const bool current = designerScene() && designerScene()->currentBand() == m_index;
    const QRectF area(0, 0, m_width, m_height);
    painter->fillRect(area, current ? QColor(235, 242, 255) : QColor(248, 248, 248));
    painter->setPen(QPen(QColor(120, 120, 160), 0));
    painter->drawLine(area.bottomLeft(), area.bottomRight());
    painter->drawLine(area.topLeft(), area.topRight());

    // The label is 38 mm wide and at least 4 mm tall, so a band of height 0 still shows its name.
    const QRectF label(-pos().x() - 40, 0, 38, std::max(m_height, 4.0));
    painter->fillRect(label, current ? QColor(200, 215, 245) : QColor(225, 225, 235));
    const double dpi = painter->device() ? painter->device()->logicalDpiX() : 96;
    const double perMm = dpi / 25.4;
    painter->save();
    painter->scale(1 / perMm, 1 / perMm);
    QFont font = painter->font();
    font.setPointSizeF(8);
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(QRectF(label.topLeft() * perMm, label.size() * perMm).adjusted(4, 2, -2, 0),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
        QStringLiteral("%1 %2 mm").arg(bandName(m_kind)).arg(m_height, 0, 'f', 1));
    painter->restore();
}

bool BandItem::onLowerEdge(QPointF point) const
{
    // Only the paper side counts, so the label area never starts a height drag.
    return point.x() >= 0 && std::abs(point.y() - m_height) <= viewPixels(*this, kGrabPixels);
}

void BandItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(onLowerEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void BandItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const bool edge = onLowerEdge(event->pos());
    // A press on the band or on its lower edge makes it the current band.
    if (edge || (event->pos().y() >= 0 && event->pos().y() < m_height))
        designerScene()->setCurrentBand(m_index);
    if (event->button() == Qt::LeftButton && edge) {
        m_resizing = true;
        event->accept();
        return;
    }
    // Left to the view: a rubber band.
    event->ignore();
}

void BandItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_resizing)
        return;
    prepareGeometryChange();
    // Snapped and never below 0; the scene gets the tidied value.
    m_height = std::max(0.0, designerScene()->snap(event->pos().y()));
    update();
    designerScene()->setPendingBandHeight(m_index, tidy(m_height));
}

void BandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_resizing = false;
    event->accept();
}

} // namespace report
