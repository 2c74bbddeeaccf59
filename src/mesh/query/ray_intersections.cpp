// Lines and rays against the triangles of a mesh: one triangle, the first hit ahead
// and every hit along the line. Linear scans in triangle order.

#include "mesh/query/ray_intersections.h"

#include <cfloat>
#include <cmath>

#include "math/geometry/vector_ops.h"
#include "mesh/query/mesh_frames.h"

using namespace mesh_query;

namespace {

// Triangles take part only inside a clipping box that differs from the bounding box.
class ClipTest {
public:
  // While clip equals boundingCoords there is no clipping, and Passes lets each triangle through
  // without reading its corners.
  explicit ClipTest(const TMeshSurface& m) : m_(m), active_(m.clip != m.boundingCoords) {}
  bool Passes(int32_t t) const
  {
    if (!active_) return true;
    for (int c = 0; c < 3; ++c) {
      // All three corners must lie in the box, its faces included, so a triangle that straddles a
      // face is left out whole. The comparison is in mesh coordinates.
      const vectord3 p = PosD(m_, 3 * t + c);
      for (int a = 0; a < 3; ++a)
        if (p[a] < m_.clip[0][a] || p[a] > m_.clip[1][a]) return false;
    }
    return true;
  }

private:
  const TMeshSurface& m_;
  bool active_;
};

// Moller-Trumbore: false when the ray misses triangle t (|det| within detZero), else
// the ray parameter s.
bool RayHitsTriangle(const TMeshSurface& m, int32_t t, const vectord3& P, const vectord3& d, double detZero,
                     bool inclusiveZero, double& s)
{
  // With v0 = (0,0,0), v1 = (1,0,0), v2 = (0,1,0), P = (0.25,0.25,1) and d = (0,0,-1), det is 1, u
  // and v are 0.25 and s is 1.
  const vectord3 v0 = PosD(m, 3 * t), e1 = VectorSub3D(PosD(m, 3 * t + 1), v0), e2 = VectorSub3D(PosD(m, 3 * t + 2), v0);
  const vectord3 pvec = VectorCross3D(d, e2);
  const double det = VectorDot3D(e1, pvec);
  // det nears zero when the ray runs parallel to the triangle or the triangle has no area. It also
  // grows with the edge lengths and with d, so detZero is no pure angle limit. Either sign passes,
  // so both faces can be hit.
  if (inclusiveZero ? std::fabs(det) <= detZero : std::fabs(det) < detZero) return false;
  const vectord3 tvec = VectorSub3D(P, v0);
  const double u = VectorDot3D(tvec, pvec) / det;
  // The bounds include the borders, so a ray through a shared edge can hit both neighbours.
  if (u < 0 || u > 1) return false;
  const vectord3 qvec = VectorCross3D(tvec, e1);
  const double v = VectorDot3D(d, qvec) / det;
  if (v < 0 || u + v > 1) return false;
  // s counts lengths of d, not units of distance, and is negative for a hit behind P; the callers
  // decide which signs they accept.
  s = VectorDot3D(e2, qvec) / det;
  return true;
}

}  // namespace

// Meets the triangle's plane first, then tests the point against the triangle. Returns 1 for a hit
// at or ahead of thePt, -1 for one behind it and 0 for none, in which case foundPt and bcoords are
// not written.
int32_t TriLineIntersection(const TMeshSurface& mesh, const vectord3& thePt, const vectord3& rayDir,
                            int32_t triIdx, vectord3& foundPt, vectord3& bcoords,
                            bool considerMatrix)
{
  const vector3 P = considerMatrix ? ProjectS(thePt, MatrixInverse4x4D(mesh.theMatrix))
                                   : vector3{float(thePt[0]), float(thePt[1]), float(thePt[2])};
  const vector3 dir{float(rayDir[0]), float(rayDir[1]), float(rayDir[2])};
  const vector3 v0 = PosS(mesh, 3 * triIdx), v1 = PosS(mesh, 3 * triIdx + 1),
                v2 = PosS(mesh, 3 * triIdx + 2);
  const vector3 e1 = VectorSub3S(v1, v0), e2 = VectorSub3S(v2, v0), n = VectorCross3S(e1, e2);
  const float denominator = VectorDot3S(n, dir);
  // n is not normalized, so this limit depends on the triangle's area as well as on the angle
  // between line and plane.
  if (std::fabs(denominator) < 1e-10f) return 0;
  const float t = -VectorDot3S(n, VectorSub3S(P, v0)) / denominator;
  const vectord3 hit = VectorAdd3D(Widen(P), VectorScale3D(Widen(dir), t));
  const vector3 h{float(hit[0]), float(hit[1]), float(hit[2])}, w = VectorSub3S(h, v0);
  const float uv = VectorDot3S(e1, e2), uu = VectorDot3S(e1, e1), vv = VectorDot3S(e2, e2),
              D = uv * uv - uu * vv, wu = VectorDot3S(w, e1), wv = VectorDot3S(w, e2);
  const float s = D == 0 ? 0 : (uv * wv - vv * wu) / D, r = D == 0 ? 0 : (uv * wu - uu * wv) / D;
  // s runs along e1 and r along e2, with about one percent of slack so that lines grazing a border
  // still count: s = -0.005 passes, s + r = 1.02 does not.
  if (s < -0.01f || s > 1.01f || r < -0.01f || s + r > 1.01f) return 0;
  const float n2 = VectorDot3S(n, n);
  const float b0 = VectorDot3S(VectorCross3S(VectorSub3S(v2, v1), VectorSub3S(h, v1)), n) / n2;
  const float b1 = VectorDot3S(VectorCross3S(VectorSub3S(v0, v2), VectorSub3S(h, v2)), n) / n2;
  // The weights belong to V0, V1 and V2 in that order. The slack above can make the first two
  // slightly negative, hence the clamp; the third is the remainder, so the sum stays 1.
  bcoords[0] = std::max(0.0f, b0);
  bcoords[1] = std::max(0.0f, b1);
  bcoords[2] = 1 - bcoords[0] - bcoords[1];
  foundPt = considerMatrix ? Widen(ProjectS(hit, mesh.theMatrix)) : hit;
  return t < 0 ? -1 : 1;
}

