// Walks along the curve in which a plane cuts the surface: from a start triangle, across
// the edges the plane crosses and through the vertices that lie on it, until a path
// length is reached or the cut can be followed no further.

#include "mesh/cutting/section_walk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/predicates.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

// How a triangle lies against the plane.
enum TTriPlaneCase {
  tpcCrossing,  // one corner alone on one side
  tpcVertexCrossing,  // one corner on the plane, the other two on opposite sides
  tpcEdgeInPlane,  // two corners on the plane
  tpcVertexTouch,  // one corner on the plane, the other two on one side
  tpcMiss,  // all corners on one side
  tpcInPlane  // all corners on the plane
};

// A triangle's corners A, B, C (heads of its half-edges 3t, 3t+1, 3t+2), their side values
// and its case.
struct TTriSides {
  std::array<int32_t, 3> v;
  std::array<double, 3> d;
  TTriPlaneCase kind;
};

// The plane of one walk in mesh coordinates; side values by the robust orientation of a
// point against three points of the plane.
class TWalkPlane {
public:
  TWalkPlane(const TMeshSurface& mesh, const vectord3& planePos, const vectord3& planeNorm,
             bool zeroTiny)
      : mesh_(mesh), zeroTiny_(zeroTiny)
  {
    const TMatrix4d& m = mesh.theMatrix;
    p0_ = MatrixTransformPoint3D(planePos, MatrixInverse4x4D(m));
    // The world normal seen from the mesh: the transpose of the placement's linear part,
    // which keeps it normal to the plane under any placement, also a scaled one.
    vectord3 n{};
    for (size_t i = 0; i < 3; ++i)
      n[i] = m[4 * i] * planeNorm[0] + m[4 * i + 1] * planeNorm[1] + m[4 * i + 2] * planeNorm[2];
    n = VectorNormalize3D(n);
    // The axis of the normal's smallest component, the earlier axis on ties.
    vectord3 axis{1, 0, 0};
    if (std::fabs(n[0]) > std::fabs(n[1])) axis = {0, 1, 0};
    if (std::fabs(n[0]) > std::fabs(n[2]) && std::fabs(n[1]) > std::fabs(n[2])) axis = {0, 0, 1};
    u_ = VectorCross3D(n, axis);
    v_ = VectorCross3D(n, u_);
    MoveThrough(p0_);
  }
  // The parallel plane through p.
  void MoveThrough(const vectord3& p)
  {
    p0_ = p;
    p1_ = VectorAdd3D(p0_, u_);
    p2_ = VectorAdd3D(p0_, v_);
  }
  vectord3 Position(int32_t v) const
  {
    const TMeshVertex& q = mesh_.vertices[size_t(v)];
    return {q.x, q.y, q.z};
  }
  double Side(int32_t v) const
  {
    const double d = Orient3D(p0_, p1_, p2_, Position(v));
    return zeroTiny_ && std::fabs(d) < 1e-12 ? 0.0 : d;
  }
  TTriSides ClassifyTriAgainstPlane(int32_t t) const
  {
    TTriSides s{};
    int zeros = 0;
    for (size_t k = 0; k < 3; ++k) {
      s.v[k] = mesh_.edges[3 * size_t(t) + k].v;
      s.d[k] = Side(s.v[k]);
      zeros += s.d[k] == 0;
    }
    const auto& d = s.d;
    if (zeros == 3)
      s.kind = tpcInPlane;
    else if (zeros == 2)
      s.kind = tpcEdgeInPlane;
    else if (zeros == 1) {
      const size_t z = d[0] == 0 ? 0 : d[1] == 0 ? 1 : 2;
      s.kind = d[(z + 1) % 3] * d[(z + 2) % 3] < 0 ? tpcVertexCrossing : tpcVertexTouch;
    } else
      s.kind = (d[0] > 0) == (d[1] > 0) && (d[1] > 0) == (d[2] > 0) ? tpcMiss : tpcCrossing;
    return s;
  }

private:
  const TMeshSurface& mesh_;
  bool zeroTiny_;
  vectord3 p0_{}, p1_{}, p2_{}, u_{}, v_{};
};

// Where a walking direction stands: on the edge whose crossing it recorded last, or at a
// vertex with the other end of the in-plane edge it arrived by (-1 for none).
struct TWalkMode {
  bool atVertex = false;
  int32_t edge = -1;
  int32_t vertex = -1;
  int32_t excluded = -1;
};

TWalkMode OnEdge(int32_t h)
{
  return {false, h, -1, -1};
}

TWalkMode AtVertex(int32_t v, int32_t excluded)
{
  return {true, -1, v, excluded};
}

