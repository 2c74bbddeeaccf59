/*
 * Measures triangles (edge lengths, areas, a shape quality from 0 to 1) and sorts those measures
 * into histograms the caller has already sized. The small helpers work on double-precision points,
 * and the member functions choose between stored vertex coordinates and coordinates taken through
 * theMatrix, so two similar functions can give different results on a scaled mesh. The length and
 * area histograms need two passes, since the largest value must be known before a bin can be
 * computed. The mesh is only read here; results go to return values and to the arrays passed in.
 */
#include <algorithm>
#include <cmath>

#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

struct P3 {
  double x, y, z;
};

P3 Pos(const TMeshVertex& v)
{
  return {v.x, v.y, v.z};
}

// The projected point comes back in single precision and is widened afterwards, so world measures
// carry float rounding even though the later arithmetic is in double.
P3 World(const TMeshVertex& v, const TMatrix4d& m)
{
  const TVector4f p = MatrixProjectVector4S({v.x, v.y, v.z, 1.0f}, m);
  return {p[0], p[1], p[2]};
}

double Dist(const P3& a, const P3& b)
{
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

// The cross product is as long as twice the area, so this is four times the squared area. Legs 3
// and 4 at a right angle give 12 * 12 = 144.
double SquaredCross(const P3& p1, const P3& p2, const P3& p3)
{
  const P3 a{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z}, b{p3.x - p1.x, p3.y - p1.y, p3.z - p1.z};
  const double cx = a.y * b.z - a.z * b.y, cy = a.z * b.x - a.x * b.z, cz = a.x * b.y - a.y * b.x;
  return cx * cx + cy * cy + cz * cz;
}

// 2r/R from the three side lengths, 0 for degenerate triangles, at most 1.
double Quality(double a, double b, double c)
{
  // Sides 3, 4, 5 give s = 6, t = 6 * 4 * 2 / 12 = 4, r = 1, R = 60 / 24 = 2.5 and a quality of 1
  // / 1.25 = 0.8; an equilateral triangle reaches 1.
  const double s = (a + b + c) / 2;
  // The negated comparisons also catch NaN, which would pass a plain s <= 1e-12 test. The limits
  // are absolute, so extremely small triangles count as degenerate too.
  if (!(s > 1e-12)) return 0;
  const double t = (b + c - a) * (c + a - b) * (a + b - c) / (a + b + c);
  if (!(t > 1e-12)) return 0;
  const double r = 0.5 * std::sqrt(t);
  const double R = a * b * c / (4 * r * s);
  return std::min(1.0, r / (R / 2));
}

// Round to nearest, halves to even.
int32_t RoundEven(double v)
{
  // nearbyint follows the current rounding mode, so 2.5 becomes 2 and 3.5 becomes 4 only while the
  // default mode is in force.
  return static_cast<int32_t>(std::nearbyint(v));
}

}  // namespace

double TMeshSurface::TriangleArea(int32_t i1, int32_t i2, int32_t i3) const
{
  return 0.5 * std::sqrt(TriangleSquaredArea(i1, i2, i3));
}

// Returns the squared cross product without dividing by 4, which is why TriangleArea halves after
// the root: 144 gives 0.5 * 12 = 6. A negative index turns into a huge size_t, so at() throws for
// it as well.
double TMeshSurface::TriangleSquaredArea(int32_t i1, int32_t i2, int32_t i3) const
{
  return SquaredCross(Pos(vertices.at(static_cast<size_t>(i1))), Pos(vertices.at(static_cast<size_t>(i2))),
                      Pos(vertices.at(static_cast<size_t>(i3))));
}

// Half the perimeter in stored coordinates: sides 3, 4, 5 give 6.
double TMeshSurface::TriangleThetaZero(int32_t i1, int32_t i2, int32_t i3) const
{
  const P3 p1 = Pos(vertices.at(static_cast<size_t>(i1))), p2 = Pos(vertices.at(static_cast<size_t>(i2))),
           p3 = Pos(vertices.at(static_cast<size_t>(i3)));
  return (Dist(p1, p2) + Dist(p1, p3) + Dist(p2, p3)) / 2;
}

double TMeshSurface::TriangleIncircleOutcircle(int32_t i1, int32_t i2, int32_t i3) const
{
  const P3 p1 = Pos(vertices.at(static_cast<size_t>(i1))), p2 = Pos(vertices.at(static_cast<size_t>(i2))),
           p3 = Pos(vertices.at(static_cast<size_t>(i3)));
  return Quality(Dist(p1, p2), Dist(p1, p3), Dist(p2, p3));
}

