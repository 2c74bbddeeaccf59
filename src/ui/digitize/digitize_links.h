#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class TRadChild;
struct TDigStatistics;

// What the digitize window uses of the main window, installed by the program (tests set
// what they need; an empty entry does nothing or answers the default).
struct TDigitizeLinks {
  // Scrolls the 2D view so that the data point is at its centre.
  std::function<void(double x, double y)> centreDisplay;
  // The setting "Auto Center Digitizing" (on when unset).
  std::function<bool()> autoCentre;
  // The 3D page of the main display is shown (no centring then).
  std::function<bool()> display3D;
  // One beep (the platform's message beep when unset).
  std::function<void()> beep;
  // Makes a record of one of the record classes the reference object and returns it
  // (null when none can be made): 1 image, 2 mesh, 3 mesh, volume, image or slice.
  std::function<TRadChild*(int32_t classes)> referenceOfClass;
  // The statistics dialog: true when the user ends digitizing (the modal dialog when
  // unset).
  std::function<bool(const TDigStatistics&)> askEndDigitizing;
  // The main window's thin-plate-spline options dialog ("Reference" offered or not): true
  // on OK with the source chosen and the warp's mode (nothing is warped when unset).
  std::function<bool(bool referenceOffered, bool& fromReference, uint8_t& mode)> askTpsWarping;
  // A Yes/No question; true for Yes (the program's message box when unset).
  std::function<bool(const char* text)> askYesNo;
  // The remembered left and top of the window, and where it is remembered.
  std::function<std::optional<std::pair<int, int>>()> rememberedPosition;
  std::function<void(int left, int top)> rememberPosition;
  // Where the window's top-left corner goes when no position is remembered.
  std::function<std::optional<std::pair<int, int>>()> defaultPosition;
  // Digitizing ended: the user closed the window and confirmed.
  std::function<void()> digitizingEnded;
};
