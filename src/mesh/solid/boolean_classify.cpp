// Which pieces of a boolean survive: each piece bordering the band is seeded next to it,
// its corners vote on which side of the crossing triangle of the other surface they lie,
// and the vote with the mode labels the whole piece retained or removed. The seeds are
// sought in one pass over the triangles and the partners through a box hierarchy, so the
// work grows with the band, not with its square.

#include <deque>
#include <limits>
#include <unordered_set>

#include "math/geometry/matrix_ops.h"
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

vectord3 Centroid(const std::array<vectord3, 3>& c)
{
  return {(c[0][0] + c[1][0] + c[2][0]) * 0.3333, (c[0][1] + c[1][1] + c[2][1]) * 0.3333,
          (c[0][2] + c[1][2] + c[2][2]) * 0.3333};
}

double SquaredDistance(const vectord3& p, const vectord3& q)
{
  return (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
         (p[2] - q[2]) * (p[2] - q[2]);
}

// The first triangle from `from` on labelled phase.plain with a band neighbour not in
// `barren`, and that neighbour. Labels only leave phase.plain and `barren` only grows, so
// a triangle passed over once is never a seed later: each scan resumes where the last
// one stopped.
bool FindSeed(const TMeshSurface& m, const TPhase& phase, const std::unordered_set<int32_t>& barren,
              int32_t& from, int32_t& seed, int32_t& neighbour)
{
  for (; from < m.TriangleCount(); ++from) {
    if (Label(m, from) != phase.plain) continue;
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t twin = m.edges[size_t(3 * from + k)].e;
      if (twin >= 0 && Label(m, twin / 3) == phase.ownBand && !barren.contains(twin / 3)) {
        seed = from, neighbour = twin / 3;
        return true;
      }
    }
  }
  return false;
}

// The band triangle of the other surface crossing `neighbour` with the nearest centroid
// (the lowest index among equals); -1 when none crosses it. Needs w.bv over
// phase.otherBand.
int32_t FindPartner(const TBooleanWork& w, const TPhase& phase, int32_t neighbour)
{
  const TMeshSurface& m = w.m;
  const std::array<vectord3, 3> cn = Corners(m, neighbour);
  const vectord3 c = Centroid(cn);
  double best = std::numeric_limits<float>::max();
  int32_t partner = -1;
  ForEachBoxCandidate(w.bv, cn, [&](int32_t u) {
    if (Label(m, u) != phase.otherBand) return;
    const std::array<vectord3, 3> cu = Corners(m, u);
    const double d = SquaredDistance(Centroid(cu), c);
    if (d > best || (d == best && u > partner) || !TrianglesCross(cu, cn)) return;
    best = d, partner = u;
  });
  return partner;
}

// Labels the pieces of one input; pieces[0] tells whether one was retained, pieces[1]
// whether one was removed.
bool ClassifyPhase(TBooleanWork& w, const TPhase& phase, std::array<bool, 2>& pieces)
{
  TMeshSurface& m = w.m;
  w.bv.Clear();
  w.bv.SetMaxTrisInLeaf(10);
  w.bv.BuildHierarchySelect(m.edges, m.vertices, m.groupingTris, phase.otherBand,
                            MatrixIdentity4x4D());
  int32_t from = 0, seed = -1, neighbour = -1;
  // Band triangles that cross nothing (joined at a shared corner) cannot decide a vote: the
  // seed is sought again beside another band triangle.
  std::unordered_set<int32_t> barren;
  bool going = true;
  while (going && FindSeed(m, phase, barren, from, seed, neighbour)) {
    const int32_t partner = FindPartner(w, phase, neighbour);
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
    pieces[keep ? 0 : 1] = true;
    going = w.Step();
  }
  w.bv.Clear();
  return going;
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
  w.piecesOfA = w.piecesOfB = {};
  return ClassifyPhase(w, {LabelB, LabelBBand, LabelABand, LabelBKept, LabelBGone}, w.piecesOfB) &&
         ClassifyPhase(w, {LabelA, LabelABand, LabelBBand, LabelAKept, LabelAGone}, w.piecesOfA);
}

bool PiecesOnBothSides(const TBooleanWork& w)
{
  return w.piecesOfA[0] && w.piecesOfA[1] && w.piecesOfB[0] && w.piecesOfB[1];
}

}  // namespace boolean_stages
