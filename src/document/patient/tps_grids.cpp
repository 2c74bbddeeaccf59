/*
 * Builds the flat line grids drawn for a thin-plate spline and warps points by that spline.
 * BuildTPSGrids boxes the reference points, lets Layout choose spacing and line counts for each
 * visible grid, and has AddGrid append the points and lines. The grids come out undeformed;
 * CalculateTPSGrid is the separate step that moves a set of points.
 */
#include "document/patient/tps_grids.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/patient/rad_child.h"
#include "math/linalg/thin_plate_spline.h"

namespace {

// The reference box, kept in single precision.
struct TGridBox {
  std::array<float, 3> lo{};
  std::array<float, 3> hi{};
};

TGridBox ReferenceBox(const T2DRealArray& reference)
{
  TGridBox box;
  box.lo.fill(std::numeric_limits<float>::max());
  // The lowest float is -max(); min() is the smallest positive normal value and would spoil boxes
  // with negative coordinates.
  box.hi.fill(-std::numeric_limits<float>::max());
  for (const auto& row : reference) {
    for (size_t c = 0; c < 3; ++c) {
      // A missing column counts as 0, so two-column references lie in the plane z = 0.
      const auto v = static_cast<float>(c < row.size() ? row[c] : 0.0);
      box.lo[c] = std::min(box.lo[c], v);
      box.hi[c] = std::max(box.hi[c], v);
    }
  }
  return box;
}

// The box coordinates (first, second, third) of each plane: X-Y, X-Z, Y-Z.
constexpr std::array<std::array<int, 3>, 3> PlaneAxes{{{0, 1, 2}, {0, 2, 1}, {1, 2, 0}}};

struct TGridLayout {
  double step1 = 0;
  double step2 = 0;
  int32_t lines1 = 0;
  int32_t lines2 = 0;
};

TGridLayout Layout(const TTPSGridRec& grid, double a, double b, double margin)
{
  TGridLayout out;
  const double s = std::sqrt(a * b);
  // A plane in which the box has no area keeps zero lines, which BuildTPSGrids takes as a sign to
  // skip the grid. The negated test also catches NaN.
  if (!(s > 0)) return out;
  // The margin is a share of the geometric mean of the sides, and the same length is added to
  // both. Sides 40 and 90 give s = 60; a margin of 0.1 makes them 46 and 96, and S = 66.
  const double m = s * margin;
  const double S = s + m;
  a += m;
  b += m;
  if (grid.squareLines) {
    // Square cells take their size from numOfLinesX alone. With 12 lines the step is 66 / 11 = 6,
    // which gives 9 lines one way and 17 the other.
    out.step1 = grid.numOfLinesX > 1 ? S / (grid.numOfLinesX - 1) : S;
    out.step2 = out.step1;
  } else {
    out.step1 = grid.numOfLinesX > 1 ? a / (grid.numOfLinesX - 1) : a;
    out.step2 = grid.numOfLinesY > 1 ? b / (grid.numOfLinesY - 1) : b;
  }
  // Round to nearest, halves to even (the default rounding mode).
  out.lines1 = static_cast<int32_t>(std::nearbyint(a / out.step1)) + 1;
  out.lines2 = static_cast<int32_t>(std::nearbyint(b / out.step2)) + 1;
  return out;
}

void AddGrid(const TTPSGridRec& grid, const TGridLayout& g, const TGridBox& box,
             TTPSGridGeometry& out)
{
  const auto& ax = PlaneAxes[static_cast<size_t>(grid.axis)];
  // A negative count of intermediate points would divide by zero; it means none.
  const int32_t pieces = std::max(grid.numOfPoints, 0) + 1;
  const double sub1 = g.step1 / pieces;
  const double sub2 = g.step2 / pieces;
  const auto centre = [&](int c) {
    return double(box.lo[c]) + (double(box.hi[c]) - double(box.lo[c])) / 2;
  };
  // Rounding the line count can make the grid wider or narrower than the box with its margin, so
  // it is centred and the difference falls equally on both sides.
  const double start1 = centre(ax[0]) - (g.lines1 - 1) * g.step1 / 2;
  const double start2 = centre(ax[1]) - (g.lines2 - 1) * g.step2 / 2;
  const double third =
      double(box.lo[ax[2]]) + (double(box.hi[ax[2]]) - double(box.lo[ax[2]])) * grid.position;
  const auto addPoint = [&](double c1, double c2) {
    std::vector<double> p(3);
    p[ax[0]] = c1;
    p[ax[1]] = c2;
    p[ax[2]] = third;
    out.points.push_back(std::move(p));
  };
  const auto addLine = [&](int32_t count, auto pointAt) {
    const auto first = static_cast<int32_t>(out.points.size());
    for (int32_t k = 0; k < count; ++k) pointAt(k);
    // Both indices are inclusive.
    out.lines.push_back({first, static_cast<int32_t>(out.points.size()) - 1});
  };
  // Neighbouring pieces share their end points, hence the single extra one: 17 crossing lines with
  // 2 intermediate points make 16 * 3 + 1 = 49 points.
  const int32_t along1 = (g.lines2 - 1) * pieces + 1;
  for (int32_t i = 0; i < g.lines1; ++i)
    addLine(along1, [&](int32_t j) { addPoint(start1 + i * g.step1, start2 + j * sub2); });
  const int32_t along2 = (g.lines1 - 1) * pieces + 1;
  for (int32_t j = 0; j < g.lines2; ++j)
    addLine(along2, [&](int32_t i) { addPoint(start1 + i * sub1, start2 + j * g.step2); });
}

}  // namespace

