#pragma once
// A plain drawing surface whose painting and mouse handling belong to the window that
// owns it, plus the logical-coordinate mapping the dialogs' strips and histograms use.

#include <QWidget>
#include <functional>

#include "framework/widgets/control_helpers.h"

class QPainter;

class TPaintBox : public QWidget {
  Q_OBJECT
public:
  explicit TPaintBox(QWidget* owner = nullptr);
  std::function<void(QPainter& canvas)> OnPaint;
  // Positions in the box's pixels.
  std::function<void(Qt::MouseButton button, QPoint position)> OnMouseDown;
  std::function<void(Qt::MouseButtons buttons, QPoint position)> OnMouseMove;
  std::function<void(Qt::MouseButton button, QPoint position)> OnMouseUp;
  std::function<void()> OnDblClick;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The logical x (0..logicalWidth) of a pixel x on a box `width` pixels wide, truncated
// towards zero like an integer mapping mode.
int LogicalX(int x, int width, int logicalWidth);
// The pixel x of a logical x.
int DeviceX(double logicalX, int width, int logicalWidth);
// The pixel y of a logical y counted upwards from the bottom of a box `height` high.
int DeviceY(double logicalY, int height, int logicalHeight);

// A colour panel: shows its colour and reports clicks (colour pickers open the shared
// colour dialog from them).
class TColorPanel : public QWidget {
  Q_OBJECT
public:
  explicit TColorPanel(QWidget* owner = nullptr);
  // 0x00BBGGRR.
  uint32_t Color() const { return color_; }
  void SetColor(uint32_t color);
  std::function<void()> OnClick;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  uint32_t color_ = 0;
};

// Opens the shared colour dialog on the panel's colour; on OK the panel takes the chosen
// colour and the answer is true.
bool PickPanelColor(TColorPanel* panel);
