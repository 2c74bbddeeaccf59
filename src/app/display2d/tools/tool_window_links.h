#pragma once
// What the 2D display's tools ask of the main window, one small interface per concern.
// The window implements them (shell/main_form_tools2d_links.*) and hands them to the
// display's tool host, which keeps references: every call reaches the window.

#include <cstdint>
#include <string>

class QMenu;
class TDigitizeForm;
class TMovement;
class TRadChild;

// The status bar, the console, the commit of movements and the tool menu's fixed items.
class TToolWindow {
public:
  virtual ~TToolWindow() = default;
  // Shows a text in a panel of the status bar.
  virtual void ShowStatus(int32_t panel, const std::string& text) = 0;
  // A console line (0 message, 1 warning, 2 error).
  virtual void PostToConsole(const std::string& text, uint8_t priority) = 0;
  // The program-wide commit of a movement: applied, recorded for undo, windows updated.
  virtual void DoTheMovement(TMovement& movement, TRadChild& record) = 0;
  // The current movement or image position changed: the movements window follows.
  virtual void MovementsChanged() = 0;
  // A setting that commands show changed (a print area shown): their check marks follow.
  virtual void UpdateActions() = 0;
  // The right-click menu's fixed tool items, below the area items.
  virtual void AddToolMenuItems(QMenu& menu) = 0;
};

// The windows the Digitizer tool feeds.
class TDigitizerWindows {
public:
  virtual ~TDigitizerWindows() = default;
  // The digitize window of a dataset being digitized; null when it has none.
  virtual TDigitizeForm* DigitizeWindow(TRadChild& dataset) = 0;
  // A click while the record is being aligned goes to its alignment dialog.
  virtual void AlignmentPoint(TRadChild& record, double x, double y) = 0;
};

// The two interfaces the tool host is made with.
struct TToolWindowLinks {
  TToolWindow& window;
  TDigitizerWindows& digitizer;
};
