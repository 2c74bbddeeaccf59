// Disk embedding of a mesh with a boundary: the largest boundary loop laid on a circle
// whose disk has the mesh's area, every other vertex at the mean of its neighbours, then
// random local moves that lower the MIPS energy of the triangles against their angles in
// space.

#include "mesh/flattening/mips_disk_embedding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "framework/program/long_process.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "math/sparse/sparse_matrix_spd.h"
#include "mesh/flattening/flattening_steps.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr double Largest = std::numeric_limits<double>::max();
constexpr int GridHalf = 10;

struct TPlanar {
  double x, y;
};

double Cross(const TPlanar& a, const TPlanar& b)
{
  return a.x * b.y - a.y * b.x;
}

TPlanar Minus(const TPlanar& a, const TPlanar& b)
{
  return {a.x - b.x, a.y - b.y};
}

double Norm2(const TPlanar& a)
{
  return a.x * a.x + a.y * a.y;
}

// Cotangent of the angle opposite each half-edge in its triangle in space.
T1DDoubleVector OppositeCotangents(const TMeshSurface& mesh)
{
  T1DDoubleVector w(mesh.edges.size());
  for (size_t h = 0; h < mesh.edges.size(); ++h) {
    const TMeshVertex& o = mesh.vertices[size_t(mesh.edges[size_t(MeshNext(int32_t(h)))].v)];
    const TMeshVertex& p = mesh.vertices[size_t(mesh.edges[size_t(MeshPrev(int32_t(h)))].v)];
    const TMeshVertex& q = mesh.vertices[size_t(mesh.edges[h].v)];
    const double a[3] = {double(p.x) - o.x, double(p.y) - o.y, double(p.z) - o.z};
    const double b[3] = {double(q.x) - o.x, double(q.y) - o.y, double(q.z) - o.z};
    const double aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    const double bb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
    if (aa * bb == 0) {
      w[h] = Largest;
      continue;
    }
    const double cosine = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / std::sqrt(aa * bb);
    const double alpha = std::acos(std::clamp(cosine, -1.0, 1.0));
    w[h] = alpha == 0 ? Largest : 1 / std::tan(alpha);
  }
  return w;
}

// Sums, over the triangles, the squared side lengths in the plane, each weighted by the cotangent
// of its opposite angle in space, divided by D, twice the signed area, positive for a clockwise
// triangle. An unchanged shape gives 2: with both legs 1 it is (1 * 1 + 0 * 2 + 1 * 1) / 1.
// Stretching one leg to 2 gives (4 + 1) / 2 = 2.5. A flipped triangle counts with a negative D; a
// flat one makes the whole result Largest.
double TotalEnergy(const TMeshSurface& mesh, const std::vector<TPlanar>& P,
                   const T1DDoubleVector& w)
{
  double total = 0;
  for (size_t t = 0; t + 2 < mesh.edges.size(); t += 3) {
    const TPlanar& q0 = P[size_t(mesh.edges[t].v)];
    const TPlanar& q1 = P[size_t(mesh.edges[t + 1].v)];
    const TPlanar& q2 = P[size_t(mesh.edges[t + 2].v)];
    const double D = Cross(Minus(q1, q0), Minus(q0, q2));
    if (D == 0) return Largest;
    total += (w[t + 1] * Norm2(Minus(q1, q0)) + w[t + 2] * Norm2(Minus(q2, q1)) +
              w[t] * Norm2(Minus(q0, q2))) /
             D;
  }
  return total;
}

// MIPS energy of the triangles around a vertex placed at X; the largest Double when one
// of them is flipped or flat.
double VertexEnergy(const TMeshSurface& mesh, const std::vector<TPlanar>& P,
                    const T1DDoubleVector& w, const T1DIntegerArray& leaving, const TPlanar& X)
{
  double total = 0;
  for (int32_t h : leaving) {
    const TPlanar& U = P[size_t(mesh.edges[size_t(h)].v)];
    const TPlanar& W = P[size_t(mesh.edges[size_t(MeshNext(h))].v)];
    // Same sign rule as in TotalEnergy, with X as the first corner, but here a flipped triangle is
    // refused too, so a move cannot lower the energy by folding the mesh over.
    const double D = Cross(Minus(U, X), Minus(X, W));
    if (D <= 0) return Largest;
    total += (w[size_t(h)] * Norm2(Minus(U, X)) + w[size_t(MeshNext(h))] * Norm2(Minus(W, U)) +
              w[size_t(MeshPrev(h))] * Norm2(Minus(X, W))) /
             D;
  }
  return total;
}

