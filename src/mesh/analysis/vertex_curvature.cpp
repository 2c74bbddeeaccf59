// Curvature at the vertices of a mesh from local fits over the 2-ring of each vertex, in
// a frame whose third axis is the vertex normal. Every fit solves its normal equations.

#include "mesh/analysis/vertex_curvature.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>
#include <span>

#include "framework/files/large_buffer.h"
#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/work_crew.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "math/linalg/dense_matrix.h"
#include "mesh/model/mesh_surface.h"
#include "render/primitives/draw_settings.h"

namespace {

constexpr double kCurvatureNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t CurvatureGaugeSteps = 32;

// World positions and normals of a mesh's vertices. With an identity matrix they are
// read straight from the vertices (the transform would give the same values); a whole-mesh
// pass otherwise stores each vertex transformed once, where the fits would transform it
// once for every 2-ring it lies in.
class TWorldVertices {
public:
  explicit TWorldVertices(const TMeshSurface& mesh)
      : mesh_(mesh), identity_(MatrixIsIdentity4x4D(mesh.theMatrix))
  {}
  // Room for every vertex, filled by Store from any thread before the fits read it.
  void Reserve()
  {
    if (identity_) return;
    const size_t n = mesh_.vertices.size();
    points_ = std::make_unique_for_overwrite<TPlaced[]>(n);
    AdviseHugePages(points_.get(), n * sizeof(TPlaced));
  }
  void Store(size_t i)
  {
    if (points_) points_[i] = {Transformed(i), TransformedNormal(i)};
  }
  // Inlined: a fit asks for every vertex of its 2-ring.
  [[gnu::always_inline]] vectord3 Point(int32_t i) const
  {
    const size_t k = static_cast<size_t>(i);
    if (identity_) return {mesh_.vertices[k].x, mesh_.vertices[k].y, mesh_.vertices[k].z};
    return points_ ? points_[k].point : Transformed(k);
  }
  [[gnu::always_inline]] vectord3 Normal(int32_t i) const
  {
    const size_t k = static_cast<size_t>(i);
    if (identity_) return {mesh_.vertices[k].nx, mesh_.vertices[k].ny, mesh_.vertices[k].nz};
    return points_ ? points_[k].normal : TransformedNormal(k);
  }

private:
  struct TPlaced {
    vectord3 point, normal;
  };
  vectord3 Transformed(size_t i) const
  {
    const TMeshVertex& vx = mesh_.vertices[i];
    return MatrixTransformPoint3D({vx.x, vx.y, vx.z}, mesh_.theMatrix);
  }
  vectord3 TransformedNormal(size_t i) const
  {
    const TMeshVertex& vx = mesh_.vertices[i];
    return MatrixTransformDirection3D({vx.nx, vx.ny, vx.nz}, mesh_.theMatrix);
  }

  const TMeshSurface& mesh_;
  bool identity_;
  std::unique_ptr<TPlaced[]> points_;
};

// The tangent frame of a vertex: rows u, v, N with N the unit world normal, u across the
// coordinate axis on which N is smallest.
struct TLocalFrame {
  vectord3 P{}, u{}, v{}, N{};
  double unitScale = 1;  // 1 / SceneUnitsPerMM: offsets in millimetres

