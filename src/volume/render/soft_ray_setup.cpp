// Ray set-up of the software ray caster: unprojection, entry into the clip box, the
// scene geometry under each pixel, and the bricks a march tests or leaves.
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
