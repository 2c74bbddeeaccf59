#pragma once

#include "app/display2d/tools/tools2d_commands.h"

class TMainForm;

// The main window as the 2D tools' commands see it: its current tool, the 3D ruler of its
// 3D view, and its 2D display's place on the screen.
class TMainFormTools2DWindow final : public TTools2DWindow {
public:
  explicit TMainFormTools2DWindow(TMainForm& form) : form_(form) {}
  uint8_t ToolChosen(uint8_t tag) override;
  void ShowRuler3D() override;
  void Ruler3DFlipped() override;
  void Ruler3DEdited() override;
  QPoint DisplayTopLeft() override;
  void ShowToolIn3DView(int32_t cursor, const std::string& help) override;

private:
  TMainForm& form_;
};
