// Boundary first flattening of a disk-like mesh into the plane z = 0: the boundary keeps
// its edge lengths as far as closing it allows, its curvature comes from the angle
// defects of the interior (a Dirichlet-to-Neumann step), and the interior follows as a
// harmonic x and its conjugate y. Everything is computed aside; the mesh changes only
// when the whole flattening succeeded.

#include "mesh/flattening/boundary_first_flattening.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_set>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/flattening/flattening_system.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr double SolverTolerance = 0.0001;

using TSolve = int (TSparseMatrixSPD::*)(const T1DDoubleVector&, T1DDoubleVector&, int,
                                         double) const;

int64_t TickMs()
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double PlanarArea(const TMeshSurface& mesh, const T1DDoubleVector& x, const T1DDoubleVector& y)
{
  double area = 0;
  for (size_t t = 0; t + 2 < mesh.edges.size(); t += 3) {
    const auto a = size_t(mesh.edges[t].v), b = size_t(mesh.edges[t + 1].v),
               c = size_t(mesh.edges[t + 2].v);
    area += std::abs((x[b] - x[a]) * (y[c] - y[a]) - (y[b] - y[a]) * (x[c] - x[a])) / 2;
  }
  return area;
}

double SpaceArea(const TMeshSurface& mesh, const TVd3Array& p)
{
  double area = 0;
  for (size_t t = 0; t + 2 < mesh.edges.size(); t += 3) {
    const vectord3& a = p[size_t(mesh.edges[t].v)];
    const vectord3& b = p[size_t(mesh.edges[t + 1].v)];
    const vectord3& c = p[size_t(mesh.edges[t + 2].v)];
    const vectord3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const vectord3 w{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const vectord3 n{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                     u[0] * w[1] - u[1] * w[0]};
    area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
  }
  return area;
}

// A mesh the flattening can take: edges of at most two triangles, exactly one boundary
// loop that passes each of its vertices once and holds every open edge, and the Euler
// characteristic of a disk.
bool IsDisk(const TMeshSurface& mesh, const T1DIntegerArray& boundary)
{
  size_t open = 0;
  for (const TMeshEdge& e : mesh.edges) {
    if (e.e < -1) return false;
    if (e.e < 0) ++open;
  }
  if (boundary.empty() || open != boundary.size()) return false;
  std::unordered_set<int32_t> seen;
  for (int32_t h : boundary)
    if (!seen.insert(mesh.edges[size_t(h)].v).second) return false;
  std::vector<bool> used(mesh.vertices.size(), false);
  for (const TMeshEdge& e : mesh.edges) used[size_t(e.v)] = true;
  const auto V = int64_t(std::count(used.begin(), used.end(), true));
  const auto E = int64_t((mesh.edges.size() + open) / 2);
  const auto F = int64_t(mesh.edges.size() / 3);
  return V - E + F == 1;
}

// The flattening itself on the world positions p; x and y get the planar coordinates of
// every vertex a triangle uses. False when stopped or out of memory.
bool Flatten(const TMeshSurface& mesh, const TVd3Array& world, const T1DIntegerArray& boundary,
             int32_t preconditioner, TProgressGauge* gauge, T1DDoubleVector& x, T1DDoubleVector& y)
{
  int32_t position = 0;
  const size_t nV = mesh.vertices.size();
  std::vector<bool> used(nV, false);
  for (const TMeshEdge& e : mesh.edges) used[size_t(e.v)] = true;
  const double area0 = SpaceArea(mesh, world);

  // Centred on the vertex mean and, when larger, scaled into the unit ball, so that the
  // solvers' absolute tolerance means the same for meshes of any size.
  vectord3 centre{0, 0, 0};
  double count = 0;
  for (size_t v = 0; v < nV; ++v)
    if (used[v]) {
      for (int c = 0; c < 3; ++c) centre[size_t(c)] += world[v][size_t(c)];
      ++count;
    }
  for (double& c : centre) c /= count;
  TVd3Array p(nV);
  double scale = 1.0;
  for (size_t v = 0; v < nV; ++v) {
    for (int c = 0; c < 3; ++c) p[v][size_t(c)] = world[v][size_t(c)] - centre[size_t(c)];
    if (used[v])
      scale = std::max(scale, std::sqrt(p[v][0] * p[v][0] + p[v][1] * p[v][1] + p[v][2] * p[v][2]));
  }
  for (vectord3& q : p)
    for (double& c : q) c /= scale;

  TFlatteningSystem sys;
  if (!BuildFlatteningSystem(mesh, p, boundary, sys, LongProcessGoOn)) return false;
  if (!LongProcessStep(gauge, ++position)) return false;
  TSparseMatrixSPD& A = *sys.A;
  const int32_t nI = sys.nI, nB = sys.nB;
  const TSolve solve = preconditioner == 0
                           ? &TSparseMatrixSPD::SolveConjugateGradientSGSPrecond
                           : &TSparseMatrixSPD::SolveConjugateGradientICholeskyPrecond;
  A.goOn = LongProcessGoOn;
  const std::unique_ptr<TSparseMatrixSPD> Aii = A.SubmatrixUpLeft(nI);
  if (!Aii) return false;
  Aii->goOn = LongProcessGoOn;
  const auto report = [](const char* what, int64_t ms, int iterations) {
    MainServices().PostToConsole(
        Format(std::string("Time for solving ") + what + ": %d, iterations: %d",
               {int32_t(ms), int32_t(iterations)}),
        0, -1);
  };

  // Scale factors of the interior that flatten it, with zero scale on the boundary.
  int64_t t0 = TickMs();
  T1DDoubleVector rhs(static_cast<size_t>(nI));
  for (int32_t i = 0; i < nI; ++i) rhs[size_t(i)] = -sys.K[size_t(i)];
  T1DDoubleVector u(static_cast<size_t>(nI), 0.0);
  int iterations = ((*Aii).*solve)(rhs, u, 0, SolverTolerance);
  if (iterations == -1 || iterations == -3 || !LongProcessStep(gauge, ++position)) return false;
  report("Aii", TickMs() - t0, iterations);

  // The boundary curvature the flat surface needs, integrated into a closed curve.
  T1DDoubleVector g(static_cast<size_t>(nB), 0.0);
  if (nI > 0) A.VectorProduct(nI, 0, u, g);
  T1DDoubleVector tx(static_cast<size_t>(nB)), ty(static_cast<size_t>(nB));
  double phi = 0;
  for (int32_t j = 0; j < nB; ++j) {
    phi += sys.k[size_t(j)] + g[size_t(j)];
    tx[size_t(j)] = std::cos(phi);
    ty[size_t(j)] = std::sin(phi);
  }
  // The smallest change of the lengths, weighted by 1/l, for which the edges close up.
  double m00 = 0, m01 = 0, m11 = 0, r0 = 0, r1 = 0;
  for (int32_t j = 0; j < nB; ++j) {
    const double l = sys.l[size_t(j)];
    m00 += l * tx[size_t(j)] * tx[size_t(j)];
    m01 += l * tx[size_t(j)] * ty[size_t(j)];
    m11 += l * ty[size_t(j)] * ty[size_t(j)];
    r0 += l * tx[size_t(j)];
    r1 += l * ty[size_t(j)];
  }
  const double det = m00 * m11 - m01 * m01;
  const double c0 = det != 0 ? (m11 * r0 - m01 * r1) / det : 0;
  const double c1 = det != 0 ? (m00 * r1 - m01 * r0) / det : 0;
  T1DDoubleVector X(static_cast<size_t>(nI + nB), 0.0);
  double px = 0;
  for (int32_t j = 0; j < nB; ++j) {
    X[size_t(nI + j)] = px;
    const double l = sys.l[size_t(j)];
    px += (l - l * (tx[size_t(j)] * c0 + ty[size_t(j)] * c1)) * tx[size_t(j)];
  }

  // Interior x harmonic with the boundary's x.
  T1DDoubleVector XB(X.begin() + nI, X.end());
  T1DDoubleVector AibXb(static_cast<size_t>(nI), 0.0);
  if (nI > 0) A.VectorProduct(0, nI, XB, AibXb);
  for (int32_t i = 0; i < nI; ++i) rhs[size_t(i)] = -AibXb[size_t(i)];
  T1DDoubleVector XI(static_cast<size_t>(nI), 0.0);
  iterations = ((*Aii).*solve)(rhs, XI, 0, SolverTolerance);
  if (iterations == -1 || iterations == -3 || !LongProcessStep(gauge, ++position)) return false;
  report("Aii", TickMs() - t0, iterations);
  std::copy(XI.begin(), XI.end(), X.begin());

  // y as the harmonic conjugate of x: its normal derivative along the boundary.
  t0 = TickMs();
  T1DDoubleVector h(static_cast<size_t>(nI + nB), 0.0);
  for (int32_t j = 0; j < nB; ++j)
    h[size_t(nI + j)] = (XB[size_t((j + nB - 1) % nB)] - XB[size_t((j + 1) % nB)]) / 2;
  T1DDoubleVector Y(static_cast<size_t>(nI + nB), 0.0);
  iterations = (A.*solve)(h, Y, 0, SolverTolerance);
  if (iterations == -1 || iterations == -3 || !LongProcessStep(gauge, ++position)) return false;
  report("A", TickMs() - t0, iterations);

  // Back to the mesh's size, with the area it had in space, centred on the origin.
  x.assign(nV, 0.0);
  y.assign(nV, 0.0);
  for (size_t v = 0; v < nV; ++v)
    if (used[v]) {
      x[v] = X[size_t(sys.index[v])] * scale;
      y[v] = -Y[size_t(sys.index[v])] * scale;
    }
  const double area1 = PlanarArea(mesh, x, y);
  const double f = area1 != 0 ? std::sqrt(area0 / area1) : 1.0;
  double mx = 0, my = 0;
  for (size_t v = 0; v < nV; ++v)
    if (used[v]) {
      mx += x[v] * f;
      my += y[v] * f;
    }
  mx /= count;
  my /= count;
  for (size_t v = 0; v < nV; ++v) {
    x[v] = x[v] * f - mx;
    y[v] = y[v] * f - my;
  }
  return LongProcessStep(gauge, ++position);
}

}  // namespace

