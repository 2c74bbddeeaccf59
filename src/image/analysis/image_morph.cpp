/*
 * Warps an image by working backwards: each target pixel is mapped to a source position, which is
 * then sampled bilinearly, so the result has no holes. Two of the methods share a displacement
 * field built from pairs of landmark segments, one evaluating it at each pixel and the other only
 * at block corners. The third maps through triangles spanned by the landmarks. All of them report
 * to the checkpoint as rows advance and give up as soon as it returns false.
 */
#include "image/analysis/image_morph.h"

#include <algorithm>
#include <cmath>

#include "framework/translation/resource_string.h"
#include "math/geometry/delaunay.h"
#include "platform/bitmap.h"
#include "platform/bitmap_utilities.h"

namespace {

const ResourceString SLinear{"image_morph.SLinear", "Linear"};
const ResourceString SSCurve{"image_morph.SSCurve", "S-curve"};
const ResourceString SExponential{"image_morph.SExponential", "Exponential"};
const ResourceString STriangle{"image_morph.STriangle", "Triangle interpolation"};

double Distance(const vectord3& a, const vectord3& b)
{
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// The linear weight turns negative beyond the reach, and the caller drops weights not above 0,
// which makes reach a cutoff: with reach 130, distance 65 weighs 0.5 and 195 nothing. The last
// form gives tiny numbers whose ratios alone matter; with offset 500 and exponent 20, a segment 50
// pixels away weighs about 0.15 of one at distance 0.
double Weight(const TMorphSettings& s, double d)
{
  switch (s.warpFunction) {
    case 0: return s.reach > 0 ? 1 - d / s.reach : 0;
    case 1: return s.width > 0 ? std::exp(-d * d / (s.width * s.width)) : 0;
    default: return std::pow(1 / (d + s.offset), s.exponent);
  }
}

// An empty checkpoint means that the warp cannot be stopped.
bool Continue(const TMorphCheckpoint& checkpoint, int32_t position, int32_t max)
{
  return !checkpoint || checkpoint(position, max);
}

bool FullField(const Bitmap& source, Bitmap& target, const TMorphPoints& start,
               const TMorphPoints& end, const TMorphSettings& settings,
               const TMorphCheckpoint& checkpoint)
{
  const int w = target.Width(), h = target.Height();
  int32_t position = 0;
  for (int y = 0; y < h; ++y) {
    uint32_t* line = target.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const vectord2 p = MorphMapPoint(start, end, settings, {double(x), double(y)});
      // Only negative coordinates are clamped here; those past the right or bottom edge go to the
      // sampler as they are.
      line[x] = BitmapPixelBilinear(source, std::max(p[0], 0.0), std::max(p[1], 0.0));
    }
    if (y % 4 == 0) {
      position += 4;
      if (!Continue(checkpoint, position, h)) return false;
    }
  }
  return true;
}

bool GridField(const Bitmap& source, Bitmap& target, const TMorphPoints& start,
               const TMorphPoints& end, const TMorphSettings& settings,
               const TMorphCheckpoint& checkpoint)
{
  const int w = target.Width(), h = target.Height();
  const int n = std::max(settings.blockSize, 1);
  // Corners are rounded to whole source pixels. Neighbouring blocks compute a shared corner from
  // the same coordinates, so they agree on it.
  auto mapped = [&](int x, int y) {
    const vectord2 p = MorphMapPoint(start, end, settings, {double(x), double(y)});
    return vectord2{std::nearbyint(p[0]), std::nearbyint(p[1])};
  };
  int32_t position = 0;
  // Stopping before h - 1 keeps y1 above y0, and likewise x1 above x0, so the divisions for fy and
  // fx are never by 0. Blocks share their border pixels, which are interpolated from the same two
  // corners on either side, so no seam appears.
  for (int y0 = 0; y0 < h - 1; y0 += n) {
    const int y1 = std::min(y0 + n, h - 1);
    for (int x0 = 0; x0 < w - 1; x0 += n) {
      const int x1 = std::min(x0 + n, w - 1);
      const vectord2 tl = mapped(x0, y0), tr = mapped(x1, y0);
      const vectord2 bl = mapped(x0, y1), br = mapped(x1, y1);
      for (int y = y0; y <= y1; ++y) {
        const double fy = double(y - y0) / (y1 - y0);
        uint32_t* line = target.ScanLine(y);
        for (int x = x0; x <= x1; ++x) {
          const double fx = double(x - x0) / (x1 - x0);
          double src[2];
          for (int k = 0; k < 2; ++k)
            src[k] =
                (1 - fy) * ((1 - fx) * tl[k] + fx * tr[k]) + fy * ((1 - fx) * bl[k] + fx * br[k]);
          line[x] = BitmapPixelBilinear(source, src[0], src[1]);
        }
      }
    }
    if (!Continue(checkpoint, ++position, h / n)) return false;
  }
  return true;
}

// Cross product of a - b and c - b: its sign tells on which side of the line through b and c point
// a lies, and it is 0 when the three are collinear.
double Cross(const vectord2& a, const vectord2& b, const vectord2& c)
{
  return (a[0] - b[0]) * (c[1] - b[1]) - (a[1] - b[1]) * (c[0] - b[0]);
}

bool TriangleWarp(const Bitmap& source, Bitmap& target, const TMorphPoints& start,
                  const TMorphPoints& end, const TMorphCheckpoint& checkpoint)
{
  struct Pair {
    std::array<vectord2, 3> s, e;
    double area;
  };
  std::vector<Pair> tris;
  // The triangulation comes from the start landmarks, and the same indices pick the end corners. A
  // triangle with a corner missing from the end list, which may be shorter, is dropped.
  for (const auto& t : MorphTriangles(start)) {
    Pair p{};
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      const auto& sp = start[t[k]];
      const auto& ep = t[k] < static_cast<int>(end.size()) ? end[t[k]] : std::nullopt;
      if (!sp || !ep)
        ok = false;
      else {
        p.s[k] = {(*sp)[0], (*sp)[1]};
        p.e[k] = {(*ep)[0], (*ep)[1]};
      }
    }
    // A destination triangle with collinear corners has no barycentric coordinates.
    if (!ok) continue;
    p.area = Cross(p.e[2], p.e[0], p.e[1]);
    if (p.area != 0) tris.push_back(p);
  }
  const int w = target.Width(), h = target.Height();
  int32_t position = 0;
  for (int y = 0; y < h; ++y) {
    uint32_t* line = target.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const vectord2 p{double(x), double(y)};
      // A pixel outside all triangles keeps its own position and is copied unwarped.
      vectord2 src = p;
      for (const Pair& t : tris) {
        const double c1 = Cross(p, t.e[0], t.e[1]), c2 = Cross(p, t.e[1], t.e[2]);
        const double c3 = Cross(p, t.e[2], t.e[0]);
        // Both signs are accepted because the end landmarks may run either way round. Edges count
        // as inside, so a pixel on a shared edge takes the first triangle listed.
        if (!((c1 <= 0 && c2 <= 0 && c3 <= 0) || (c1 >= 0 && c2 >= 0 && c3 >= 0))) continue;
        // Barycentric weights: for end corners (0,0), (10,0), (0,10) and pixel (2,3), area is
        // -100, c2 is -50 and c3 is -20, giving 0.5, 0.2 and 0.3. The same weights applied to the
        // start corners give the source position.
        const double l1 = c2 / t.area, l2 = c3 / t.area, l3 = 1 - l1 - l2;
        src = {l1 * t.s[0][0] + l2 * t.s[1][0] + l3 * t.s[2][0],
               l1 * t.s[0][1] + l2 * t.s[1][1] + l3 * t.s[2][1]};
        break;
      }
      line[x] = BitmapPixelBilinear(source, src[0], src[1]);
    }
    if (y % 4 == 0) {
      position += 4;
      if (!Continue(checkpoint, position, h)) return false;
    }
  }
  return true;
}

}  // namespace