bool TPSReferenceSpansXAndY(const T2DRealArray& reference)
{
  if (reference.empty()) return false;
  const TGridBox box = ReferenceBox(reference);
  return box.hi[0] > box.lo[0] && box.hi[1] > box.lo[1];
}

TTPSGridGeometry BuildTPSGrids(const std::vector<TTPSGridRec>& grids, const T2DRealArray& reference,
                               double margin)
{
  TTPSGridGeometry out;
  if (reference.empty()) return out;
  const TGridBox box = ReferenceBox(reference);
  std::array<double, 3> extent{};
  for (size_t c = 0; c < 3; ++c) extent[c] = double(box.hi[c]) - double(box.lo[c]);
  for (size_t idx = 0; idx < grids.size(); ++idx) {
    const TTPSGridRec& grid = grids[idx];
    if (!grid.visible || grid.axis < 0 || grid.axis > 2) continue;
    const auto& ax = PlaneAxes[static_cast<size_t>(grid.axis)];
    const TGridLayout layout = Layout(grid, extent[ax[0]], extent[ax[1]], margin);
    if (layout.lines1 == 0) continue;
    // The index is that of the caller's list, so it stays right when earlier grids are skipped.
    // endLine is one past the grid's last line.
    TTPSGridSpan span{static_cast<int32_t>(idx), static_cast<int32_t>(out.lines.size()), 0,
                      grid.color, grid.thickness};
    AddGrid(grid, layout, box, out);
    span.endLine = static_cast<int32_t>(out.lines.size());
    out.grids.push_back(span);
  }
  return out;
}

int32_t TRadChild::CalculateTPSGrid(int32_t theDims, const T2DRealArray& initPts,
                                    const T2DRealArray& targPts, T2DRealArray& affectedPts,
                                    double amount)
{
  T2DRealArray W;
  T2DRealArray work;
  if (TPSBuildMatrix(theDims, initPts, targPts, W, work) < 0) return -1;
  const size_t dims = theDims == 3 ? 3 : 2;
  // The work is done on a copy, so affectedPts is unchanged when -1 is returned.
  T2DRealArray warped = affectedPts;
  for (auto& p : warped) {
    p.resize(std::max<size_t>(p.size(), 3));
    std::array<double, 3> q{p[0], p[1], p[2]};
    TPSWarpPoint(theDims, p[0], p[1], p[2], q[0], q[1], q[2], initPts, W);
    for (size_t c = 0; c < dims; ++c) {
      // Amount blends from the old place (0) to the full warp (1): 10 warped to 14 with 0.25 gives
      // 11.
      p[c] += (q[c] - p[c]) * amount;
      // A coordinate that is not finite would be drawn or stored as garbage.
      if (!std::isfinite(p[c])) return -1;
    }
  }
  affectedPts = std::move(warped);
  return 0;
}
