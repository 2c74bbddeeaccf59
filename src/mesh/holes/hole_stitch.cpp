// Filling a hole by stitching: the corner of the loop that the cost rates cheapest is cut
// off as a triangle, again and again, until the loop is closed. No vertex is added.

#include "mesh/holes/hole_stitch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "math/geometry/vector_ops.h"
#include "mesh/holes/fill_crossings.h"
#include "mesh/holes/stitch_front.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/model/normals_around.h"

namespace {

vectord3 Position(const TMeshSurface& mesh, int32_t v)
{
  const TMeshVertex& p = mesh.vertices[size_t(v)];
  return {p.x, p.y, p.z};
}
double ClampedAngle(double cosine)
{
  return std::acos(float(std::clamp(cosine, -1.0, 1.0)));
}
int32_t Sign(double x)
{
  return (x > 0) - (x < 0);
}

// The hole's opening angle at C, summed over the triangles already around C in the plane
// normal to the new triangle; sign changes tell the side of the hole.
double FanAngleCost(const TMeshSurface& mesh, int32_t P, int32_t C, int32_t Q,
                    T1DIntegerArray& scratch)
{
  const vectord3 c = Position(mesh, C);
  const vectord3 n =
      VectorCross3D(VectorSub3D(Position(mesh, P), c), VectorSub3D(Position(mesh, Q), c));
  const auto project = [&n](const vectord3& x) {
    return VectorNormalize3D(VectorCross3D(n, VectorCross3D(x, n)));
  };
  scratch.clear();
  mesh.GetEmanatingEdges(C, scratch);
  double sum = 0;
  int32_t s = 0, changes = 0;
  bool first = true;
  for (int32_t h : scratch) {
    const vectord3 a = project(VectorSub3D(Position(mesh, mesh.edges[size_t(MeshNext(h))].v), c));
    const vectord3 b = project(VectorSub3D(Position(mesh, mesh.edges[size_t(h)].v), c));
    const double angle = ClampedAngle(VectorDot3D(a, b));
    const int32_t sigma = Sign(VectorDot3D(VectorCross3D(b, a), n));
    if (first) {
      s = sigma;
      first = false;
    } else if (sigma != s) {
      s = -s;
      ++changes;
    }
    sum += angle * s;
  }
  return changes % 2 == 1 ? std::fabs(sum) : 2 * std::numbers::pi - std::fabs(sum);
}

// The corner angle at C, taken reflex when its bisector points away from the loop's bulk.
double CornerAngleCost(const TMeshSurface& mesh, const T1DIntegerArray& loop, int32_t P, int32_t C,
                       int32_t Q)
{
  const vectord3 c = Position(mesh, C);
  const vectord3 u = VectorNormalize3D(VectorSub3D(Position(mesh, P), c));
  const vectord3 v = VectorNormalize3D(VectorSub3D(Position(mesh, Q), c));
  const double beta = ClampedAngle(VectorDot3D(u, v));
  const vectord3 m{(u[0] + v[0]) / 2, (u[1] + v[1]) / 2, (u[2] + v[2]) / 2};
  vectord3 s{0, 0, 0};
  for (int32_t x : loop) {
    const vectord3 d = VectorNormalize3D(VectorSub3D(Position(mesh, x), c));
    s = {s[0] + d[0], s[1] + d[1], s[2] + d[2]};
  }
  const double gamma = ClampedAngle(VectorDot3D(VectorNormalize3D(s), m));
  return gamma > std::numbers::pi / 2 ? 2 * std::numbers::pi - beta : beta;
}

// How far the new triangle P, C, Q turns from the triangles beside it on the loop's sides
// P-C and C-Q, all normals wound as the surface is: the larger of the two angles, so the
// corner that continues both neighbours most smoothly goes first.
double NormalDeviationCost(const TMeshSurface& mesh, int32_t P, int32_t C, int32_t Q)
{
  const vectord3 c = Position(mesh, C);
  const auto apex = [&mesh](int32_t from, int32_t to) {
    const int32_t h = mesh.GetConnectingEdge(from, to, false);
    return h < 0 ? -1 : mesh.edges[size_t(MeshNext(h))].v;
  };
  // An apex that cannot be found leaves that normal zero (a right angle to the new one).
  const auto unitCross = [&mesh, &c](int32_t a, int32_t b) {
    if (a < 0 || b < 0) return vectord3{0, 0, 0};
    return VectorNormalize3D(VectorCross3D(VectorSub3D(Position(mesh, a), c), VectorSub3D(Position(mesh, b), c)));
  };
  const vectord3 left = unitCross(apex(P, C), P), fresh = unitCross(P, Q), right = unitCross(Q, apex(C, Q));
  const double theta1 = std::acos(std::clamp(VectorDot3D(left, fresh), -1.0, 1.0));
  const double theta2 = std::acos(std::clamp(VectorDot3D(fresh, right), -1.0, 1.0));
  return std::max(theta1, theta2);
}

// A triangle cut off at corner C would give the edge P-Q a second half-edge from P to Q,
// or a third half-edge: such a corner is never cut, so the fill stays manifold.
bool DoublesAnEdge(const TMeshSurface& mesh, int32_t P, int32_t Q)
{
  if (mesh.GetConnectingEdge(P, Q, false) >= 0) return true;
  const int32_t back = mesh.GetConnectingEdge(Q, P, false);
  return back >= 0 && mesh.edges[size_t(back)].e >= 0;
}

// Links the new half-edge to the open half-edge from a to b, when there is one.
void LinkOpen(TMeshSurface& mesh, int32_t newEdge, int32_t a, int32_t b)
{
  const int32_t h = mesh.GetConnectingEdge(a, b, false);
  if (h < 0 || h == newEdge || mesh.edges[size_t(h)].e >= 0) return;
  mesh.edges[size_t(h)].e = newEdge;
  mesh.edges[size_t(newEdge)].e = h;
}

}  // namespace

