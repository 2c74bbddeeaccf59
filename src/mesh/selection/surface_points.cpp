// Points seeded uniformly in area on the surface and relaxed by mutual repulsion.

#include "mesh/selection/surface_points.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/query/mesh_frames.h"

using namespace mesh_query;

namespace {

// The corners are stored as Doubles but carry Single precision. SlidePointsByRepulsion sums the
// area field, while seeding computes its own weight from the corners.
struct WorldTriangle {
  vectord3 p0, p1, p2;
  double area;
};

// World corners as Singles; the area takes differences and cross product in Single too.
WorldTriangle WorldCorners(const TMeshSurface& m, int32_t t)
{
  const vector3 a = ProjectS(PosD(m, 3 * t), m.theMatrix), b = ProjectS(PosD(m, 3 * t + 1), m.theMatrix),
                c = ProjectS(PosD(m, 3 * t + 2), m.theMatrix);
  const vector3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const vector3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  return {Widen(a), Widen(b), Widen(c), 0.5 * std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2])};
}

// The seeding weight: the same Single corners, differences and cross product in Double.
double SeedWeight(const WorldTriangle& w)
{
  return 0.5 * VectorLength3D(VectorCross3D(VectorSub3D(w.p1, w.p0), VectorSub3D(w.p2, w.p0)));
}

}  // namespace

// Picks a triangle with probability proportional to its weight, then a uniform point inside it.
// Each point uses three random numbers in a fixed order, so reordering the draws changes the
// result for a given random sequence.
bool DistributePointsRandom(const TMeshSurface& mesh, TVd3Array& pts, int32_t n)
{
  if (n > static_cast<int32_t>(pts.size()))
    throw std::out_of_range("cannot place " + std::to_string(n) + " points in a list of " +
                            std::to_string(pts.size()));
  const bool restricted = mesh.ContainsSelection(ActiveSelection);
  std::vector<double> weight(mesh.TriangleCount(), 0.0);
  double total = 0;
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
    // A skipped triangle keeps weight 0, which is what bars it from being chosen below.
    if (restricted && mesh.groupingTris[t] != ActiveSelection) continue;
    weight[t] = SeedWeight(WorldCorners(mesh, t));
    total += weight[t];
  }
  // no area: no triangle could be chosen
  if (!(total > 0)) return false;
  for (double& w : weight) w *= 1 / total;
  for (int32_t i = 0; i < n; ++i) {
    const double z = MeshRandomReal();
    int32_t t = 0;
    double sum = 0;
    for (; t < mesh.TriangleCount(); ++t) {
      sum += weight[t];
      // With weights 0, 0.25, 0.75, z = 0.6 passes 0.25 and stops at the third triangle. The
      // weight test matters for z = 0, where the sum already matches at the first, weightless one.
      if (sum >= z && weight[t] > 0) break;
    }
    // rounding can leave the running sum just below z: take the last weighted triangle
    while (t >= mesh.TriangleCount() || weight[t] == 0) --t;
    const WorldTriangle w = WorldCorners(mesh, t);
    double r1 = MeshRandomReal(), r2 = MeshRandomReal();
    // Two free numbers cover a parallelogram; the half outside the triangle is folded back, 0.8
    // and 0.7 becoming 0.2 and 0.3, which keeps the density uniform.
    if (r1 + r2 > 1) r1 = 1 - r1, r2 = 1 - r2;
    for (int a = 0; a < 3; ++a) pts[i][a] = w.p0[a] + r2 * (w.p1[a] - w.p0[a]) + r1 * (w.p2[a] - w.p0[a]);
  }
  return true;
}

