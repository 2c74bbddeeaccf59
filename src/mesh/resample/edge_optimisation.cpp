// Edge optimisation: flips wherever a flip lowers the summed dihedral sharpness over the
// five edges of the quadrilateral, so neighbouring triangles come out nearly coplanar.
// Eleven passes over the edges in a shuffled order (the generator seeded 0, so runs
// repeat).

#include "mesh/resample/edge_optimisation.h"

#include <cmath>
#include <limits>
#include <vector>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr double NoFlip = std::numeric_limits<double>::max();
constexpr int32_t Passes = 11;

vectord3 At(const TMeshSurface& m, int32_t v)
{
  const TMeshVertex& p = m.vertices[size_t(v)];
  return {p.x, p.y, p.z};
}

// The sharpness of edge p1-p2 between triangles p2, p1, p3 and p1, p2, p4.
double EdgeSharpnessCost(const TMeshSurface& m, int32_t p1, int32_t p2, int32_t p3, int32_t p4)
{
  const vectord3 a = At(m, p1), b = At(m, p2), c = At(m, p3), d = At(m, p4);
  const double length = VectorLength3D(VectorSub3D(a, b));
  const vectord3 u = VectorNormalize3D(VectorCross3D(VectorSub3D(a, b), VectorSub3D(c, a)));
  const vectord3 w = VectorNormalize3D(VectorCross3D(VectorSub3D(b, a), VectorSub3D(d, b)));
  const double cosine = std::min(1.0, VectorDot3D(u, w));
  return std::pow(length * (1 - cosine), 0.25);
}

// The apex across the side of half-edge side, -1 on an open side.
int32_t OuterApex(const TMeshSurface& m, int32_t side)
{
  const int32_t t = m.edges[size_t(side)].e;
  return t < 0 ? -1 : m.edges[size_t(MeshNext(t))].v;
}

// The change of the summed sharpness if the edge of h flipped now; NoFlip when it may not.
double SwapCostChange(const TMeshSurface& m, int32_t h)
{
  const int32_t g = m.edges[size_t(h)].e;
  if (g < 0) return NoFlip;
  const int32_t B = m.edges[size_t(h)].v, A = m.edges[size_t(g)].v;
  const int32_t C = m.edges[size_t(MeshNext(h))].v, D = m.edges[size_t(MeshNext(g))].v;
  if (m.VertexValence(B) <= 3 || m.VertexValence(A) <= 3 || m.GetConnectingEdge(C, D, false) >= 0 ||
      m.GetConnectingEdge(D, C, false) >= 0)
    return NoFlip;
  const int32_t xBC = OuterApex(m, MeshNext(h)), xCA = OuterApex(m, MeshPrev(h));
  const int32_t xAD = OuterApex(m, MeshNext(g)), xDB = OuterApex(m, MeshPrev(g));
  const auto S = [&](int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
    return p4 < 0 ? 0.0 : EdgeSharpnessCost(m, p1, p2, p3, p4);
  };
  const double before =
      S(B, A, C, D) + S(C, B, A, xBC) + S(A, C, B, xCA) + S(D, A, B, xAD) + S(B, D, A, xDB);
  const double after =
      S(C, D, A, B) + S(C, B, D, xBC) + S(A, C, D, xCA) + S(D, A, C, xAD) + S(B, D, C, xDB);
  return after - before;
}

}  // namespace

void OptimizeEdges(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  MeshRandSeed = 0;
  // The bar counts the passes over a maximum of 10 (the eleventh raises it).
  StartGauge(aStruct.gauge, 10);
  // One entry per edge: each open half-edge, and the lower half-edge of each inner edge.
  std::vector<int32_t> list, slot(mesh.edges.size(), -1);
  for (int32_t k = 0; k < int32_t(mesh.edges.size()); ++k) {
    const int32_t t = mesh.edges[size_t(k)].e;
    if (t < 0 || k < t) {
      slot[size_t(k)] = int32_t(list.size());
      list.push_back(k);
    }
  }
  const int32_t m = int32_t(list.size());
  const auto place = [&](int32_t position, int32_t h) {
    list[size_t(position)] = h;
    slot[size_t(h)] = position;
  };
  int32_t flips = 0;
  bool goOn = true;
  for (int32_t pass = 0; pass < Passes && goOn; ++pass) {
    for (int32_t k = 0; k < m / 2 + 1; ++k) {
      const int32_t r = MeshRandom(m - 1), s = MeshRandom(m - 1);
      if (r != s) {
        const int32_t hr = list[size_t(r)], hs = list[size_t(s)];
        place(r, hs);
        place(s, hr);
      }
    }
    for (int32_t k = 0; k < m; ++k) {
      if (k % 1000 == 0 && !(goOn = LongProcessGoOn())) break;
      const int32_t h = list[size_t(k)];
      if (!(SwapCostChange(mesh, h) < 0)) continue;
      const int32_t g = mesh.edges[size_t(h)].e;
      const int32_t hn = MeshNext(h), hp = MeshPrev(h), gn = MeshNext(g), gp = MeshPrev(g);
      mesh.FlipEdge(h);
      ++flips;
      // The four sides moved to other slots: their entries follow them.
      const int32_t at[4] = {slot[size_t(hn)], slot[size_t(hp)], slot[size_t(gn)],
                             slot[size_t(gp)]};
      for (int32_t side : {hn, hp, gn, gp}) slot[size_t(side)] = -1;
      const int32_t now[4] = {gp, hn, hp, gn};
      for (int i = 0; i < 4; ++i)
        if (at[i] >= 0) place(at[i], now[i]);
    }
    goOn = LongProcessStep(aStruct.gauge, pass + 1) && goOn;
    // The mesh is whole between passes: the user sees each pass's flips.
    mesh.SetRenderUpdate(nruFull);
    MainServices().DrawDisplay();
  }
  mesh.CalculateVertexNormalsFromFaces(true);
  mesh.SetRenderUpdate(nruFull);
  aStruct.int1 = flips;
}

void TMeshSurface::OptimizeEdges(TLongProcessStruct& aStruct)
{
  ::OptimizeEdges(*this, aStruct);
}