// The crossing of half-edge k (0 to 2) of a triangle: its head first.
TEdgeInterpolation Crossing(const TTriSides& s, size_t k)
{
  const size_t head = k, tail = (k + 2) % 3;
  const double dh = std::fabs(s.d[head]), dt = std::fabs(s.d[tail]);
  return {s.v[head], s.v[tail], dt / (dh + dt)};
}

// The first corner on the plane other than `other`.
size_t ZeroCorner(const TTriSides& s, int32_t other = -1)
{
  for (size_t k = 0; k < 3; ++k)
    if (s.d[k] == 0 && s.v[k] != other) return k;
  return 0;
}

// The start triangle and the two records on it, each with the mode its direction starts in.
struct TWalkStart {
  int32_t tri = -1;
  TEdgeInterpolation r1{}, r2{};
  TWalkMode m1, m2;
};

class TSectionWalker {
public:
  TSectionWalker(const TMeshSurface& mesh, TWalkPlane& plane, bool singlePositions)
      : mesh_(mesh), plane_(plane), singlePositions_(singlePositions)
  {
    records.reserve(1000);
    points.reserve(1000);
  }

  // The start as the call's rules give it; false when no section can be followed from it.
  bool FindStart(int32_t startIdx, bool walkOnMeshForms, TWalkStart& start)
  {
    if (startIdx < 0 || startIdx >= mesh_.TriangleCount()) return false;
    int32_t t0 = startIdx;
    TTriSides s = plane_.ClassifyTriAgainstPlane(t0);
    if (s.kind == tpcMiss) {
      // The plane moved through the nearest corner, the later one on ties.
      size_t chosen = 0;
      for (size_t k = 0; k < 3; ++k)
        if (std::fabs(s.d[k]) <= std::fabs(s.d[(k + 1) % 3]) &&
            std::fabs(s.d[k]) <= std::fabs(s.d[(k + 2) % 3]))
          chosen = k;
      plane_.MoveThrough(plane_.Position(s.v[chosen]));
      s = plane_.ClassifyTriAgainstPlane(t0);
    }
    if (s.kind == tpcMiss || s.kind == tpcInPlane) return false;
    if (s.kind == tpcVertexTouch) {
      const int32_t v = s.v[ZeroCorner(s)];
      ring_.clear();
      mesh_.GetTriNeighbourhoodVertex(v, t0, ring_);
      t0 = -1;
      for (size_t i = 1; i < ring_.size() && t0 < 0; ++i)
        if (plane_.ClassifyTriAgainstPlane(ring_[i]).kind != tpcVertexTouch) t0 = ring_[i];
      if (t0 < 0) return false;
      s = plane_.ClassifyTriAgainstPlane(t0);
      if (s.kind == tpcInPlane) return false;
    }
    start.tri = t0;
    const int32_t A = s.v[0], B = s.v[1], C = s.v[2];
    const double dA = std::fabs(s.d[0]), dB = std::fabs(s.d[1]), dC = std::fabs(s.d[2]);
    const int32_t e0 = 3 * t0, e1 = 3 * t0 + 1, e2 = 3 * t0 + 2;
    if (s.kind == tpcCrossing) {
      if (s.d[0] * s.d[1] > 0) {  // C alone
        start.r1 = {C, A, dA / (dA + dC)};
        start.r2 = {C, B, dB / (dB + dC)};
        start.m1 = OnEdge(e0);
        start.m2 = OnEdge(e2);
      } else if (s.d[0] * s.d[2] > 0) {  // B alone
        start.r1 = walkOnMeshForms ? TEdgeInterpolation{B, C, dC / (dB + dC)}
                                   : TEdgeInterpolation{C, B, dB / (dB + dC)};
        start.r2 = {B, A, dA / (dA + dB)};
        start.m1 = OnEdge(e2);
        start.m2 = OnEdge(e1);
      } else {  // A alone
        start.r1 = walkOnMeshForms ? TEdgeInterpolation{A, C, dC / (dA + dC)}
                                   : TEdgeInterpolation{C, A, dA / (dA + dC)};
        start.r2 = walkOnMeshForms ? TEdgeInterpolation{A, B, dB / (dA + dB)}
                                   : TEdgeInterpolation{B, A, dA / (dA + dB)};
        start.m1 = OnEdge(e0);
        start.m2 = OnEdge(e1);
      }
    } else if (s.kind == tpcVertexCrossing) {
      const size_t z = ZeroCorner(s);
      start.r1 = {s.v[z], 0, 1.0};
      start.m1 = AtVertex(s.v[z], -1);
      if (z == 0) {
        start.r2 = {C, B, dB / (dB + dC)};
        start.m2 = OnEdge(e2);
      } else if (z == 1) {
        start.r2 = {C, A, dA / (dA + dC)};
        start.m2 = OnEdge(e0);
      } else {
        start.r2 = {A, B, dB / (dA + dB)};
        start.m2 = OnEdge(e1);
      }
    } else {  // an edge in the plane
      const int32_t x = s.v[ZeroCorner(s)];
      const int32_t y = s.v[ZeroCorner(s, x)];
      start.r1 = {x, y, 1.0};
      start.r2 = {y, x, 1.0};
      start.m1 = AtVertex(x, y);
      start.m2 = AtVertex(y, x);
    }
    return true;
  }

