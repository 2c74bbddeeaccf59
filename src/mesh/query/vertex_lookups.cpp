// Nearest vertices and isoline points through the kd-tree, the first triangle on a
// line, edge steps from the boundary and extreme vertices along a direction.

#include "mesh/query/vertex_lookups.h"

#include <cfloat>
#include <cmath>

#include "math/geometry/predicates.h"
#include "math/geometry/vector_ops.h"
#include "mesh/query/mesh_frames.h"
#include "mesh/spatial/kd_tree.h"

using namespace mesh_query;

// Both kd-tree lookups share theKdTree, so the tree must last have been built by ConstructKdTree
// for this one and by ConstructKdTreeIsoPoints for the other. The index returned refers to the
// array passed along with the query.
int32_t ClosestVertexIdx(const TMeshSurface& mesh, double x, double y, double z, const vector3& nv,
                         double& theDistance, int32_t searchExact)
{
  switch (searchExact) {
    case 0: return mesh.theKdTree->SearchANN(x, y, z, theDistance, mesh.vertices, mesh.theMatrix);
    case 1:
      return mesh.theKdTree->SearchPerturbationANN(x, y, z, theDistance, mesh.vertices,
                                                   mesh.theMatrix);
    // The zero vector stands in for nv, which turns the normal filter off.
    case 2:
      return mesh.theKdTree->SearchExactNN(x, y, z, vector3{0, 0, 0}, theDistance, mesh.vertices,
                                           mesh.theMatrix);
    default:
      return mesh.theKdTree->SearchExactNN(x, y, z, nv, theDistance, mesh.vertices, mesh.theMatrix);
  }
}

int32_t ClosestIsoPointIdx(const TMeshSurface& mesh, double x, double y, double z,
                           double& theDistance, int32_t searchExact)
{
  // Isoline points have no normal filter, so 2 and all other values share the exact search.
  switch (searchExact) {
    case 0:
      return mesh.theKdTree->SearchANN(x, y, z, theDistance, mesh.isoLinePoints, mesh.theMatrix);
    case 1:
      return mesh.theKdTree->SearchPerturbationANN(x, y, z, theDistance, mesh.isoLinePoints,
                                                   mesh.theMatrix);
    default:
      return mesh.theKdTree->SearchExactNN(x, y, z, theDistance, mesh.isoLinePoints,
                                           mesh.theMatrix);
  }
}

int32_t LineIntersection(const TMeshSurface& mesh, const vector3& thePt, const vector3& theDir,
                         uint8_t flag, int32_t tri, vector3& foundPt)
{
  const TMatrix4d inverse = MatrixInverse4x4D(mesh.theMatrix);
  const vector3 p = ProjectS(Widen(thePt), inverse);
  vector3 d;
  // scannerDir is used as it stands, in mesh coordinates, and a zero one is replaced by the z
  // axis. Only theDir has to be brought over from world coordinates.
  if (flag & 1)
    d = VectorLength3S(mesh.scannerDir) != 0 ? mesh.scannerDir : vector3{0, 0, 1};
  else
    d = MatrixTransformDirection3S(theDir, inverse);
  // A negative tri scans the whole mesh; tri = 7 makes first and last both 7, so just that
  // triangle is tested.
  const int32_t first = tri < 0 ? 0 : tri, last = tri < 0 ? mesh.TriangleCount() - 1 : tri;
  for (int32_t t = first; t <= last; ++t) {
    const vector3 p0 = PosS(mesh, 3 * t), e1 = VectorSub3S(PosS(mesh, 3 * t + 1), p0),
                  e2 = VectorSub3S(PosS(mesh, 3 * t + 2), p0), n = VectorCross3S(e1, e2);
    // The length of n is twice the triangle's area, so this drops slivers before the divisions by
    // b and D.
    if (VectorLength3S(n) < 1e-8f) continue;
    const float b = VectorDot3S(n, d);
    if (std::fabs(b) < 1e-8f) continue;
    const float s = -VectorDot3S(n, VectorSub3S(p, p0)) / b;
    // foundPt doubles as working storage in mesh coordinates, so it has meaning only when the
    // result is not 0.
    foundPt = VectorAdd3S(p, VectorScale3S(d, s));
    const vector3 w = VectorSub3S(foundPt, p0);
    const float uu = VectorDot3S(e1, e1), uv = VectorDot3S(e1, e2), vv = VectorDot3S(e2, e2),
                wu = VectorDot3S(w, e1), wv = VectorDot3S(w, e2), D = uv * uv - uu * vv;
    const float a = (uv * wv - vv * wu) / D;
    // a runs along e1 and c along e2. These bounds have no slack, unlike those of
    // TriLineIntersection.
    if (a < 0 || a > 1) continue;
    const float c = (uv * wu - uu * wv) / D;
    if (c < 0 || a + c > 1) continue;
    foundPt = ProjectS(Widen(foundPt), mesh.theMatrix);
    // The scan ends at the first triangle that fits, so a nearer hit with a higher index is not
    // looked for.
    return s < 0 ? -1 : 1;
  }
  return 0;
}

