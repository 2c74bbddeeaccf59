// Geometric queries on a volume without building a mesh: ray against the three display
// slices, the intensity gradient as normal, tangents of the isosurface, and the closest
// point of the isosurface found by searching outward in spherical shells.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "math/geometry/box_ray.h"
#include "math/geometry/closest_point.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "volume/queries/cube_cases.h"
#include "volume/record/raw_volume.h"

namespace {

bool HasZeroVoxelSize(const TRawVolume& v)
{
  const vector3 s = v.PixelSize();
  return s[0] == 0 || s[1] == 0 || s[2] == 0;
}

using Offset = std::array<int32_t, 3>;

bool OnShell(int32_t i, int32_t j, int32_t k, int32_t r)
{
  return std::fabs(std::sqrt(static_cast<float>(i * i + j * j + k * k)) - static_cast<float>(r)) <
         0.5f;
}

// The offsets at rounded distance r whose cube (offset .. offset + 1) from `start` lies
// inside the grid, i outermost, then j, then k. Each (i, j) holds at most two runs of k,
// so the shell costs its own size rather than the cube around it.
std::vector<Offset> Shell(const TRawVolume& v, const Offset& start, int32_t r)
{
  std::vector<Offset> shell;
  auto usable = [&](int32_t a, int32_t p, int32_t n) { return p + a >= 0 && p + a < n - 1; };
  const float outer = (r + 0.5f) * (r + 0.5f);
  const float inner = r > 0 ? (r - 0.5f) * (r - 0.5f) : 0.0f;
  for (int32_t i = -r; i <= r; ++i) {
    if (!usable(i, start[0], v.xnum)) continue;
    for (int32_t j = -r; j <= r; ++j) {
      if (!usable(j, start[1], v.ynum)) continue;
      const float s = static_cast<float>(i * i + j * j);
      if (s > outer) continue;
      const auto kHi = static_cast<int32_t>(std::sqrt(outer - s)) + 1;
      const auto kLo = std::max(static_cast<int32_t>(std::sqrt(std::max(inner - s, 0.0f))) - 1, 0);
      auto take = [&](int32_t k) {
        if (usable(k, start[2], v.znum) && OnShell(i, j, k, r)) shell.push_back({i, j, k});
      };
      for (int32_t k = -std::min(kHi, r); k <= -std::max(kLo, 1); ++k) take(k);
      for (int32_t k = kLo; k <= std::min(kHi, r); ++k) take(k);
    }
  }
  return shell;
}

}  // namespace

int32_t TRawVolume::TriRayIntersectionsOrthoSlices(const vectord3& thePt, const vectord3& theDir,
                                                   TRulerIntersectionArray& foundPts) const
{
  const TMatrix4d inverse = MatrixInverse4x4D(theMatrix);
  const vectord3 o = MatrixTransformPoint3D(thePt, inverse);
  const vectord3 d = MatrixTransformDirection3D(theDir, inverse);
  foundPts.resize(3);
  int32_t n = 0;
  for (int a = 0; a < 3; ++a) {
    if (!sliceVisibility[a]) continue;
    const double c = sliceTrackPositions[a] - 0.5;
    // The other two axes, in the order the quad's corners run over them.
    const int u = a == 0 ? 1 : 0, w = a == 2 ? 1 : 2;
    auto corner = [&](bool uMax, bool wMax) {
      vectord3 p;
      p[a] = c;
      p[u] = clip[uMax ? 1 : 0][u];
      p[w] = clip[wMax ? 1 : 0][w];
      return p;
    };
    const vectord3 A = corner(false, false), B = corner(true, false), C = corner(true, true),
                   D = corner(false, true);
    TRulerIntersection hit;
    if (RayTriangleIntersect(o, d, A, B, C, hit) != 0 &&
        RayTriangleIntersect(o, d, A, C, D, hit) != 0)
      continue;
    const vectord3 world = MatrixTransformPoint3D(hit.coords, theMatrix);
    const double sign = hit.distance > 0 ? 1.0 : hit.distance < 0 ? -1.0 : 0.0;
    foundPts[n].coords = world;
    foundPts[n].distance = VectorDistance3D(thePt, world) * sign;
    ++n;
  }
  foundPts.resize(n);
  return n;
}

bool TRawVolume::NormalAtPt(double x, double y, double z, vectord3& norm) const
{
  if (HasZeroVoxelSize(*this)) return false;
  const float sx = static_cast<float>(x), sy = static_cast<float>(y), sz = static_cast<float>(z);
  const auto x0 = static_cast<int32_t>(sx), y0 = static_cast<int32_t>(sy),
             z0 = static_cast<int32_t>(sz);
  const int32_t p[3] = {x0, y0, z0}, n[3] = {xnum, ynum, znum};
  for (int a = 0; a < 3; ++a) {
    if (p[a] < clip[0][a] || p[a] > clip[1][a] - 1) return false;
    if (p[a] - 1 < 0 || p[a] + 2 > n[a] - 1) return false;
  }
  const float fx = sx - x0, fy = sy - y0, fz = sz - z0;
  auto V = [&](int32_t i, int32_t j, int32_t k) {
    return float(theVoxels16[VoxelAddress(i, j, k)]);
  };
  const float fxy = fx * fy, fxz = fx * fz, fyz = fy * fz, fxyz = fxy * fz;
  // Weights of the corners (dx, dy, dz) as in trilinear sampling.
  const float w[2][2][2] = {{{1 - fx - fy - fz + fxy + fxz + fyz - fxyz, fz - fxz - fyz + fxyz},
                             {fy - fxy - fyz + fxyz, fyz - fxyz}},
                            {{fx - fxy - fxz + fxyz, fxz - fxyz}, {fxy - fxyz, fxyz}}};
  vectord3 g{0, 0, 0};
  for (int dx = 0; dx < 2; ++dx)
    for (int dy = 0; dy < 2; ++dy)
      for (int dz = 0; dz < 2; ++dz) {
        const int32_t i = x0 + dx, j = y0 + dy, k = z0 + dz;
        const float wt = w[dx][dy][dz];
        g[0] += wt * (V(i + 1, j, k) - V(i - 1, j, k));
        g[1] += wt * (V(i, j + 1, k) - V(i, j - 1, k));
        g[2] += wt * (V(i, j, k + 1) - V(i, j, k - 1));
      }
  norm = g;
  return true;
}