void StitchLoopCorners(TMeshSurface& mesh, const T1DIntegerArray& loop, int32_t costFunction)
{
  if (loop.size() >= 3) {
    mesh.edges.reserve(mesh.edges.size() + 3 * (loop.size() - 2));
    mesh.groupingTris.reserve(mesh.groupingTris.size() + loop.size() - 2);
  }
  // The corners by their position in the hole's loop; the loop left after each cut.
  TStitchFront front(loop);
  T1DIntegerArray scratch, remaining;
  const auto cost = [&](int32_t c) {
    const int32_t P = front.Vertex(front.Previous(c)), C = front.Vertex(c), Q = front.Vertex(front.Next(c));
    if (DoublesAnEdge(mesh, P, Q)) return std::numeric_limits<double>::max();
    if (costFunction == 0) return FanAngleCost(mesh, P, C, Q, scratch);
    if (costFunction == 1) return NormalDeviationCost(mesh, P, C, Q);
    front.Remaining(remaining);
    return CornerAngleCost(mesh, remaining, P, C, Q);
  };
  for (int32_t c = 0; c < front.Count(); ++c) front.SetCost(c, cost(c));
  while (front.Count() >= 3) {
    const int32_t best = front.Cheapest();
    if (best < 0) break;
    const int32_t before = front.Previous(best), after = front.Next(best);
    const int32_t P = front.Vertex(before), C = front.Vertex(best), Q = front.Vertex(after);
    const auto w = int32_t(mesh.edges.size());
    mesh.SetEdgesLength(w + 3);
    mesh.edges[size_t(w)] = {P, -1, 0};
    mesh.edges[size_t(w + 1)] = {Q, -1, 0};
    mesh.edges[size_t(w + 2)] = {C, -1, 0};
    LinkOpen(mesh, w, P, C);
    LinkOpen(mesh, w + 2, C, Q);
    LinkOpen(mesh, w + 1, Q, P);
    front.Remove(best);
    if (front.Count() < 3) break;
    front.SetCost(before, cost(before));
    front.SetCost(after, cost(after));
  }
}

void ShowStitch(TMeshSurface& mesh, int32_t firstTri, bool selectHole)
{
  if (selectHole)
    for (size_t t = size_t(firstTri); t < mesh.groupingTris.size(); ++t)
      mesh.groupingTris[t] = uint8_t(ActiveSelection);
  mesh.SetRenderUpdate(nruFull);
  // A stitch adds no vertex and moves none, so the bounds stay as they were: the clip box
  // is reset to them without a rescan of every vertex.
  mesh.ClipReset(0);
}

bool CloseHolesStitch(TMeshSurface& mesh, int32_t holesIdx, bool selectHole, int32_t costFunction)
{
  if (!mesh.HoleFault(holesIdx, THoleCheck::Fill).empty()) return false;
  const auto firstTri = int32_t(mesh.edges.size() / 3);
  StitchLoopCorners(mesh, mesh.meshHoles[size_t(holesIdx)], costFunction);
  RenewNormalsAroundAddedTriangles(mesh, firstTri);
  ShowStitch(mesh, firstTri, selectHole);
  return true;
}

bool CloseHoleStitchUncrossed(TMeshSurface& mesh, int32_t holesIdx, bool selectHole,
                              int32_t costFunction, const TFillCrossings* crossings)
{
  if (!mesh.HoleFault(holesIdx, THoleCheck::Fill).empty()) return false;
  const T1DIntegerArray& loop = mesh.meshHoles[size_t(holesIdx)];
  const TLoopSides sides = LoopSides(mesh, loop);
  const auto firstTri = int32_t(mesh.edges.size() / 3);
  StitchLoopCorners(mesh, loop, costFunction);
  const std::vector<TFillTriangle> fill = TrianglesFrom(mesh, firstTri);
  if (crossings ? crossings->Crosses(fill, firstTri) : FillCrossesSurface(mesh, firstTri, fill)) {
    TakeBackFill(mesh, firstTri, sides);
    PostFillLeftOpen(loop.size());
    return false;
  }
  RenewNormalsAroundAddedTriangles(mesh, firstTri);
  ShowStitch(mesh, firstTri, selectHole);
  return true;
}

// The members of the mesh record forward to the functions above.
bool TMeshSurface::CloseHolesStitch(int32_t holesIdx, bool selectHole, int32_t costFunction)
{
  return ::CloseHolesStitch(*this, holesIdx, selectHole, costFunction);
}
