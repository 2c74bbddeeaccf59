#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "document/traced/dig_point.h"

// The picture of the digitized-points editor that explains how a landmark of a kind is
// found: sample reference elements numbered like the reference slots, the direction or
// construction, and the result, in a scene of about 100 units turning about the vertical
// axis. Results on the sample curve are computed by the routines that place real
// landmarks. Every 20 ms the scene turns 2 degrees while `turns` says so (its editor is
// the template's active one); a click stops or restarts the turning.
class TPointKindSchematic : public QWidget {
  Q_OBJECT
public:
  explicit TPointKindSchematic(QWidget* parent = nullptr);

  void SetKind(TDigPointKind kind);
  TDigPointKind Kind() const { return kind_; }
  // Starts or stops the turning (the animation timer).
  void SetAnimating(bool on);
  bool Animating() const { return Timer1.isActive(); }
  // One timer step: turns by 2 degrees when `turns` allows it.
  void Timer1Timer();

  // Degrees, 0 <= angle < 360.
  double rotationAngle = 0;
  // Whether the picture may turn now; turning always when unset.
  std::function<bool()> turns;
  QTimer Timer1;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  void Paint(QPainter& painter, const QSize& size) const;
  TDigPointKind kind_ = dk_None;
};