  TLocalFrame(const TWorldVertices& world, int32_t vIdx)
  {
    P = world.Point(vIdx);
    N = VectorNormalize3D(world.Normal(vIdx));
    const double ax = std::abs(N[0]), ay = std::abs(N[1]), az = std::abs(N[2]);
    vectord3 e{0, 0, 1};
    if (ay >= ax) {
      if (az >= ax) e = {1, 0, 0};
    } else if (az >= ay) {
      e = {0, 1, 0};
    }
    u = VectorNormalize3D(VectorCross3D(N, e));
    v = VectorCross3D(N, u);
    unitScale = 1.0 / double(SceneUnitsPerMM);
  }
  vectord3 Local(const vectord3& w) const
  {
    return {VectorDot3D(u, w), VectorDot3D(v, w), VectorDot3D(N, w)};
  }
  // The local offset (x, y, h) of a vertex, in millimetres.
  vectord3 Offset(const TWorldVertices& world, int32_t i) const
  {
    return Local(VectorScale3D(VectorSub3D(world.Point(i), P), unitScale));
  }
  vectord3 World(double tx, double ty) const
  {
    return VectorAdd3D(VectorScale3D(u, tx), VectorScale3D(v, ty));
  }
};

// Least squares by the normal equations: the upper triangle of [AtA | Atr] summed row by
// row in a fixed array and solved there by Gaussian elimination with partial pivoting,
// with the arithmetic of SolveLinearSystem, so that a fit allocates nothing. Entries go
// two at a time (SSE2, which every x86-64 processor has): each lane does the very
// multiply and add of the one-at-a-time loop, so the sums and the solution are the same
// to the bit.
template <size_t Unknowns>
class TNormalEquations {
  static_assert(Unknowns % 2 == 1, "a row with its right-hand side is whole pairs");

public:
  // Entries outside Used (bit i for entry i) are known to be zero: their rows are left
  // out at compile time, and in a column they add a zero product, which changes no sum (a
  // sum starts at +0 and so never becomes -0). The pair of an odd diagonal entry also
  // sums the entry left of it, below the diagonal, which Solve overwrites.
  template <unsigned Used = (1u << Unknowns) - 1>
  void Add(const std::array<double, Unknowns>& row, double rhs)
  {
    ++rows_;
    // Pairs made in registers: stored one by one and read in pairs, they would wait.
    TPair r[(Unknowns + 1) / 2];
    for (size_t k = 0; k + 1 < Unknowns; k += 2) r[k / 2] = TPair{row[k], row[k + 1]};
    r[Unknowns / 2] = TPair{row[Unknowns - 1], rhs};
#pragma GCC unroll 8
    for (size_t i = 0; i < Unknowns; ++i) {
      if ((Used >> i & 1) == 0) continue;
      const TPair f{row[i], row[i]};
#pragma GCC unroll 8
      for (size_t k = i & ~size_t{1}; k <= Unknowns; k += 2)
        Put(sums_[i] + k, Get(sums_[i] + k) + f * r[k / 2]);
    }
  }
  // False when fewer equations than unknowns were added or a pivot is below 1e-16 in size.
  // Rows are exchanged by their order, not their entries; the entries left of the
  // diagonal, never read again, are neither exchanged nor eliminated apart from the pair
  // they share with the diagonal.
  bool Solve(std::array<double, Unknowns>& x)
  {
    constexpr double kTiny = 1e-16;
    if (rows_ < Unknowns) return false;
    const auto at = [this](size_t i, size_t j) -> double& { return sums_[i][j]; };
    for (size_t i = 0; i < Unknowns; ++i)
      for (size_t j = 0; j < i; ++j) at(i, j) = at(j, i);
    size_t order[Unknowns];
    for (size_t i = 0; i < Unknowns; ++i) order[i] = i;
#pragma GCC unroll 8
    for (size_t i = 0; i + 1 < Unknowns; ++i) {
      size_t best = i;
      for (size_t r = i + 1; r < Unknowns; ++r)
        if (std::fabs(at(order[r], i)) > std::fabs(at(order[best], i))) best = r;
      std::swap(order[i], order[best]);
      const size_t pivot = order[i];
      if (std::fabs(at(pivot, i)) < kTiny) return false;
      for (size_t j = i + 1; j < Unknowns; ++j) {
        const size_t row = order[j];
        const double f = at(row, i) / at(pivot, i);
        const TPair ff{f, f};
#pragma GCC unroll 8
        for (size_t k = i & ~size_t{1}; k <= Unknowns; k += 2)
          Put(sums_[row] + k, Get(sums_[row] + k) - Get(sums_[pivot] + k) * ff);
      }
    }
    for (size_t i = Unknowns; i-- > 0;) {
      const size_t row = order[i];
      if (std::fabs(at(row, i)) < kTiny) return false;
      double s = at(row, Unknowns);
      for (size_t j = i + 1; j < Unknowns; ++j) s -= at(row, j) * x[j];
      x[i] = s / at(row, i);
    }
    return true;
  }

private:
  using TPair = double __attribute__((vector_size(16)));
  static TPair Get(const double* at)
  {
    TPair p;
    __builtin_memcpy(&p, at, sizeof p);
    return p;
  }
  static void Put(double* at, TPair p) { __builtin_memcpy(at, &p, sizeof p); }