  // Appends a record with its point: a vertex when c is 1, else the crossing of the edge
  // v1-v2, at its record weight or, for single positions, by the side values.
  void Append(const TEdgeInterpolation& r)
  {
    records.push_back(r);
    vectord3 p = plane_.Position(r.v1);
    if (r.c != 1.0) {
      const vectord3 q = plane_.Position(r.v2);
      if (singlePositions_) {
        const double dx = plane_.Side(r.v1), dy = plane_.Side(r.v2);
        p = VectorAdd3D(p, VectorScale3D(VectorSub3D(q, p), dx / (dx - dy)));
        p = {float(p[0]), float(p[1]), float(p[2])};
      } else
        p = VectorAdd3D(VectorScale3D(p, r.c), VectorScale3D(q, 1 - r.c));
    }
    points.push_back(p);
  }

  void Reverse()
  {
    std::reverse(records.begin(), records.end());
    std::reverse(points.begin(), points.end());
  }

  // One walking direction from triangle tri in mode, appending records until the path
  // length from the direction's first point reaches maxDist or the cut ends. With
  // untilClosed the length counts only from the second record on, and the walk also ends
  // on a record that names the first record's vertices.
  void Walk(int32_t tri, TWalkMode mode, double maxDist, bool untilClosed)
  {
    double length = 0;
    // The length at each state met, so that a lap that adds nothing, or a lap around a
    // closed cut with no finite limit, ends the walk.
    std::map<std::array<int32_t, 4>, double> seen;
    const auto halfEdges = static_cast<int32_t>(mesh_.edges.size());
    while (true) {
      const size_t n = records.size();
      if (n >= 2) length += VectorLength3D(VectorSub3D(points[n - 1], points[n - 2]));
      if (untilClosed) {
        if (n >= 2) {
          const TEdgeInterpolation &a = records.front(), &b = records.back();
          if (length >= maxDist || (a.v1 == b.v1 && a.v2 == b.v2) || (a.v1 == b.v2 && a.v2 == b.v1))
            return;
        }
      } else if (length >= maxDist)
        return;
      const std::array<int32_t, 4> state{tri, mode.atVertex ? mode.vertex : -2 - mode.edge,
                                         mode.excluded, 0};
      const auto [at, fresh] = seen.emplace(state, length);
      if (!fresh) {
        if (!(length > at->second) || !std::isfinite(maxDist)) return;
        at->second = length;
      }
      if (!mode.atVertex) {
        const int32_t g = mesh_.edges[size_t(mode.edge)].e;
        if (g < 0 || g >= halfEdges) return;
        tri = g / 3;
        const TTriSides s = plane_.ClassifyTriAgainstPlane(tri);
        if (s.kind == tpcCrossing) {
          int32_t exit = -1;
          for (size_t k : {size_t(1), size_t(2), size_t(0)}) {
            const int32_t h = 3 * tri + int32_t(k);
            if (s.d[k] * s.d[(k + 2) % 3] < 0 && mesh_.edges[size_t(h)].e != mode.edge) {
              exit = int32_t(k);
              break;
            }
          }
          if (exit < 0) return;
          Append(Crossing(s, size_t(exit)));
          mode = OnEdge(3 * tri + exit);
        } else if (s.kind == tpcVertexCrossing) {
          const int32_t v = s.v[ZeroCorner(s)];
          Append({v, 0, 1.0});
          mode = AtVertex(v, -1);
        } else
          return;
        continue;
      }
      ring_.clear();
      mesh_.GetTriNeighbourhoodVertex(mode.vertex, tri, ring_);
      bool accepted = false;
      for (size_t i = 1; i < ring_.size() && !accepted; ++i) {
        const TTriSides s = plane_.ClassifyTriAgainstPlane(ring_[i]);
        if (s.kind == tpcVertexCrossing) {
          for (size_t k : {size_t(1), size_t(2), size_t(0)})
            if (s.d[k] * s.d[(k + 2) % 3] < 0) {
              Append(Crossing(s, k));
              tri = ring_[i];
              mode = OnEdge(3 * tri + int32_t(k));
              accepted = true;
              break;
            }
        } else if (s.kind == tpcEdgeInPlane) {
          const int32_t w = s.v[ZeroCorner(s, mode.vertex)];
          if (w == mode.vertex || w == mode.excluded) continue;
          Append({w, w, 1.0});
          tri = ring_[i];
          mode = AtVertex(w, mode.vertex);
          accepted = true;
        }
      }
      if (!accepted) return;
    }
  }

