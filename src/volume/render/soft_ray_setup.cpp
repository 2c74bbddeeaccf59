// Ray set-up of the software ray caster: unprojection, entry into the clip box, the
// scene geometry under each pixel, and the voxel access shared by the marches.
#include <algorithm>
#include <cmath>

#include "math/geometry/matrix_ops.h"
#include "platform/gl/gl_platform.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "volume/render/soft_ray.h"

namespace {

vec3f UnProject(const TSoftRaySetup& s, double x, double y, double z)
{
  double ox, oy, oz;
  GLUnProject(x, y, z, s.modelView, s.projection, s.viewport, ox, oy, oz);
  return {float(ox), float(oy), float(oz)};
}

vec3f Minus(const vec3f& a, const vec3f& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

float Sign(float v)
{
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

}  // namespace

TSoftRayView CurrentSoftRayView()
{
  TSoftRayView view;
  view.modelView = ModelViewStack->GetMatrix();
  view.projection = ProjectionStack->GetMatrix();
  GLint vp[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, vp);
  view.viewport = {vp[0], vp[1], vp[2], vp[3]};
  return view;
}

TSoftRaySetup PrepareSoftRays(const TRawVolume& v, const TSoftRayView& view)
{
  TSoftRaySetup s;
  TMatrix4d half = MatrixIdentity4x4D();
  half[12] = half[13] = half[14] = 0.5;
  s.modelView = MatrixMultiply4x4D(MatrixMultiply4x4D(half, v.theMatrix), view.modelView);
  s.projection = view.projection;
  s.viewport = view.viewport;
  s.xsize = std::max(view.viewport[2], 0);
  s.ysize = std::max(view.viewport[3], 0);
  s.P0 = UnProject(s, 0, 0, 0);
  s.D = Minus(UnProject(s, 0, 0, 1), s.P0);
  s.dX = Minus(UnProject(s, 1, 0, 0), s.P0);
  s.dY = Minus(UnProject(s, 0, 1, 0), s.P0);
  for (int a = 0; a < 3; ++a) s.sgn[a] = Sign(s.D[a]);
  s.h = 0;
  for (int a = 1; a < 3; ++a)
    if (std::fabs(s.D[a]) > std::fabs(s.D[s.h])) s.h = a;
  for (float& d : s.D)
    if (d == 0) d = 1e-5f;
  const float major = std::fabs(s.D[s.h]);
  for (int a = 0; a < 3; ++a)
    if (a != s.h) s.D[a] /= major;
  s.D[s.h] = Sign(s.D[s.h]);
  s.lengthD = std::sqrt(s.D[0] * s.D[0] + s.D[1] * s.D[1] + s.D[2] * s.D[2]);
  for (int a = 0; a < 3; ++a) {
    s.lo[a] = float(v.clip[0][a]);
    s.hi[a] = float(v.clip[1][a] - 1.0001);
    s.invD[a] = 1.0f / s.D[a];
    s.tDelta[a] = std::fabs(s.invD[a]);
  }
  s.labelMask = v.currentLabel >= 0 && v.currentLabel <= 7 ? uint8_t(1u << v.currentLabel) : 0;
  return s;
}

std::vector<TRayCast> StageRays(const TRawVolume& v, const TSoftRaySetup& s, int32_t stage,
                                std::vector<TCastRayGeometry>& geometry)
{
  int32_t xSt = 0, ySt = 0;
  const int32_t count = TRawVolume::CalcTotalRayCount(stage, s.xsize, s.ysize, xSt, ySt);
  std::vector<TRayCast> rays(static_cast<size_t>(count));
  geometry.assign(rays.size(), TCastRayGeometry{});
  const size_t pixels = size_t(s.xsize) * size_t(s.ysize);
  for (int32_t i = 0; i < count; ++i) {
    TRayCast& r = rays[size_t(i)];
    r.x = uint16_t((i % xSt) * 4 + StageOffsetX[size_t(stage)]);
    r.y = uint16_t((i / xSt) * 4 + StageOffsetY[size_t(stage)]);
    const size_t p = size_t(r.y) * size_t(s.xsize) + r.x;
    r.geometricIdx = p < v.pixelDepthAr.size() && v.pixelDepthAr[p] != 1.0f ? int32_t(p) : -1;
    if (v.pixelDepthAr.size() < pixels) r.geometricIdx = -1;
    // Entry into the clip box.
    vec3f start;
    for (int a = 0; a < 3; ++a) start[a] = s.P0[a] + r.x * s.dX[a] + r.y * s.dY[a];
    int side[3];
    float plane[3] = {0, 0, 0}, tAxis[3];
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
      side[a] = start[a] < s.lo[a] ? -1 : (start[a] > s.hi[a] ? 1 : 0);
      if (side[a] != 0) inside = false;
      plane[a] = side[a] < 0 ? s.lo[a] : s.hi[a];
    }
    vec3f entry = start;
    if (!inside) {
      const float rawD[3] = {s.D[0], s.D[1], s.D[2]};
      for (int a = 0; a < 3; ++a) tAxis[a] = side[a] != 0 ? (plane[a] - start[a]) / rawD[a] : -1;
      int k = 0;
      for (int a = 1; a < 3; ++a)
        if (tAxis[a] > tAxis[k]) k = a;
      if (tAxis[k] < 0) {
        r.hitVolume = false;
        continue;
      }
      for (int a = 0; a < 3; ++a) {
        entry[a] = a == k ? plane[k] : start[a] + tAxis[k] * rawD[a];
        if (a != k && (entry[a] < s.lo[a] || entry[a] > s.hi[a])) r.hitVolume = false;
      }
      if (!r.hitVolume) continue;
    }
    r.coords = entry;
    if (r.geometricIdx >= 0) {
      const vec3f g = UnProject(s, r.x, r.y, v.pixelDepthAr[size_t(r.geometricIdx)]);
      if ((g[size_t(s.h)] - entry[size_t(s.h)]) * s.D[size_t(s.h)] > 0)
        geometry[size_t(i)].coords = g;
      else
        r.hitVolume = false;
    }
  }
  return rays;
}

bool OutsideClip(const TSoftRaySetup& s, const vec3f& q)
{
  for (int a = 0; a < 3; ++a)
    if (!(q[a] >= s.lo[a]) || !(q[a] <= s.hi[a])) return true;
  return false;
}

bool BeyondGeometry(const TSoftRaySetup& s, const TRayCast& ray, const TCastRayGeometry& g,
                    const vec3f& q)
{
  const auto h = size_t(s.h);
  return ray.geometricIdx >= 0 && (g.coords[h] - q[h]) * s.D[h] < 0;
}

bool LabelAccepts(const TRawVolume& v, uint8_t labelMask, int32_t ix, int32_t iy, int32_t iz)
{
  if (v.renderingObject == 0) return true;
  if (!v.HasLabels || v.theLabelVoxels.size() != v.theVoxels16.size()) return false;
  const uint8_t l = v.theLabelVoxels[v.VoxelAddress(ix, iy, iz)];
  if (v.renderingObject == 1) return (l & labelMask) == labelMask;
  if (v.renderingObject == 2) return (l & labelMask) == 0;
  return true;
}

std::array<int32_t, 3> BaseVoxel(const TRawVolume& v, const vec3f& q)
{
  const int32_t n[3] = {v.xnum, v.ynum, v.znum};
  std::array<int32_t, 3> b{};
  for (int a = 0; a < 3; ++a) b[size_t(a)] = std::clamp(int32_t(q[a]), 0, std::max(n[a] - 1, 0));
  return b;
}

size_t BrickIndexOf(const TRawVolume& v, const std::array<int32_t, 3>& base)
{
  if (v.xbrSz <= 0 || v.ybrSz <= 0 || v.zbrSz <= 0) return 0;
  const int32_t bx = std::min(base[0] / v.xbrSz, v.xhbNum - 1);
  const int32_t by = std::min(base[1] / v.ybrSz, v.yhbNum - 1);
  const int32_t bz = std::min(base[2] / v.zbrSz, v.zhbNum - 1);
  return size_t(bx) + size_t(by) * size_t(v.xhbNum) +
         size_t(bz) * size_t(v.xhbNum) * size_t(v.yhbNum);
}

bool CellsMayCross(const TRawVolume& v, size_t brickIndex, int32_t threshold)
{
  const auto n = size_t(v.xhbNum), m = size_t(v.yhbNum), l = size_t(v.zhbNum);
  if (n == 0 || m == 0 || l == 0 || brickIndex >= v.theHBricks.size()) return false;
  const size_t bx = brickIndex % n, by = brickIndex / n % m, bz = brickIndex / (n * m);
  for (size_t z = bz; z <= std::min(bz + 1, l - 1); ++z)
    for (size_t y = by; y <= std::min(by + 1, m - 1); ++y)
      for (size_t x = bx; x <= std::min(bx + 1, n - 1); ++x) {
        const THierarchicalBrick& b = v.theHBricks[x + y * n + z * n * m];
        if (threshold >= b.minPureRaw && threshold <= b.maxPureRaw) return true;
      }
  return false;
}

std::array<uint16_t, 8> CellCorners(const TRawVolume& v, const std::array<int32_t, 3>& b)
{
  const uint32_t x0 = v.AddrLUT[0][size_t(b[0])],
                 x1 = v.AddrLUT[0][size_t(UpperNeighbour(b[0], v.xnum))];
  const uint32_t y0 = v.AddrLUT[1][size_t(b[1])],
                 y1 = v.AddrLUT[1][size_t(UpperNeighbour(b[1], v.ynum))];
  const uint32_t z0 = v.AddrLUT[2][size_t(b[2])],
                 z1 = v.AddrLUT[2][size_t(UpperNeighbour(b[2], v.znum))];
  const uint16_t* w = v.theVoxels16.data();
  return {w[x0 + y0 + z0], w[x1 + y0 + z0], w[x0 + y1 + z0], w[x1 + y1 + z0],
          w[x0 + y0 + z1], w[x1 + y0 + z1], w[x0 + y1 + z1], w[x1 + y1 + z1]};
}

float TrilinearRaw(const TRawVolume& v, const vec3f& q)
{
  const auto b = BaseVoxel(v, q);
  const auto c = CellCorners(v, b);
  const float fx = q[0] - float(b[0]), fy = q[1] - float(b[1]), fz = q[2] - float(b[2]);
  const float c00 = c[0] * (1 - fx) + c[1] * fx, c10 = c[2] * (1 - fx) + c[3] * fx;
  const float c01 = c[4] * (1 - fx) + c[5] * fx, c11 = c[6] * (1 - fx) + c[7] * fx;
  return (c00 * (1 - fy) + c10 * fy) * (1 - fz) + (c01 * (1 - fy) + c11 * fy) * fz;
}

bool LeaveBrick(const TRawVolume& v, const TSoftRaySetup& s, const THierarchicalBrick& b, vec3f& q,
                float& moved)
{
  const float start[3] = {float(b.x), float(b.y), float(b.z)};
  const float end[3] = {float(b.ex), float(b.ey), float(b.ez)};
  float t[3];
  for (int a = 0; a < 3; ++a)
    t[a] = ((s.D[a] < 0 ? start[a] - 1e-4f : end[a] + 1e-4f) - q[a]) * s.invD[a];
  int k = 0;
  for (int a = 1; a < 3; ++a)
    if (t[a] < t[k]) k = a;
  const size_t before = BrickIndexOf(v, BaseVoxel(v, q));
  float step = std::max(t[k], 0.0f);
  vec3f next;
  for (int a = 0; a < 3; ++a) next[a] = q[a] + step * s.D[a];
  const bool advanced = BrickIndexOf(v, BaseVoxel(v, next)) != before;
  if (!advanced) {
    step += 0.5f;
    for (int a = 0; a < 3; ++a) next[a] = q[a] + step * s.D[a];
  }
  q = next;
  moved = step * s.lengthD;
  return advanced;
}
