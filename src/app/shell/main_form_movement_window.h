#pragma once

#include "app/commands/tracing/movement_commands.h"

class TMainForm;

// The main window as the movement commands see it: its movements window and its shown
// display.
class TMainFormMovementWindow final : public TMovementWindow {
public:
  explicit TMainFormMovementWindow(TMainForm& form) : form_(form) {}
  TMovementForm& MovementWindow() override;
  void ShowMovementWindow() override;
  void RepaintDisplayNow() override;
  void RulerMoved() override;

private:
  TMainForm& form_;
};