// Each vertex off the loop at the mean of its one-ring: the uniform Laplacian of the
// free vertices, solved by preconditioned conjugate gradients with the loop's targets on
// the right. A vertex without neighbours keeps its place. False when the system is singular
// (a component that does not reach the loop), the solve does not converge or
// memory runs out.
bool BarycentricEmbedding(const TMeshSurface& mesh, const std::vector<bool>& onLoop,
                          std::vector<TPlanar>& P)
{
  const size_t nV = mesh.vertices.size();
  std::vector<T1DIntegerArray> rings(nV);
  T1DIntegerArray free(nV, -1);
  int32_t n = 0;
  bool onBoundary = false;
  for (size_t v = 0; v < nV; ++v) {
    if (onLoop[v]) continue;
    mesh.GetRingNeighbourhood(int32_t(v), rings[v], onBoundary);
    // Rows are numbered over the free vertices alone. Vertices on smaller holes are free too,
    // since only the largest loop is held.
    if (!rings[v].empty()) free[v] = n++;
  }
  if (n == 0) return true;
  // Every free vertex must connect to the loop, or its block of the system is singular.
  std::vector<bool> reached(onLoop);
  T1DIntegerArray front;
  for (size_t v = 0; v < nV; ++v)
    if (onLoop[v]) front.push_back(int32_t(v));
  T1DIntegerArray ring;
  while (!front.empty()) {
    const int32_t v = front.back();
    front.pop_back();
    mesh.GetRingNeighbourhood(v, ring, onBoundary);
    for (int32_t u : ring)
      if (!reached[size_t(u)]) {
        reached[size_t(u)] = true;
        front.push_back(u);
      }
  }
  for (size_t v = 0; v < nV; ++v)
    if (free[v] >= 0 && !reached[v]) return false;
  int32_t entries = n;
  // Each pair of free neighbours is stored once, in the column of the one with the higher number;
  // this count has to match the rows filled in below.
  for (size_t v = 0; v < nV; ++v)
    if (free[v] >= 0)
      for (int32_t u : rings[v]) entries += free[size_t(u)] >= 0 && free[size_t(u)] < free[v];
  TSparseMatrixSPD A(n, entries);
  T1DDoubleVector bx(static_cast<size_t>(n), 0.0), by(static_cast<size_t>(n), 0.0);
  T1DIntegerArray rows;
  for (size_t v = 0; v < nV; ++v) {
    if (free[v] < 0) continue;
    rows.assign(1, free[v]);
    for (int32_t u : rings[v])
      if (free[size_t(u)] >= 0 && free[size_t(u)] < free[v]) rows.push_back(free[size_t(u)]);
    A.FillRowIndices(free[v], rows);
  }
  for (size_t v = 0; v < nV; ++v) {
    if (free[v] < 0) continue;
    // The diagonal counts all neighbours, those on the loop included, while the position of a loop
    // neighbour goes to the right-hand side. A vertex with 5 neighbours, 2 of them on the loop,
    // gets 5 on the diagonal, three couplings of -1 and the sum of two positions in bx and by.
    A.AddValue(free[v], free[v], double(rings[v].size()));
    for (int32_t u : rings[v]) {
      if (free[size_t(u)] < 0) {
        bx[size_t(free[v])] += P[size_t(u)].x;
        by[size_t(free[v])] += P[size_t(u)].y;
      } else if (free[size_t(u)] < free[v]) {
        A.AddValue(free[v], free[size_t(u)], -1.0);
      }
    }
  }
  const auto solve = [&A, n](const T1DDoubleVector& b, T1DDoubleVector& x) {
    double norm2 = 0;
    for (double value : b) norm2 += value * value;
    const int maxIter = 10 * n + 100;
    const int result = A.SolveConjugateGradientICholeskyPrecond(b, x, maxIter, 1e-12 * (1 + std::sqrt(norm2)));
    // A run that uses up the limit counts as not converged, just as a negative result does; for n
    // = 50 the limit is 600.
    return result >= 0 && result < maxIter;
  };
  T1DDoubleVector x, y;
  // P is written only after both coordinates are solved, so a failure leaves it as the caller
  // passed it.
  if (!solve(bx, x) || !solve(by, y)) return false;
  for (size_t v = 0; v < nV; ++v)
    if (free[v] >= 0) P[v] = {x[size_t(free[v])], y[size_t(free[v])]};
  return true;
}

void PostEnergy(double energy)
{
  MainServices().PostToConsole(Format("Energy: %g", {energy}, DefaultLocaleFormatSettings()), 0,
                               -1);
}

}  // namespace

