/*
 * Turns control points into sampled curve points. SplinePointsSub3D drops repeated neighbours,
 * measures the chords, has NodeDerivatives set up and solve a linear system for the slopes at the
 * nodes, and then evaluates one cubic per segment. SplinePointsCombi cuts the vertex list into
 * spline and straight runs and sends each spline run through that same path, so the end conditions
 * apply to each run separately.
 */
#include "render/spline/poly_spline.h"

#include <array>
#include <cmath>
#include <vector>

#include "math/linalg/dense_matrix.h"
#include "math/linalg/dense_solve.h"

int32_t DisplayZoomPermille = 1000;

namespace {

using Vec3 = std::array<double, 3>;

Vec3 Sub(const Vec3& a, const Vec3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double Norm(const Vec3& a)
{
  return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

// Most samples placed inside one segment at a positive step.
constexpr int kMaxSegmentSamples = 1001;

// The spline's linear system: tridiagonal, with the corners (0, m-1) and (m-1, 0) in a
// cyclic system, kept as its bands; systems of fewer than 4 rows (where the corners meet
// the bands) as a full matrix.
struct TSplineSystem {
  explicit TSplineSystem(int rows)
      : m(rows), sub(size_t(rows), 0.0), diagonal(size_t(rows), 0.0), super(size_t(rows), 0.0)
  {
    if (m < 4) full.assign(size_t(m), T1DRealVector(size_t(m), 0.0));
  }
  // Values accumulate, which small cyclic systems rely on: with two unknowns, the left and right
  // neighbours of a node are the same column. From 4 rows on, whatever is neither on a band nor at
  // (0, m-1) lands in bottomLeft, so callers may pass only band and corner positions.
  void Add(int row, int column, double value)
  {
    if (m < 4)
      full[size_t(row)][size_t(column)] += value;
    else if (column == row)
      diagonal[size_t(row)] += value;
    else if (column == row - 1)
      sub[size_t(row)] += value;
    else if (column == row + 1)
      super[size_t(row)] += value;
    else if (row == 0 && column == m - 1)
      topRight += value;
    else
      bottomLeft += value;
  }

  int m;
  std::vector<double> sub, diagonal, super;
  double topRight = 0, bottomLeft = 0;
  T2DRealArray full;
};

// Solves the tridiagonal part, with the diagonal given, for r in O(m) (no pivoting: the
// spline systems are diagonally dominant); false when a pivot is 0.
bool SolveTridiagonal(const TSplineSystem& a, const std::vector<double>& diagonal,
                      const T1DRealVector& r, T1DRealVector& x)
{
  const size_t m = diagonal.size();
  std::vector<double> c(m, 0.0);
  x.assign(m, 0.0);
  double pivot = diagonal[0];
  if (pivot == 0) return false;
  x[0] = r[0] / pivot;
  for (size_t i = 1; i < m; ++i) {
    // c keeps the superdiagonal after elimination for the back substitution, which leaves a
    // unchanged for the next right-hand side.
    c[i - 1] = a.super[i - 1] / pivot;
    pivot = diagonal[i] - a.sub[i] * c[i - 1];
    if (pivot == 0) return false;
    x[i] = (r[i] - a.sub[i] * x[i - 1]) / pivot;
  }
  for (size_t i = m - 1; i-- > 0;) x[i] -= c[i] * x[i + 1];
  return true;
}

// Solves the system for each right-hand side in O(m) (a cyclic system by Sherman-Morrison
// over its tridiagonal part); false when it is singular.
bool SolveSplineSystem(TSplineSystem& a, const std::array<T1DRealVector, 3>& rhs,
                       std::array<T1DRealVector, 3>& x)
{
  if (a.m < 4) {
    if (!RealMatrixInvert(a.full)) return false;
    for (int c = 0; c < 3; ++c) RealMatrixVectorProduct(a.full, rhs[c], x[c]);
    return true;
  }
  const size_t m = size_t(a.m);
  std::vector<double> diagonal = a.diagonal;
  if (a.topRight == 0 && a.bottomLeft == 0) {
    for (int c = 0; c < 3; ++c)
      if (!SolveTridiagonal(a, diagonal, rhs[c], x[c])) return false;
    return true;
  }
  // The matrix is split into a tridiagonal part plus the product of u = (gamma, 0, ...,
  // bottomLeft) and v = (1, 0, ..., topRight / gamma). That product yields both corners but also
  // adds to the first and last diagonal entries, so those amounts are subtracted first. Taking
  // gamma as -diagonal[0] doubles the first entry instead of cancelling it.
  const double gamma = -diagonal[0];
  diagonal[0] -= gamma;
  diagonal[m - 1] -= a.bottomLeft * a.topRight / gamma;
  T1DRealVector u(m, 0.0), z;
  u[0] = gamma;
  u[m - 1] = a.bottomLeft;
  if (!SolveTridiagonal(a, diagonal, u, z)) return false;
  const double denominator = 1 + z[0] + a.topRight * z[m - 1] / gamma;
  if (denominator == 0) return false;
  for (int c = 0; c < 3; ++c) {
    if (!SolveTridiagonal(a, diagonal, rhs[c], x[c])) return false;
    // Corrects the tridiagonal solution for the two corners; z does not depend on the coordinate,
    // so it is solved once.
    const double fact = (x[c][0] + a.topRight * x[c][m - 1] / gamma) / denominator;
    for (size_t i = 0; i < m; ++i) x[c][i] -= fact * z[i];
  }
  return true;
}

// The derivatives at the nodes with respect to the chord parameter, solved as one
// linear system per coordinate; false when the system is singular.
bool NodeDerivatives(const std::vector<Vec3>& P, const std::vector<double>& h,
                     TCubicSplineEndCondition ends, std::vector<Vec3>& D)
{
  const int n = int(P.size());
  // A cyclic spline has one unknown fewer, because its last node shares the slope of node 0; the i
  // % m below copies it back.
  const int m = ends == cbec_cyclic ? n - 1 : n;
  TSplineSystem A(m);
  std::array<T1DRealVector, 3> rhs;
  for (auto& r : rhs) r.assign(m, 0.0);
  auto setRhs = [&](int row, const Vec3& v) {
    for (int c = 0; c < 3; ++c) rhs[c][row] = v[c];
  };
  // Interior row i couples D(i-1), D(i), D(i+1); in a cyclic system node n-1 is node 0.
  for (int i = 1; i <= n - 2; ++i) {
    // Keeps the second derivative continuous at node i. With all chords 1 the row reads D(i-1) + 4
    // D(i) + D(i+1) = 3 (P(i+1) - P(i-1)).
    A.Add(i, i - 1, h[i]);
    A.Add(i, i, 2 * (h[i - 1] + h[i]));
    A.Add(i, (i + 1) % m, h[i - 1]);
    const Vec3 next = Sub(P[i + 1], P[i]), prev = Sub(P[i], P[i - 1]);
    const double f = 3 / (h[i - 1] * h[i]);
    Vec3 r;
    for (int c = 0; c < 3; ++c) r[c] = f * (h[i - 1] * h[i - 1] * next[c] + h[i] * h[i] * prev[c]);
    setRhs(i, r);
  }
  const Vec3 first = Sub(P[1], P[0]), last = Sub(P[n - 1], P[n - 2]);
  const double h0 = h[0], hl = h[n - 2];
  Vec3 r0, rl;
  switch (ends) {
    case cbec_relax:
      // Sets the second derivative to 0 at both ends; the last row is the mirror image of the
      // first, multiplied by 4.
      A.Add(0, 0, 1);
      A.Add(0, 1, 0.5);
      A.Add(n - 1, n - 2, 2);
      A.Add(n - 1, n - 1, 4);
      for (int c = 0; c < 3; ++c) {
        r0[c] = 3 / (2 * h0) * first[c];
        rl[c] = 6 / hl * last[c];
      }
      setRhs(0, r0);
      setRhs(n - 1, rl);
      break;
    case cbec_clamped:
      A.Add(0, 0, 1);
      A.Add(n - 1, n - 1, 1);
      for (int c = 0; c < 3; ++c) {
        r0[c] = first[c] / h0;
        rl[c] = last[c] / hl;
      }
      setRhs(0, r0);
      setRhs(n - 1, rl);
      break;
    case cbec_cyclic:
      // The continuity condition at the closing point: the last chord acts as the chord before
      // node 0, and node n-2 as its left neighbour.
      A.Add(0, 0, 2 * (hl / h0 + 1));
      A.Add(0, 1, hl / h0);
      A.Add(0, n - 2, 1);
      for (int c = 0; c < 3; ++c) r0[c] = 3 * hl / (h0 * h0) * first[c] + 3 / hl * last[c];
      setRhs(0, r0);
      break;
  }
  std::array<T1DRealVector, 3> d;
  if (!SolveSplineSystem(A, rhs, d)) return false;
  D.assign(n, Vec3{});
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) D[i][c] = d[c][i % m];
  // Overflow and NaN coordinates can get past the zero-pivot tests, so the slopes are checked here
  // too.
  for (const Vec3& v : D)
    for (double x : v)
      if (!std::isfinite(x)) return false;
  return true;
}

}  // namespace

TSplinePoints TPolySpline::SplinePointsSub3D(const std::vector<TSplineVertex>& vertexList,
                                             int32_t step, T1DIntegerArray& segmentAr) const
{
  TSplinePoints result;
  std::vector<Vec3> P;
  for (const TSplineVertex& v : vertexList) {
    const Vec3 p{v.x, v.y, v.z};
    if (P.empty() || P.back() != p) P.push_back(p);
  }
  const int n = int(P.size());
  if (n < 2 || (endConditions == cbec_cyclic && n < 3)) return result;
  std::vector<double> h(n - 1);
  for (int i = 0; i + 1 < n; ++i) {
    h[i] = Norm(Sub(P[i + 1], P[i]));
    // Distinct points can be so close that their squared distances underflow to 0, and the chord
    // is a divisor later on.
    if (h[i] == 0) return result;
  }
  std::vector<Vec3> D;
  if (!NodeDerivatives(P, h, endConditions, D)) return result;

  // The early returns above leave segmentAr as the caller passed it. Its entries count segments
  // between the points kept in P, not between the entries of vertexList.
  const bool wantSegments = !segmentAr.empty();
  if (wantSegments) segmentAr.assign(n - 1, 0);
  auto append = [&](const Vec3& p) { result.push_back({p[0], p[1], p[2]}); };
  for (int i = 0; i + 1 < n; ++i) {
    if (wantSegments) segmentAr[i] = int32_t(result.size());
    append(P[i]);
    const double hi = h[i];
    Vec3 c, d;
    // Coefficients of the cubic P[i] + D[i] t + c t^2 + d t^3 that reaches P[i+1] with slope
    // D[i+1] at t = hi.
    for (int k = 0; k < 3; ++k) {
      const double dp = P[i + 1][k] - P[i][k];
      c[k] = 3 * dp / (hi * hi) - 2 * D[i][k] / hi - D[i + 1][k] / hi;
      d[k] = -2 * dp / (hi * hi * hi) + (D[i][k] + D[i + 1][k]) / (hi * hi);
    }
    auto at = [&](double t) {
      Vec3 p;
      for (int k = 0; k < 3; ++k) p[k] = P[i][k] + t * (D[i][k] + t * (c[k] + t * d[k]));
      return p;
    };
    if (step < 0) {
      const int intervals = -step;
      // A step of -4 adds three inner samples, since the segment's start is already in the list
      // and its end opens the next segment.
      const double s = hi / intervals;
      for (int j = 1; j < intervals; ++j) append(at(j * s));
    } else if (step > 0) {
      // The limit keeps samples at least a third of a step away from the next node. With step 4, a
      // chord of 17 is sampled at 4, 8 and 12 but not at 16, as the limit is about 15.7; a chord
      // of 10 is sampled at 2.5, 5 and 7.5.
      const double s = hi < 4.0 * step ? hi / 4 : double(step);
      for (int j = 1; j <= kMaxSegmentSamples && j * s <= hi - s / 3; ++j) append(at(j * s));
    }
  }
  append(P[n - 1]);
  result.front().preIdx = 0;
  result.back().postIdx = 0;
  return result;
}

TSplinePoints TPolySpline::SplinePoints(int32_t step, T1DIntegerArray& segmentAr) const
{
  return SplinePointsSub3D(vertices, step, segmentAr);
}

TSplinePoints TPolySpline::SplinePointsCombi(int32_t step, T1DIntegerArray& segmentAr) const
{
  TSplinePoints result;
  if (vertices.size() < 2) return result;
  std::vector<TSplineVertex> splineRun{vertices[0]};
  TSplinePoints straightRun;
  bool splineMode = true;
  for (size_t k = 1; k < vertices.size(); ++k) {
    const TSplineVertex& q = vertices[k - 1];
    const TSplineVertex& r = vertices[k];
    // The repeated vertex ends one run and starts the next, so the run in progress is never empty
    // and back() is valid below. For A, B, B, C, D, D, E the result is spline samples from A, the
    // straight points B and C, then the spline from D to E. Each finished run leaves out its last
    // point because the next run begins with it.
    if (r.object != nullptr && r.object == q.object) {
      if (splineMode) {
        TSplinePoints s = SplinePointsSub3D(splineRun, step, segmentAr);
        if (!s.empty()) result.insert(result.end(), s.begin(), s.end() - 1);
        splineRun.clear();
        straightRun.push_back({r.x, r.y, r.z, 0, 1, false});
      } else {
        // A straight run of one point (the switch repeated at once) has nothing to end.
        if (straightRun.size() >= 2) {
          straightRun[straightRun.size() - 2].postIdx = 0;
          result.insert(result.end(), straightRun.begin(), straightRun.end() - 1);
        }
        straightRun.clear();
        splineRun.push_back(r);
      }
      splineMode = !splineMode;
    } else if (splineMode) {
      const TSplineVertex& l = splineRun.back();
      if (l.x != r.x || l.y != r.y || l.z != r.z) splineRun.push_back(r);
    } else {
      const TSplinePoint& l = straightRun.back();
      if (l.x != r.x || l.y != r.y || l.z != r.z)
        straightRun.push_back({r.x, r.y, r.z, -1, 1, false});
    }
  }
  if (splineMode) {
    TSplinePoints s = SplinePointsSub3D(splineRun, step, segmentAr);
    if (!s.empty()) {
      s.front().isSpline = false;
      result.insert(result.end(), s.begin(), s.end());
    }
  } else if (!straightRun.empty()) {
    straightRun.back().postIdx = 0;
    result.insert(result.end(), straightRun.begin(), straightRun.end());
  }
  return result;
}
