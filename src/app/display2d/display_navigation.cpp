/*
 * Keeps the display's view as a zoom and two scroll bar states, and turns zoom, pan and fit
 * requests into new values for them. The bars hold the scroll position; Sync copies it into the
 * mapping, so a method that moves a bar must end with it. Rectangle zooms and Fit All go through
 * ZoomCenterInDisplay, which rebuilds the bars for the new zoom before placing the view. Nothing
 * here redraws; the caller does.
 */
#include "app/display2d/display_navigation.h"

#include <algorithm>
#include <cmath>

// The two named entries come first, then the percentages in falling order; FirstPercent and both
// step functions rely on this.
const std::array<const char*, 14> ZoomListEntries{
    ZoomEntryBestFit, ZoomEntryFitAll, "4000%", "3000%", "2000%", "1200%", "600%",
    "300%",           "200%",          "150%",  "100%",  "75%",   "50%",   "25%"};

namespace {

constexpr size_t FirstPercent = 2;

int32_t EntryZoom(size_t index)
{
  // stoi stops at the percent sign, so "150%" gives 150 and then 1500 per mille.
  return std::stoi(ZoomListEntries[index]) * 10;
}

int32_t RoundToInt(double v)
{
  return static_cast<int32_t>(std::nearbyint(v));
}

}  // namespace

int32_t ZoomInStep(int32_t zoom)
{
  // Walks up from the smallest percentage to the first one above the zoom: 1100 gives 1500. At or
  // beyond the largest entry the result is that entry.
  for (size_t i = ZoomListEntries.size() - 1; i >= FirstPercent; --i)
    if (EntryZoom(i) > zoom) return EntryZoom(i);
  return EntryZoom(FirstPercent);
}

int32_t ZoomOutStep(int32_t zoom)
{
  // The mirror walk, down from the largest: 1100 gives 1000, and the smallest entry is the floor.
  for (size_t i = FirstPercent; i < ZoomListEntries.size(); ++i)
    if (EntryZoom(i) < zoom) return EntryZoom(i);
  return EntryZoom(ZoomListEntries.size() - 1);
}

std::string ZoomText(int32_t zoom)
{
  return std::to_string(RoundToInt(zoom / 10.0)) + "%";
}

std::optional<int32_t> ParseTypedZoom(const std::string& text)
{
  // Without a percent sign find returns npos and the whole text is taken; anything after the sign
  // is ignored.
  const std::string number = text.substr(0, text.find('%'));
  if (number.empty() || number.size() > 9) return std::nullopt;
  size_t start = number[0] == '-' || number[0] == '+' ? 1 : 0;
  if (start == number.size()) return std::nullopt;
  // Only digits may follow the optional sign, so "12.5" and " 100" are refused.
  for (size_t i = start; i < number.size(); ++i)
    if (number[i] < '0' || number[i] > '9') return std::nullopt;
  const int32_t zoom = std::stoi(number) * 10;
  if (zoom < MinZoom2D || zoom > MaxZoom2D) return std::nullopt;
  return zoom;
}

void TDisplayNavigation::Sync()
{
  mapping_.scrollX = horz_.position;
  mapping_.scrollY = vert_.position;
}

void TDisplayNavigation::SetPosition(bool horizontal, int32_t position)
{
  TScrollBarState& bar = horizontal ? horz_ : vert_;
  // The inner max keeps the clamp's bounds in order when the limit is negative; the position is
  // then 0.
  bar.position = std::clamp(position, 0, std::max(0, bar.Limit()));
  Sync();
}

void TDisplayNavigation::AdjustScrollBars()
{
  const TFloatPoint p0 = mapping_.DeviceToData(0, 0);
  // Measured from the first pixel to the last, not across the full width: 1000 pixels at 2.5 data
  // units each span 999 steps, 2497.5, rounded to 2498.
  const TFloatPoint p1 = mapping_.DeviceToData(mapping_.width - 1, mapping_.height - 1);
  const auto adjust = [](TScrollBarState& bar, int32_t extent) {
    bar.pageSize = 0;
    bar.maximum = WorkAreaSize;
    bar.largeChange = std::clamp(extent, 1, 32767);
    bar.enabled = extent < WorkAreaSize;
    if (bar.enabled) {
      bar.pageSize = extent;
      bar.position = std::clamp(bar.position, 0, bar.Limit());
    } else {
      // The whole work area fits in this direction, so the view is pinned to its start; the
      // centring and panning methods leave a disabled bar alone.
      bar.position = 0;
    }
  };
  adjust(horz_, RoundToInt(p1.x - p0.x));
  adjust(vert_, RoundToInt(p1.y - p0.y));
  Sync();
}

TFloatPoint TDisplayNavigation::DisplayCentre() const
{
  return mapping_.DeviceToData(mapping_.width / 2, mapping_.height / 2);
}

TFloatPoint TDisplayNavigation::HalfExtent() const
{
  const TFloatPoint l = mapping_.DeviceToData(0, 0);
  const TFloatPoint c = DisplayCentre();
  return {std::abs(c.x - l.x), std::abs(c.y - l.y)};
}