void PBD_3_FlattenDraft(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  StartFlatteningSteps(aStruct.gauge);
  T1DIntegerArray loop;
  mesh.GetLargestHole(loop);
  if (loop.empty()) return;
  mesh.FreezeTransform();
  double area = 0;
  for (size_t t = 0; t + 2 < mesh.edges.size(); t += 3)
    area += mesh.TriangleArea(mesh.edges[t].v, mesh.edges[t + 1].v, mesh.edges[t + 2].v);
  const size_t m = loop.size();
  T1DDoubleVector segment(m);
  double perimeter = 0;
  for (size_t i = 0; i < m; ++i) {
    const TMeshVertex& a = mesh.vertices[size_t(loop[i])];
    const TMeshVertex& b = mesh.vertices[size_t(loop[(i + 1) % m])];
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    segment[i] = std::sqrt(dx * dx + dy * dy + dz * dz);
    perimeter += segment[i];
  }
  // A loop of no length or a mesh of no area has no disk to lie in.
  if (area <= 0 || perimeter <= 0) return;
  std::vector<TPlanar> P(mesh.vertices.size());
  for (size_t v = 0; v < mesh.vertices.size(); ++v) P[v] = {mesh.vertices[v].x, mesh.vertices[v].y};
  // Taken while the vertices still hold their shape in space; once they are laid flat below, the
  // angles to compare with are gone. The moves use these weights unchanged.
  const T1DDoubleVector w = OppositeCotangents(mesh);
  PostEnergy(TotalEnergy(mesh, P, w));

  const double R = std::sqrt(area / std::numbers::pi);
  const double C = 2 * std::numbers::pi * R;
  std::vector<bool> onLoop(mesh.vertices.size(), false);
  double s = 0;
  for (size_t i = 0; i < m; ++i) {
    // The arc length s runs clockwise from the top of the circle, (0, R), which fits the positive
    // D of the energies and the normals (0, 0, -1). Segments are scaled so that the loop fills the
    // circle once: with R = 1 and a perimeter of 8, a segment of 2 takes 2 * 2 pi / 8, a quarter
    // turn.
    P[size_t(loop[i])] = {R * std::sin(s / R), R * std::cos(s / R)};
    onLoop[size_t(loop[i])] = true;
    s += segment[i] * C / perimeter;
  }
  if (!BarycentricEmbedding(mesh, onLoop, P)) return;
  for (size_t v = 0; v < mesh.vertices.size(); ++v) {
    TMeshVertex& p = mesh.vertices[v];
    p.x = float(P[v].x);
    p.y = float(P[v].y);
    p.z = 0;
    p.nx = 0;
    p.ny = 0;
    p.nz = -1;
  }
  mesh.SurfaceHasChangedSoUpdateDependents({tcAll});
  MainServices().DrawDisplay();
  LongProcessGoOn();
  PostEnergy(TotalEnergy(mesh, P, w));

  T1DIntegerArray leaving;
  for (int32_t step = 0; step < FlatteningSteps; ++step) {
    // Loop vertices can be drawn as well, so the outline may leave the circle.
    const int32_t v = MeshRandom(int32_t(mesh.vertices.size()));
    leaving.clear();
    mesh.GetEmanatingEdges(v, leaving);
    const TPlanar X0 = P[size_t(v)];
    TPlanar best = X0;
    // When a triangle around v is flipped or flat this is Largest, and the first candidate with a
    // lower energy, one that unfolds them all, is taken.
    double E = VertexEnergy(mesh, P, w, leaving, X0);
    double minX = Largest, minY = Largest, maxX = -Largest, maxY = -Largest;
    const auto widen = [&](double x, double y) {
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    };
    for (int32_t h : leaving) {
      const TMeshVertex& u = mesh.vertices[size_t(mesh.edges[size_t(h)].v)];
      widen(u.x, u.y);
    }
    // The vertex itself keeps the box finite when no half-edge leaves it: the box is then a point,
    // the candidates coincide with X0 and the vertex stays.
    widen(X0.x, X0.y);
    for (int i = -GridHalf; i <= GridHalf; ++i)
      for (int j = -GridHalf; j <= GridHalf; ++j) {
        // The grid has 21 by 21 points and spans half the box to each side of best: in a box 4
        // wide, i = -10 gives -2 and i = 10 gives +2, in steps of 0.2. best moves during the scan,
        // so later candidates are set off from the improved place and can lie outside the box.
        const TPlanar candidate{best.x + (maxX - minX) * i / (2 * GridHalf),
                                best.y + (maxY - minY) * j / (2 * GridHalf)};
        const double e = VertexEnergy(mesh, P, w, leaving, candidate);
        if (e < E && e >= 0) {
          best = candidate;
          E = e;
        }
      }
    mesh.vertices[size_t(v)].x = float(best.x);
    mesh.vertices[size_t(v)].y = float(best.y);
    // P keeps the place in double for the energies, the mesh a float copy. Both have to be updated
    // together, as the box above is read from the mesh.
    P[size_t(v)] = best;
    if (!EndFlatteningStep(mesh, aStruct.gauge, step)) break;
  }
  mesh.ClipReset(0);
  mesh.SurfaceHasChangedSoUpdateDependents({tcAll});
  MainServices().DrawDisplay();
}

void TMeshSurface::PBD_3_FlattenDraft(TLongProcessStruct& aStruct)
{
  ::PBD_3_FlattenDraft(*this, aStruct);
}