  TEdgeInterArray records;
  std::vector<vectord3> points;

private:
  const TMeshSurface& mesh_;
  TWalkPlane& plane_;
  bool singlePositions_;
  T1DIntegerArray ring_;
};

// Both directions from the start: the first reversed, so that the result runs from its
// far end through the two start records to the far end of the second.
bool WalkBothWays(TSectionWalker& walker, int32_t startIdx, double maxDist)
{
  TWalkStart start;
  if (!walker.FindStart(startIdx, false, start)) return false;
  walker.Append(start.r1);
  walker.Walk(start.tri, start.m1, maxDist, false);
  walker.Reverse();
  walker.Append(start.r2);
  walker.Walk(start.tri, start.m2, maxDist, false);
  return true;
}

}  // namespace

vectord3 EdgeInterPoint(const TMeshSurface& mesh, const TEdgeInterpolation& r)
{
  const TMeshVertex& a = mesh.vertices[size_t(r.v1)];
  if (r.c == 1.0) return {a.x, a.y, a.z};
  const TMeshVertex& b = mesh.vertices[size_t(r.v2)];
  const double c = r.c;
  return {a.x * c + b.x * (1 - c), a.y * c + b.y * (1 - c), a.z * c + b.z * (1 - c)};
}

vectord3 TMeshSurface::EdgeInterPoint(const TEdgeInterpolation& r) const
{
  return ::EdgeInterPoint(*this, r);
}

vectord3 EdgeInterPointWorld(const TMeshSurface& mesh, const TEdgeInterpolation& r)
{
  return MatrixTransformPoint3D(mesh.EdgeInterPoint(r), mesh.theMatrix);
}

vectord3 TMeshSurface::EdgeInterPointWorld(const TEdgeInterpolation& r) const
{
  return ::EdgeInterPointWorld(*this, r);
}

TEdgeInterArray WalkOnMeshCutPlane(const TMeshSurface& mesh, int32_t startIdx,
                                   const vectord3& planePos, const vectord3& planeNorm,
                                   const vectord3& startDir, double maxDist)
{
  TWalkPlane plane(mesh, planePos, planeNorm, true);
  TSectionWalker walker(mesh, plane, false);
  TWalkStart start;
  if (!walker.FindStart(startIdx, true, start)) return {};
  const vectord3 s =
      VectorNormalize3D(MatrixTransformDirection3D(startDir, MatrixInverse4x4D(mesh.theMatrix)));
  const bool second =
      VectorDot3D(mesh.EdgeInterPoint(start.r2), s) > VectorDot3D(mesh.EdgeInterPoint(start.r1), s);
  walker.Append(second ? start.r2 : start.r1);
  walker.Walk(start.tri, second ? start.m2 : start.m1, maxDist, true);
  return std::move(walker.records);
}

TEdgeInterArray TMeshSurface::WalkOnMeshCutPlane(int32_t startIdx, const vectord3& planePos,
                                                 const vectord3& planeNorm,
                                                 const vectord3& startDir, double maxDist) const
{
  return ::WalkOnMeshCutPlane(*this, startIdx, planePos, planeNorm, startDir, maxDist);
}

TEdgeInterArray SliceSectionPointsVertices(const TMeshSurface& mesh, int32_t startIdx,
                                           const vectord3& planePos, const vectord3& planeNorm,
                                           double maxDist)
{
  TWalkPlane plane(mesh, planePos, planeNorm, true);
  TSectionWalker walker(mesh, plane, false);
  if (!WalkBothWays(walker, startIdx, maxDist)) return {};
  return std::move(walker.records);
}

TEdgeInterArray TMeshSurface::SliceSectionPointsVertices(int32_t startIdx, const vectord3& planePos,
                                                         const vectord3& planeNorm,
                                                         double maxDist) const
{
  return ::SliceSectionPointsVertices(*this, startIdx, planePos, planeNorm, maxDist);
}

TV3Array SliceSectionPoints(const TMeshSurface& mesh, int32_t startIdx, const vectord3& planePos,
                            const vectord3& planeNorm, double maxDist)
{
  TWalkPlane plane(mesh, planePos, planeNorm, false);
  TSectionWalker walker(mesh, plane, true);
  TV3Array world;
  if (!WalkBothWays(walker, startIdx, maxDist)) return world;
  world.reserve(walker.points.size());
  for (const vectord3& p : walker.points)
    world.push_back(
        MatrixTransformPoint3S({float(p[0]), float(p[1]), float(p[2])}, mesh.theMatrix));
  return world;
}

TV3Array TMeshSurface::SliceSectionPoints(int32_t startIdx, const vectord3& planePos,
                                          const vectord3& planeNorm, double maxDist) const
{
  return ::SliceSectionPoints(*this, startIdx, planePos, planeNorm, maxDist);
}
