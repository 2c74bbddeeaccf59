/*
 * Geometry rules that choose a monitor for a rectangle and move, shrink or centre window bounds.
 * Apart from reading the session's screens and a widget's frame, the functions work on the
 * rectangles passed in and return a new one, so the caller has to apply the result.
 */
#include "framework/widgets/screen_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

QList<TMonitorArea> CurrentMonitors()
{
  QList<TMonitorArea> monitors;
  for (const QScreen* screen : QGuiApplication::screens())
    monitors.append({screen->geometry(), screen->availableGeometry()});
  return monitors;
}

TMonitorArea NearestMonitor(const QList<TMonitorArea>& monitors, const QRect& rect)
{
  if (monitors.isEmpty()) return {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)};
  // Two passes: the largest overlap wins, and centre distances count only if best is still -1. The
  // strict comparisons leave a tie with the earlier monitor in the list.
  int best = -1;
  long long bestArea = 0;
  for (int i = 0; i < monitors.size(); ++i) {
    const QRect overlap = monitors[i].bounds.intersected(rect);
    // The product is made in 64 bits, so large rectangles cannot overflow int; an empty overlap
    // counts as 0 and can never win.
    const long long area = overlap.isEmpty() ? 0 : 1LL * overlap.width() * overlap.height();
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  if (best >= 0) return monitors[best];
  long long bestDistance = std::numeric_limits<long long>::max();
  for (int i = 0; i < monitors.size(); ++i) {
    const QPoint d = monitors[i].bounds.center() - rect.center();
    const long long distance = 1LL * d.x() * d.x() + 1LL * d.y() * d.y();
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return monitors[best];
}

namespace {

bool OnSomeMonitor(const QPoint& p, const QList<TMonitorArea>& monitors)
{
  for (const TMonitorArea& m : monitors)
    if (m.bounds.contains(p)) return true;
  return false;
}

}  // namespace

QRect MakeScreenVisibleBounds(const QRect& bounds, const QList<TMonitorArea>& monitors)
{
  const QPoint corners[] = {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(),
                            bounds.bottomRight()};
  bool allVisible = true;
  // Each corner may lie on a different monitor, so a window that spans two screens is left where
  // it is.
  for (const QPoint& c : corners) allVisible = allVisible && OnSomeMonitor(c, monitors);
  if (allVisible) return bounds;
  const QRect work = NearestMonitor(monitors, bounds).workArea;
  int left = bounds.left(), top = bounds.top();
  // Edges are computed as left + width because QRect::right() is one pixel less. With a work area
  // 1920 wide from 0, a window at 1800 that is 400 wide moves to 1520.
  if (left + bounds.width() > work.left() + work.width())
    left = work.left() + work.width() - bounds.width();
  // Comes after the right-edge step so that the left edge wins: a window 2000 wide was moved to
  // -80 and returns to 0.
  if (left < work.left()) left = work.left();
  if (top + bounds.height() > work.top() + work.height())
    top = work.top() + work.height() - bounds.height();
  if (top < work.top()) top = work.top();
  return QRect(left, top, bounds.width(), bounds.height());
}

QRect KeepInWorkAreaBounds(const QRect& bounds, const QRect& workArea)
{
  const int workRight = workArea.left() + workArea.width();
  const int workBottom = workArea.top() + workArea.height();
  int left = bounds.left(), top = bounds.top();
  if (left < workArea.left()) left = workArea.left();
  // Here the right edge has the last word: a window 2000 wide in an area 1920 wide ends at left
  // -80.
  if (left + bounds.width() > workRight) left = workRight - bounds.width();
  if (top < workArea.top()) top = workArea.top();
  if (top + bounds.height() > workBottom) top = workBottom - bounds.height();
  return QRect(left, top, bounds.width(), bounds.height());
}

QRect FitInWorkAreaBounds(const QRect& bounds, const QRect& workArea, const QSize& minimum)
{
  // A width of 2500 in an area of 1920 becomes 1920; in an area of 600 with a minimum of 800 it
  // stays at 800. A window already below the minimum is not enlarged.
  const int width = std::min(bounds.width(), std::max(workArea.width(), minimum.width()));
  const int height = std::min(bounds.height(), std::max(workArea.height(), minimum.height()));
  // The outer max is applied last, so a window still too wide starts at the area's left edge.
  const int left = std::max(workArea.left(), std::min(bounds.left(), workArea.left() + workArea.width() - width));
  const int top = std::max(workArea.top(), std::min(bounds.top(), workArea.top() + workArea.height() - height));
  return QRect(left, top, width, height);
}

QRect CenteredBounds(const QRect& owner, const QSize& size)
{
  // A window larger than its owner gets a negative offset: 600 over an owner 400 wide starts 100
  // pixels before it.
  return QRect(owner.left() + (owner.width() - size.width()) / 2,
               owner.top() + (owner.height() - size.height()) / 2, size.width(), size.height());
}

QRect WindowBounds(const QWidget* window)
{
  const QRect frame = window->frameGeometry();
  return frame.isValid() ? frame : window->geometry();
}