  alignas(16) double sums_[Unknowns][Unknowns + 1] = {};
  size_t rows_ = 0;
};

// The one-rings of a mesh's vertices as GetRingNeighbourhood walks them. A whole-mesh
// pass stores each ring once in a slot of its own vertex, where the 2-rings would walk it
// once for every 2-ring it lies in. A slot has a fixed size, so the rings are stored in
// one pass over the vertices, with no count and no offsets first; a ring too long for
// its slot, and every ring of a single fit, is walked when asked for.
class TOneRings {
public:
  explicit TOneRings(const TMeshSurface& mesh) : mesh_(mesh) {}

  // Room for every vertex, filled by Store from any thread before the fits read it.
  void Reserve()
  {
    const size_t n = mesh_.vertices.size();
    slots_ = std::make_unique_for_overwrite<TSlot[]>(n);
    AdviseHugePages(slots_.get(), n * sizeof(TSlot));
  }
  void Store(size_t i)
  {
    const T1DIntegerArray& ring = Walked(static_cast<int32_t>(i));
    TSlot& slot = slots_[i];
    slot.size = static_cast<int32_t>(ring.size());
    if (ring.size() <= SlotLength) std::copy(ring.begin(), ring.end(), slot.ids);
  }
  // The ring of v; valid until the next call on this thread.
  std::span<const int32_t> Ring(int32_t v) const
  {
    if (slots_) {
      const TSlot& slot = slots_[static_cast<size_t>(v)];
      if (slot.size <= static_cast<int32_t>(SlotLength))
        return {slot.ids, static_cast<size_t>(slot.size)};
    }
    return Walked(v);
  }

private:
  // Half a cache line: most vertices of a mesh have six neighbours or about as many.
  static constexpr size_t SlotLength = 7;
  struct TSlot {
    int32_t size;
    int32_t ids[SlotLength];
  };
  const T1DIntegerArray& Walked(int32_t v) const
  {
    thread_local T1DIntegerArray ring;
    bool onBoundary = false;
    mesh_.GetRingNeighbourhood(v, ring, onBoundary);
    return ring;
  }

  const TMeshSurface& mesh_;
  std::unique_ptr<TSlot[]> slots_;
};

// The vertex, its one-ring, then the one-rings of those not yet listed: its 2-ring, each
// vertex once. Without marks, a linear look-up in the list (a 2-ring is a few dozen
// vertices); a whole-mesh pass gives each thread marks for every vertex, holding the
// vertex whose 2-ring listed it last.
class TTwoRing {
public:
  // Marks for n vertices, all clear: calloc leaves fresh pages untouched until marked.
  void Mark(size_t n) { marks_.reset(static_cast<int32_t*>(std::calloc(n, sizeof(int32_t)))); }

