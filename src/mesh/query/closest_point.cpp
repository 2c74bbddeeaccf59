// The point of the surface closest to a point: over all triangles, over one triangle,
// the nearest vertex, the nearest centroid and the tangent plane at the nearest vertex.
// Linear scans; far triangles are skipped by a bound from a sphere around each.

#include "mesh/query/closest_point.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "math/geometry/closest_point.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/query/mesh_frames.h"

using namespace mesh_query;

namespace {

// Closest point of segment a-b to p with its squared distance.
vectord3 ClosestOnSegment(const vectord3& p, const vectord3& a, const vectord3& b, double& sq)
{
  const vectord3 ab = VectorSub3D(b, a);
  const double len2 = VectorDot3D(ab, ab);
  // A segment of zero length would divide by zero; with t = 0 its start point is the answer. The
  // clamp below makes the end points stand in for places beyond the segment.
  double t = len2 == 0 ? 0 : VectorDot3D(VectorSub3D(p, a), ab) / len2;
  t = std::clamp(t, 0.0, 1.0);
  const vectord3 c = VectorAdd3D(a, VectorScale3D(ab, t));
  sq = VectorDistanceSq3D(p, c);
  return c;
}

// A lower bound of the squared distance from p to a triangle: the sphere around the
// midpoint of its longest edge holds it. -inf when p lies inside that sphere.
float SphereLowerBound(const vectord3& p, const vectord3& v0, const vectord3& v1, const vectord3& v2)
{
  const double l20 = VectorDistanceSq3D(v2, v0), l10 = VectorDistanceSq3D(v1, v0), l12 = VectorDistanceSq3D(v1, v2);
  vectord3 a = v2, b = v0;
  double longest = l20;
  if (l20 >= l10) {
    if (l12 > l20) a = v1, b = v2, longest = l12;
  } else if (l12 > l10) {
    a = v1, b = v2, longest = l12;
  } else {
    a = v1, b = v0, longest = l10;
  }
  const vectord3 mid = VectorScale3D(VectorAdd3D(a, b), 0.5);
  // The radius is the full length of the longest edge, so the sphere is generous. With a longest
  // edge of 2 and p at 5 from the midpoint, L = 4 and N = 25, and the bound is (5 - 2)^2 = 9,
  // lowered slightly against rounding.
  const float L = static_cast<float>(longest), N = static_cast<float>(VectorDistanceSq3D(p, mid));
  // The negated test also catches NaN. The very low result makes the callers examine the triangle
  // and not skip it.
  if (!(L < N)) return -FLT_MAX;
  // (sqrt N - sqrt L)^2 with a true root: an approximate root that errs upwards would
  // skip the triangle that holds the closest point
  return static_cast<float>(L + N - 2 * std::sqrt(double(L) * N)) * (1 - 1e-6f);
}

// The matrix without its translation and projective column: normals and directions
// taken through a transposed matrix must not meet the translation in their w.
TMatrix4d LinearPart(const TMatrix4d& m)
{
  TMatrix4d l = m;
  // Both the last row and the last column are cleared, so the result does not depend on which of
  // them holds the translation.
  l[3] = l[7] = l[11] = l[12] = l[13] = l[14] = 0;
  l[15] = 1;
  return l;
}

}  // namespace

