// Splitting by a plane: every triangle the plane crosses is cut at new vertices on its
// crossing edges, so that no triangle has corners strictly on both sides, and the triangles
// with a corner on the front side get the cut mark. Sides are decided by the exact
// orientation predicate, so a vertex lies on the plane only when it lies there exactly.

#include <cmath>
#include <utility>

#include "math/geometry/predicates.h"
#include "math/geometry/vector_ops.h"
#include "mesh/cutting/plane_split.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/model/triangle_removal.h"

namespace {

// The plane as three points of it seen so that the front (where the normal points) has
// sign -1 under Orient3DSign(p0, a, b, q).
struct TPlaneSides {
  vectord3 p0, a, b;

  int8_t Side(const TMeshVertex& q) const
  {
    return static_cast<int8_t>(Orient3DSign(p0, a, b, {q.x, q.y, q.z}));
  }
};

TPlaneSides SidesOf(const vectord3& n, const vectord3& p0)
{
  const vectord3 axis = std::abs(n[0]) <= std::abs(n[1]) && std::abs(n[0]) <= std::abs(n[2])
                            ? vectord3{1, 0, 0}
                        : std::abs(n[1]) <= std::abs(n[2]) ? vectord3{0, 1, 0}
                                                           : vectord3{0, 0, 1};
  const vectord3 u = VectorNormalize3D(VectorCross3D(n, axis));
  const vectord3 v = VectorCross3D(n, u);
  TPlaneSides plane{p0, VectorAdd3D(p0, u), VectorAdd3D(p0, v)};
  if (Orient3DSign(plane.p0, plane.a, plane.b, VectorAdd3D(p0, n)) > 0) std::swap(plane.a, plane.b);
  return plane;
}

uint8_t Blend(uint8_t q, uint8_t p, double tau)
{
  return static_cast<uint8_t>(std::nearbyint(q + tau * (double(p) - q)));
}

// The state of one split: the sides of every vertex (new ones on the plane) and the next
// free vertex and triangle.
class TPlaneSplitter {
public:
  TPlaneSplitter(TMeshSurface& mesh, const vectord3& coef, const vectord3& p0)
      : m_(mesh), coef_(coef), p0_(p0)
  {}

  std::vector<int8_t> side;
  int32_t nextVertex = 0, nextTriangle = 0;

  int32_t Tail(int32_t h) const { return m_.edges[size_t(MeshPrev(h))].v; }
  bool Crossing(int32_t h) const
  {
    return side[size_t(Tail(h))] * side[size_t(m_.edges[size_t(h)].v)] < 0;
  }
  // A twin that points back: the two half-edges are cut at one new vertex.
  bool Paired(int32_t h) const
  {
    const int32_t g = m_.edges[size_t(h)].e;
    return g >= 0 && size_t(g) < m_.edges.size() && m_.edges[size_t(g)].e == h;
  }

  void Cut(int32_t h)
  {
    const int32_t x = nextVertex++;
    const int32_t p = Tail(h), q = m_.edges[size_t(h)].v;
    WriteVertex(x, p, q);
    const bool paired = Paired(h);
    const int32_t g = m_.edges[size_t(h)].e;
    const int32_t xq = SplitTriangle(h, x);
    if (!paired) {
      m_.edges[size_t(h)].e = -1;
      m_.edges[size_t(xq)].e = -1;
      return;
    }
    const int32_t xp = SplitTriangle(g, x);
    Link(h, xp);
    Link(g, xq);
  }

private:
  TMeshSurface& m_;
  vectord3 coef_, p0_;

  void Link(int32_t a, int32_t b)
  {
    m_.edges[size_t(a)].e = b;
    m_.edges[size_t(b)].e = a;
  }

  // X on the edge from p to q where the plane meets it.
  void WriteVertex(int32_t x, int32_t p, int32_t q)
  {
    const TMeshVertex P = m_.vertices[size_t(p)], Q = m_.vertices[size_t(q)];
    const double num =
        coef_[0] * (Q.x - p0_[0]) + coef_[1] * (Q.y - p0_[1]) + coef_[2] * (Q.z - p0_[2]);
    const double den = coef_[0] * (double(P.x) - Q.x) + coef_[1] * (double(P.y) - Q.y) +
                       coef_[2] * (double(P.z) - Q.z);
    const double tau = -num / den;
    TMeshVertex& X = m_.vertices[size_t(x)];
    const auto along = [tau](float qv, float pv) {
      return static_cast<float>(qv + tau * (double(pv) - qv));
    };
    X.x = along(Q.x, P.x);
    X.y = along(Q.y, P.y);
    X.z = along(Q.z, P.z);
    X.ao = Blend(Q.ao, P.ao, tau);
    X.r = Blend(Q.r, P.r, tau);
    X.g = Blend(Q.g, P.g, tau);
    X.b = Blend(Q.b, P.b, tau);
    const vectord3 n{along(Q.nx, P.nx), along(Q.ny, P.ny), along(Q.nz, P.nz)};
    const double len2 = VectorDot3D(n, n);
    const double s = len2 > 0 ? 1 / std::sqrt(len2) : 1;
    X.nx = static_cast<float>(n[0] * s);
    X.ny = static_cast<float>(n[1] * s);
    X.nz = static_cast<float>(n[2] * s);
  }