  const T1DIntegerArray& Of(const TOneRings& rings, int32_t vIdx)
  {
    ring_.assign(1, vIdx);
    if (marks_) {
      const int32_t tag = vIdx + 1;
      int32_t* marks = marks_.get();
      marks[vIdx] = tag;
      const auto add = [&](int32_t v) {
        if (marks[v] != tag) {
          marks[v] = tag;
          ring_.push_back(v);
        }
      };
      Collect(rings, add);
    } else {
      Collect(rings, [this](int32_t v) {
        if (std::find(ring_.begin(), ring_.end(), v) == ring_.end()) ring_.push_back(v);
      });
    }
    return ring_;
  }

private:
  template <class Add> void Collect(const TOneRings& rings, const Add& add)
  {
    for (int32_t v : rings.Ring(ring_[0])) add(v);
    const size_t firstRing = ring_.size();
    for (size_t i = 1; i < firstRing; ++i)
      for (int32_t v : rings.Ring(ring_[i])) add(v);
  }
  struct TFree {
    void operator()(int32_t* p) const { std::free(p); }
  };
  T1DIntegerArray ring_;
  std::unique_ptr<int32_t, TFree> marks_;
};

// The root-mean-square tangential distance of the offsets from the vertex: the fits solve
// for coefficients in units of it, so that their columns are of one size and no pivot is
// lost to the powers of a small spacing. 0 when every neighbour lies on the normal.
double RingScale(const std::vector<vectord3>& offsets)
{
  double sum = 0;
  for (const vectord3& o : offsets) sum += o[0] * o[0] + o[1] * o[1];
  return std::sqrt(sum / double(offsets.size()));
}

std::vector<vectord3>& Offsets(const TWorldVertices& world, const TLocalFrame& frame, const T1DIntegerArray& ring)
{
  thread_local std::vector<vectord3> offsets;
  offsets.resize(ring.size());
  std::transform(ring.begin(), ring.end(), offsets.begin(),
                 [&](int32_t i) { return frame.Offset(world, i); });
  return offsets;
}

double ShapeIndex(double k1, double k2)
{
  return 2 / std::numbers::pi * std::atan((k1 + k2) / (k2 - k1));
}

// The principal curvatures of the cubic fit at one vertex, kmax the larger in size, with
// the third derivatives along their directions and the directions in the world.
struct TPrincipal {
  double kmin = 0, kmax = 0, emin = 0, emax = 0;
  vectord3 pDirMax{}, pDirMin{};
};

// The cubic fit at one vertex. Without directions only the curvatures are set.
bool CurvatureData(const TWorldVertices& world, const TOneRings& rings, TTwoRing& twoRing, int32_t vIdx,
                   bool directions, TPrincipal& out)
{
  const TLocalFrame frame(world, vIdx);
  const T1DIntegerArray& ring = twoRing.Of(rings, vIdx);
  if (ring.size() < 3) return false;
  const std::vector<vectord3>& offsets = Offsets(world, frame, ring);
  const double scale = RingScale(offsets);
  if (scale == 0) return false;
  // The cubic 1/2 A x^2 + B xy + 1/2 C y^2 + D x^3 + E x^2 y + F x y^2 + G y^3 through the
  // heights, its slopes matching the neighbours' normals. Solved with X = x / scale for
  // A' = A scale and D' = D scale^2 (likewise the others): the position rows, multiplied
  // by scale, and the slope rows then weigh as in x, so the least-squares answer is the same.
  TNormalEquations<7> fit;
  for (size_t j = 0; j < ring.size(); ++j) {
    const vectord3 n = frame.Local(world.Normal(ring[j]));
    if (n[2] <= 0) continue;  // faces away from the centre normal
    const double x = offsets[j][0] / scale, y = offsets[j][1] / scale, h = offsets[j][2];
    if (x == 0 && y == 0) continue;  // the vertex itself: its rows are all zero
    const double s = scale;
    fit.Add({s * x * x / 2, s * x * y, s * y * y / 2, s * x * x * x, s * x * x * y, s * x * y * y, s * y * y * y},
            -h);
    fit.Add<0b0111011>({x, y, 0, 3 * x * x, 2 * x * y, y * y, 0}, n[0] / n[2]);
    fit.Add<0b1110110>({0, x, y, 0, x * x, 2 * x * y, 3 * y * y}, n[1] / n[2]);
  }
  std::array<double, 7> k{};
  if (!fit.Solve(k)) return false;
  const double A = k[0] / scale, B = k[1] / scale, C = k[2] / scale;
  double l1 = 0, l2 = 0;
  vectord2 e1{}, e2{};
  thread_local T2DRealArray weingarten(2, std::vector<double>(2));
  weingarten[0] = {A, B};
  weingarten[1] = {B, C};
  Eigen2x2(weingarten, l1, l2, e1, e2);
  const bool firstLarger = std::abs(l1) > std::abs(l2);
  out.kmax = firstLarger ? l1 : l2;
  out.kmin = firstLarger ? l2 : l1;
  if (!directions) return true;
  const vectord2 eMax = firstLarger ? e1 : e2, eMin = firstLarger ? e2 : e1;
  const double s2 = scale * scale;
  const double D = k[3] / s2, E = k[4] / s2, F = k[5] / s2, G = k[6] / s2;
  const auto third = [&](const vectord2& e) {
    const double ex = e[0], ey = e[1];
    return 6 * (D * ex * ex * ex + E * ex * ex * ey + F * ex * ey * ey + G * ey * ey * ey);
  };
  out.emax = third(eMax);
  out.emin = third(eMin);
  out.pDirMax = VectorNormalize3D(frame.World(eMax[0], eMax[1]));
  out.pDirMin = VectorNormalize3D(frame.World(eMin[0], eMin[1]));
  return true;
}

}  // namespace