// Returns the triangle index, or -1 with foundPt untouched when no triangle qualifies. With
// worldCoordSystem the point is taken into mesh coordinates for the search and the result back
// out; distances are compared in mesh coordinates. Of equally close triangles the first one wins.
int32_t ClosestToPt(const TMeshSurface& mesh, double x, double y, double z, vectord3& foundPt,
                    bool selectedOnly, bool enforceInside, bool worldCoordSystem)
{
  vectord3 P{float(x), float(y), float(z)};
  if (worldCoordSystem) P = Widen(ProjectS(P, MatrixInverse4x4D(mesh.theMatrix)));
  int32_t result = -1;
  double best = FLT_MAX;
  vectord3 found{};
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
    if (selectedOnly && mesh.groupingTris[t] != ActiveSelection) continue;
    const vectord3 v0 = PosD(mesh, 3 * t), v1 = PosD(mesh, 3 * t + 1), v2 = PosD(mesh, 3 * t + 2);
    // Strictly greater, so a triangle whose bound equals the best distance is still examined.
    if (SphereLowerBound(P, v0, v1, v2) > best) continue;
    const vectord3 u = VectorSub3D(v2, v0), v = VectorSub3D(v1, v0), n = VectorCross3D(u, v);
    const double n2 = VectorDot3D(n, n);
    const double a = VectorDot3D(u, u), b = VectorDot3D(u, v), c = VectorDot3D(v, v), D = a * c - b * b;
    // A triangle without area, or so thin that its plane system is rounding noise, has no
    // inside: it is the segments it covers (the weights of such a plane are meaningless).
    if (n2 > 0 && D > 1e-12 * a * c) {
      // Q is the foot of the perpendicular from P to the triangle's plane; n need not have unit
      // length because of the division by n2.
      const vectord3 Q = VectorAdd3D(P, VectorScale3D(n, (VectorDot3D(v0, n) - VectorDot3D(P, n)) / n2));
      const vectord3 w = VectorSub3D(Q, v0);
      const double d = VectorDot3D(w, v), e = VectorDot3D(w, u);
      // Solves Q = v0 + w1 * v + w2 * u. For v0 = (0,0,0), v1 = (4,0,0), v2 = (0,2,0) and Q =
      // (1,1,0): a = 4, b = 0, c = 16, D = 64, d = 4, e = 2, which gives w2 = 0.5, w1 = 0.25 and
      // w0 = 0.25.
      const double w2 = (c * e - b * d) / D, w1 = (a * d - b * e) / D, w0 = 1 - w1 - w2;
      auto within = [](double k) { return k >= -1e-4 && k <= 1.0001; };
      if (within(w0) && within(w1) && within(w2)) {
        const double d2 = VectorDistanceSq3D(P, Q);
        // n2 is the square of twice the area, so enforceInside also drops a hit whose squared
        // distance exceeds twice the area. Legs of 3 and 4 give n2 = 144: a height of 3 passes
        // with 81, a height of 4 fails with 256.
        if (best > d2 && !(enforceInside && d2 * d2 > n2)) {
          result = t, best = d2, found = Q;
        }
        // When the foot lies inside, no edge can be closer, so the edges are skipped even if this
        // hit was not the best.
        continue;
      }
    }
    if (enforceInside) continue;
    // The clamped segments include their end points, so the three corners need no test of their
    // own.
    for (const auto& [ea, eb] : {std::pair{v0, v1}, std::pair{v0, v2}, std::pair{v1, v2}}) {
      double sq;
      const vectord3 q = ClosestOnSegment(P, ea, eb, sq);
      if (sq < best) result = t, best = sq, found = q;
    }
  }
  if (result < 0) return -1;
  foundPt = worldCoordSystem ? Widen(ProjectS(found, mesh.theMatrix)) : found;
  return result;
}

// Finds the closest point whose interpolated normal does not face away from theNormal. Returns 0
// when found and -1 otherwise, not a triangle index. Points and normals go in and out in world
// coordinates.
int32_t ClosestToPtNN(const TMeshSurface& mesh, const vectord3& thePt, const vectord3& theNormal,
                      vectord3& foundPt, vectord3& norm)
{
  const vectord3 P = MatrixTransformPoint3D(thePt, MatrixInverse4x4D(mesh.theMatrix));
  // NaN in the first component is how a caller switches the normal filter off.
  const bool filter = !std::isnan(theNormal[0]);
  const TMatrix4d linear = LinearPart(mesh.theMatrix);
  // Normals transform by the inverse transpose, so the way from world to mesh is the plain
  // transpose of the matrix. The way back at the end uses the inverse transpose.
  const vectord3 n = filter ? MatrixTransformDirection3D(theNormal, MatrixTranspose4x4D(linear)) : vectord3{};
  double best = FLT_MAX;
  bool found = false;
  vectord3 point{}, normal{};
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
    double d2;
    int32_t region;
    vectord3 q, bary;
    ClosestPointOnTriangle3D(P[0], P[1], P[2], PosD(mesh, 3 * t), PosD(mesh, 3 * t + 1),
                             PosD(mesh, 3 * t + 2), d2, region, q, bary);
    if (!(best > d2)) continue;
    vectord3 m{};
    for (int c = 0; c < 3; ++c) {
      const TMeshVertex& v = mesh.vertices[mesh.edges[3 * t + c].v];
      // bary[c] belongs to the corner passed as the c-th point above, so both must keep the same
      // order.
      m = VectorAdd3D(m, VectorScale3D(vectord3{v.nx, v.ny, v.nz}, bary[c]));
    }
    m = VectorNormalize3D(m);
    // Tested before best is lowered, so a close triangle facing the wrong way cannot hide a
    // farther one that fits.
    if (filter && VectorDot3D(m, n) < 0) continue;
    best = d2, point = q, normal = m, found = true;
  }
  if (!found) return -1;
  foundPt = MatrixTransformPoint3D(point, mesh.theMatrix);
  norm = MatrixTransformDirection3D(normal, MatrixTranspose4x4D(MatrixInverse4x4D(linear)));
  return 0;
}

