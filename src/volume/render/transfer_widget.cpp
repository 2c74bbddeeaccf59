// Construction, defaults, control-point editing, cursors and dragging of a widget.
#include "volume/render/transfer_widget.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;

tagRGBTRIPLE Rgb(uint8_t r, uint8_t g, uint8_t b)
{
  tagRGBTRIPLE c;
  c.rgbtRed = r;
  c.rgbtGreen = g;
  c.rgbtBlue = b;
  return c;
}

int32_t RoundToPixel(double v)
{
  return static_cast<int32_t>(std::nearbyint(v));
}

// Inserts a point after idx (between the last two when idx is the last), halfway to
// its successor and carrying idx's value.
template <class T>
void InsertPoint(std::vector<T>& values, std::vector<float>& pos, int32_t& count, int32_t idx)
{
  // count has to equal the length of both vectors, because idx is checked against count alone.
  if (count < 2 || idx < 0 || idx >= count) return;
  // The last point has no successor: with 4 points, idx 3 becomes 2 and the new point lands
  // between the old points 2 and 3.
  if (idx == count - 1) idx = count - 2;
  // The sub-part codes leave room for 50 points of each sort (100..149 and 150..199); more would
  // run into the next range.
  if (count >= TTransferWidget::MaxControlPoints) return;
  const auto i = static_cast<size_t>(idx);
  // Points at 0.2 and 0.8 give 0.5, so the positions stay in ascending order.
  const auto newPos = static_cast<float>(pos[i] + (double(pos[i + 1]) - pos[i]) / 2);
  values.insert(values.begin() + idx + 1, values[i]);
  pos.insert(pos.begin() + idx + 1, newPos);
  ++count;
}

template <class T>
void RemovePoint(std::vector<T>& values, std::vector<float>& pos, int32_t& count, int32_t idx)
{
  // The first and last points cannot be removed, which also keeps at least two points, the fewest
  // that form a segment.
  if (idx <= 0 || idx >= count - 1) return;
  values.erase(values.begin() + idx);
  pos.erase(pos.begin() + idx);
  --count;
}

// Moves inner point i along x by dx cells, at least one cell from its neighbours.
void DragPosition(std::vector<float>& pos, int32_t i, int32_t dx, int32_t width)
{
  const auto n = static_cast<int32_t>(pos.size());
  // The end points keep their positions, and an inner point has a neighbour on both sides for the
  // limits below.
  if (i <= 0 || i >= n - 1 || width <= 0) return;
  const auto k = static_cast<size_t>(i);
  // Works in cells and converts back to a fraction: width 80, position 0.2 and dx 10 give 16 + 10
  // = 26, stored as 0.325.
  double e = double(width) * pos[k] + dx;
  e = std::max(e, double(width) * pos[k - 1] + 1);
  e = std::min(e, double(width) * pos[k + 1] - 1);
  pos[k] = static_cast<float>(e / width);
}

}  // namespace

TTransferWidget::TTransferWidget()
{
  // kind already holds twtBoxHorz from its member initialiser, which selects the branch taken in
  // IniToDefaults.
  IniToDefaults();
}

void TTransferWidget::IniToDefaults()
{
  // The meaning of aux depends on kind (ramp fractions for boxes, radii and angles for a slice),
  // so values of a former kind must not remain.
  aux.fill(0);
  origin = {87, 0};
  color = Rgb(255, 255, 255);
  secondColor = Rgb(255, 255, 0);
  width = 80;
  height = 100;
  dragMode = 0;
  transparency = 0.5f;
  drawOutlineOnly = false;
  // The counts and the vector lengths are set together; the add, delete and drag operations depend
  // on their agreement.
  numColors = 2;
  colors.resize(2);
  colorPos.resize(2);
  numAlphas = 4;
  alphas.resize(4);
  alphaPos.resize(4);
  switch (kind) {
    case twtBoxHorz:
    case twtBoxVert:
      aux[0] = 0.2f;
      aux[1] = 0.8f;
      break;
    case twtCircularSlice:
      // Inner and outer radius in cells, then start angle and span in degrees: the sector runs
      // from -80 to 80.
      aux[0] = 50;
      aux[1] = 70;
      aux[2] = -80;
      aux[3] = 160;
      break;
    case twtOneD:
      colors = {Rgb(255, 255, 0), Rgb(255, 0, 0)};
      colorPos = {0, 1};
      alphas = {0, 1, 1, 0};
      alphaPos = {0, 0.2f, 0.8f, 1};
      // Full strength, so that the opacities of the points apply unscaled.
      transparency = 1.0f;
      break;
  }
}

