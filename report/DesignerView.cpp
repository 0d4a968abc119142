/*
 * Shows a DesignerScene scaled so that a scene millimetre covers its real length on screen. The
 * view draws a grey surround and the paper's grid under the items, draws millimetre rulers over
 * them, and turns arrow keys into move and resize requests. setZoom() sets the transform that
 * drawBackground and drawRulers read back through transform().m11().
 */
#include "report/DesignerView.h"
#include "report/DesignerScene.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace report {

namespace {

// Ruler thickness in viewport pixels; kFineStep is the Ctrl step in millimetres.
constexpr int kRuler = 20;
constexpr double kFineStep = 0.1;

} // namespace

DesignerView::DesignerView(DesignerScene& scene, QWidget* parent)
    : QGraphicsView(&scene, parent)
    , m_scene(scene)
{
    setDragMode(RubberBandDrag);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    // The rulers are drawn over the viewport, so a scroll redraws it all.
    setViewportUpdateMode(FullViewportUpdate);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setZoom(1.0);
}

void DesignerView::setZoom(double zoom)
{
    m_zoom = zoom;
    // Pixels per millimetre: at 96 dpi and zoom 1, 96 / 25.4 = 3.78.
    const double perMm = logicalDpiX() / 25.4 * zoom;
    setTransform(QTransform::fromScale(perMm, perMm));
}

void DesignerView::drawBackground(QPainter* painter, const QRectF& rect)
{
    painter->fillRect(rect, QColor(160, 160, 160));
    const QRectF paper = m_scene.pageRect();
    painter->fillRect(paper, Qt::white);
    const double step = m_scene.gridStep();
    const double perMm = transform().m11();
    // One line a grid step when they are far enough apart, else one a five.
    const double shown = step * perMm >= 6 ? step : step * 5;
    const QRectF area = paper.intersected(rect);
    painter->setPen(QPen(QColor(232, 232, 240), 0));
    // Starting at the first multiple of the spacing inside the area keeps the lines in the same
    // places relative to the paper's corner, whichever part is repainted.
    for (double x = std::ceil(area.left() / shown) * shown; x <= area.right(); x += shown)
        painter->drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    for (double y = std::ceil(area.top() / shown) * shown; y <= area.bottom(); y += shown)
        painter->drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
}

void DesignerView::drawForeground(QPainter* painter, const QRectF&)
{
    painter->save();
    // With the identity transform the rulers are laid out in viewport pixels and stay put while
    // the scene scrolls.
    painter->resetTransform();
    drawRulers(*painter);
    painter->restore();
}

void DesignerView::drawRulers(QPainter& painter)
{
    const QRect port = viewport()->rect();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, port.width(), kRuler), QColor(240, 240, 232));
    painter.fillRect(QRect(0, 0, kRuler, port.height()), QColor(240, 240, 232));
    painter.setPen(Qt::darkGray);
    painter.drawLine(0, kRuler, port.width(), kRuler);
    painter.drawLine(kRuler, 0, kRuler, port.height());
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);

    // Centimetres numbered, every other one when they crowd.
    const int numbered = 10 * transform().m11() >= 30 ? 10 : 20;
    const QPointF topLeft = mapToScene(port.topLeft());
    const QPointF bottomRight = mapToScene(port.bottomRight());
    for (int mm = int(std::floor(topLeft.x())); mm <= bottomRight.x(); ++mm) {
        const int x = mapFromScene(QPointF(mm, 0)).x();
        // Marks that would fall on the other ruler's strip are skipped. Tick heights are 10 pixels
        // at centimetres, 6 at half centimetres and 3 elsewhere.
        if (x < kRuler)
            continue;
        const int tick = mm % 10 == 0 ? 10 : mm % 5 == 0 ? 6 : 3;
        painter.drawLine(x, kRuler - tick, x, kRuler);
        if (mm % numbered == 0)
            painter.drawText(x + 2, 9, QString::number(mm / 10));
    }
    for (int mm = int(std::floor(topLeft.y())); mm <= bottomRight.y(); ++mm) {
        const int y = mapFromScene(QPointF(0, mm)).y();
        if (y < kRuler)
            continue;
        const int tick = mm % 10 == 0 ? 10 : mm % 5 == 0 ? 6 : 3;
        painter.drawLine(kRuler - tick, y, kRuler, y);
        if (mm % numbered == 0)
            painter.drawText(1, y + 10, QString::number(mm / 10));
    }
    // Painted last, so that it covers the spot where the two rulers meet.
    painter.fillRect(QRect(0, 0, kRuler, kRuler), QColor(225, 225, 215));
}

void DesignerView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    // Only the first show scrolls; a later show keeps where the user had scrolled.
    if (m_shown)
        return;
    m_shown = true;
    // The bands' names and the paper's top left corner in view, not the
    // middle of the scene.
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void DesignerView::keyPressEvent(QKeyEvent* event)
{
    QPointF direction;
    switch (event->key()) {
    case Qt::Key_Left:
        direction = {-1, 0};
        break;
    case Qt::Key_Right:
        direction = {1, 0};
        break;
    case Qt::Key_Up:
        direction = {0, -1};
        break;
    case Qt::Key_Down:
        direction = {0, 1};
        break;
    default:
        // Other keys keep the view's own handling, including the rubber band.
        QGraphicsView::keyPressEvent(event);
        return;
    }
    // Example: Ctrl+Shift+Right gives resizeRequested(0.1, 0), and plain Up with a 1 mm grid gives
    // moveRequested(0, -1). Arrow keys are accepted here and never reach the base view, so they do
    // not scroll it.
    const double step = event->modifiers() & Qt::ControlModifier ? kFineStep : m_scene.gridStep();
    direction *= step;
    if (event->modifiers() & Qt::ShiftModifier)
        emit resizeRequested(QSizeF(direction.x(), direction.y()));
    else
        emit moveRequested(direction);
    event->accept();
}

} // namespace report
