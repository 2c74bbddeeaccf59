#pragma once

#include <cstdint>
#include <string>

#include "volume/render/draw_change.h"

class QWidget;

// What the side panel's pages call on the main window after an edit; the window
// implements it and tests give their own.
class TPropertyPageLinks {
public:
  virtual ~TPropertyPageLinks() = default;
  virtual void DrawDisplay() = 0;
  // Redraws when a volume change shows in the 3D view.
  virtual void DrawDisplayConditional(TDrawChangeParam change, int32_t extra) = 0;
  // Rebuilds the object tree (names, visibility, icons).
  virtual void UpdateIconArea() = 0;
  virtual void UpdateActionsAndMenus() = 0;
  // Drops the main window's pop-up menu of that object name under a page's button.
  virtual void PopupMenu(QWidget& button, const std::string& menu) = 0;
  // The 3D ruler's crossings are measured again when they are shown.
  virtual void RulerCrossingsChanged() = 0;
};