std::string WarpFunctionName(int32_t function)
{
  // The order must follow the numbering of warpFunction.
  const std::array<const ResourceString*, 4> names{&SLinear, &SSCurve, &SExponential, &STriangle};
  if (function < 0 || function >= static_cast<int32_t>(names.size())) return {};
  return names[static_cast<size_t>(function)]->str();
}

vectord2 MorphMapPoint(const TMorphPoints& start, const TMorphPoints& end,
                       const TMorphSettings& settings, const vectord2& point)
{
  const vectord3 x{point[0], point[1], 0};
  double sx = 0, sy = 0, sw = 0;
  const size_t count = std::min(start.size(), end.size());
  // Consecutive landmarks form the segments, so one missing entry removes both segments that touch
  // it.
  for (size_t m = 0; m + 1 < count; ++m) {
    if (!end[m] || !end[m + 1] || !start[m] || !start[m + 1]) continue;
    const vectord3 &p = *end[m], &q = *end[m + 1], &p2 = *start[m], &q2 = *start[m + 1];
    const double l = Distance(p2, q2);
    // A source segment without length has no direction, and l is a divisor below.
    if (l == 0) continue;
    const double dx = q[0] - p[0], dy = q[1] - p[1];
    const double j = dx * dx + dy * dy;
    double ddx, ddy, d;
    if (j != 0) {
      // u is the position along the end segment as a fraction, v the signed distance from it in
      // pixels; the same u and v are then laid off from the start segment. End segment
      // (0,0)-(10,0), start segment (0,0)-(0,20) and point (5,2) give u = 0.5, v = 2 and source
      // position (-2,10).
      const double u = ((x[0] - p[0]) * dx + (x[1] - p[1]) * dy) / j;
      const double v = (-dy * (x[0] - p[0]) + dx * (x[1] - p[1])) / std::sqrt(j);
      // Beyond either end of the segment, the distance is measured to the nearer end point.
      d = u > 0 && u < 1 ? std::abs(v) : Distance(u <= 0 ? p : q, x);
      const double ex = q2[0] - p2[0], ey = q2[1] - p2[1];
      ddx = p2[0] + u * ex - v * ey / l - x[0];
      ddy = p2[1] + u * ey + v * ex / l - x[1];
    } else {
      // A destination segment shrunk to a point acts as a point landmark: weighted by the
      // distance to it, it moves the point as the source segment's midpoint moved.
      d = Distance(p, x);
      ddx = (p2[0] + q2[0]) / 2 - p[0];
      ddy = (p2[1] + q2[1]) / 2 - p[1];
    }
    const double w = Weight(settings, d);
    if (!(w > 0)) continue;
    // The sum is divided by the plain weights, so squaring makes the displacement fade: a lone
    // segment of weight 0.5 moves the point by half its displacement. With function 2 a lone
    // segment moves it fully at any distance.
    const double f = settings.warpFunction == 2 ? w : w * w;
    sx += ddx * f;
    sy += ddy * f;
    sw += w;
  }
  if (sw > 0) return {point[0] + sx / sw, point[1] + sy / sw};
  return point;
}

std::vector<std::array<int, 3>> MorphTriangles(const TMorphPoints& start)
{
  std::vector<vectord2> pts;
  std::vector<int> index;
  for (size_t i = 0; i < start.size(); ++i)
    if (start[i]) {
      pts.push_back({(*start[i])[0], (*start[i])[1]});
      index.push_back(static_cast<int>(i));
    }
  std::vector<std::array<int, 3>> tris = DelaunayTriangles(pts);
  // The triangulation numbers only the entries that hold a point. With entry 1 empty, its points
  // 0, 1, 2 are list entries 0, 2, 3.
  for (auto& t : tris)
    for (int& k : t) k = index[k];
  return tris;
}

bool MorphBitmap(const Bitmap& source, Bitmap& target, const TMorphPoints& start,
                 const TMorphPoints& end, const TMorphSettings& settings,
                 const TMorphCheckpoint& checkpoint)
{
  if (source.Empty() || target.Empty()) return true;
  // The triangle method is chosen before quality is looked at, so quality has no effect on it.
  if (settings.warpFunction == 3) return TriangleWarp(source, target, start, end, checkpoint);
  if (settings.quality != 0) return FullField(source, target, start, end, settings, checkpoint);
  return GridField(source, target, start, end, settings, checkpoint);
}
