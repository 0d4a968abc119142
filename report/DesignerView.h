#pragma once

#include <QGraphicsView>

namespace report {

class DesignerScene;

// The designer's page at its real size (100 % is the paper's millimetres on
// a 96 dpi screen), with the grid on the paper and rulers in millimetres from
// the paper's corner along the top and left. The arrow keys move the
// selection by one grid step, with Shift they resize it, with Ctrl the step
// is a tenth of a millimetre.
class DesignerView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit DesignerView(DesignerScene& scene, QWidget* parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

signals:
    void moveRequested(QPointF delta);
    void resizeRequested(QSizeF delta);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void drawRulers(QPainter& painter);

    DesignerScene& m_scene;
    double m_zoom = 1.0;
    bool m_shown = false;
};

} // namespace report
