#pragma once
// The strip of three arrows under the histogram of the volume-open window: black point,
// gamma and white point at positions 0..255, dragged with the mouse.

#include <QWidget>
#include <functional>

#include "ui/volume_open/preview_levels.h"

class TLevelArrows : public QWidget {
public:
  TLevelArrows(TPreviewLevels& levels, QWidget* parent);
  // Called when an arrow is let go.
  std::function<void()> released;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  int32_t Position(const QPointF& point) const;

  TPreviewLevels& levels_;
  int32_t dragged_ = -1;  // 0 black, 1 gamma, 2 white
};
