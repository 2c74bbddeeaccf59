// The crossing band of a boolean: the triangles of each input that cross the other, found
// through a box hierarchy over one label and decided by exact orientation signs, then
// remeshed down to the seam width and found again until the remeshing adds nothing.

#include <cmath>
#include <unordered_map>

#include "framework/program/long_process.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/predicates.h"
#include "mesh/solid/boolean_stages.h"

namespace boolean_stages {

namespace {

// Hierarchy searches ask whether to go on once per this many searching triangles.
constexpr int32_t SearchesPerQuestion = 4096;
constexpr int32_t MaxRefinementRounds = 51;

// Triangles that meet the other surface only at a shared corner do not cross it, yet the
// surfaces pass through each other there: both fans of such a corner join the band, so that
// the band still divides each surface into pieces.
void MarkSharedCorners(TMeshSurface& m, uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
  std::unordered_map<TPositionKey, std::vector<int32_t>, TPositionHash> others;
  const auto corner = [&](int32_t t, int32_t k) {
    const TMeshVertex& v = m.vertices[size_t(m.edges[size_t(3 * t + k)].v)];
    return KeyOf({v.x, v.y, v.z});
  };
  for (int32_t t = 0; t < m.TriangleCount(); ++t)
    if (Label(m, t) == b || Label(m, t) == d)
      for (int32_t k = 0; k < 3; ++k) others[corner(t, k)].push_back(t);
  for (int32_t f = 0; f < m.TriangleCount(); ++f) {
    if (Label(m, f) != a && Label(m, f) != c) continue;
    for (int32_t k = 0; k < 3; ++k) {
      const auto shared = others.find(corner(f, k));
      if (shared == others.end()) continue;
      SetLabel(m, f, c);
      for (int32_t g : shared->second) SetLabel(m, g, d);
    }
  }
}

}  // namespace

bool TrianglesCross(const std::array<vectord3, 3>& g, const std::array<vectord3, 3>& f)
{
  return TriTriIntersectRobust(g[0], g[1], g[2], f[0], f[1], f[2]);
}

bool TBooleanWork::Step()
{
  if (!LongProcessStep(gauge, ++position)) stopped = true;
  return !stopped;
}

bool MarkIntersectingTriangles(TBooleanWork& w, uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
  TMeshSurface& m = w.m;
  w.bv.Clear();
  w.bv.SetMaxTrisInLeaf(10);
  w.bv.BuildHierarchySelect(m.edges, m.vertices, m.groupingTris, b, MatrixIdentity4x4D());
  bool found = false;
  const int32_t n = m.TriangleCount();
  int32_t searched = 0;
  for (int32_t f = 0; f < n && !w.bv.Nodes().empty(); ++f) {
    if (Label(m, f) != a) continue;
    if (++searched % SearchesPerQuestion == 0 && !LongProcessGoOn()) {
      w.stopped = true;
      break;
    }
    const std::array<vectord3, 3> cf = Corners(m, f);
    ForEachBoxCandidate(w.bv, cf, [&](int32_t g) {
      const uint8_t lg = Label(m, g);
      if ((lg != b && lg != d) || !TrianglesCross(Corners(m, g), cf)) return;
      SetLabel(m, f, c);
      SetLabel(m, g, d);
      found = true;
    });
  }
  w.bv.Clear();
  if (found && !w.stopped) MarkSharedCorners(m, a, b, c, d);
  return found;
}

double RmsEdgeLengthOfLabel(const TMeshSurface& m, uint8_t label)
{
  double sum = 0;
  int64_t count = 0;
  for (int32_t t = 0; t < m.TriangleCount(); ++t) {
    if (Label(m, t) != label) continue;
    const std::array<vectord3, 3> c = Corners(m, t);
    for (const auto& [p, q] : {std::pair{0, 1}, std::pair{2, 1}, std::pair{0, 2}}) {
      double s = 0;
      for (size_t k = 0; k < 3; ++k)
        s += (c[size_t(p)][k] - c[size_t(q)][k]) * (c[size_t(p)][k] - c[size_t(q)][k]);
      sum += s;
    }
    count += 3;
  }
  return count == 0 ? 0.0 : std::sqrt(sum / double(count));
}

bool RefineBands(TBooleanWork& w, double seamLen)
{
  TMeshSurface& m = w.m;
  const auto lengthOf = [&](uint8_t label) {
    const double r = RmsEdgeLengthOfLabel(m, label);
    return r == 0 ? seamLen : r;
  };
  const double target = std::min({lengthOf(LabelABand), lengthOf(LabelBBand), seamLen});
  int32_t newA = 1, newB = 1;
  for (int32_t round = 0; round < MaxRefinementRounds; ++round) {
    if (newA >= 1) {
      m.RefineRemeshMeshBoolean(LabelABand, float(target), newA);
      if (!w.Step()) return false;
    }
    if (newB >= 1) {
      m.RefineRemeshMeshBoolean(LabelBBand, float(target), newB);
      if (!w.Step()) return false;
    }
    // The band becomes former band and is found again among the former band only.
    for (int32_t t = 0; t < m.TriangleCount(); ++t) {
      switch (Label(m, t)) {
        case LabelAKept: SetLabel(m, t, LabelA); break;
        case LabelABand: SetLabel(m, t, LabelAKept); break;
        case LabelBKept: SetLabel(m, t, LabelB); break;
        case LabelBBand: SetLabel(m, t, LabelBKept); break;
        default: break;
      }
    }
    MarkIntersectingTriangles(w, LabelAKept, LabelBKept, LabelABand, LabelBBand);
    if (w.stopped || !w.Step()) return false;
    if (newA < 1 && newB < 1) break;
  }
  return true;
}

}  // namespace boolean_stages