double ComputeCurvatureAtVertex(const TMeshSurface& mesh, int32_t vIdx, int32_t mode, vectord3& p1,
                                vectord3& p2)
{
  const TWorldVertices world(mesh);
  const TLocalFrame frame(world, vIdx);
  TTwoRing twoRing;
  const T1DIntegerArray& ring = twoRing.Of(TOneRings(mesh), vIdx);
  if (ring.size() < 3) return 0.0;
  const std::vector<vectord3>& offsets = Offsets(world, frame, ring);
  const double scale = RingScale(offsets);
  if (scale == 0) return 0.0;
  // x^2 a + xy b + y^2 c = -h, solved as X^2 a' + ... = -h / scale with X = x / scale and
  // a' = a scale.
  TNormalEquations<3> fit;
  for (const vectord3& o : offsets) {
    const double x = o[0] / scale, y = o[1] / scale;
    if (x != 0 || y != 0) fit.Add({x * x, x * y, y * y}, -o[2] / scale);
  }
  std::array<double, 3> abc{};
  if (!fit.Solve(abc)) return 0.0;
  const double a = abc[0] / scale, b = abc[1] / scale, c = abc[2] / scale;
  const double H = a + c, K = 4 * a * c - b * b;
  const double root = std::sqrt((a - c) * (a - c) + b * b);
  const double k1 = H + root, k2 = H - root;
  const double phi = 0.5 * std::atan2(b, a - c);
  p1 = frame.World(std::cos(phi), std::sin(phi));
  p2 = frame.World(-std::sin(phi), std::cos(phi));
  const double curvedness = std::sqrt((k1 * k1 + k2 * k2) / 2);
  switch (mode) {
    case 0: return std::tanh(4 * H);
    case 1: return std::tanh(40 * K);
    case 2: return std::tanh(4 * k2);
    case 3: return std::tanh(4 * k1);
    case 4: return k1 == k2 ? 0.0 : ShapeIndex(k1, k2);
    case 5: return std::tanh(4 * curvedness);
    case 6: return k1 == k2 ? 0.0 : std::tanh(4 * curvedness * ShapeIndex(k1, k2));
    default: return 0.0;
  }
}

double TMeshSurface::ComputeCurvatureAtVertex(int32_t vIdx, int32_t mode, vectord3& p1,
                                              vectord3& p2) const
{
  return ::ComputeCurvatureAtVertex(*this, vIdx, mode, p1, p2);
}

bool ComputeCurvatureDataAtVertex(const TMeshSurface& mesh, int32_t vIdx, double& kmin,
                                  double& kmax, double& emin, double& emax, vectord3& pDirMax,
                                  vectord3& pDirMin)
{
  TTwoRing twoRing;
  TPrincipal p;
  if (!CurvatureData(TWorldVertices(mesh), TOneRings(mesh), twoRing, vIdx, true, p)) return false;
  kmin = p.kmin;
  kmax = p.kmax;
  emin = p.emin;
  emax = p.emax;
  pDirMax = p.pDirMax;
  pDirMin = p.pDirMin;
  return true;
}

bool TMeshSurface::ComputeCurvatureDataAtVertex(int32_t vIdx, double& kmin, double& kmax,
                                                double& emin, double& emax, vectord3& pDirMax,
                                                vectord3& pDirMin) const
{
  return ::ComputeCurvatureDataAtVertex(*this, vIdx, kmin, kmax, emin, emax, pDirMax, pDirMin);
}