void BFF_1_Flatten(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  const auto fail = [&aStruct](TErrorCode code) {
    aStruct.returnType = rtFatal;
    aStruct.errorCode = code;
  };
  T1DIntegerArray boundary;
  if (mesh.NumberOfHoles() == 1) mesh.GetEdgesOfLargestBoundary(boundary);
  if (!IsDisk(mesh, boundary)) return fail(EC_InvalidBoundary);
  if (aStruct.gauge) {
    aStruct.gauge->SetPosition(0);
    aStruct.gauge->SetMax(5);
  }
  TVd3Array world(mesh.vertices.size());
  for (size_t v = 0; v < mesh.vertices.size(); ++v)
    world[v] = {mesh.vertices[v].x, mesh.vertices[v].y, mesh.vertices[v].z};
  for (size_t h = 0; h < mesh.edges.size(); ++h)
    if (FlatteningCornerAngle(mesh, world, int32_t(h)) == 0) return fail(EC_ZeroAreaTri);
  for (size_t v = 0; v < mesh.vertices.size(); ++v) {
    const TVector4f q = MatrixProjectVector4S(
        {mesh.vertices[v].x, mesh.vertices[v].y, mesh.vertices[v].z, 1.0f}, mesh.theMatrix);
    world[v] = {q[0], q[1], q[2]};
  }
  T1DDoubleVector x, y;
  bool done = false;
  try {
    done = Flatten(mesh, world, boundary, aStruct.int1, aStruct.gauge, x, y);
  } catch (const std::bad_alloc&) {
    done = false;
  }
  if (!done) return fail(ECW_UserCancelled);
  // The flat result lies in the world's plane z = 0; the mesh keeps its placement, so that
  // its coordinates are the result seen through the inverse of the matrix. The world normal
  // (0, 0, 1) goes back through the transpose of the matrix.
  const TMatrix4d inverse = MatrixInverse4x4D(mesh.theMatrix);
  const vector3 normal =
      VectorNormalize3S(MatrixTransformNormal3S({0, 0, 1}, MatrixTranspose4x4D(mesh.theMatrix)));
  std::vector<bool> used(mesh.vertices.size(), false);
  for (const TMeshEdge& e : mesh.edges) used[size_t(e.v)] = true;
  for (size_t v = 0; v < mesh.vertices.size(); ++v) {
    if (!used[v]) continue;
    const TVector4f q = MatrixProjectVector4S({float(x[v]), float(y[v]), 0.0f, 1.0f}, inverse);
    TMeshVertex& m = mesh.vertices[v];
    m.x = q[0];
    m.y = q[1];
    m.z = q[2];
    m.nx = normal[0];
    m.ny = normal[1];
    m.nz = normal[2];
  }
  mesh.SurfaceHasChangedSoUpdateDependents({tcAll});
}

void TMeshSurface::BFF_1_Flatten(TLongProcessStruct& aStruct)
{
  ::BFF_1_Flatten(*this, aStruct);
}
