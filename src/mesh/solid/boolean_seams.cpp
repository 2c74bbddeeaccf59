// The rungs of a boolean's seam: for each band triangle of A the nearest pair of a vertex
// that stays on A's cut edge and one that stays on B's, then the deletion of the band and
// the removed pieces, after which the pairs name the renumbered vertices.

#include <limits>
#include <unordered_map>

#include "math/geometry/matrix_ops.h"
#include "mesh/solid/boolean_stages.h"

namespace boolean_stages {

namespace {

vector3 PositionOf(const TMeshSurface& m, int32_t v)
{
  const TMeshVertex& p = m.vertices[size_t(v)];
  return {p.x, p.y, p.z};
}

double SquaredDistance(const vector3& p, const vector3& q)
{
  double s = 0;
  for (size_t k = 0; k < 3; ++k) s += (double(p[k]) - q[k]) * (double(p[k]) - q[k]);
  return s;
}

// Whether a triangle around v (through twins from t) carries `label`.
bool TouchesLabel(const TMeshSurface& m, int32_t v, int32_t t, uint8_t label)
{
  T1DIntegerArray around;
  m.GetTriNeighbourhoodVertex(v, t, around);
  for (int32_t n : around)
    if (Label(m, n) == label) return true;
  return false;
}

}  // namespace

std::vector<int32_t> OtherSideSeamVertices(TBooleanWork& w, int32_t t)
{
  const TMeshSurface& m = w.m;
  std::vector<int32_t> found;
  const std::array<vectord3, 3> ct = Corners(m, t);
  ForEachBoxCandidate(w.bv, ct, [&](int32_t g) {
    if (Label(m, g) != LabelBBand || !TrianglesCross(Corners(m, g), ct)) return;
    for (int32_t l = 0; l < 3; ++l) {
      const int32_t v = m.edges[size_t(3 * g + l)].v;
      found.push_back(TouchesLabel(m, v, g, LabelBKept) ? v : -1);
    }
  });
  return found;
}

void BuildSeamPairs(TBooleanWork& w)
{
  TMeshSurface& m = w.m;
  std::vector<TPair>& pairs = w.pairs;
  pairs.clear();
  w.bv.Clear();
  w.bv.SetMaxTrisInLeaf(10);
  w.bv.BuildHierarchySelect(m.edges, m.vertices, m.groupingTris, LabelBBand, MatrixIdentity4x4D());
  // Each position of either side belongs to one pair at most: the closer one stays.
  std::unordered_map<TPositionKey, size_t, TPositionHash> onA, onB;
  for (int32_t t = 0; t < m.TriangleCount(); ++t) {
    if (Label(m, t) != LabelABand) continue;
    const std::vector<int32_t> other = OtherSideSeamVertices(w, t);
    double best = std::numeric_limits<float>::max();
    TPair pair;
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t a = m.edges[size_t(3 * t + k)].v;
      if (!TouchesLabel(m, a, t, LabelAKept)) continue;
      for (int32_t b : other) {
        if (b < 0) continue;
        const double d = SquaredDistance(PositionOf(m, a), PositionOf(m, b));
        if (d < best)
          best = d, pair.vidx = {a, b}, pair.coord = {PositionOf(m, a), PositionOf(m, b)};
      }
    }
    if (pair.vidx[0] < 0) continue;
    const TPositionKey ka = KeyOf(pair.coord[0]), kb = KeyOf(pair.coord[1]);
    const auto ma = onA.find(ka), mb = onB.find(kb);
    if (ma != onA.end() && mb != onB.end()) continue;
    if (ma == onA.end() && mb == onB.end()) {
      onA[ka] = onB[kb] = pairs.size();
      pairs.push_back(pair);
      continue;
    }
    const size_t i = ma != onA.end() ? ma->second : mb->second;
    TPair& old = pairs[i];
    if (SquaredDistance(old.coord[0], old.coord[1]) <= best) continue;
    onA.erase(KeyOf(old.coord[0]));
    onB.erase(KeyOf(old.coord[1]));
    old = pair;
    onA[ka] = onB[kb] = i;
  }
  w.bv.Clear();
  w.Step();
}

std::vector<int32_t> RemoveBandAndPieces(TBooleanWork& w, bool& ok)
{
  TMeshSurface& m = w.m;
  const int32_t triangles = m.TriangleCount();
  std::vector<bool> gone(size_t(triangles), false);
  std::vector<int32_t> newTri(size_t(triangles), -1), newVertex(m.vertices.size(), -1);
  for (int32_t t = 0; t < triangles; ++t) {
    const uint8_t l = Label(m, t);
    gone[size_t(t)] = l == LabelAGone || l == LabelABand || l == LabelBGone || l == LabelBBand;
  }
  // Surviving triangles and the vertices they use keep their order.
  int32_t kept = 0;
  std::vector<int32_t> cut;
  for (int32_t t = 0; t < triangles; ++t) {
    if (gone[size_t(t)]) continue;
    newTri[size_t(t)] = kept++;
    for (int32_t k = 0; k < 3; ++k) {
      const TMeshEdge& he = m.edges[size_t(3 * t + k)];
      newVertex[size_t(he.v)] = 0;
      if (he.e >= 0 && gone[size_t(he.e / 3)]) cut.push_back(3 * t + k);
    }
  }
  int32_t used = 0;
  for (int32_t& v : newVertex)
    if (v == 0) v = used++;
  ok = m.DeleteTriangles(gone);
  if (!ok) return {};
  for (int32_t& h : cut) h = 3 * newTri[size_t(h / 3)] + h % 3;
  for (TPair& pair : w.pairs)
    for (int32_t& v : pair.vidx) v = newVertex[size_t(v)];
  w.Step();
  w.Step();
  return cut;
}

}  // namespace boolean_stages