bool ComputeCurvatureAdjacentNormalCubic(TMeshSurface& mesh, int32_t mode, const vectord3& pDir,
                                         TProgressGauge* aGauge, int32_t transformFunc,
                                         double transformParam)
{
  const size_t n = mesh.vertices.size();
  const bool selectedOnly = mesh.SelectedVerticesCount() >= 1;
  const bool weighted = pDir[0] != 0 || pDir[1] != 0 || pDir[2] != 0;
  TWorldVertices world(mesh);
  TOneRings rings(mesh);
  TWorkCrew crew;
  // One set of 2-ring marks for each helper.
  std::vector<TTwoRing> twoRings(static_cast<size_t>(crew.Threads()));
  const auto value = [&](int32_t thread, size_t i) {
    float attr = float(kCurvatureNaN);
    vectord3 pDirMin{};
    if (mode == -1) {
      attr = float(mesh.ComputeShapeDiameterFunction(int32_t(i)));
    } else {
      TPrincipal p;
      if (!CurvatureData(world, rings, twoRings[static_cast<size_t>(thread)], int32_t(i), weighted, p)) return attr;
      const double kmin = p.kmin, kmax = p.kmax;
      pDirMin = p.pDirMin;
      const auto curvedness = [&] { return std::sqrt((kmin * kmin + kmax * kmax) / 2); };
      const auto shapeIndex = [&] {
        return kmax == kmin ? 1.0 : 2 / std::numbers::pi * std::atan((kmin + kmax) / std::abs(kmax - kmin));
      };
      switch (mode) {
        case 0: attr = float((kmax + kmin) / 2); break;
        case 1: attr = float(kmax * kmin); break;
        case 2: attr = float(kmin); break;
        case 3: attr = float(kmax); break;
        case 4: attr = float(shapeIndex()); break;
        case 5: attr = float(curvedness() * shapeIndex()); break;
        case 6: attr = float(curvedness()); break;
        default: break;
      }
    }
    // Internal depth has no principal direction to weight by.
    if (weighted && mode != -1) attr = float(attr * (1 - std::abs(VectorDot3D(pDirMin, pDir))));
    switch (transformFunc) {
      case 1: attr = float(std::tanh(attr * transformParam)); break;
      case 2: attr = std::abs(attr); break;
      case 3: attr = float(std::tanh(std::abs(attr) * transformParam)); break;
      default: break;
    }
    return attr;
  };
  if (aGauge) {
    aGauge->SetPosition(0);
    aGauge->SetMax(CurvatureGaugeSteps);
  }
  std::atomic<size_t> done{0};
  const TShareWatch watch{.asks = true, .gauge = aGauge, .progress = [&] {
                            return n == 0 ? 0 : int32_t(done * CurvatureGaugeSteps / n);
                          }};
  if (mode != -1) {
    // Every vertex placed in the world and its ring stored once, before any fit reads them.
    world.Reserve();
    rings.Reserve();
    // Each helper ends up marking most of the mesh: past a budget (very many vertices on
    // very many cores) the 2-rings look up in their lists instead.
    constexpr size_t marksBudget = size_t{512} << 20;
    if (n * sizeof(int32_t) * twoRings.size() <= marksBudget)
      for (TTwoRing& twoRing : twoRings) twoRing.Mark(n);
    constexpr size_t block = 8192;
    const bool stored = crew.Share((n + block - 1) / block, 1, watch, [&](int32_t, size_t b) {
      for (size_t i = b * block; i < std::min(n, (b + 1) * block); ++i) {
        world.Store(i);
        rings.Store(i);
      }
    });
    if (!stored) return false;
  }
  // Worked out beside the mesh and written only once every vertex is done, so that a
  // stopped run leaves the attributes as they were.
  const auto values = std::make_unique_for_overwrite<float[]>(n);
  // Internal depth casts a ray over every triangle: smaller blocks keep Stop prompt.
  const size_t block = mode == -1 ? 16 : 1024;
  const bool finished = crew.Share((n + block - 1) / block, 1, watch, [&](int32_t thread, size_t b) {
    const size_t end = std::min(n, (b + 1) * block);
    for (size_t i = b * block; i < end; ++i)
      values[i] = !selectedOnly || (mesh.vertices[i].bitFlag & 1) != 0 ? value(thread, i)
                                                                       : mesh.vertices[i].attr;
    done += end - b * block;
  });
  // A stop asked as the last block ended is honoured too: Stop always leaves the mesh as it was.
  if (!finished || !LongProcessGoOn()) return false;
  // On every core, with nothing left to stop.
  constexpr size_t writeBlock = 8192;
  crew.Share((n + writeBlock - 1) / writeBlock, 1, TShareWatch{}, [&](int32_t, size_t b) {
    for (size_t i = b * writeBlock; i < std::min(n, (b + 1) * writeBlock); ++i)
      mesh.vertices[i].attr = values[i];
  });
  return true;
}

bool TMeshSurface::ComputeCurvatureAdjacentNormalCubic(int32_t mode, const vectord3& pDir,
                                                       TProgressGauge* aGauge,
                                                       int32_t transformFunc, double transformParam)
{
  return ::ComputeCurvatureAdjacentNormalCubic(*this, mode, pDir, aGauge, transformFunc,
                                               transformParam);
}
