#include "mesh/compare/align_match.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/program/work_crew.h"
#include "math/geometry/closest_point.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "math/linalg/procrustes.h"
#include "math/linalg/svd.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/spatial/kd_tree.h"
#include "mesh/spatial/kd_tree_tri.h"

TAlignTargetView::TAlignTargetView(const TMeshSurface& target)
    : mesh(target),
      normalMatrix(MatrixTranspose4x4D(MatrixInverse4x4D(target.theMatrix))),
      identity(target.theMatrix == MatrixIdentity4x4D())
{}

vectord3 TAlignTargetView::WorldPoint(int32_t v) const
{
  const TMeshVertex& p = mesh.vertices[size_t(v)];
  if (identity) return {p.x, p.y, p.z};
  return MatrixTransformPoint3D({p.x, p.y, p.z}, mesh.theMatrix);
}

vectord3 TAlignTargetView::WorldNormal(int32_t v) const
{
  const TMeshVertex& p = mesh.vertices[size_t(v)];
  if (identity) {
    const vectord3 n{p.nx, p.ny, p.nz};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length == 0) return n;
    return {n[0] / length, n[1] / length, n[2] / length};
  }
  return MatrixTransformNormal3D({p.nx, p.ny, p.nz}, normalMatrix);
}

bool FeatureOnBoundary(const TMeshSurface& mesh, int32_t t, int32_t r)
{
  if (r >= 1 && r <= 3) return mesh.edges[size_t(3 * t + r - 1)].e < 0;
  if (r >= 4 && r <= 6) return mesh.VertexOnBoundary(mesh.edges[size_t(3 * t + r - 4)].v);
  return false;
}

namespace {

vectord3 Corner(const TAlignTargetView& target, int32_t h)
{
  return target.WorldPoint(target.mesh.edges[size_t(h)].v);
}

// The closest point on the triangles around vertex v; the first of equal ones wins.
bool MatchNeighbourhood(const TAlignTargetView& target, int32_t v, const vectord3& s,
                        bool excludeOverhang, vectord3& q, float& d)
{
  T1DIntegerArray around;
  target.mesh.GetEmanatingEdges(v, around);
  float best = MissingDistance;
  bool found = false;
  for (const int32_t h : around) {
    const int32_t t = h / 3;
    double sq;
    int32_t r;
    vectord3 p, bary;
    ClosestPointOnTriangle3D(s[0], s[1], s[2], Corner(target, 3 * t), Corner(target, 3 * t + 1),
                             Corner(target, 3 * t + 2), sq, r, p, bary);
    if (!(float(sq) < best)) continue;
    if (excludeOverhang && FeatureOnBoundary(target.mesh, t, r)) continue;
    best = float(sq);
    q = p;
    found = true;
  }
  d = best;
  return found;
}

}  // namespace

bool MatchOnTarget(const TAlignTargetView& target, const vectord3& s, const vector3& sNormal,
                   const TAlignStepSettings& settings, vectord3& q, float& d)
{
  int32_t hint = -1;
  return MatchOnTarget(target, s, sNormal, settings, q, d, hint);
}

bool MatchOnTarget(const TAlignTargetView& target, const vectord3& s, const vector3& sNormal,
                   const TAlignStepSettings& settings, vectord3& q, float& d, int32_t& hint,
                   vectord3* plane)
{
  const TMeshSurface& mesh = target.mesh;
  if (settings.matchingOpt == amMeshSurface) {
    double dist;
    int32_t r;
    vectord3 p, bary;
    const int32_t t = mesh.theKdTreeTri->SearchExactNN(s[0], s[1], s[2], dist, r, p, bary,
                                                       mesh.vertices, mesh.edges, mesh.theMatrix);
    if (t < 0 || (settings.excludeOverhang && FeatureOnBoundary(mesh, t, r))) return false;
    q = p;
    d = float(dist * dist);
    return true;
  }
  if (settings.matchingOpt < amPoint || settings.matchingOpt > amMeshSurface) return false;
  double sq;
  const int32_t v = settings.searchExact == 2
                        ? mesh.theKdTree->SearchExactNNFrom(s[0], s[1], s[2], hint, sq)
                        : mesh.ClosestVertexIdx(s[0], s[1], s[2], sNormal, sq, settings.searchExact);
  if (v < 0) return false;
  if (settings.matchingOpt == amPointNeighbourhood)
    return MatchNeighbourhood(target, v, s, settings.excludeOverhang, q, d);
  if (settings.excludeOverhang && mesh.VertexOnBoundary(v)) return false;
  const vectord3 p = target.WorldPoint(v);
  if (settings.matchingOpt == amPoint) {
    q = p;
    d = float(sq);
    return true;
  }
  const vectord3 n = target.WorldNormal(v);
  const double h = VectorDot3D(s, n) - VectorDot3D(p, n);
  q = {s[0] - h * n[0], s[1] - h * n[1], s[2] - h * n[2]};
  d = float(VectorDistanceSq3D(q, s));
  if (plane) *plane = n;
  return true;
}

