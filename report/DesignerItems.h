#pragma once

#include "report/TemplateEdit.h"

#include <QGraphicsItem>

namespace report {

class DesignerScene;

// One object of the template on the designer's page, placed at its band's
// corner plus its position. Moved by Qt's own dragging (snapped to the
// grid) and resized by its edges and corners.
class ObjectItem : public QGraphicsItem
{
public:
    ObjectItem(ObjectRef ref, const ReportObject& object, const ReportFont& pageFont, QPointF bandOrigin);

    ObjectRef ref() const { return m_ref; }
    QPointF bandOrigin() const { return m_origin; }
    // The box on the band as the item now shows it.
    QRectF shownRect() const;
    const ReportObject& object() const { return m_object; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    DesignerScene* designerScene() const;
    // Which edges a point (item coordinates) grabs: 1 left, 2 top, 4 right,
    // 8 bottom; 0 for none.
    int edgesAt(QPointF point) const;
    void paintContent(QPainter& painter) const;

    ObjectRef m_ref;
    ReportObject m_object;
    ReportFont m_pageFont;
    QPointF m_origin;
    QSizeF m_size;
    int m_resizing = 0;
    QRectF m_resizeStart;
    // The press was Shift's toggling of the selection.
    bool m_toggled = false;
};

// A band: its area on the paper and, left of the paper, its name and height.
// Its lower edge drags its height; a click elsewhere makes it the current
// band and starts a rubber band.
class BandItem : public QGraphicsItem
{
public:
    BandItem(int index, const Band& band, QPointF origin, double width);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    double shownHeight() const { return m_height; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    DesignerScene* designerScene() const;
    bool onLowerEdge(QPointF point) const;

    int m_index;
    BandKind m_kind;
    double m_height;
    double m_width;
    bool m_resizing = false;
};

// Millimetres that a number of the view's pixels cover.
double viewPixels(const QGraphicsItem& item, double pixels);

} // namespace report
