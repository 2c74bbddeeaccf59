#pragma once

#include <QPoint>
#include <Qt>
#include <functional>

#include "app/state/main_keys.h"

// What the main window's keys, wheel, page switch and status bar need from the 2D and
// 3D displays. The displays install these when they are built; a missing link does
// nothing (and a missing state link reads as no tool and no drag).
struct TDisplayLinks {
  // The display tools' state (current tool, drag in progress, drag kind, move widget).
  std::function<TToolDragState()> dragState;
  // The Ctrl variant of the tool cursor (Ctrl pressed or released).
  std::function<void(Qt::KeyboardModifiers)> setToolCursor;
  // Escape's cancels: both restore the saved positions and report the cancel.
  std::function<void()> translateRotateCancel;
  std::function<void()> imageTransCancel;
  // An arrow key (Qt::Key_Left ... Qt::Key_Down) moves the selection; may consume it.
  std::function<void(int& key, Qt::KeyboardModifiers)> keyboardMove;
  // The 2D zoom in tenths of a percent (1000 = 100 %); 1000 when not linked.
  std::function<int32_t()> zoom2D;
  // Zooms the 2D display to `zoom` keeping the display's centre, then redraws.
  std::function<void(int32_t zoom)> zoomCenterInDisplay;
  // Zooms the 3D view by a step and restarts its refinement, then redraws.
  std::function<void(double step)> zoomIn3DMode;
  // Adds a step to the Magnification tool's fine adjustment and recomputes its ruler
  // at once (RulerMove at the ruler's end point).
  std::function<void(double step, Qt::KeyboardModifiers)> magnificationAdjust;
  // Makes a tool current (its action checked, its cursor set); by default only the
  // tool number changes.
  std::function<void(int32_t tool)> selectTool;
  // The 2D page was shown: size the 2D pictures to the display.
  std::function<void()> panelDisplayResize;
  // Life-size display on or off (ShowLifeSize); the display rescales and redraws.
  std::function<void(bool)> setAutoLifeSize;
};