void TTransferWidget::AddColor(int32_t idx)
{
  if (kind == twtOneD) InsertPoint(colors, colorPos, numColors, idx);
}

void TTransferWidget::DeleteColor(int32_t idx)
{
  if (kind == twtOneD) RemovePoint(colors, colorPos, numColors, idx);
}

void TTransferWidget::AddTrans(int32_t idx)
{
  if (kind == twtOneD) InsertPoint(alphas, alphaPos, numAlphas, idx);
}

void TTransferWidget::DeleteTrans(int32_t idx)
{
  if (kind == twtOneD) RemovePoint(alphas, alphaPos, numAlphas, idx);
}

// The numbers are the sub-part codes that Draw puts into the pick colours, the same ones
// SetDragMode takes.
int32_t TTransferWidget::Cursor(int32_t subpart) const
{
  switch (subpart) {
    case 1:
    case 2:
    case 6: return crHSplit;
    case 3:
    case 4: return crVSplit;
    case 5:
    case 14: return crHandPoint;
    case 7:
    // The ramp lines of a vertical box lie across its height and move up and down; those of a
    // horizontal box move sideways.
    case 8: return kind == twtBoxVert ? crSizeNS : crSizeWE;
    case 9:
    case 10: return crSmallMover;
    case 11: return crMover;
    case 12:
    case 13: return crSizeWE;
    default: return subpart >= 100 && subpart <= 199 ? crHandPoint : crDefault;
  }
}

void TTransferWidget::SetDragMode(int32_t subpart)
{
  // Indexed by sub-part; entry 0 is a filler. The colour handles 5 and 14 map to modes 6 and 17,
  // for which Drag has no case, so dragging them changes nothing.
  static constexpr std::array<int32_t, 15> Modes{0,  2,  3,  5, 4,  6,  7, 11,
                                                 12, 13, 14, 1, 15, 16, 17};
  if (subpart >= 1 && subpart <= 14)
    dragMode = Modes[static_cast<size_t>(subpart)];
  else if (subpart >= 100 && subpart <= 199)
    dragMode = subpart;
  else
    dragMode = 0;
}

