#pragma once

#include <QPoint>
#include <cstdint>
#include <memory>

#include "app/display2d/tools/flicker_links.h"

class QAction;
class TCommandContext;
class TCommandRegistry;
class TDisplayToolHost;
class TFlickerControl;
class TRulerCoordsDlg;
class TRulerScaleDlg;

// What the 2D tools' commands ask of the window beyond the command context: the window's
// record of the current tool, the 3D ruler the 3D view draws, and where the display is.
class TTools2DWindow {
public:
  virtual ~TTools2DWindow() = default;
  // The tool of this tag is being chosen: the window makes it its current tool, or
  // another in its place (a label tool whose volume has no room for labels gives way to
  // Orbit), and answers the tool it took.
  virtual uint8_t ToolChosen(uint8_t tag) = 0;
  // The Ruler tool was chosen with the 3D ruler asked for: the 3D ruler is shown.
  virtual void ShowRuler3D() = 0;
  // The 3D ruler's ends were swapped: its crossings, when shown, are measured again and
  // listed on the console.
  virtual void Ruler3DFlipped() = 0;
  // An end of the 3D ruler was typed in "Ruler Coordinates": the 3D view follows.
  virtual void Ruler3DEdited() = 0;
  // The 2D display's top-left corner on the screen.
  virtual QPoint DisplayTopLeft() = 0;
  // The chosen tool's cursor (a program cursor number) and help text ("|" and the text
  // the status bar shows while the mouse is over it) in the 3D view.
  virtual void ShowToolIn3DView(int32_t cursor, const std::string& help) = 0;
};

// The 2D tools' commands, and the windows only they open: the flicker rate window,
// "Ruler Coordinates" and "Resize to Ruler". The flicker control's links are its two
// actions and the window's refreshes.
class TTools2DCommands final : private TFlickerLinks {
public:
  TTools2DCommands(TCommandRegistry& commands, TCommandContext& window, TTools2DWindow& toolsWindow,
                   TDisplayToolHost& tools);
  ~TTools2DCommands() override;

  // Chooses the tool of a tool action (its tag; null: none); choosing the current tool
  // again gives Orbit. The chosen tool's action is checked.
  void ChooseTool(QAction* sender);
  // The Translate tool's constraint from its menu: 0 none, 1 x, 2 y, 3 z.
  void SetTranslateConstraint(int32_t tag);
  // "Ruler Coordinates", refreshed when the ruler moves elsewhere.
  TRulerCoordsDlg& RulerCoordinates() { return *rulerCoords_; }

private:
  void FlipRuler();
  void ScaleToRuler();

  void ShowFlickerChecked(bool on) override;
  void ShowCheckerChecked(bool on) override;
  void UpdateActions() override;
  void DrawDisplay() override;

  TCommandRegistry& commands_;
  TCommandContext& window_;
  TTools2DWindow& toolsWindow_;
  TDisplayToolHost& tools_;
  std::unique_ptr<TFlickerControl> flicker_;
  std::unique_ptr<TRulerCoordsDlg> rulerCoords_;
  std::unique_ptr<TRulerScaleDlg> rulerScale_;
};

// Registers the tool actions (a radio group), Flicker and Checkerboard, "Flip Ruler",
// "Ruler Coordinates..." and "Resize to Ruler...".
std::unique_ptr<TTools2DCommands> RegisterTools2DCommands(TCommandRegistry& commands,
                                                          TCommandContext& window,
                                                          TTools2DWindow& toolsWindow,
                                                          TDisplayToolHost& tools);