// Points are updated in place, so later ones react to the new positions of earlier ones and the
// order of pts affects the result. A damping of 0 gives the full step, 1 gives none and returns 0.
double SlidePointsByRepulsion(const TMeshSurface& mesh, TVd3Array& pts, double damping)
{
  const bool restricted = mesh.ContainsSelection(ActiveSelection);
  double area = 0;
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t)
    if (!restricted || mesh.groupingTris[t] == ActiveSelection) area += WorldCorners(mesh, t).area;
  // R is the reach of the repulsion, 1.3 times the side of a square holding one point's share of
  // the area. An area of 400 with 100 points gives a side of 2, R = 2.6 and a step of 0.26.
  const double R = 1.3 * std::sqrt(area / double(pts.size())), step = R / 10;
  double result = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    vectord3 force{};
    for (size_t j = 0; j < pts.size(); ++j) {
      const vectord3 d = VectorSub3D(pts[j], pts[i]);
      // Coincident points give no direction, and their zero distance would be divided by below.
      if (j == i || (d[0] == 0 && d[1] == 0 && d[2] == 0)) continue;
      // The weight falls linearly from 1 at distance 0 to 0 at R, so with R = 2.6 a neighbour at
      // 1.3 counts 0.5. Dividing by u turns d into a unit vector.
      const double u = VectorLength3D(d), w = std::max(0.0, 1 - u / R);
      force = VectorAdd3D(force, VectorScale3D(d, w / u));
    }
    const double f = VectorLength3D(force);
    // The force points towards the neighbours, hence the subtraction. Dividing by f makes the step
    // length independent of the force's strength; a nearly zero force has no usable direction.
    if (f > 1e-10) pts[i] = VectorSub3D(pts[i], VectorScale3D(force, step * (1 - damping) / f));
    mesh.ClosestToPt(pts[i][0], pts[i][1], pts[i][2], pts[i], restricted, false, true);
    result += f * (1 - damping);
  }
  return result;
}

void SlidePointByRepulsionAttraction(const TMeshSurface& mesh, const vectord3& repelPt,
                                     const vectord3& attractPt, uint8_t flag, vectord3& foundPt)
{
  const bool hasSelection = std::any_of(mesh.groupingTris.begin(), mesh.groupingTris.end(),
                                        [](uint8_t g) { return g != 0; });
  const bool repel = flag & 1, attract = flag & 2;
  const vectord3 a = repel ? VectorSub3D(foundPt, repelPt) : vectord3{},
                 b = attract ? VectorSub3D(attractPt, foundPt) : vectord3{};
  double da = VectorLength3D(a), db = VectorLength3D(b);
  // Without a direction to move in, foundPt is left untouched; this also covers a flag with
  // neither bit set.
  if ((!repel && db == 0) || (!attract && da == 0) || (repel && attract && da == 0 && db == 0)) return;
  // L is fixed before the zero distances are replaced. For da = 1 and db = 3 it is 8, so the pulls
  // weigh 0.875 and 0.625, the nearer point counting more, and the step is 8 / 20 = 0.4.
  const double L = 2 * (da + db);
  // A zero distance belongs to a zero vector, so the 1 only avoids dividing by 0 and adds no
  // movement.
  if (da == 0) da = 1;
  if (db == 0) db = 1;
  vectord3 move{};
  if (repel) move = VectorAdd3D(move, VectorScale3D(a, (1 - da / L) / da));
  if (attract) move = VectorAdd3D(move, VectorScale3D(b, (1 - db / L) / db));
  const double length = VectorLength3D(move);
  // The two pulls can cancel, for instance when repelPt and attractPt coincide; foundPt then stays
  // where it was.
  if (length < 1e-12) return;
  const vectord3 q = VectorAdd3D(foundPt, VectorScale3D(move, L / 20 / length));
  foundPt = q;
  mesh.ClosestToPt(q[0], q[1], q[2], foundPt, hasSelection, false, true);
}

// The members of the mesh record forward to the functions above.
bool TMeshSurface::DistributePointsRandom(TVd3Array& pts, int32_t n) const
{
  return ::DistributePointsRandom(*this, pts, n);
}

double TMeshSurface::SlidePointsByRepulsion(TVd3Array& pts, double damping) const
{
  return ::SlidePointsByRepulsion(*this, pts, damping);
}

void TMeshSurface::SlidePointByRepulsionAttraction(const vectord3& repelPt,
                                                   const vectord3& attractPt, uint8_t flag,
                                                   vectord3& foundPt) const
{
  ::SlidePointByRepulsionAttraction(*this, repelPt, attractPt, flag, foundPt);
}
