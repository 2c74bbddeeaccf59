#pragma once

#include <array>
#include <cstdint>
#include <string>

class IniFile;

// Place and size of a tool window in screen pixels, kept while the window is closed so
// a save writes where it was last shown. The main window copies them to and from its
// windows and pulls each window into the work area of its monitor after reading.
struct TWindowRect {
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TWindowRect&) const = default;
};

struct TToolWindowPositions {
  // "Window 3D Custom Views": left and top; unset keeps the designed place.
  bool custom3DViewsSet = false;
  TWindowRect custom3DViews;
  TWindowRect interactiveMorph{0, 0, 400, 350};  // "Window Interactive Morph"
  TWindowRect extendedAnalysis{100, 100, 700, 500};  // "Window Extended Analysis"
  TWindowRect movement{150, 200, 450, 400};  // "Window Movement"
  TWindowRect transferFunction{100, 100, 600, 600};  // "Window Transfer Function"
  int32_t transferFunctionSplit = 120;  // height of the dialog's lower display panel
  // "Window Digitize": the remembered position of the digitizing window.
  bool digitizeRemembered = false;
  int32_t digitizeLeft = 0, digitizeTop = 0;
};
extern TToolWindowPositions ToolWindowPositions;

// Smallest width and height of the tool windows with a size.
inline constexpr int32_t ToolWindowMinimumSize = 300;

// Reads the tool-window keys of section "General" from the settings file (a missing or
// unreadable file reads as empty): rectangles of four whole numbers are applied, others
// ignored; every sized window is then kept at least 300 x 300.
void ReadWindowPositions(const std::string& fileName);
void ReadWindowPositions(const IniFile& ini);
// Writes those keys (called by the settings writer).
void WriteWindowPositions(IniFile& ini);
void ResetWindowPositions();
