#pragma once

#include <cstdint>
#include <optional>
#include <utility>

class QWidget;
class TRadChild;
struct TDigStatistics;

// What the digitize windows ask of the program around them; the main window implements
// it and tests give their own.
class TDigitizeLinks {
public:
  virtual ~TDigitizeLinks() = default;
  // Scrolls the 2D view so that the data point is at its centre.
  virtual void CentreDisplay(double x, double y) = 0;
  // The setting "Auto Center Digitizing".
  virtual bool AutoCentre() = 0;
  // The 3D page of the main display is shown (no centring then).
  virtual bool Display3D() = 0;
  virtual void Beep() = 0;
  // Makes a record of one of the record classes the reference object and returns it
  // (null when none can be made): 1 image, 2 mesh, 3 mesh, volume, image or slice.
  virtual TRadChild* ReferenceOfClass(int32_t classes) = 0;
  // The statistics dialog over parent: true when the user ends digitizing.
  virtual bool AskEndDigitizing(QWidget* parent, const TDigStatistics& stats) = 0;
  // The thin-plate-spline options dialog ("Reference" offered or not): true on OK with
  // the source chosen and the warp's mode.
  virtual bool AskTpsWarping(bool referenceOffered, bool& fromReference, uint8_t& mode) = 0;
  // A Yes/No question over parent (No by default); true for Yes.
  virtual bool AskYesNo(QWidget* parent, const char* text) = 0;
  // The remembered left and top of the window, and where it is remembered.
  virtual std::optional<std::pair<int, int>> RememberedPosition() = 0;
  virtual void RememberPosition(int left, int top) = 0;
  // Where the window's top-left corner goes when no position is remembered.
  virtual std::optional<std::pair<int, int>> DefaultPosition() = 0;
  // Digitizing ended: the user closed the window and confirmed.
  virtual void DigitizingEnded() = 0;
};