float OverlapCut(std::span<const float> d, float overlap)
{
  std::vector<float> sorted(d.begin(), d.end());
  const double at = std::nearbyint(double(sorted.size() - 1) * double(overlap));
  const size_t k = size_t(std::clamp(at, 0.0, double(sorted.size() - 1)));
  std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(k), sorted.end());
  return sorted[k];
}

namespace {

// Pairs per block of the fit's sums: the blocks, not the cores, fix the order of every
// sum, so a fit gives the same bits on any machine and under any load.
constexpr size_t FitBlock = size_t(1) << 15;

// Calls work(b, begin, end) for every block b of [0, count) over the crew's cores.
template <class Work>
void ForEachFitBlock(TWorkCrew& crew, size_t count, Work&& work)
{
  const size_t blocks = (count + FitBlock - 1) / FitBlock;
  crew.Share(blocks, 1, TShareWatch{}, [&](int32_t, size_t b) {
    work(b, b * FitBlock, std::min(count, (b + 1) * FitBlock));
  });
}

// Whether offsets up to `largest` may be multiplied as they are: no product overflows
// and none that matters underflows.
bool PlainOffsets(double largest)
{
  return largest > 0x1p-400 && largest < 0x1p400;
}

// The power of two by which offsets up to `largest` are divided before their products
// otherwise, as the rigid fit of point lists does.
double OffsetScale(double largest)
{
  int exponent = 0;
  if (largest != 0 && std::isfinite(largest)) std::frexp(largest, &exponent);
  return std::ldexp(1.0, -exponent);
}

// The sums of the products of the offsets of pairs begin..end-1, each scaled, into h.
void SumCovariance(const TVd3Array& targets, const TVd3Array& sources, size_t begin, size_t end,
                   const vectord3& cT, const vectord3& cS, double scaleT, double scaleS, double (&h)[3][3])
{
  double sum[3][3] = {};
  for (size_t i = begin; i < end; ++i) {
    const double p[3] = {(targets[i][0] - cT[0]) * scaleT, (targets[i][1] - cT[1]) * scaleT,
                         (targets[i][2] - cT[2]) * scaleT};
    const double q[3] = {(sources[i][0] - cS[0]) * scaleS, (sources[i][1] - cS[1]) * scaleS,
                         (sources[i][2] - cS[2]) * scaleS};
    for (int a = 0; a < 3; ++a)
      for (int c = 0; c < 3; ++c) sum[a][c] += p[a] * q[c];
  }
  std::copy(&sum[0][0], &sum[0][0] + 9, &h[0][0]);
}

}  // namespace