bool TRawVolume::TangentAtPt(double x, double y, double z, vectord3& vn, vectord3& wn) const
{
  vn = {0, 0, 0};
  wn = {0, 0, 0};
  const TVector4f p = MatrixProjectVector4S(
      {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 1.0f},
      MatrixInverse4x4D(theMatrix));
  vectord3 n;
  if (!NormalAtPt(p[0], p[1], p[2], n)) return false;
  const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
  vectord3 e{0, 0, 1};
  if (ax <= ay && ax <= az)
    e = {1, 0, 0};
  else if (ax >= ay && ay <= az)
    e = {0, 1, 0};
  const vectord3 w = VectorCross3D(n, e), v = VectorCross3D(n, w);
  auto toWorld = [&](const vectord3& d) {
    const vector3 s =
        MatrixTransformDirection3S({float(d[0]), float(d[1]), float(d[2])}, theMatrix);
    const vector3 unit = VectorNormalize3S(s);
    return vectord3{unit[0], unit[1], unit[2]};
  };
  vn = toWorld(v);
  wn = toWorld(w);
  return true;
}

bool TRawVolume::ClosestToPt(double x, double y, double z, TRulerIntersection& foundPt) const
{
  if (HasZeroVoxelSize(*this)) return false;
  const TVector4f q4 = MatrixProjectVector4S(
      {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 1.0f},
      MatrixInverse4x4D(theMatrix));
  const Offset start{static_cast<int32_t>(q4[0]), static_cast<int32_t>(q4[1]),
                     static_cast<int32_t>(q4[2])};
  const float T = static_cast<float>(isoRender == 1 ? volThresholds[1] : volThresholds[0]);
  vector3 best{q4[0], q4[1], q4[2]};
  float bestSq = FLT_MAX;
  // A cube of shell r lies at least r - 0.5 - sqrt(3) from the query point (which lies in
  // the cube of offset 0), so once that exceeds the best distance found no later shell can
  // do better; stopping at the first shell with a surface could miss a nearer point in the
  // next ones.
  auto mayBeNearer = [&](int32_t r) {
    const float reach = r - 0.5f - 1.7320508f;
    return bestSq >= 1e37f || reach <= 0 || reach * reach < bestSq;
  };
  for (int32_t r = 0; mayBeNearer(r); ++r) {
    const std::vector<Offset> shell = Shell(*this, start, r);
    if (shell.empty()) break;
    for (const Offset& o : shell) {
      const int32_t ix = start[0] + o[0], iy = start[1] + o[1], iz = start[2] + o[2];
      float c[8];
      uint8_t cubeCase = 0;
      for (uint8_t m = 0; m < 8; ++m) {
        const auto off = CubeCornerOffset(m);
        c[m] = theVoxels16[VoxelAddress(ix + off[0], iy + off[1], iz + off[2])];
        if (c[m] > T) cubeCase |= uint8_t(1u << m);
      }
      if (cubeCase == 0 || cubeCase == 255) continue;
      auto vertex = [&](uint8_t edge) {
        const auto ends = CubeEdgeCorners(edge);
        const auto lo = CubeCornerOffset(ends[0]), hi = CubeCornerOffset(ends[1]);
        vector3 p{float(ix + lo[0]), float(iy + lo[1]), float(iz + lo[2])};
        for (int a = 0; a < 3; ++a)
          if (hi[a] != lo[a]) p[a] += (T - c[ends[0]]) / (c[ends[1]] - c[ends[0]]);
        return p;
      };
      const TCubeCaseTriangles& tris = CubeCaseTriangles(cubeCase);
      for (size_t t = 0; t < tris.size() && tris[t] != 255; t += 3) {
        vector3 closest;
        float sq = FLT_MAX;
        int32_t region = 0;
        if (!ClosestPointOnTriangleS(q4[0], q4[1], q4[2], vertex(tris[t]), vertex(tris[t + 1]),
                                     vertex(tris[t + 2]), closest, sq, region))
          continue;
        if (sq < bestSq) {
          bestSq = sq;
          best = closest;
        }
      }
    }
  }
  // No cube holds the surface, or the start lies outside the grid.
  if (bestSq >= 1e37f) return false;
  const vector3 world = MatrixTransformPoint3S(best, theMatrix);
  foundPt.coords = {world[0], world[1], world[2]};
  return true;
}

bool TRawVolume::ClosestToPt(const vectord3& p, vectord3& found)
{
  TRulerIntersection hit;
  if (!ClosestToPt(p[0], p[1], p[2], hit)) return false;
  found = hit.coords;
  return true;
}

bool TRawVolume::TangentAtPt(const vectord3& p, vectord3& v, vectord3& w)
{
  vectord3 vn, wn;
  if (!TangentAtPt(p[0], p[1], p[2], vn, wn)) return false;
  v = vn;
  w = wn;
  return true;
}
