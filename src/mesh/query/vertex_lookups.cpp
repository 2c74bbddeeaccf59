// Nearest vertices and isoline points through the kd-tree, the first triangle on a
// line, edge steps from the boundary and extreme vertices along a direction.

#include <cfloat>
#include <cmath>

#include "math/geometry/predicates.h"
#include "math/geometry/vector_ops.h"
#include "mesh/query/mesh_frames.h"
#include "mesh/spatial/kd_tree.h"

using namespace mesh_query;

int32_t TMeshSurface::ClosestVertexIdx(double x, double y, double z, const vector3& nv, double& theDistance,
                                       int32_t searchExact) const
{
  switch (searchExact) {
  case 0: return theKdTree->SearchANN(x, y, z, theDistance, vertices, theMatrix);
  case 1: return theKdTree->SearchPerturbationANN(x, y, z, theDistance, vertices, theMatrix);
  case 2: return theKdTree->SearchExactNN(x, y, z, vector3{0, 0, 0}, theDistance, vertices, theMatrix);
  default: return theKdTree->SearchExactNN(x, y, z, nv, theDistance, vertices, theMatrix);
  }
}

int32_t TMeshSurface::ClosestIsoPointIdx(double x, double y, double z, double& theDistance,
                                         int32_t searchExact) const
{
  switch (searchExact) {
  case 0: return theKdTree->SearchANN(x, y, z, theDistance, isoLinePoints, theMatrix);
  case 1: return theKdTree->SearchPerturbationANN(x, y, z, theDistance, isoLinePoints, theMatrix);
  default: return theKdTree->SearchExactNN(x, y, z, theDistance, isoLinePoints, theMatrix);
  }
}

int32_t TMeshSurface::LineIntersection(const vector3& thePt, const vector3& theDir, uint8_t flag, int32_t tri,
                                       vector3& foundPt) const
{
  const TMatrix4d inverse = MatrixInverse4x4D(theMatrix);
  const vector3 p = ProjectS(Widen(thePt), inverse);
  vector3 d;
  if (flag & 1)
    d = VectorLength3S(scannerDir) != 0 ? scannerDir : vector3{0, 0, 1};
  else
    d = MatrixTransformDirection3S(theDir, inverse);
  const int32_t first = tri < 0 ? 0 : tri, last = tri < 0 ? TriangleCount() - 1 : tri;
  for (int32_t t = first; t <= last; ++t) {
    const vector3 p0 = PosS(*this, 3 * t), e1 = VectorSub3S(PosS(*this, 3 * t + 1), p0),
                  e2 = VectorSub3S(PosS(*this, 3 * t + 2), p0), n = VectorCross3S(e1, e2);
    if (VectorLength3S(n) < 1e-8f) continue;
    const float b = VectorDot3S(n, d);
    if (std::fabs(b) < 1e-8f) continue;
    const float s = -VectorDot3S(n, VectorSub3S(p, p0)) / b;
    foundPt = VectorAdd3S(p, VectorScale3S(d, s));
    const vector3 w = VectorSub3S(foundPt, p0);
    const float uu = VectorDot3S(e1, e1), uv = VectorDot3S(e1, e2), vv = VectorDot3S(e2, e2),
                wu = VectorDot3S(w, e1), wv = VectorDot3S(w, e2), D = uv * uv - uu * vv;
    const float a = (uv * wv - vv * wu) / D;
    if (a < 0 || a > 1) continue;
    const float c = (uv * wu - uu * wv) / D;
    if (c < 0 || a + c > 1) continue;
    foundPt = ProjectS(Widen(foundPt), theMatrix);
    return s < 0 ? -1 : 1;
  }
  return 0;
}