void FitPairs(const TVd3Array& sources, const TVd3Array& targets, TAlignStepResult& result)
{
  const size_t n = sources.size();
  const size_t blocks = (n + FitBlock - 1) / FitBlock;
  // Each block's sums, written once at its end, on a cache line of their own.
  struct alignas(64) TBlockSums {
    vectord3 target{}, source{};
    double largestTarget = 0, largestSource = 0;
    double h[3][3] = {};
    double sq = 0, root = 0;
  };
  std::vector<TBlockSums> part(blocks);
  TWorkCrew crew;
  ForEachFitBlock(crew, n, [&](size_t b, size_t begin, size_t end) {
    vectord3 t{0, 0, 0}, u{0, 0, 0};
    for (size_t i = begin; i < end; ++i)
      for (int j = 0; j < 3; ++j) {
        t[j] += targets[i][j];
        u[j] += sources[i][j];
      }
    part[b].target = t;
    part[b].source = u;
  });
  vectord3 cT{0, 0, 0}, cS{0, 0, 0};
  for (const TBlockSums& p : part)
    for (int j = 0; j < 3; ++j) {
      cT[j] += p.target[j];
      cS[j] += p.source[j];
    }
  for (int j = 0; j < 3; ++j) {
    cT[j] /= double(n);
    cS[j] /= double(n);
  }
  const auto largestOffset = [](const vectord3& p, const vectord3& c, double& largest) {
    for (int j = 0; j < 3; ++j) {
      const double d = std::fabs(p[j] - c[j]);
      if (std::isfinite(d)) largest = std::max(largest, d);
    }
  };
  // The offsets' products, taken plain in the same pass as their largest magnitude; only
  // offsets too tiny or too huge for that are scaled by powers of two, in a pass of
  // their own. Either factor is positive and changes nothing of the fit.
  ForEachFitBlock(crew, n, [&](size_t b, size_t begin, size_t end) {
    double t = 0, u = 0;
    for (size_t i = begin; i < end; ++i) {
      largestOffset(targets[i], cT, t);
      largestOffset(sources[i], cS, u);
    }
    part[b].largestTarget = t;
    part[b].largestSource = u;
    SumCovariance(targets, sources, begin, end, cT, cS, 1, 1, part[b].h);
  });
  double largestTarget = 0, largestSource = 0;
  for (const TBlockSums& p : part) {
    largestTarget = std::max(largestTarget, p.largestTarget);
    largestSource = std::max(largestSource, p.largestSource);
  }
  if (!PlainOffsets(largestTarget) || !PlainOffsets(largestSource)) {
    const double scaleT = OffsetScale(largestTarget), scaleS = OffsetScale(largestSource);
    ForEachFitBlock(crew, n, [&](size_t b, size_t begin, size_t end) {
      SumCovariance(targets, sources, begin, end, cT, cS, scaleT, scaleS, part[b].h);
    });
  }
  double h[3][3] = {};
  for (const TBlockSums& p : part)
    for (int a = 0; a < 3; ++a)
      for (int c = 0; c < 3; ++c) h[a][c] += p.h[a][c];
  TMatrix4d M;
  RigidAlignFromCovariance(h, cT, cS, M);
  result.theMatrix = M;
  result.theDistances.resize(n);
  ForEachFitBlock(crew, n, [&](size_t b, size_t begin, size_t end) {
    double squares = 0, roots = 0;
    for (size_t i = begin; i < end; ++i) {
      const float sq = float(VectorDistanceSq3D(MatrixTransformPoint3D(sources[i], M), targets[i]));
      result.theDistances[i] = sq;
      squares += sq;
      roots += std::sqrt(double(sq));
    }
    part[b].sq = squares;
    part[b].root = roots;
  });
  double sum = 0, sumRoot = 0;
  for (const TBlockSums& p : part) {
    sum += p.sq;
    sumRoot += p.root;
  }
  result.MSD = sum / double(n);
  result.AveDist = sumRoot / double(n);
  result.ptCountS = int32_t(n);
}

namespace {

// The rotation by the small angles w (radians about x, y and z, turning p by w x p) taken
// whole: w's length about w's direction, as a row-vector matrix about `centre` followed
// by the translation t.
TMatrix4d MotionFromAngles(const double (&w)[3], const vectord3& t, const vectord3& centre)
{
  const double angle = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  TMatrix4d M = MatrixRotationAxis4x4D(angle, w[0], w[1], w[2]);
  for (int j = 0; j < 3; ++j) {
    double turned = 0;
    for (int i = 0; i < 3; ++i) turned += centre[i] * M[size_t(4 * i + j)];
    M[size_t(12 + j)] = centre[j] - turned + t[j];
  }
  return M;
}

}  // namespace