void EdgesFromBoundary(const TMeshSurface& mesh, T1DByteVector& distArray)
{
  // The fill comes before the size check, so an array of the wrong size comes back holding 255
  // throughout.
  std::fill(distArray.begin(), distArray.end(), uint8_t(255));
  if (distArray.size() != mesh.vertices.size()) return;
  for (size_t h = 0; h < mesh.edges.size(); ++h) {
    // An open half-edge marks both its ends: its own v and the v of the previous half-edge, where
    // it starts.
    if (mesh.edges[h].e != TwinOpen) continue;
    distArray[mesh.edges[h].v] = 0;
    distArray[mesh.edges[MeshPrev(int32_t(h))].v] = 0;
  }
  auto relax = [&](int32_t from, int32_t to) {
    const uint8_t d = distArray[from];
    // 255 means not reached and must not be passed on. The sum is an int, so it cannot wrap: from
    // d = 254 it gives 255, which is never below the target, so the largest step stored is 254.
    if (d == 255 || d + 1 >= distArray[to]) return false;
    distArray[to] = uint8_t(d + 1);
    return true;
  };
  bool changed = true;
  // Sweeps repeat until one changes nothing. Steps only ever go down, so the loop ends; without an
  // open edge the first sweep is also the last.
  while (changed) {
    changed = false;
    for (size_t t = 0; 3 * t + 2 < mesh.edges.size(); ++t) {
      const int32_t a = mesh.edges[3 * t].v, b = mesh.edges[3 * t + 1].v,
                    c = mesh.edges[3 * t + 2].v;
      // The |= form runs each relax call; a short-circuiting || would skip the rest after the
      // first change.
      changed |= relax(a, b);
      changed |= relax(a, c);
      changed |= relax(b, a);
      changed |= relax(b, c);
      changed |= relax(c, a);
      changed |= relax(c, b);
    }
  }
}

bool ExtremeAlongDir(const TMeshSurface& mesh, const vectord3& theDir, int32_t theSelection,
                     vectord3& foundPt, int32_t& vIdx)
{
  if (mesh.vertices.empty()) return false;
  int32_t s = theSelection;
  // A group that is out of range or absent falls back to 0, the whole mesh, so that the scan below
  // has vertices to consider.
  if (s < 0 || s > MaxSelections || (s > 0 && !mesh.ContainsSelection(s))) s = 0;
  const vectord3 d =
      VectorNormalize3D(MatrixTransformDirection3D(theDir, MatrixInverse4x4D(mesh.theMatrix)));
  auto value = [&](int32_t v) {
    const TMeshVertex& p = mesh.vertices[v];
    return static_cast<float>(p.x * d[0] + p.y * d[1] + p.z * d[2]);
  };
  int32_t best = -1;
  auto consider = [&](int32_t v) {
    // The strict comparison keeps the first vertex considered on a tie, and values are compared as
    // Singles, so tiny differences count as ties.
    if (best < 0 || value(v) > value(best)) best = v;
  };
  if (s == 0) {
    // This branch also considers vertices that no triangle uses; the group branch reaches vertices
    // only through its triangles.
    for (int32_t v = 0; v < static_cast<int32_t>(mesh.vertices.size()); ++v) consider(v);
  } else {
    for (int32_t t = 0; t < mesh.TriangleCount(); ++t)
      if ((mesh.groupingTris[t] & 31) == s)
        for (int c = 0; c < 3; ++c) consider(mesh.edges[3 * t + c].v);
  }
  vIdx = best;
  foundPt = MatrixTransformPoint3D(
      vectord3{mesh.vertices[best].x, mesh.vertices[best].y, mesh.vertices[best].z},
      mesh.theMatrix);
  return true;
}

