#pragma once

#include <QList>
#include <QRect>

class QWidget;

// Placement rules of windows on the monitors. The pure functions take the monitors'
// rectangles so they can be checked without a display; the widget forms read the screens.

// One monitor: its full rectangle and its work area (without task bars and panels).
struct TMonitorArea {
  QRect bounds;
  QRect workArea;
};

// The monitors of the running session.
QList<TMonitorArea> CurrentMonitors();

// The monitor nearest to `rect` (largest overlap, else shortest centre distance);
// a monitor of 1920 by 1080 when `monitors` is empty.
TMonitorArea NearestMonitor(const QList<TMonitorArea>& monitors, const QRect& rect);

// When a corner of `bounds` lies on no monitor: moves it left/up so its right/bottom
// edge meets the nearest work area, then right/down so its left/top edge is not before
// it. Width and height never change. Unchanged when all four corners are visible.
QRect MakeScreenVisibleBounds(const QRect& bounds, const QList<TMonitorArea>& monitors);

// Moves `bounds` into `workArea`: left edge first, then right edge (so a window wider
// than the work area ends with its right edge on it), then top, then bottom.
QRect KeepInWorkAreaBounds(const QRect& bounds, const QRect& workArea);

// `bounds` inside `workArea`: narrowed and lowered to the area's size (not below
// `minimum`), then moved in. A window that cannot fit keeps its top-left corner, with
// the title bar, in the area.
QRect FitInWorkAreaBounds(const QRect& bounds, const QRect& workArea, const QSize& minimum);

// Centres a window of `size` over `owner` (top-left = owner's + (owner − size) div 2).
QRect CenteredBounds(const QRect& owner, const QSize& size);

// The frame rectangle of a top-level window, or its geometry when it has no frame yet.
QRect WindowBounds(const QWidget* window);