void FitPairsToPlanes(const TVd3Array& sources, const TVd3Array& targets, const TVd3Array& normals,
                      TAlignStepResult& result)
{
  const size_t n = sources.size();
  const size_t blocks = (n + FitBlock - 1) / FitBlock;
  // Each block's sums, written once at its end, on a cache line of their own: the upper
  // triangle of J^T J (21 entries) and J^T r for the rows J = (d x n, n) and residuals
  // r = (s - q) . n, d the source's offset from the centroid.
  struct alignas(64) TBlockSums {
    vectord3 source{};
    double largest = 0;
    double jj[21] = {}, jr[6] = {};
    double sq = 0, root = 0;
  };
  std::vector<TBlockSums> part(blocks);
  TWorkCrew crew;
  ForEachFitBlock(crew, n, [&](size_t b, size_t begin, size_t end) {
    vectord3 u{0, 0, 0};
    for (size_t i = begin; i < end; ++i)
      for (int j = 0; j < 3; ++j) u[j] += sources[i][j];
    part[b].source = u;
  });
  vectord3 c{0, 0, 0};
  for (const TBlockSums& p : part)
    for (int j = 0; j < 3; ++j) c[j] += p.source[j];
  for (int j = 0; j < 3; ++j) c[j] /= double(n);
  ForEachFitBlock(crew, n, [&](size_t b, size_t begin, size_t end) {
    double largest = 0;
    for (size_t i = begin; i < end; ++i)
      for (int j = 0; j < 3; ++j) {
        const double d = std::fabs(sources[i][j] - c[j]);
        if (std::isfinite(d)) largest = std::max(largest, d);
      }
    part[b].largest = largest;
  });
  double largest = 0;
  for (const TBlockSums& p : part) largest = std::max(largest, p.largest);
  // Lengths in units of a power of two near the largest offset, so that the angles' and
  // the translation's columns are of one size and no product leaves the double range.
  const double scale = OffsetScale(largest);
  ForEachFitBlock(crew, n, [&](size_t b, size_t begin, size_t end) {
    double jj[21] = {}, jr[6] = {};
    for (size_t i = begin; i < end; ++i) {
      const vectord3& m = normals[i];
      const double d[3] = {(sources[i][0] - c[0]) * scale, (sources[i][1] - c[1]) * scale,
                           (sources[i][2] - c[2]) * scale};
      const double r = ((sources[i][0] - targets[i][0]) * m[0] + (sources[i][1] - targets[i][1]) * m[1] +
                        (sources[i][2] - targets[i][2]) * m[2]) *
                       scale;
      const double row[6] = {d[1] * m[2] - d[2] * m[1], d[2] * m[0] - d[0] * m[2], d[0] * m[1] - d[1] * m[0],
                             m[0], m[1], m[2]};
      size_t k = 0;
      for (int a = 0; a < 6; ++a) {
        for (int e = a; e < 6; ++e) jj[k++] += row[a] * row[e];
        jr[a] += row[a] * r;
      }
    }
    std::copy(jj, jj + 21, part[b].jj);
    std::copy(jr, jr + 6, part[b].jr);
  });
  T2DRealArray A(6);
  for (auto& row : A) row.assign(6, 0.0);
  double b[6] = {};
  for (const TBlockSums& p : part) {
    size_t k = 0;
    for (int a = 0; a < 6; ++a) {
      for (int e = a; e < 6; ++e) A[size_t(a)][size_t(e)] += p.jj[k++];
      b[a] += p.jr[a];
    }
  }
  for (size_t a = 0; a < 6; ++a)
    for (size_t e = 0; e < a; ++e) A[a][e] = A[e][a];
  // x = -A+ b: the least-squares step, zero along the motions the planes leave free.
  RealMatrixPseudoInverse(A);
  double x[6] = {};
  for (size_t a = 0; a < 6; ++a)
    for (size_t e = 0; e < 6; ++e) x[a] -= A[a][e] * b[e];
  const double w[3] = {x[0], x[1], x[2]};
  const vectord3 t{x[3] / scale, x[4] / scale, x[5] / scale};
  const TMatrix4d M = MotionFromAngles(w, t, c);
  result.theMatrix = M;
  result.theDistances.resize(n);
  ForEachFitBlock(crew, n, [&](size_t b, size_t begin, size_t end) {
    double squares = 0, roots = 0;
    for (size_t i = begin; i < end; ++i) {
      const vectord3 moved = MatrixTransformPoint3D(sources[i], M);
      const double h = (moved[0] - targets[i][0]) * normals[i][0] + (moved[1] - targets[i][1]) * normals[i][1] +
                       (moved[2] - targets[i][2]) * normals[i][2];
      const auto sq = float(h * h);
      result.theDistances[i] = sq;
      squares += sq;
      roots += std::sqrt(double(sq));
    }
    part[b].sq = squares;
    part[b].root = roots;
  });
  double sum = 0, sumRoot = 0;
  for (const TBlockSums& p : part) {
    sum += p.sq;
    sumRoot += p.root;
  }
  result.MSD = sum / double(n);
  result.AveDist = sumRoot / double(n);
  result.ptCountS = int32_t(n);
}
