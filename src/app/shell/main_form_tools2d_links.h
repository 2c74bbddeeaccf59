#pragma once

#include "app/display2d/tools/tool_window_links.h"

class TMainForm;

// The main window's side of the 2D tools' links: its status bar, console, movement
// commit, movements window and tool actions; its digitize and alignment windows.
class TMainFormTools2DLinks final : public TToolWindow, public TDigitizerWindows {
public:
  explicit TMainFormTools2DLinks(TMainForm& form) : form_(form) {}
  // The two interfaces, for the tool host.
  TToolWindowLinks Links() { return {*this, *this}; }

  void ShowStatus(int32_t panel, const std::string& text) override;
  void PostToConsole(const std::string& text, uint8_t priority) override;
  void DoTheMovement(TMovement& movement, TRadChild& record) override;
  void MovementsChanged() override;
  void UpdateActions() override;
  void AddToolMenuItems(QMenu& menu) override;

  TDigitizeForm* DigitizeWindow(TRadChild& dataset) override;
  void AlignmentPoint(TRadChild& record, double x, double y) override;

private:
  TMainForm& form_;
};
