// Areas of a mesh by distance band: below, between and above two thresholds.

#include "mesh/compare/area_bands.h"

#include <array>
#include <cmath>
#include <vector>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/compare/align_types.h"
#include "mesh/model/mesh_surface.h"

namespace {

// One triangle corner with the distance measured at its vertex, kept together so that sorting
// corners into bands cannot separate the two.
struct TCorner {
  vectord3 p;  // stored position
  float d;
};

// Corners are moved to world space before measuring, so any scale in the matrix counts. The length
// of the cross product has no sign, so the callers may pass corners in either winding.
double WorldArea(const TMatrix4d& m, const vectord3& a, const vectord3& b, const vectord3& c)
{
  const vectord3 A = MatrixTransformPoint3D(a, m), B = MatrixTransformPoint3D(b, m),
                 C = MatrixTransformPoint3D(c, m);
  return 0.5 * VectorLength3D(VectorCross3D({B[0] - A[0], B[1] - A[1], B[2] - A[2]},
                                            {C[0] - A[0], C[1] - A[1], C[2] - A[2]}));
}

// The point of the edge from P to Q where the interpolated distance equals T, kept as
// Singles as the mesh stores its positions.
vectord3 Cross(const TCorner& P, const TCorner& Q, double T)
{
  // The share of the way from P to Q: with P.d = 1, Q.d = 3 and T = 1.5, s = -0.5 / -2 = 0.25. P
  // and Q must come from different bands, which keeps the divisor from being zero.
  const double s = (P.d - T) / (double(P.d) - Q.d);
  vectord3 x;
  for (size_t k = 0; k < 3; ++k) x[k] = float(P.p[k] * (1 - s) + Q.p[k] * s);
  return x;
}

}  // namespace

void AreaByThresholdDistances(const TMeshSurface& mesh, double low, double high,
                              const T1DSingleVector& distancesAr, vectord4& areas)
{
  // Cleared before the size check, so a rejected call does not leave earlier figures in the
  // result.
  areas = {0, 0, 0, 0};
  if (distancesAr.size() != mesh.vertices.size()) return;
  auto area = [&mesh](const vectord3& a, const vectord3& b, const vectord3& c) {
    return WorldArea(mesh.theMatrix, a, b, c);
  };
  // Three consecutive edges entries form a triangle; an incomplete group at the end is ignored.
  for (size_t t = 0; 3 * t + 2 < mesh.edges.size(); ++t) {
    std::array<TCorner, 3> c;
    for (size_t k = 0; k < 3; ++k) {
      const int32_t v = mesh.edges[3 * t + k].v;
      c[k] = {{mesh.vertices[size_t(v)].x, mesh.vertices[size_t(v)].y, mesh.vertices[size_t(v)].z},
              distancesAr[size_t(v)]};
    }
    const double A = area(c[0].p, c[1].p, c[2].p);
    // One missing corner is enough to put the whole triangle in the fourth area, since nothing can
    // be interpolated towards it.
    if (c[0].d >= MissingDistance || c[1].d >= MissingDistance || c[2].d >= MissingDistance) {
      areas[3] += A;
      continue;
    }
    std::vector<TCorner> lo, mid, hi;
    for (const TCorner& k : c) {
      if (k.d < low)
        lo.push_back(k);
      else if (k.d <= high)
        mid.push_back(k);
      else if (k.d > high)
        hi.push_back(k);  // a NaN distance falls into no list
    }
    // Each branch below needs three sorted corners, so a triangle with a NaN corner adds to no
    // area.
    const size_t L = lo.size(), M = mid.size(), H = hi.size();
    if (L == 3) {
      areas[0] += A;
    } else if (M == 3) {
      areas[1] += A;
    } else if (H == 3) {
      areas[2] += A;
    } else if (L == 2 && M == 1) {
      // The lone corner's piece is measured and the other band gets the rest of A, so the parts
      // add up to A. With low = 2, mid at 3 and both lo at 1, each cut is halfway and a1 is A / 4.
      const double a1 = area(mid[0].p, Cross(mid[0], lo[0], low), Cross(mid[0], lo[1], low));
      areas[1] += a1, areas[0] += A - a1;
    } else if (L == 1 && M == 2) {
      const double a1 = area(lo[0].p, Cross(lo[0], mid[0], low), Cross(lo[0], mid[1], low));
      areas[0] += a1, areas[1] += A - a1;
    } else if (M == 2 && H == 1) {
      const double a1 = area(hi[0].p, Cross(hi[0], mid[0], high), Cross(hi[0], mid[1], high));
      areas[2] += a1, areas[1] += A - a1;
    } else if (M == 1 && H == 2) {
      const double a1 = area(mid[0].p, Cross(mid[0], hi[0], high), Cross(mid[0], hi[1], high));
      areas[1] += a1, areas[2] += A - a1;
    } else if (L == 1 && H == 2) {
      // Both thresholds cross the two sides leaving l. The strip between the cuts is a
      // quadrilateral, split along H0-L1 into a2 and a3. With l at 0, both hi at 4, low = 1 and
      // high = 3, the bands get 1/16, 8/16 and 7/16 of A.
      const TCorner& l = lo[0];
      const vectord3 L0 = Cross(l, hi[0], low), L1 = Cross(l, hi[1], low);
      const vectord3 H0 = Cross(l, hi[0], high), H1 = Cross(l, hi[1], high);
      const double a1 = area(l.p, L0, L1), a2 = area(H0, L0, L1), a3 = area(H0, L1, H1);
      areas[0] += a1, areas[1] += a2 + a3, areas[2] += A - a1 - a2 - a3;
    } else if (L == 2 && H == 1) {
      const TCorner& h = hi[0];
      const vectord3 H0 = Cross(h, lo[0], high), H1 = Cross(h, lo[1], high);
      const vectord3 L0 = Cross(h, lo[0], low), L1 = Cross(h, lo[1], low);
      const double a1 = area(h.p, H0, H1), a2 = area(L0, H0, H1), a3 = area(L0, H1, L1);
      areas[2] += a1, areas[1] += a2 + a3, areas[0] += A - a1 - a2 - a3;
    } else if (L == 1 && M == 1 && H == 1) {
      // Only the two end pieces are triangles, so the middle band is what they leave. Corners at
      // 0, 2 and 4 with low = 1 and high = 3 give A / 8, 3A / 4 and A / 8.
      const double a1 = area(lo[0].p, Cross(lo[0], mid[0], low), Cross(lo[0], hi[0], low));
      const double a2 = area(hi[0].p, Cross(lo[0], hi[0], high), Cross(mid[0], hi[0], high));
      areas[0] += a1, areas[2] += a2, areas[1] += A - a1 - a2;
    }
  }
  // At ten units per millimetre, 100 square units make one square millimetre.
  for (double& a : areas) a /= 100.0;
}

void TMeshSurface::AreaByThresholdDistances(double low, double high,
                                            const T1DSingleVector& distancesAr,
                                            vectord4& areas) const
{
  ::AreaByThresholdDistances(*this, low, high, distancesAr, areas);
}
