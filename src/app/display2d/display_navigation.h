#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/display2d/display_mapping.h"

// Side of the square work area of the 2D display in data units (300 mm).
inline constexpr int32_t WorkAreaSize = 3000;
// Bounds of typed zoom values and zoom rectangles, per mille (25 % .. 4000 %).
inline constexpr int32_t MinZoom2D = 250;
inline constexpr int32_t MaxZoom2D = 40000;

// The entries of the zoom box, in order: the two fits, then percentages from the largest.
extern const std::array<const char*, 14> ZoomListEntries;
inline constexpr const char* ZoomEntryBestFit = "Best Fit";
inline constexpr const char* ZoomEntryFitAll = "Fit All";
// The next larger (ZoomInStep) or smaller (ZoomOutStep) percentage of the list, per
// mille; the list's end when there is none.
int32_t ZoomInStep(int32_t zoom);
int32_t ZoomOutStep(int32_t zoom);
// The zoom box text of a zoom: the rounded percentage followed by "%".
std::string ZoomText(int32_t zoom);
// A typed zoom ("150%", "150"): n x 10 when the text before its first "%" is an
// integer n within the bounds, else nothing.
std::optional<int32_t> ParseTypedZoom(const std::string& text);

// One scroll bar of the display, in data units.
struct TScrollBarState {
  int32_t position = 0;
  int32_t maximum = WorkAreaSize;
  int32_t pageSize = 0;
  int32_t largeChange = 1;
  bool enabled = false;
  // The largest position: the view's far edge at the work area's.
  int32_t Limit() const { return maximum - pageSize; }
};

// Moves the window of the 2D display over the work area: zoom, the two scroll bars
// and the operations that keep points in view. Plain state; the display applies it and
// redraws. Positions are the data coordinates of the view's top-left corner.
class TDisplayNavigation {
public:
  // The mapping with the scroll positions of the bars.
  const TDisplayMapping& Mapping() const { return mapping_; }
  TDisplayMapping& Mapping() { return mapping_; }
  const TScrollBarState& Horz() const { return horz_; }
  const TScrollBarState& Vert() const { return vert_; }
  int32_t Zoom() const { return mapping_.zoom; }

  // Ranges, page sizes and enabled state of both bars for the zoom and size.
  void AdjustScrollBars();
  // Zoom := aZ, then the view is scrolled so that (X, Y) lies in its centre as far as
  // the work area allows.
  void ZoomCenterInDisplay(int32_t aZ, double X, double Y);
  // Scrolls to (X, Y) when it lies outside the central 70 % of the view; true when it did.
  bool CenterInDisplayRobust(double X, double Y);
  // Moves the view by a mouse displacement in pixels; true when a position changed.
  bool PanDisplay(int32_t dx, int32_t dy);
  // Scrolls so that the data point mapP lies under the pixel (devX, devY); an enabled
  // bar's flag tells whether it had to be clamped.
  void SetPanDisplay(TFloatPoint mapP, int32_t devX, int32_t devY, bool& overshootX,
                     bool& overshootY);
  // Zooms and centres so that the rectangle (data units) fills the display; false,
  // doing nothing, for a rectangle without width or height.
  bool ZoomRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // The zoom showing the whole work area from its origin.
  void FitAll();
  // Sets the position of a bar, clamped into 0 .. Limit().
  void SetPosition(bool horizontal, int32_t position);

  // The data point at the display centre and the view's half extent in data units.
  TFloatPoint DisplayCentre() const;
  TFloatPoint HalfExtent() const;

private:
  void Sync();

  TDisplayMapping mapping_;
  TScrollBarState horz_;
  TScrollBarState vert_;
};
