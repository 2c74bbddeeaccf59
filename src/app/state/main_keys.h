#pragma once

#include <cstdint>

// What the main window's keys and wheel do, decided without a display. The window
// previews every key and wheel event and runs the result through the displays' links.

// The state of the display tools that Escape and the wheel read.
struct TToolDragState {
  int32_t currentTool = 0;  // tool number (0 none, 1 Select / Move, ... 11 Orbit)
  bool toolDragActive = false;  // a drag of a display tool is in progress
  int32_t chooserDragKind = 0;  // kind of the running Select / Move drag
  bool moveWidgetOn = false;  // the 3D move widget is shown
  bool datasetDigitizing = false;  // the current record is a dataset being digitized
  bool display3DMode = false;  // the 3D page is shown
};

// The cancels Escape runs, in this order; both may be set.
struct TEscapeCancels {
  bool translateRotate = false;
  bool imageTrans = false;
};
TEscapeCancels EscapeCancels(const TToolDragState& state);

enum class TWheelAction { None, Magnification, Zoom2D, Zoom3D };
// Which of the wheel's cases applies; None leaves the event unhandled.
TWheelAction WheelAction(const TToolDragState& state);

// The 2D zoom (tenths of a percent) after a wheel turn of `wheelDelta` (120 per notch,
// positive away from the user): 10 % per notch, rounded half to even, kept in
// 250 ... 40000.
int32_t WheelZoom2D(int32_t zoom2D, int32_t wheelDelta);
// The text of the zoom box for a zoom: whole percent rounded half to even, then "%".
int32_t ZoomPercent(int32_t zoom2D);
// The 3D zoom step for a wheel turn: -delta / 800 (-0.15 per notch away).
double WheelZoom3D(int32_t wheelDelta);
// The Magnification tool's fine adjustment step: +5, 0 or -5 by the delta's sign.
double MagnificationStep(int32_t wheelDelta);