void TTransferWidget::Drag(int32_t dx, int32_t dy)
{
  const bool horz = kind == twtBoxHorz;
  const double S = horz ? width : height;
  const double d = horz ? dx : dy;
  const double endAngle = (aux[2] + aux[3]) * DegToRad;
  switch (dragMode) {
    case 1:
      origin.x += dx;
      origin.y += dy;
      if (kind == twtCircularSlice) {
        const double a0 = aux[2] * DegToRad, a1 = endAngle;
        const int32_t R = RoundToPixel(aux[1]);
        // The top limit uses the whole outer radius whatever the angles are: with radius 70 an
        // origin at y = 200 is pulled down to 185.
        if (origin.y + R > 255) origin.y = 255 - R;
        const int32_t yLow =
            RoundToPixel(std::min(origin.y + aux[0] * std::cos(a0), origin.y + aux[0] * std::cos(a1)));
        if (yLow < 0) origin.y -= yLow;
        // Whether the inner or the outer corner reaches further left depends on the sign of the
        // start angle, so both are compared; the right side does the same with the end angle.
        const int32_t xLow =
            RoundToPixel(std::min(origin.x + aux[0] * std::sin(a0), origin.x + aux[1] * std::sin(a0)));
        if (xLow < 0) origin.x -= xLow;
        const int32_t xHigh =
            RoundToPixel(std::max(origin.x + aux[0] * std::sin(a1), origin.x + aux[1] * std::sin(a1)));
        if (xHigh > 255) origin.x -= xHigh - 255;
      } else {
        origin.x = std::max(origin.x, 0);
        origin.y = std::max(origin.y, 0);
        // Shifts the box back and keeps its size: width 80 at x = 190 returns to 175.
        if (origin.x + width > 255) origin.x = 255 - width;
        if (origin.y + height > 255) origin.y = 255 - height;
      }
      break;
    case 2: {
      // The right edge stays where it is and the width absorbs the move. From origin 87 and width
      // 80, dx = 100 stops at origin 165 with width 2.
      const int32_t right = origin.x + width;
      origin.x = std::min(std::max(origin.x + dx, 0), right - 2);
      width = right - origin.x;
      break;
    }
    case 3:
      width = std::max(width + dx, 2);
      if (origin.x + width > 255) width = 255 - origin.x;
      break;
    case 4: {
      // y points upwards, so this mode moves the lower edge while the top stays fixed.
      const int32_t top = origin.y + height;
      origin.y = std::min(std::max(origin.y + dy, 0), top - 2);
      height = top - origin.y;
      break;
    }
    case 5:
      height = std::max(height + dy, 2);
      if (origin.y + height > 255) height = 255 - origin.y;
      break;
    case 7:
      if (width > 0) {
        // The handle slides along the width: at width 80 and 0.5, dx = 20 gives 60 cells, or 0.75.
        const double c = std::clamp(double(width) * transparency + dx, 0.0, double(width));
        transparency = static_cast<float>(c / width);
      }
      break;
    case 11:
      if ((kind == twtBoxHorz || kind == twtBoxVert) && S > 0) {
        // The first ramp point stays one cell below the second and one cell from the start: with S
        // = 80, aux 0.2 and 0.8, a move of 60 stops at 63, stored as 0.7875.
        double c = S * aux[0] + d;
        if (c > S * aux[1] - 1) c = S * aux[1] - 1;
        if (c < 1) c = 1;
        aux[0] = static_cast<float>(c / S);
      }
      break;
    case 12:
      if ((kind == twtBoxHorz || kind == twtBoxVert) && S > 0) {
        double f = S * aux[1] + d;
        if (f > S - 1) f = S - 1;
        if (S * aux[0] + 1 > f) f = S * aux[0] + 1;
        aux[1] = static_cast<float>(f / S);
      }
      break;
    case 13:
      // Moves the handle from its place at the end angle, then takes its new distance from the
      // origin as the radius; the angle is not changed. At 90 degrees and radius 50, a move of (3,
      // 4) gives hypot(53, 4), about 53.15.
      aux[0] = static_cast<float>(
          std::hypot(aux[0] * std::sin(endAngle) + dx, aux[0] * std::cos(endAngle) + dy));
      if (aux[0] > aux[1] - 0.5f) aux[0] = aux[1] - 0.5f;
      break;
    case 14:
      aux[1] = static_cast<float>(
          std::hypot(aux[1] * std::sin(endAngle) + dx, aux[1] * std::cos(endAngle) + dy));
      if (aux[0] + 0.5f > aux[1]) aux[1] = aux[0] + 0.5f;
      break;
    case 15: {
      // One cell of mouse travel is one degree. The end angle is held, so -80 with span 160 and dx
      // = 10 becomes -70 with span 150.
      const float end = aux[2] + aux[3];
      aux[2] = std::min(std::clamp(aux[2] + float(dx), -90.0f, 90.0f), end);
      aux[3] = end - aux[2];
      break;
    }
    case 16:
      aux[3] = std::max(aux[3] + float(dx), 0.0f);
      if (aux[2] + aux[3] > 90) aux[3] = 90 - aux[2];
      break;
    default:
      if (dragMode >= 100 && dragMode <= 149) {
        DragPosition(colorPos, dragMode - 100, dx, width);
      } else if (dragMode >= 150 && dragMode <= 199) {
        const int32_t j = dragMode - 150;
        if (j >= numAlphas || height <= 0) break;
        DragPosition(alphaPos, j, dx, width);
        float& a = alphas[static_cast<size_t>(j)];
        // Draw spreads opacity 0..1 over 80 percent of the height, so this divisor keeps the point
        // under the mouse: height 100 and dy 20 add 0.25. End points change here too, although
        // their position is fixed.
        a = static_cast<float>(std::clamp(a + dy / (height * 0.8), 0.0, 1.0));
      }
      break;
  }
}