// Works in mesh coordinates throughout; the mesh matrix is not applied to x, y, z. Returns the
// triangle index or -1.
int32_t PointToMeshDistance(const TMeshSurface& mesh, double x, double y, double z,
                            float& minimumDistance, bool selectedOnly, bool)
{
  const vector3 P{float(x), float(y), float(z)};
  float best = FLT_MAX;
  int32_t result = -1;
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
    // Any nonzero group counts as selected here, whereas ClosestToPt asks for the active one.
    if (selectedOnly && mesh.groupingTris[t] == 0) continue;
    const vector3 v0 = PosS(mesh, 3 * t), v1 = PosS(mesh, 3 * t + 1), v2 = PosS(mesh, 3 * t + 2);
    if (SphereLowerBound(Widen(P), Widen(v0), Widen(v1), Widen(v2)) > best) continue;
    const vector3 u = VectorSub3S(v2, v0), v = VectorSub3S(v1, v0), n = VectorCross3S(u, v);
    const float n2 = VectorDot3S(n, n);
    // Triangles with next to no area are left out entirely, edges included.
    if (n2 < 1e-8f) continue;
    const vector3 Q = VectorAdd3S(P, VectorScale3S(n, (VectorDot3S(v0, n) - VectorDot3S(P, n)) / n2));
    const vector3 w = VectorSub3S(Q, v0);
    const float a = VectorDot3S(u, u), b = VectorDot3S(u, v), c = VectorDot3S(v, v), d = VectorDot3S(w, v),
                e = VectorDot3S(w, u), D = a * c - b * b;
    if (D < 1e-8f) continue;
    const float w2 = (c * e - b * d) / D, w1 = (a * d - b * e) / D, w0 = 1 - w1 - w2;
    if (w0 >= -1e-8f && w1 >= -1e-8f && w2 >= -1e-8f) {
      const float d2 = VectorDot3S(VectorSub3S(P, Q), VectorSub3S(P, Q));
      if (d2 < best) best = d2, result = t;
      continue;
    }
    // only edges shared with another triangle count: beyond an open rim the distance
    // is measured to the nearest inner feature
    const std::pair<vector3, vector3> sides[3] = {{v2, v0}, {v0, v1}, {v1, v2}};
    // sides[k] must be the edge that mesh.edges[3 * t + k] describes: slot 0 runs from v2 to v0,
    // slot 1 from v0 to v1, slot 2 from v1 to v2.
    for (int k = 0; k < 3; ++k) {
      if (mesh.edges[3 * t + k].e < 0) continue;
      double sq;
      ClosestOnSegment(Widen(P), Widen(sides[k].first), Widen(sides[k].second), sq);
      if (float(sq) < best) best = float(sq), result = t;
    }
  }
  // best holds a squared distance until here. If no triangle qualified, the result is the root of
  // FLT_MAX, about 1.8e19, so callers should look at the returned index first.
  minimumDistance = std::sqrt(best);
  return result;
}