double TMeshSurface::TriangleIncircleOutcircle(const vector3& v1, const vector3& v2, const vector3& v3)
{
  auto len = [](const vector3& p, const vector3& q) {
    // The differences are rounded to float, but the squares are formed in double, so large
    // coordinates do not overflow there.
    const float d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    return std::sqrt(double(d[0]) * d[0] + double(d[1]) * d[1] + double(d[2]) * d[2]);
  };
  return Quality(len(v1, v2), len(v1, v3), len(v2, v3));
}

// Accepts any of the triangle's three half-edges: 7 / 3 * 3 = 6 selects half-edges 6, 7 and 8. The
// result is in stored coordinates, with -1 for an index out of range; GetTriArea does the same
// through theMatrix.
double TMeshSurface::GetTriAreaPrivate(int32_t anEdge) const
{
  if (anEdge < 0 || anEdge >= static_cast<int32_t>(edges.size())) return -1;
  const size_t a = static_cast<size_t>(anEdge / 3) * 3;
  return TriangleArea(edges[a].v, edges[a + 1].v, edges[a + 2].v);
}

double TMeshSurface::GetTriArea(int32_t anEdge) const
{
  if (anEdge < 0 || anEdge >= static_cast<int32_t>(edges.size())) return -1;
  const size_t a = static_cast<size_t>(anEdge / 3) * 3;
  return 0.5 * std::sqrt(SquaredCross(World(vertices[static_cast<size_t>(edges[a].v)], theMatrix),
                                      World(vertices[static_cast<size_t>(edges[a + 1].v)], theMatrix),
                                      World(vertices[static_cast<size_t>(edges[a + 2].v)], theMatrix)));
}

void TMeshSurface::CalcEulerDetails(int32_t& V, int32_t& E, int32_t& F) const
{
  F = TriangleCount();
  V = static_cast<int32_t>(vertices.size());
  // An open half-edge is an edge by itself, while a paired edge appears twice. Two triangles
  // sharing one side have 4 open and 2 paired half-edges, so E = 4 + 1 = 5.
  int64_t open = 0, paired = 0;
  for (const TMeshEdge& e : edges) (e.e < 0 ? open : paired) += 1;
  // An odd number of paired half-edges cannot form whole pairs, and E is then reported as 0.
  E = paired % 2 != 0 ? 0 : static_cast<int32_t>(open + paired / 2);
}

void TMeshSurface::CalcTriangleQuality(T1DIntegerArray& aHisto, T1DDoubleVector& histoValues) const
{
  std::fill(aHisto.begin(), aHisto.end(), 0);
  const double n = double(aHisto.size());
  for (size_t a = 0; a + 2 < edges.size(); a += 3) {
    const double q = TriangleIncircleOutcircle(edges[a].v, edges[a + 1].v, edges[a + 2].v);
    // With 101 bins a quality of 0.8 lands in bin 80, which matches the fixed 0.01 steps written
    // to histoValues below. An empty aHisto makes at() throw as soon as there is a triangle.
    aHisto.at(static_cast<size_t>(RoundEven((n - 1) * q)))++;
  }
  for (size_t j = 0; j < histoValues.size(); ++j) histoValues[j] = double(j) / 100;
}

