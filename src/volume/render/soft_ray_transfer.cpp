// Software ray casting through the transfer function: every sample is classified by
// its windowed intensity and gradient class, looked up in theLUT, lit and composited
// front to back; bricks that the transfer function leaves transparent are jumped over.
#include <algorithm>
#include <cmath>
#include <random>

#include "math/geometry/curves.h"
#include "render/lookup_tables.h"
#include "volume/render/soft_ray_parallel.h"
#include "volume/render/soft_ray_present.h"
#include "volume/render/soft_ray_shading.h"
#include "volume/render/volume_render_settings.h"

namespace {

bool OutsideBrick(const THierarchicalBrick& b, const vec3f& q)
{
  return q[0] < b.x || q[1] < b.y || q[2] < b.z || q[0] > b.ex || q[1] > b.ey || q[2] > b.ez;
}

// Windowed byte of the trilinear blend of the corners' windowed bytes.
uint8_t WindowedSample(const TRawVolume& v, const vec3f& q)
{
  const auto b = BaseVoxel(v, q);
  const auto corners = CellCorners(v, b);
  const float fx = q[0] - float(b[0]), fy = q[1] - float(b[1]), fz = q[2] - float(b[2]);
  auto val = [&](size_t corner) { return float(v.Win16bitLUT[corners[corner]]); };
  const float c00 = val(0) * (1 - fx) + val(1) * fx;
  const float c10 = val(2) * (1 - fx) + val(3) * fx;
  const float c01 = val(4) * (1 - fx) + val(5) * fx;
  const float c11 = val(6) * (1 - fx) + val(7) * fx;
  const float value = (c00 * (1 - fy) + c10 * fy) * (1 - fz) + (c01 * (1 - fy) + c11 * fy) * fz;
  return uint8_t(std::clamp(std::nearbyint(value), 0.0f, 255.0f));
}

// The jitter's random numbers run on from stage to stage and frame to frame, so a still
// view is sampled anew each time it is drawn.
std::mt19937& JitterRandom()
{
  static std::mt19937 random{std::random_device{}()};
  return random;
}

}  // namespace

void TRawVolume::CastTransferStage(int32_t stage, const TSoftRayView& view)
{
  const TSoftRaySetup s = PrepareSoftRays(*this, view);
  const size_t pixels = size_t(s.xsize) * size_t(s.ysize);
  if (theVoxels16.empty() || theHBricks.empty() || theLUT.size() < 256 * 256 ||
      renderXSize != s.xsize || renderYSize != s.ysize || renderAr.size() != pixels ||
      hitVolumeAr.size() != pixels)
    return;
  const TSoftLighting light = PrepareLighting(*this);
  const int32_t sampling = std::clamp(VoxelSampling, 0, int32_t(RaySamplingFactors.size()) - 1);
  const float baseStep = 1.0f / RaySamplingFactors[size_t(sampling)];
  const float fineStep = sampling < 6 ? 1.0f / RaySamplingFactors[size_t(sampling) + 1] : baseStep;
  std::mt19937& random = JitterRandom();
  std::uniform_real_distribution<float> jitter(0.5f, 1.5f);
  const size_t guard = 8 * (size_t(xnum) + ynum + znum) * size_t(1.0f / baseStep * 2 + 1) + 64;
  float f = baseStep;
  std::vector<TCastRayGeometry> geometry;
  std::vector<TRayCast> rays = StageRays(*this, s, stage, geometry);
  // The jitter's random sequence and the adaptive step run on from ray to ray, in order.
  CastRays(rays.size(), RayJitter || AdaptiveRayStep, [&](size_t i) {
    TRayCast& r = rays[i];
    hitVolumeAr[size_t(r.y) * size_t(renderXSize) + r.x] = r.hitVolume;
    if (!r.hitVolume) return;
    TRayColor color;
    vec3f q = r.coords;
    bool ended = false;
    for (size_t steps = 0; steps < guard && !ended;) {
      const THierarchicalBrick& b = theHBricks[BrickIndexOf(*this, BaseVoxel(*this, q))];
      if (b.empty) {
        float moved = 0;
        LeaveBrick(*this, s, b, q, moved);
        ++steps;
      } else {
        for (; steps < guard; ++steps) {
          int32_t u = 0;
          const auto base = BaseVoxel(*this, q);
          if (LabelAccepts(*this, s.labelMask, base[0], base[1], base[2])) {
            const uint8_t N = WindowedSample(*this, q);
            if (theSimpleLUT[N]) {
              const vec3f g = CellGradient(*this, q, true);
              const float m2 = g[0] * g[0] + g[1] * g[1] + g[2] * g[2] + 1e-6f;
              u = std::clamp(int32_t(std::nearbyint(m2 * FastInvSqrt(m2) * 0.57735f)), 0, 255);
              const TTransferQuad& quad = theLUT[size_t(N) * 256 + size_t(u)];
              const std::array<uint8_t, 3> linear{SRGBToLinearTable[quad.colors[0]],
                                                  SRGBToLinearTable[quad.colors[1]],
                                                  SRGBToLinearTable[quad.colors[2]]};
              ShadeAndComposite(light, UnitNormal(light, g), linear,
                                std::min(f * quad.opacity, 1.0f), u == 0, color);
            }
          }
          if (BeyondGeometry(s, r, geometry[i], q) || color.w >= 0.98f) {
            ended = true;
            break;
          }
          if (AdaptiveRayStep) f = u >= 16 ? fineStep : baseStep;
          const float step = RayJitter ? f * jitter(random) : f;
          for (int a = 0; a < 3; ++a) q[a] += step * s.D[a];
          if (OutsideBrick(b, q) || OutsideClip(s, q)) break;
        }
      }
      if (color.w >= 0.98f || OutsideClip(s, q)) ended = true;
    }
    WriteShadedPixel(*this, r, color);
  });
}

void TRawVolume::Draw3DRayCast_TransferFunction16Stencil(int32_t stage)
{
  CastTransferStage(stage, CurrentSoftRayView());
  PresentSoftStage(*this, stage);
}