// Returns false, with the outputs untouched, for a triangle too small to span a plane. triIdx must
// be a valid triangle index. theDist is a squared distance in mesh coordinates, even when
// convertCoords takes the point in and out of world coordinates.
bool PointOnTriangleClosestToPoint(const TMeshSurface& mesh, double x, double y, double z,
                                   int32_t triIdx, bool convertCoords, vector3& foundPt,
                                   vector3& bcoords, double& theDist)
{
  vector3 P{float(x), float(y), float(z)};
  if (convertCoords) P = ProjectS(Widen(P), MatrixInverse4x4D(mesh.theMatrix));
  const vector3 v0 = PosS(mesh, 3 * triIdx), v1 = PosS(mesh, 3 * triIdx + 1),
                v2 = PosS(mesh, 3 * triIdx + 2);
  const vector3 u = VectorSub3S(v2, v0), v = VectorSub3S(v1, v0), n = VectorCross3S(u, v);
  const float n2 = VectorDot3S(n, n);
  if (n2 < 1e-15f) return false;
  const vector3 Q = VectorAdd3S(P, VectorScale3S(n, (VectorDot3S(v0, n) - VectorDot3S(P, n)) / n2));
  const vector3 w = VectorSub3S(Q, v0);
  const float a = VectorDot3S(u, u), b = VectorDot3S(u, v), c = VectorDot3S(v, v), d = VectorDot3S(w, v),
              e = VectorDot3S(w, u), D = a * c - b * b;
  if (std::fabs(D) < 1e-15f) return false;
  const float w2 = (c * e - b * d) / D, w1 = (a * d - b * e) / D, w0 = 1 - w1 - w2;
  // The order is v2, v1, v0. The weights belong to the foot in the plane, so one of them is
  // negative when the foot lies outside, although foundPt is then on an edge.
  bcoords = vector3{w2, w1, w0};
  vector3 found = Q;
  // A foot slightly outside, by up to 0.001 in a weight, is accepted as it is and not moved to the
  // edge.
  if (w0 >= -0.001f && w1 >= -0.001f && w2 >= -0.001f) {
    theDist = VectorDot3S(VectorSub3S(P, Q), VectorSub3S(P, Q));
  } else {
    theDist = DBL_MAX;
    for (const auto& [ea, eb] : {std::pair{v0, v1}, std::pair{v0, v2}, std::pair{v1, v2}}) {
      double sq;
      const vectord3 q = ClosestOnSegment(Widen(P), Widen(ea), Widen(eb), sq);
      if (sq < theDist) theDist = sq, found = vector3{float(q[0]), float(q[1]), float(q[2])};
    }
  }
  foundPt = convertCoords ? ProjectS(Widen(found), mesh.theMatrix) : found;
  return true;
}

// Returns -1 for a mesh without vertices, or with selectedOnly when no vertex has bit 0 of bitFlag
// set. Of equally close vertices the lowest index wins.
int32_t VertexIdxClosestToPt(const TMeshSurface& mesh, double x, double y, double z,
                             bool selectedOnly, bool worldCoordSystem)
{
  vectord3 P{float(x), float(y), float(z)};
  if (worldCoordSystem) P = Widen(ProjectS(P, MatrixInverse4x4D(mesh.theMatrix)));
  int32_t result = -1;
  double best = DBL_MAX;
  for (int32_t i = 0; i < static_cast<int32_t>(mesh.vertices.size()); ++i) {
    const TMeshVertex& v = mesh.vertices[i];
    if (selectedOnly && !(v.bitFlag & 1)) continue;
    const double d2 = VectorDistanceSq3D(P, vectord3{v.x, v.y, v.z});
    if (d2 < best) best = d2, result = i;
  }
  return result;
}

// Takes a world point and compares it with triangle centroids in mesh coordinates. This is cheaper
// than a true distance to the surface, but a large triangle can lose to a small neighbour although
// the point lies on it.
int32_t FindClosestTriangleByCentroid(const TMeshSurface& mesh, float wx, float wy, float wz)
{
  const vector3 P = ProjectS(vectord3{wx, wy, wz}, MatrixInverse4x4D(mesh.theMatrix));
  int32_t result = -1;
  float best = FLT_MAX;
  vector3 bestCentroid{};
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
    const vector3 a = PosS(mesh, 3 * t), b = PosS(mesh, 3 * t + 1), c = PosS(mesh, 3 * t + 2);
    vector3 centroid;
    for (int k = 0; k < 3; ++k) centroid[k] = (a[k] + b[k] + c[k]) * 0.333333f;
    const vector3 diff = VectorSub3S(P, centroid);
    const float d2 = VectorDot3S(diff, diff);
    if (d2 < best) best = d2, result = t, bestCentroid = centroid;
  }
  if (result < 0) return -1;
  // r becomes the distance from the winning centroid to its farthest corner. The answer is refused
  // beyond twice that: with r = 2 the limit is 16, so a centroid 5 away, squared 25, gives -1.
  double r = 0;
  for (int k = 0; k < 3; ++k)
    r = std::max(r, VectorDistance3S(bestCentroid, PosS(mesh, 3 * result + k)));
  // a squared distance against a squared radius, so the answer keeps to any scale
  return best > 4 * r * r ? -1 : result;
}

