// Which pieces of a boolean survive: each piece bordering the band is seeded next to it,
// its corners vote on which side of the crossing triangle of the other surface they lie,
// and the vote with the mode labels the whole piece retained or removed.

#include <deque>
#include <limits>
#include <unordered_set>

#include "math/geometry/predicates.h"
#include "mesh/solid/boolean_stages.h"

namespace boolean_stages {

namespace {

// What one input's phase looks for and writes.
struct TPhase {
  uint8_t plain;  // the label of a seed
  uint8_t ownBand;  // the label of the seed's neighbour
  uint8_t otherBand;  // the label of the partner
  uint8_t kept, gone;
};

vectord3 Centroid(const TMeshSurface& m, int32_t t)
{
  const std::array<vectord3, 3> c = Corners(m, t);
  return {(c[0][0] + c[1][0] + c[2][0]) * 0.3333, (c[0][1] + c[1][1] + c[2][1]) * 0.3333,
          (c[0][2] + c[1][2] + c[2][2]) * 0.3333};
}

double SquaredDistance(const vectord3& p, const vectord3& q)
{
  return (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
         (p[2] - q[2]) * (p[2] - q[2]);
}

// The first triangle labelled phase.plain with a band neighbour not in `barren`, and that
// neighbour.
bool FindSeed(const TMeshSurface& m, const TPhase& phase, const std::unordered_set<int32_t>& barren,
              int32_t& seed, int32_t& neighbour)
{
  for (int32_t t = 0; t < m.TriangleCount(); ++t) {
    if (Label(m, t) != phase.plain) continue;
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t twin = m.edges[size_t(3 * t + k)].e;
      if (twin >= 0 && Label(m, twin / 3) == phase.ownBand && !barren.contains(twin / 3)) {
        seed = t, neighbour = twin / 3;
        return true;
      }
    }
  }
  return false;
}

// The band triangle of the other surface crossing `neighbour` with the nearest centroid
// (the lowest index among equals); -1 when none crosses it.
int32_t FindPartner(const TMeshSurface& m, const TPhase& phase, int32_t neighbour)
{
  const std::array<vectord3, 3> cn = Corners(m, neighbour);
  const vectord3 c = Centroid(m, neighbour);
  double best = std::numeric_limits<float>::max();
  int32_t partner = -1;
  for (int32_t u = 0; u < m.TriangleCount(); ++u) {
    if (Label(m, u) != phase.otherBand || !TrianglesCross(Corners(m, u), cn)) continue;
    const double d = SquaredDistance(Centroid(m, u), c);
    if (d < best) best = d, partner = u;
  }
  return partner;
}

bool ClassifyPhase(TBooleanWork& w, const TPhase& phase)
{
  TMeshSurface& m = w.m;
  int32_t seed = -1, neighbour = -1;
  // Band triangles that cross nothing (joined at a shared corner) cannot decide a vote: the
  // seed is sought again beside another band triangle.
  std::unordered_set<int32_t> barren;
  while (FindSeed(m, phase, barren, seed, neighbour)) {
    const int32_t partner = FindPartner(m, phase, neighbour);
    if (partner < 0) {
      barren.insert(neighbour);
      continue;
    }
    const std::array<vectord3, 3> u = Corners(m, partner);
    int32_t vote = 0;
    for (const vectord3& corner : Corners(m, seed)) vote += Orient3DSign(u[0], u[1], u[2], corner);
    // A negative vote: the seed lies mostly on the side the partner faces, outside it.
    const bool outside = vote < 0;
    const bool keep = w.mode == 0 ? outside : !outside;
    FloodLabel(m, seed, keep ? phase.kept : phase.gone);
    if (!w.Step()) return false;
  }
  return true;
}

}  // namespace

int32_t FloodLabel(TMeshSurface& m, int32_t seed, uint8_t label)
{
  SetLabel(m, seed, label);
  std::deque<int32_t> queue{seed};
  int32_t labelled = 1;
  while (!queue.empty()) {
    const int32_t t = queue.front();
    queue.pop_front();
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t twin = m.edges[size_t(3 * t + k)].e;
      if (twin < 0) continue;
      const int32_t n = twin / 3;
      // A flood stops at triangles whose label has every bit of its own: its band, and
      // for a retaining flood the former band as well.
      if ((m.groupingTris[size_t(n)] & label) == label) continue;
      SetLabel(m, n, label);
      queue.push_back(n);
      ++labelled;
    }
  }
  return labelled;
}

bool ClassifyPieces(TBooleanWork& w)
{
  return ClassifyPhase(w, {LabelB, LabelBBand, LabelABand, LabelBKept, LabelBGone}) &&
         ClassifyPhase(w, {LabelA, LabelABand, LabelBBand, LabelAKept, LabelAGone});
}

}  // namespace boolean_stages
