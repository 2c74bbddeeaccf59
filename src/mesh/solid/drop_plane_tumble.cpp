// Placing a mesh on a coordinate plane without simulating time: dropped until its lowest
// vertex touches the plane, then turned twice about support lines through that vertex,
// each time by the smallest slope at which another vertex meets the plane; a redraw
// after each move.

#include "mesh/solid/drop_plane_tumble.h"

#include <cmath>
#include <limits>

#include "framework/program/services.h"
#include "math/geometry/convex_hull.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

vectord3 TumbleWorld(const TMeshSurface& mesh, const TMeshVertex& v)
{
  return MatrixTransformPoint3D({v.x, v.y, v.z}, mesh.theMatrix);
}

// The smallest slope height / horizontal distance from the support line through P0 with
// unit direction k over the vertices at least 1e-5 from it on the side the turn by a
// negative angle lowers, and the vertex giving it (-1 for none, the slope then the largest
// Double). Vertices on the other side rise and cannot touch the plane first.
double SmallestSlope(const TMeshSurface& mesh, int32_t axis, const vectord3& P0, const vectord3& k,
                     int32_t& which)
{
  vectord3 e{0, 0, 0};
  e[size_t(axis)] = 1;
  double best = std::numeric_limits<double>::max();
  which = -1;
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    vectord3 w = TumbleWorld(mesh, mesh.vertices[i]);
    const double h = w[size_t(axis)];
    w[size_t(axis)] = 0;
    vectord3 D = VectorSub3D(w, P0);
    const double along = VectorDot3D(D, k);
    for (size_t c = 0; c < 3; ++c) D[c] -= along * k[c];
    const double L = VectorLength3D(D);
    if (L < 1e-5 || VectorDot3D(e, VectorCross3D(k, D)) <= 0) continue;
    const double t = h / L;
    if (t < best) {
      best = t;
      which = int32_t(i);
    }
  }
  return best;
}

void TurnAbout(TMeshSurface& mesh, const vectord3& P0, const vectord3& k, double slope)
{
  const TMatrix4d turn =
      MatrixRotationAboutLine4x4D({float(P0[0]), float(P0[1]), float(P0[2]), 1},
                                  {float(k[0]), float(k[1]), float(k[2]), 1}, -std::atan(slope), true);
  mesh.theMatrix = MatrixMultiply4x4D(mesh.theMatrix, turn);
  MainServices().DrawDisplay();
}

}  // namespace

void DropOnPlaneTumble(TMeshSurface& mesh, int32_t thePlane, double)
{
  if (thePlane < 0 || thePlane > 2 || mesh.vertices.empty()) return;
  const auto a = size_t(thePlane);
  mesh.MeshCentroid(mesh.CG, false, false);
  double m = std::numeric_limits<double>::max();
  vectord3 P0{0, 0, 0};
  for (const TMeshVertex& v : mesh.vertices) {
    const vectord3 w = TumbleWorld(mesh, v);
    if (w[a] < m) {
      m = w[a];
      P0 = w;
    }
  }
  vectord3 shift{0, 0, 0};
  shift[a] = -m;
  mesh.theMatrix = MatrixTranslate4x4D(mesh.theMatrix, shift[0], shift[1], shift[2], true);
  P0[a] -= m;
  MainServices().DrawDisplay();
  vectord3 e{0, 0, 0};
  e[a] = 1;
  const vectord3 G = MatrixTransformPoint3D(mesh.CG, mesh.theMatrix);
  vectord3 k = VectorNormalize3D(VectorCross3D(e, VectorSub3D(P0, G)));
  int32_t second = -1;
  TurnAbout(mesh, P0, k, SmallestSlope(mesh, thePlane, P0, k, second));
  // Without a second support point the mesh is degenerate: there is no line to turn about.
  if (second < 0) return;
  const vectord3 P1 = TumbleWorld(mesh, mesh.vertices[size_t(second)]);
  k = VectorNormalize3D(VectorSub3D(P1, P0));
  // The turn by a negative angle must lower the centre's side of the new line.
  vectord3 toCentre = VectorSub3D(MatrixTransformPoint3D(mesh.CG, mesh.theMatrix), P0);
  toCentre[a] = 0;
  if (VectorDot3D(e, VectorCross3D(k, toCentre)) < 0) k = {-k[0], -k[1], -k[2]};
  int32_t third = -1;
  const double slope = SmallestSlope(mesh, thePlane, P0, k, third);
  if (third >= 0) TurnAbout(mesh, P0, k, slope);
}

void TMeshSurface::DropOnPlaneTumble(int32_t thePlane, double DeltaT)
{
  ::DropOnPlaneTumble(*this, thePlane, DeltaT);
}

void DropOnPlaneConvexHull(TMeshSurface& mesh, int32_t thePlane, double DeltaT)
{
  mesh.MeshCentroid(mesh.CG, false, false);
  TVd3Array points, hull;
  points.reserve(mesh.vertices.size());
  for (const TMeshVertex& v : mesh.vertices) points.push_back({v.x, v.y, v.z});
  if (ConvexHull3D(points, hull, nullptr) < 0) return;
  mesh.DropOnPlaneTumble(thePlane, DeltaT);
}

void TMeshSurface::DropOnPlaneConvexHull(int32_t thePlane, double DeltaT)
{
  ::DropOnPlaneConvexHull(*this, thePlane, DeltaT);
}
