#pragma once

#include <Qt>
#include <cstdint>

// One mouse event of the 2D display's paint box, in device pixels and in data units.
struct TDisplayMouse {
  Qt::MouseButton button = Qt::NoButton;  // the button pressed or released; none on moves
  Qt::MouseButtons buttons;  // the buttons held
  Qt::KeyboardModifiers shift;
  bool doubleClick = false;
  int32_t deviceX = 0;  // paint box pixels
  int32_t deviceY = 0;
  double X = 0;  // data units (0.1 mm)
  double Y = 0;
};

// A mouse tool of the 2D display. The display forwards the paint box's mouse events to
// the installed tool; a tool draws through the display (overlay bitmap, repaint
// requests) and moves the view through its navigation.
class TDisplayTool {
public:
  virtual ~TDisplayTool() = default;
  virtual void MouseDown(const TDisplayMouse& mouse) = 0;
  virtual void MouseMove(const TDisplayMouse& mouse) = 0;
  virtual void MouseUp(const TDisplayMouse& mouse) = 0;
  // The pointer left the paint box.
  virtual void MouseLeave() {}
};
