/*
 * Turns the geometry of a disk-like mesh into the numbers and the sparse matrix that a flattening
 * solves with. BuildFlatteningSystem first sorts the vertices into interior and boundary and gives
 * them their rows, then measures corner angles, angle defects and boundary lengths, and last
 * assembles the matrix; the later stages read the rows and angles of the earlier ones. FillPattern
 * lays down the rows of each column before values are added to them.
 */
#include "mesh/flattening/flattening_system.h"

#include <numbers>
#include <algorithm>
#include <cmath>

#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Keeps the Laplacian, whose constants are its null space, positive definite.
constexpr double DiagonalShift = 1e-8;

// The pattern of the Laplacian: for each column the rows of its neighbours not above it
// and its own row, ascending and without repeats.
void FillPattern(const TMeshSurface& mesh, const T1DIntegerArray& index, int32_t n,
                 TSparseMatrixSPD& A)
{
  T1DIntegerArray start(size_t(n) + 1, 0);
  const auto ends = [&](size_t h, int32_t& lo, int32_t& hi) {
    const int32_t a = index[size_t(mesh.edges[size_t(MeshPrev(int32_t(h)))].v)];
    const int32_t b = index[size_t(mesh.edges[h].v)];
    lo = std::min(a, b);
    hi = std::max(a, b);
  };
  int32_t lo = 0, hi = 0;
  for (size_t h = 0; h < mesh.edges.size(); ++h) {
    ends(h, lo, hi);
    ++start[size_t(hi) + 1];
  }
  // Running sums turn the counts into column starts, with one more place per column for the
  // diagonal. An inner edge was counted by both its half-edges; the repeat is removed below.
  for (int32_t c = 0; c < n; ++c) start[size_t(c) + 1] += start[size_t(c)] + 1;
  T1DIntegerArray rows(size_t(start[size_t(n)]));
  T1DIntegerArray fill(start.begin(), start.end() - 1);
  for (int32_t c = 0; c < n; ++c) rows[size_t(fill[size_t(c)]++)] = c;
  for (size_t h = 0; h < mesh.edges.size(); ++h) {
    ends(h, lo, hi);
    rows[size_t(fill[size_t(hi)]++)] = lo;
  }
  T1DIntegerArray column;
  for (int32_t c = 0; c < n; ++c) {
    column.assign(rows.begin() + start[size_t(c)], rows.begin() + start[size_t(c) + 1]);
    std::sort(column.begin(), column.end());
    column.erase(std::unique(column.begin(), column.end()), column.end());
    A.FillRowIndices(c, column);
  }
}

}  // namespace

double FlatteningCornerAngle(const TMeshSurface& mesh, const TVd3Array& positions, int32_t h)
{
  const vectord3& a = positions[size_t(mesh.edges[size_t(h)].v)];
  const vectord3& b = positions[size_t(mesh.edges[size_t(MeshNext(h))].v)];
  const vectord3& c = positions[size_t(mesh.edges[size_t(MeshPrev(h))].v)];
  const vectord3 u = VectorSub3D(c, b), w = VectorSub3D(a, b);
  const double lengths = VectorDot3D(u, u) * VectorDot3D(w, w);
  if (lengths == 0) return 0;
  return std::acos(std::clamp(VectorDot3D(u, w) / std::sqrt(lengths), -1.0, 1.0));
}