void TMeshSurface::CalcTriangleEdgeLengthPrivate(int32_t mode, T1DIntegerArray& aHisto,
                                                 T1DDoubleVector& histoValues) const
{
  std::fill(aHisto.begin(), aHisto.end(), 0);
  std::fill(histoValues.begin(), histoValues.end(), 0.0);
  // Mode 1 takes the selected triangles and mode 2 the others; with nothing selected both fall
  // back to the whole mesh.
  if ((mode == 1 || mode == 2) &&
      std::none_of(groupingTris.begin(), groupingTris.end(), [](uint8_t g) { return g == ActiveSelection; }))
    mode = 0;
  auto admitted = [&](size_t t) {
    if (mode == 1) return groupingTris[t] == ActiveSelection;
    if (mode == 2) return groupingTris[t] != ActiveSelection;
    return true;
  };
  // Corner pairs in the order 0-1 (half-edge 3t+1), 1-2 (3t+2), 2-0 (3t).
  auto side = [&](size_t t, size_t k) {
    const size_t h = 3 * t + (k + 1) % 3;
    return Dist(Pos(vertices[static_cast<size_t>(edges[MeshPrev(static_cast<int32_t>(h))].v)]),
                Pos(vertices[static_cast<size_t>(edges[h].v)]));
  };
  double longest = 0;
  for (size_t t = 0; t < edges.size() / 3; ++t)
    if (admitted(t))
      for (size_t k = 0; k < 3; ++k) longest = std::max(longest, side(t, k) * side(t, k));
  // Leaves both arrays zeroed and avoids dividing by L = 0 below.
  if (longest == 0) return;
  const double L = std::sqrt(longest);
  const int32_t n = static_cast<int32_t>(aHisto.size());
  for (size_t t = 0; t < edges.size() / 3; ++t) {
    if (!admitted(t)) continue;
    for (size_t k = 0; k < 3; ++k) {
      const size_t h = 3 * t + (k + 1) % 3;
      // Bins include their upper limit: with L = 10 and n = 5, length 4 gives ceil(2) - 1 = 1 and
      // length 10 gives 4. Length 0 would give -1 and is clamped to 0. aHisto must not be empty,
      // because clamp needs n - 1 >= 0.
      const int32_t bin = std::clamp(static_cast<int32_t>(std::ceil(side(t, k) / L * n)) - 1, 0, n - 1);
      // A paired edge is met from both of its triangles and an open one once, so weights 1 and 2
      // make either count as 2 until the halving below.
      aHisto[static_cast<size_t>(bin)] += edges[h].e == TwinOpen ? 2 : 1;
    }
  }
  for (int32_t& c : aHisto) c /= 2;
  // Upper limits of the bins when both arrays have the same size: L = 10 with 5 entries gives 2,
  // 4, 6, 8, 10.
  for (size_t j = 0; j < histoValues.size(); ++j) histoValues[j] = L / double(histoValues.size()) * double(j + 1);
}

void TMeshSurface::CalcTriangleEdgeLength(T1DIntegerArray& aHisto, T1DDoubleVector& histoValues) const
{
  std::fill(aHisto.begin(), aHisto.end(), 0);
  std::fill(histoValues.begin(), histoValues.end(), 0.0);
  // Lengths are kept from the first pass so that the matrix projection is not repeated when
  // binning.
  std::vector<double> lengths(edges.size());
  double longest = 0;
  for (size_t h = 0; h < edges.size(); ++h) {
    lengths[h] = Dist(World(vertices[static_cast<size_t>(edges[MeshPrev(static_cast<int32_t>(h))].v)], theMatrix),
                      World(vertices[static_cast<size_t>(edges[h].v)], theMatrix));
    longest = std::max(longest, lengths[h]);
  }
  const int32_t n = static_cast<int32_t>(aHisto.size());
  for (size_t h = 0; h < edges.size(); ++h) {
    // When the longest edge is 0 the edges are still counted, in bin 0, whereas
    // CalcTriangleEdgeLengthPrivate leaves its histogram at zero.
    const int32_t bin =
        longest > 0 ? std::clamp(static_cast<int32_t>(std::ceil(lengths[h] / longest * n)) - 1, 0, n - 1) : 0;
    aHisto[static_cast<size_t>(bin)] += edges[h].e < 0 ? 2 : 1;
  }
  for (int32_t& c : aHisto) c /= 2;
  for (size_t j = 0; j < histoValues.size(); ++j) histoValues[j] = longest / double(histoValues.size()) * double(j + 1);
}

void TMeshSurface::CalcTriangleArea(T1DIntegerArray& aHisto, T1DDoubleVector& histoValues) const
{
  std::fill(aHisto.begin(), aHisto.end(), 0);
  std::fill(histoValues.begin(), histoValues.end(), 0.0);
  if (edges.size() < 3) return;
  std::vector<double> areas(edges.size() / 3);
  double A = 0;
  for (size_t t = 0; t < areas.size(); ++t) {
    areas[t] = GetTriArea(static_cast<int32_t>(3 * t));
    A = std::max(A, areas[t]);
  }
  // Areas are rounded to the nearest bin, not up as lengths are: with 5 bins and A = 8, area 4
  // gives 4 * 4 / 8 = 2, and area 5 gives 2.5, which also rounds to 2.
  const double n = double(aHisto.size());
  // With every area 0 the triangles fall into bin 0.
  for (double a : areas) aHisto.at(static_cast<size_t>(A > 0 ? RoundEven((n - 1) * a / A) : 0))++;
  for (size_t j = 0; j < histoValues.size(); ++j) histoValues[j] = A / double(histoValues.size()) * double(j + 1);
}