bool ExtremeAlongDirOnPlane(const TMeshSurface& mesh, const vectord3& theDir,
                            const vectord3& thePos, const vectord3& thePlane, vectord3& foundPt)
{
  const TMatrix4d inverse = MatrixInverse4x4D(mesh.theMatrix);
  const vectord3 dir = MatrixTransformDirection3D(theDir, inverse),
                 plane = MatrixTransformDirection3D(thePlane, inverse),
                 pos = MatrixTransformPoint3D(thePos, inverse);
  // Removes the part of dir along the plane's normal, which need not have unit length: dir (1,0,1)
  // with plane (0,0,2) gives the factor 0.5 and leaves (1,0,0). Nothing is left when dir is
  // parallel to the normal, hence the test below.
  const vectord3 along = VectorSub3D(dir, VectorScale3D(plane, VectorDot3D(dir, plane) / VectorDot3D(plane, plane)));
  if (VectorLength3D(along) == 0) return false;
  const vectord3 u = VectorNormalize3D(along);
  // pos, pb and pc span the plane for the side tests.
  const vectord3 pb = VectorAdd3D(pos, u), pc = VectorAdd3D(pos, VectorCross3D(plane, u));
  // Of the points where an edge crosses the plane, the one farthest along u.
  bool found = false;
  double bestValue = 0;
  vectord3 best{};
  for (size_t h = 0; h < mesh.edges.size(); ++h) {
    const vectord3 a = PosD(mesh, MeshPrev(int32_t(h))), b = PosD(mesh, int32_t(h));
    const int sa = Orient3DSign(pos, pb, pc, a), sb = Orient3DSign(pos, pb, pc, b);
    // Edges wholly on one side are skipped; those that touch the plane or lie in it go on.
    if (sa == sb && sa != 0) continue;
    const double da = VectorDot3D(VectorSub3D(a, pos), plane), db = VectorDot3D(VectorSub3D(b, pos), plane);
    // With da = 2 and db = -1, f is 2/3, the share of the way from a to b where the plane is met.
    // Equal distances would divide by zero, so a is taken; for an edge in the plane, b gets its
    // turn as the start of the next half-edge.
    const double f = da == db ? 0.0 : da / (da - db);
    const vectord3 x = VectorAdd3D(a, VectorScale3D(VectorSub3D(b, a), f));
    const double value = VectorDot3D(x, u);
    // The flag admits the first crossing whatever its value, since values along u may all be
    // negative.
    if (!found || value > bestValue) {
      found = true;
      bestValue = value;
      best = x;
    }
  }
  if (found) foundPt = MatrixTransformPoint3D(best, mesh.theMatrix);
  return found;
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::ClosestVertexIdx(double x, double y, double z, const vector3& nv,
                                       double& theDistance, int32_t searchExact) const
{
  return ::ClosestVertexIdx(*this, x, y, z, nv, theDistance, searchExact);
}

int32_t TMeshSurface::ClosestIsoPointIdx(double x, double y, double z, double& theDistance,
                                         int32_t searchExact) const
{
  return ::ClosestIsoPointIdx(*this, x, y, z, theDistance, searchExact);
}

int32_t TMeshSurface::LineIntersection(const vector3& thePt, const vector3& theDir, uint8_t flag,
                                       int32_t tri, vector3& foundPt) const
{
  return ::LineIntersection(*this, thePt, theDir, flag, tri, foundPt);
}

void TMeshSurface::EdgesFromBoundary(T1DByteVector& distArray) const
{
  ::EdgesFromBoundary(*this, distArray);
}

bool TMeshSurface::ExtremeAlongDir(const vectord3& theDir, int32_t theSelection, vectord3& foundPt,
                                   int32_t& vIdx) const
{
  // ExtremeVertexAlongDir arrives here with selection 0.
  return ::ExtremeAlongDir(*this, theDir, theSelection, foundPt, vIdx);
}

bool TMeshSurface::ExtremeAlongDirOnPlane(const vectord3& theDir, const vectord3& thePos,
                                          const vectord3& thePlane, vectord3& foundPt) const
{
  return ::ExtremeAlongDirOnPlane(*this, theDir, thePos, thePlane, foundPt);
}
