#pragma once
// The orbit strips of the 3D tool bar: a drag along the left-right strip orbits the view
// left and right, along the up-down strip up and down, along the zoom strip zooms. They
// drive the view's own mouse handling on empty space with their coordinates: only the
// strip's own direction counts, and each orbit or zoom step is a tenth of the same drag in
// the view.

#include <QImage>
#include <QWidget>
#include <cstdint>

class TView3D;

enum class TOrbitStripKind { LeftRight, UpDown, Zoom };

// Orbit and zoom steps of a strip drag are those of the view divided by this.
inline constexpr int32_t OrbitStripDragDivisor = 10;

// One strip, showing a frame of its wheel's image list. A press begins a drag of the view as on empty space (a right press, the
// button the tools act on, begins none; Ctrl is left out, so a press is never a look-at);
// a press on the zoom strip begins one with the left button whatever is held.
class TOrbitStrip : public QWidget {
  Q_OBJECT
public:
  TOrbitStrip(TView3D& view, TOrbitStripKind kind, QWidget* parent);
  QSize sizeHint() const override;
  // Shows a frame of the strip's wheel list (the up-down strip a frame of the horizontal
  // list turned upright) and repaints.
  void ShowFrame(int32_t frame);
  int32_t Frame() const { return frame_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  TView3D& view_;
  TOrbitStripKind kind_;
  // The button handed to the view at the press; none while no drag runs.
  Qt::MouseButton dragButton_ = Qt::NoButton;
  int32_t frame_ = 0;
  QImage picture_;
};