void TDisplayNavigation::ZoomCenterInDisplay(int32_t aZ, double X, double Y)
{
  mapping_.zoom = aZ;
  // Must follow the new zoom and precede the placement below, which depends on the bars' refreshed
  // limits and enabled flags.
  AdjustScrollBars();
  const TFloatPoint half = HalfExtent();
  // Subtracting the half extent turns the wanted centre into a top-left corner: centre 3000 with
  // half 1250 gives 1750, while centre 500 stops at 0.
  const int32_t x0 = std::max(0, RoundToInt(X - half.x));
  const int32_t y0 = std::max(0, RoundToInt(Y - half.y));
  if (vert_.enabled) vert_.position = std::min(y0, vert_.Limit());
  if (horz_.enabled) horz_.position = std::min(x0, horz_.Limit());
  Sync();
}

bool TDisplayNavigation::CenterInDisplayRobust(double X, double Y)
{
  const TFloatPoint c = DisplayCentre();
  const TFloatPoint half = HalfExtent();
  // A point within 70% of the half extent on both axes leaves the view still: with centre 5000 and
  // half 1000, x may lie from 4300 to 5700.
  if (std::abs(X - c.x) <= 0.7 * half.x && std::abs(Y - c.y) <= 0.7 * half.y) return false;
  ZoomCenterInDisplay(mapping_.zoom, X, Y);
  return true;
}

bool TDisplayNavigation::PanDisplay(int32_t dx, int32_t dy)
{
  if (dx == 0 && dy == 0) return false;
  const TFloatPoint p0 = mapping_.DeviceToData(0, 0);
  const TFloatPoint p1 = mapping_.DeviceToData(dx, dy);
  const auto moved = [](const TScrollBarState& bar, double d) {
    if (!bar.enabled) return bar.position;
    // Subtracted because the content follows the drag: moving right by dx reveals data further
    // left.
    return std::clamp(RoundToInt(bar.position - d), 0, bar.Limit());
  };
  const int32_t x = moved(horz_, p1.x - p0.x);
  const int32_t y = moved(vert_, p1.y - p0.y);
  // At a limit the clamped position may equal the old one; false then reports that nothing moved.
  if (x == horz_.position && y == vert_.position) return false;
  horz_.position = x;
  vert_.position = y;
  Sync();
  return true;
}

void TDisplayNavigation::SetPanDisplay(TFloatPoint mapP, int32_t devX, int32_t devY,
                                       bool& overshootX, bool& overshootY)
{
  const TFloatPoint q0 = mapping_.DeviceToData(0, 0);
  const TFloatPoint q1 = mapping_.DeviceToData(devX, devY);
  const auto pan = [](TScrollBarState& bar, double wanted, bool& overshoot) {
    // A disabled bar leaves overshoot as the caller set it, so the caller must initialise both
    // flags.
    if (!bar.enabled) return;
    const int32_t position = RoundToInt(wanted);
    // Judged before clamping, since the clamped position can no longer show it.
    overshoot = position < 0 || position > bar.Limit();
    bar.position = std::clamp(position, 0, bar.Limit());
  };
  // Shifts the view until mapP lies under the device point: with the view at 1000, the pointer
  // over 1400 and mapP 1300, the new position is 900.
  pan(horz_, q0.x - (q1.x - mapP.x), overshootX);
  pan(vert_, q0.y - (q1.y - mapP.y), overshootY);
  Sync();
}

bool TDisplayNavigation::ZoomRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
  const double rw = std::abs(right - left);
  const double rh = std::abs(bottom - top);
  if (rw == 0 || rh == 0) return false;
  // The zoom at which the rectangle's tighter side spans the display on this monitor.
  const double lifeSize = 1000.0 * mapping_.unitsPerMM / mapping_.ppmm;
  const double w = mapping_.width, h = mapping_.height;
  // The smaller ratio limits the zoom. A 100 x 200 rectangle on 1000 x 800 pixels gives 10 and 4,
  // so height decides: with lifeSize 2500, 800 * 2500 / 200 = 10000.
  const double zoom = w / rw > h / rh ? h * lifeSize / rh : w * lifeSize / rw;
  const int32_t z = RoundToInt(std::clamp(zoom, double(MinZoom2D), double(MaxZoom2D)));
  // Taking the smaller coordinate first lets the rectangle be dragged from any corner.
  ZoomCenterInDisplay(z, std::min(left, right) + RoundToInt(rw / 2),
                      std::min(top, bottom) + RoundToInt(rh / 2));
  return true;
}

void TDisplayNavigation::FitAll()
{
  const double lifeSize = 1000.0 * mapping_.unitsPerMM / mapping_.ppmm;
  // The span from the first to the last pixel, as the scroll bars measure the view.
  const int32_t side = std::min(mapping_.width, mapping_.height) - 1;
  // Taking one per mille off after rounding makes the shorter side span slightly more than the
  // work area, so AdjustScrollBars disables the bars instead of leaving a sliver to scroll.
  ZoomCenterInDisplay(RoundToInt(side * lifeSize / WorkAreaSize) - 1, 0, 0);
}
