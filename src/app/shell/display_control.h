#pragma once

#include <Qt>
#include <cstdint>

#include "app/state/main_keys.h"

// What the main window's keys, wheel, page switch and status bar ask of the 2D and 3D
// displays.
class TDisplayControl {
public:
  virtual ~TDisplayControl() = default;
  // The display tools' state (current tool, drag in progress, drag kind, move widget).
  virtual TToolDragState DragState() = 0;
  // The Ctrl variant of the tool cursor (Ctrl pressed or released).
  virtual void SetToolCursor(Qt::KeyboardModifiers shift) = 0;
  // Escape's cancels: both restore the saved positions and report the cancel.
  virtual void TranslateRotateCancel() = 0;
  virtual void ImageTransCancel() = 0;
  // An arrow key (Qt::Key_Left ... Qt::Key_Down) moves the selection; sets the key to 0
  // when it used it up.
  virtual void KeyboardMove(int& key, Qt::KeyboardModifiers shift) = 0;
  // The 2D zoom in tenths of a percent (1000 = 100 %).
  virtual int32_t Zoom2D() = 0;
  // Zooms the 2D display to `zoom` keeping the display's centre, then redraws.
  virtual void ZoomCenterInDisplay(int32_t zoom) = 0;
  // Zooms the 3D view by a step and marks the view as moving, which restarts its
  // refinement; the caller redraws.
  virtual void ZoomIn3DMode(double step) = 0;
  // Adds a step to the Magnification tool's fine adjustment and recomputes its ruler at
  // once.
  virtual void MagnificationAdjust(double step, Qt::KeyboardModifiers shift) = 0;
  // Makes a tool current: its action checked, its cursor set.
  virtual void SelectTool(int32_t tool) = 0;
  // The 2D page was shown: size the 2D pictures to the display.
  virtual void PanelDisplayResize() = 0;
  // Life-size display on or off; the display rescales and redraws.
  virtual void SetAutoLifeSize(bool on) = 0;
};
