#pragma once
// The orbit strips of the 3D tool bar: a drag along the left-right strip orbits the view
// left and right, along the up-down strip up and down, along the zoom strip zooms; each
// step is a tenth of the same drag in the view, and only the strip's own direction
// counts.

#include <QWidget>
#include <cstdint>

class TView3D;

enum class TOrbitStripKind { LeftRight, UpDown, Zoom };

// Orbit and zoom steps of a strip drag are those of the view divided by this.
inline constexpr int32_t OrbitStripDragDivisor = 10;

// One move of a drag on a strip by (dX, dY) pixels with buttons held, as a drag in the
// view would move the camera: the left button orbits (dX / 10, dY / 10), or pans by the
// whole motion while 3D rotation is locked; the middle button pans. On the left-right
// strip dY and on the up-down strip dX are dropped. The zoom strip zooms by
// -dX / 100 / 10 whatever button is held. Nothing for no button.
void OrbitStripMove(TView3D& view, TOrbitStripKind kind, Qt::MouseButtons buttons, int32_t dX,
                    int32_t dY);

// One strip: a press begins a drag, every move is an OrbitStripMove and a redraw.
class TOrbitStrip : public QWidget {
  Q_OBJECT
public:
  TOrbitStrip(TView3D& view, TOrbitStripKind kind, QWidget* parent);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  TView3D& view_;
  TOrbitStripKind kind_;
  bool dragging_ = false;
  QPoint last_;
};
