#pragma once

#include "report/TemplateEdit.h"

#include <QGraphicsScene>
#include <optional>

namespace report {

// The page of a template in the designer, in millimetres with the paper's
// top left corner at the origin: the bands stacked as they print, their
// names and heights to the left of the paper, the objects on them. The
// scene only shows the template; what the mouse does to it comes out as
// signals when the button is let go, and the designer makes the edit.
class DesignerScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit DesignerScene(QObject* parent = nullptr);

    // Rebuilds the items from report, with selection selected.
    void show(const ReportTemplate& report, const Selection& selection);
    const ReportTemplate* shownTemplate() const { return m_report; }

    Selection selectedObjects() const;
    // The top left corner of a band on the paper.
    QPointF bandOrigin(int band) const;
    QRectF pageRect() const;

    double gridStep() const { return m_grid; }
    // Snaps a length measured from a band's corner to the grid, unless Alt is
    // held.
    double snap(double mm) const;

    // Called by the items while the mouse is dragging.
    void setPendingResize(ObjectRef ref, const QRectF& rect) { m_pendingResize = {ref, rect}; }
    void setPendingBandHeight(int band, double height) { m_pendingBand = {band, height}; }
    void setCurrentBand(int band);
    int currentBand() const { return m_currentBand; }

signals:
    void objectsMoved(const report::Selection& objects, const QList<QRectF>& rects);
    void objectResized(report::ObjectRef object, const QRectF& rect);
    void bandResized(int band, double height);
    void currentBandChanged(int band);
    void objectSelectionChanged();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void layBands();

    const ReportTemplate* m_report = nullptr;
    QList<QPointF> m_origins;
    double m_grid = 1.0;
    int m_currentBand = -1;
    bool m_building = false;
    // Of the mouse event being handled: Alt turns the snapping off.
    Qt::KeyboardModifiers m_modifiers;
    std::optional<std::pair<ObjectRef, QRectF>> m_pendingResize;
    std::optional<std::pair<int, double>> m_pendingBand;
};

// Japanese name of a band kind, as the designer shows it.
QString bandName(BandKind kind);

} // namespace report