void TMeshSurface::EdgesFromBoundary(T1DByteVector& distArray) const
{
  std::fill(distArray.begin(), distArray.end(), uint8_t(255));
  if (distArray.size() != vertices.size()) return;
  for (size_t h = 0; h < edges.size(); ++h) {
    if (edges[h].e != TwinOpen) continue;
    distArray[edges[h].v] = 0;
    distArray[edges[MeshPrev(int32_t(h))].v] = 0;
  }
  auto relax = [&](int32_t from, int32_t to) {
    const uint8_t d = distArray[from];
    if (d == 255 || d + 1 >= distArray[to]) return false;
    distArray[to] = uint8_t(d + 1);
    return true;
  };
  bool changed = true;
  while (changed) {
    changed = false;
    for (size_t t = 0; 3 * t + 2 < edges.size(); ++t) {
      const int32_t a = edges[3 * t].v, b = edges[3 * t + 1].v, c = edges[3 * t + 2].v;
      changed |= relax(a, b);
      changed |= relax(a, c);
      changed |= relax(b, a);
      changed |= relax(b, c);
      changed |= relax(c, a);
      changed |= relax(c, b);
    }
  }
}

bool TMeshSurface::ExtremeAlongDir(const vectord3& theDir, int32_t theSelection, vectord3& foundPt,
                                   int32_t& vIdx) const
{
  if (vertices.empty()) return false;
  int32_t s = theSelection;
  if (s < 0 || s > MaxSelections || (s > 0 && !ContainsSelection(s))) s = 0;
  const vectord3 d = VectorNormalize3D(MatrixTransformDirection3D(theDir, MatrixInverse4x4D(theMatrix)));
  auto value = [&](int32_t v) {
    const TMeshVertex& p = vertices[v];
    return static_cast<float>(p.x * d[0] + p.y * d[1] + p.z * d[2]);
  };
  int32_t best = -1;
  auto consider = [&](int32_t v) {
    if (best < 0 || value(v) > value(best)) best = v;
  };
  if (s == 0) {
    for (int32_t v = 0; v < static_cast<int32_t>(vertices.size()); ++v) consider(v);
  } else {
    for (int32_t t = 0; t < TriangleCount(); ++t)
      if ((groupingTris[t] & 31) == s)
        for (int c = 0; c < 3; ++c) consider(edges[3 * t + c].v);
  }
  vIdx = best;
  foundPt = MatrixTransformPoint3D(vectord3{vertices[best].x, vertices[best].y, vertices[best].z}, theMatrix);
  return true;
}

bool TMeshSurface::ExtremeAlongDirOnPlane(const vectord3& theDir, const vectord3& thePos, const vectord3& thePlane,
                                          vectord3& foundPt) const
{
  const TMatrix4d inverse = MatrixInverse4x4D(theMatrix);
  const vectord3 dir = MatrixTransformDirection3D(theDir, inverse),
                 plane = MatrixTransformDirection3D(thePlane, inverse),
                 pos = MatrixTransformPoint3D(thePos, inverse);
  const vectord3 along = VectorSub3D(dir, VectorScale3D(plane, VectorDot3D(dir, plane) / VectorDot3D(plane, plane)));
  if (VectorLength3D(along) == 0) return false;
  const vectord3 u = VectorNormalize3D(along);
  const vectord3 pb = VectorAdd3D(pos, u), pc = VectorAdd3D(pos, VectorCross3D(plane, u));
  // Of the points where an edge crosses the plane, the one farthest along u.
  bool found = false;
  double bestValue = 0;
  vectord3 best{};
  for (size_t h = 0; h < edges.size(); ++h) {
    const vectord3 a = PosD(*this, MeshPrev(int32_t(h))), b = PosD(*this, int32_t(h));
    const int sa = Orient3DSign(pos, pb, pc, a), sb = Orient3DSign(pos, pb, pc, b);
    if (sa == sb && sa != 0) continue;
    const double da = VectorDot3D(VectorSub3D(a, pos), plane), db = VectorDot3D(VectorSub3D(b, pos), plane);
    const double f = da == db ? 0.0 : da / (da - db);
    const vectord3 x = VectorAdd3D(a, VectorScale3D(VectorSub3D(b, a), f));
    const double value = VectorDot3D(x, u);
    if (!found || value > bestValue) {
      found = true;
      bestValue = value;
      best = x;
    }
  }
  if (found) foundPt = MatrixTransformPoint3D(best, theMatrix);
  return found;
}