bool BuildFlatteningSystem(const TMeshSurface& mesh, const TVd3Array& positions,
                           const T1DIntegerArray& boundaryEdges, TFlatteningSystem& system,
                           bool (*goOn)())
{
  const auto stopped = [goOn] { return goOn && !goOn(); };
  const size_t nV = mesh.vertices.size();
  const size_t nE = mesh.edges.size();
  std::vector<uint8_t> kind(nV, 0);  // 1 used by a triangle, 2 on an open edge
  for (size_t h = 0; h < nE; ++h) {
    const auto head = size_t(mesh.edges[h].v);
    kind[head] = std::max<uint8_t>(kind[head], mesh.edges[h].e < 0 ? 2 : 1);
    if (mesh.edges[h].e < 0) kind[size_t(mesh.edges[size_t(MeshPrev(int32_t(h)))].v)] = 2;
  }
  system.index.assign(nV, -1);
  int32_t nI = 0;
  for (size_t v = 0; v < nV; ++v)
    if (kind[v] == 1) system.index[v] = nI++;
  const auto nB = int32_t(boundaryEdges.size());
  system.nI = nI;
  system.nB = nB;
  system.boundaryVertex.resize(size_t(nB));
  for (int32_t j = 0; j < nB; ++j) {
    // A vertex of kind 2 gets its row only here, so boundaryEdges has to cover the open half-edges
    // completely. With nB = 4, boundary vertices 0 to 3 are the heads of boundaryEdges[3], [2],
    // [1] and [0].
    const int32_t v = mesh.edges[size_t(boundaryEdges[size_t(nB - 1 - j)])].v;
    system.boundaryVertex[size_t(j)] = v;
    system.index[size_t(v)] = nI + j;
  }

  system.alpha.resize(nE);
  T1DDoubleVector angleSum(static_cast<size_t>(nI + nB), 0.0);
  for (size_t h = 0; h < nE; ++h) {
    system.alpha[h] = FlatteningCornerAngle(mesh, positions, int32_t(h));
    angleSum[size_t(system.index[size_t(mesh.edges[size_t(MeshNext(int32_t(h)))].v)])] +=
        system.alpha[h];
  }
  system.K.resize(size_t(nI));
  // On a disk these defects and the exterior angles below add up to 2 pi: a lone triangle has no
  // interior vertex and 3 pi - pi along its boundary.
  for (int32_t i = 0; i < nI; ++i) system.K[size_t(i)] = 2 * std::numbers::pi - angleSum[size_t(i)];
  system.k.resize(size_t(nB));
  system.l.resize(size_t(nB));
  for (int32_t j = 0; j < nB; ++j) {
    system.k[size_t(j)] = std::numbers::pi - angleSum[size_t(nI + j)];
    const int32_t b = boundaryEdges[size_t(nB - 1 - j)];
    const vectord3 d = VectorSub3D(positions[size_t(mesh.edges[size_t(MeshPrev(b))].v)],
                             positions[size_t(mesh.edges[size_t(b)].v)]);
    system.l[size_t(j)] = std::sqrt(VectorDot3D(d, d));
  }
  if (stopped()) return false;

  const int32_t n = nI + nB;
  const auto openEdges = int32_t(std::count_if(mesh.edges.begin(), mesh.edges.end(),
                                               [](const TMeshEdge& e) { return e.e < 0; }));
  // Room for the diagonal and one entry per edge; open half-edges are counted twice because they
  // have no twin. Two triangles sharing an edge need 4 + (6 + 4) / 2 = 9 entries.
  system.A = std::make_unique<TSparseMatrixSPD>(n, n + (int32_t(nE) + openEdges) / 2);
  TSparseMatrixSPD& A = *system.A;
  FillPattern(mesh, system.index, n, A);
  for (size_t h = 0; h < nE; ++h) {
    // Each triangle beside an edge gives it half the cotangent of the opposite angle, so an inner
    // edge collects two shares. A share is added to both diagonals and taken off the pair, which
    // leaves the rows summing to zero until the shift.
    const double w = 1.0 / std::tan(system.alpha[h]) / 2;
    const int32_t i = system.index[size_t(mesh.edges[size_t(MeshPrev(int32_t(h)))].v)];
    const int32_t j = system.index[size_t(mesh.edges[h].v)];
    A.AddValue(i, i, w);
    A.AddValue(j, j, w);
    A.AddValue(i, j, -w);
  }
  for (int32_t c = 0; c < n; ++c) A.AddValue(c, c, DiagonalShift);
  return !stopped();
}