  // Half-edge h (P->Q) of T = (P, Q, R) now ends at x; the new triangle (x, Q, R) takes the
  // next free slot. Returns the new half-edge x->Q, still without its twin.
  int32_t SplitTriangle(int32_t h, int32_t x)
  {
    const int32_t h1 = MeshNext(h), h2 = MeshPrev(h);
    const int32_t q = m_.edges[size_t(h)].v, r = m_.edges[size_t(h1)].v;
    const int32_t t = nextTriangle++;
    const int32_t xq = 3 * t + h % 3, qr = 3 * t + h1 % 3, rx = 3 * t + h2 % 3;
    const int32_t outer = m_.edges[size_t(h1)].e;
    m_.edges[size_t(h)].v = x;
    m_.edges[size_t(xq)].v = q;
    m_.edges[size_t(qr)].v = r;
    m_.edges[size_t(rx)].v = x;
    Link(h1, rx);
    m_.edges[size_t(qr)].e = outer;
    if (outer >= 0) m_.edges[size_t(outer)].e = qr;
    m_.vertices[size_t(x)].e = h1;
    m_.vertices[size_t(q)].e = qr;
    m_.groupingTris[size_t(t)] = m_.groupingTris[size_t(h / 3)];
    return xq;
  }
};

// Sides of every vertex, -1 in front of the plane.
void Sides(const TMeshSurface& mesh, const TPlaneSides& plane, std::vector<int8_t>& side)
{
  side.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) side[i] = plane.Side(mesh.vertices[i]);
}

// Removes the triangles with all three corners strictly in front; true when it did.
bool DropFront(TMeshSurface& mesh, const std::vector<int8_t>& side)
{
  const size_t triangles = mesh.edges.size() / 3;
  std::vector<bool> front(triangles);
  bool any = false;
  for (size_t t = 0; t < triangles; ++t) {
    const TMeshEdge* e = &mesh.edges[3 * t];
    front[t] = side[size_t(e[0].v)] < 0 && side[size_t(e[1].v)] < 0 && side[size_t(e[2].v)] < 0;
    any = any || front[t];
  }
  return any && RemoveTriangles(mesh, front);
}

void SplitAlongPlane(TMeshSurface& mesh, double a, double b, double c, double x0, double y0, double z0,
           bool dropFront)
{
  const double s = a * a + b * b + c * c;
  if (std::abs(s) <= 1e-12) return;
  const double k = 1 / std::sqrt(s);
  const TPlaneSides plane = SidesOf({a * k, b * k, c * k}, {x0, y0, z0});
  TPlaneSplitter split(mesh, {a, b, c}, {x0, y0, z0});
  Sides(mesh, plane, split.side);
  if (dropFront && DropFront(mesh, split.side)) Sides(mesh, plane, split.side);
  auto& edges = mesh.edges;
  auto& groupingTris = mesh.groupingTris;
  const auto oldVertices = static_cast<int32_t>(mesh.vertices.size());

  const auto oldHalfEdges = static_cast<int32_t>(edges.size());
  int32_t cutEdges = 0, newTriangles = 0;
  for (int32_t h = 0; h < oldHalfEdges; ++h) {
    if (!split.Crossing(h)) continue;
    if (!split.Paired(h)) {
      ++cutEdges;
      ++newTriangles;
    } else if (h < edges[size_t(h)].e) {
      ++cutEdges;
      newTriangles += 2;
    }
  }
  if (cutEdges > 0) {
    split.nextVertex = oldVertices;
    split.nextTriangle = oldHalfEdges / 3;
    mesh.SetEdgesLength(oldHalfEdges + 3 * newTriangles);
    mesh.SetVerticesLength(oldVertices + cutEdges);
    split.side.resize(mesh.vertices.size(), 0);
    for (int32_t t = 0; t < split.nextTriangle; ++t)
      for (int32_t h = 3 * t; h < 3 * t + 3; ++h)
        if (split.Crossing(h)) split.Cut(h);
  }
  for (size_t t = 0; t < groupingTris.size(); ++t)
    for (size_t h = 3 * t; h < 3 * t + 3; ++h)
      if (split.side[size_t(edges[h].v)] < 0) {
        groupingTris[t] |= 32;
        break;
      }
}

}  // namespace

void SplitByPlane(TMeshSurface& mesh, double a, double b, double c, double x0, double y0, double z0)
{
  SplitAlongPlane(mesh, a, b, c, x0, y0, z0, false);
}

void TMeshSurface::SplitByPlane(double a, double b, double c, double x0, double y0, double z0)
{
  ::SplitByPlane(*this, a, b, c, x0, y0, z0);
}

void SplitByPlaneDroppingFront(TMeshSurface& mesh, double a, double b, double c, double x0,
                               double y0, double z0)
{
  SplitAlongPlane(mesh, a, b, c, x0, y0, z0, true);
}