// Gives two world directions of unit length that span the tangent plane, v and w. Returns false
// and leaves both alone when no vertex has a usable normal.
bool TangentAtPt(const TMeshSurface& mesh, double x, double y, double z, vectord3& v, vectord3& w)
{
  if (mesh.vertices.empty()) return false;
  const vector3 P = ProjectS(vectord3{x, y, z}, MatrixInverse4x4D(mesh.theMatrix));
  float best = FLT_MAX;
  int32_t nearest = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(mesh.vertices.size()); ++i) {
    const TMeshVertex& p = mesh.vertices[i];
    // A zero normal defines no plane, so the nearest vertex that has a normal is used instead.
    if (p.nx == 0 && p.ny == 0 && p.nz == 0) continue;
    const vector3 diff{p.x - P[0], p.y - P[1], p.z - P[2]};
    const float d2 = VectorDot3S(diff, diff);
    if (d2 < best) best = d2, nearest = i;
  }
  if (nearest < 0) return false;
  const TMeshVertex& p = mesh.vertices[nearest];
  const vectord3 n{p.nx, p.ny, p.nz};
  const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
  vectord3 e{0, 0, 1};
  // Picks the axis in which the normal is smallest, so that it can never be parallel to the normal
  // and the cross product cannot vanish. For n = (0,0,1) it is x, which gives wm = (0,1,0) and vm
  // = (-1,0,0).
  if (ay >= ax && az >= ax)
    e = {1, 0, 0};
  else if (ax >= ay && az >= ay)
    e = {0, 1, 0};
  const vectord3 wm = VectorCross3D(n, e), vm = VectorCross3D(n, wm);
  const vectord3 origin = MatrixTransformPoint3D(vectord3{0, 0, 0}, mesh.theMatrix);
  auto toWorld = [&](const vectord3& d) {
    // Subtracting the transformed origin removes the translation, which must not affect a
    // direction.
    return VectorNormalize3D(VectorSub3D(MatrixTransformPoint3D(d, mesh.theMatrix), origin));
  };
  v = toWorld(vm);
  w = toWorld(wm);
  return true;
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::ClosestToPt(double x, double y, double z, vectord3& foundPt,
                                  bool selectedOnly, bool enforceInside,
                                  bool worldCoordSystem) const
{
  // The leading :: is needed: inside the class the member of the same name hides the free
  // function.
  return ::ClosestToPt(*this, x, y, z, foundPt, selectedOnly, enforceInside, worldCoordSystem);
}

int32_t TMeshSurface::ClosestToPtNN(const vectord3& thePt, const vectord3& theNormal,
                                    vectord3& foundPt, vectord3& norm) const
{
  return ::ClosestToPtNN(*this, thePt, theNormal, foundPt, norm);
}

int32_t TMeshSurface::PointToMeshDistance(double x, double y, double z, float& minimumDistance,
                                          bool selectedOnly, bool ignoreOverhang) const
{
  return ::PointToMeshDistance(*this, x, y, z, minimumDistance, selectedOnly, ignoreOverhang);
}

bool TMeshSurface::PointOnTriangleClosestToPoint(double x, double y, double z, int32_t triIdx,
                                                 bool convertCoords, vector3& foundPt,
                                                 vector3& bcoords, double& theDist) const
{
  return ::PointOnTriangleClosestToPoint(*this, x, y, z, triIdx, convertCoords, foundPt, bcoords,
                                         theDist);
}

int32_t TMeshSurface::VertexIdxClosestToPt(double x, double y, double z, bool selectedOnly,
                                           bool worldCoordSystem) const
{
  return ::VertexIdxClosestToPt(*this, x, y, z, selectedOnly, worldCoordSystem);
}

int32_t TMeshSurface::FindClosestTriangleByCentroid(float wx, float wy, float wz) const
{
  return ::FindClosestTriangleByCentroid(*this, wx, wy, wz);
}

bool TMeshSurface::TangentAtPt(double x, double y, double z, vectord3& v, vectord3& w) const
{
  return ::TangentAtPt(*this, x, y, z, v, w);
}