int32_t TriRayIntersection(const TMeshSurface& mesh, const vectord3& thePt, const vectord3& theDir,
                           vectord3& foundPt, bool meshCoords)
{
  const TMatrix4d inverse = MatrixInverse4x4D(mesh.theMatrix);
  const vectord3 P = MatrixTransformPoint3D(thePt, inverse), d = MatrixTransformDirection3D(theDir, inverse);
  const ClipTest clipTest(mesh);
  double best = DBL_MAX;
  int32_t result = -1;
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
    double s;
    if (!clipTest.Passes(t) || !RayHitsTriangle(mesh, t, P, d, 1e-8, false, s)) continue;
    // Hits at or just past the start are skipped, so a ray leaving the surface does not find the
    // triangle it starts on. On a tie the later triangle wins: with s = 2.5 for triangles 4 and 9,
    // the result is 9.
    if (s > 1e-8 && s <= best) best = s, result = t;
  }
  if (result < 0) return -1;
  const vectord3 hit = VectorAdd3D(P, VectorScale3D(d, best));
  // The world point passes through Singles, while the mesh point keeps double precision.
  foundPt = meshCoords ? hit : Widen(ProjectS(hit, mesh.theMatrix));
  return result;
}

int32_t TriRayAllIntersections(const TMeshSurface& mesh, const vectord3& thePt,
                               const vectord3& theDir, TRulerIntersectionArray& foundPts)
{
  // A mesh without edges leaves foundPts as it was; otherwise the array is replaced, even by an
  // empty one.
  if (mesh.edges.empty()) return -1;
  const TMatrix4d inverse = MatrixInverse4x4D(mesh.theMatrix);
  const vectord3 P = MatrixTransformPoint3D(thePt, inverse), d = MatrixTransformDirection3D(theDir, inverse);
  const ClipTest clipTest(mesh);
  TRulerIntersectionArray hits;
  int32_t result = -1;
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
    double s;
    if (!clipTest.Passes(t) || !RayHitsTriangle(mesh, t, P, d, 1e-12, true, s)) continue;
    // The return value is the last triangle hit in index order, not the nearest; the hits are not
    // sorted by distance either.
    result = t;
    TRulerIntersection hit;
    hit.coords = MatrixTransformPoint3D(VectorAdd3D(P, VectorScale3D(d, s)), mesh.theMatrix);
    // The distance is measured in world coordinates and signed: a hit 3 units behind thePt gets
    // -3.
    hit.distance = VectorDistance3D(hit.coords, thePt) * (s > 0 ? 1 : s < 0 ? -1 : 0);
    hit.idx = t;
    hits.push_back(hit);
  }
  foundPts = std::move(hits);
  return result;
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::TriLineIntersection(const vectord3& thePt, const vectord3& rayDir,
                                          int32_t triIdx, vectord3& foundPt, vectord3& bcoords,
                                          bool considerMatrix) const
{
  // The leading :: is needed because the member's own name hides the free function inside the
  // class.
  return ::TriLineIntersection(*this, thePt, rayDir, triIdx, foundPt, bcoords, considerMatrix);
}

int32_t TMeshSurface::TriRayIntersection(const vectord3& thePt, const vectord3& theDir,
                                         vectord3& foundPt, bool meshCoords) const
{
  return ::TriRayIntersection(*this, thePt, theDir, foundPt, meshCoords);
}

int32_t TMeshSurface::TriRayAllIntersections(const vectord3& thePt, const vectord3& theDir,
                                             TRulerIntersectionArray& foundPts) const
{
  return ::TriRayAllIntersections(*this, thePt, theDir, foundPts);
}
