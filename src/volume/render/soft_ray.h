#pragma once
// The shared ray set-up of the software ray caster: the rays of a progressive stage,
// carried into the volume's clip box, in voxel coordinates (voxel (i, j, k) at the
// point (i, j, k)), and the voxel access shared by the marches.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "framework/vector_types.h"
#include "render/gl_projection.h"
#include "volume/record/raw_volume.h"

// The 4 x 4 block pattern: stage s (1..16) casts pixel (block + StageOffsetX[s],
// block + StageOffsetY[s]); index 0 is unused.
inline constexpr int32_t ProgressiveStageCount = 16;
inline constexpr std::array<int32_t, 17> StageOffsetX{0, 0, 2, 2, 0, 1, 3, 3, 1,
                                                      1, 3, 3, 1, 0, 2, 2, 0};
inline constexpr std::array<int32_t, 17> StageOffsetY{0, 0, 2, 0, 2, 1, 3, 1, 3,
                                                      0, 2, 0, 2, 1, 3, 1, 3};

using vec3f = std::array<float, 3>;

struct TRayCast {
  uint16_t x = 0, y = 0;  // the pixel, y from the bottom
  vec3f coords{};  // current position
  int32_t geometricIdx = -1;  // pixel index when scene geometry lies under it
  bool hitVolume = true;
  float t = 0;  // accumulated opacity, or the projection modes' own value
};

struct TCastRayGeometry {
  vec3f coords{};  // the scene geometry under the pixel, voxel coordinates
  std::array<uint8_t, 4> colors{};
};

// The scene's model-view (without the volume's matrix), projection and viewport.
struct TSoftRayView {
  TMatrix4d modelView{};
  TMatrix4d projection{};
  TGLViewport viewport{};
};

// Values computed once per stage and shared by all its rays.
struct TSoftRaySetup {
  TMatrix4d modelView{};  // scene model-view with the half-voxel shift and theMatrix
  TMatrix4d projection{};
  TGLViewport viewport{};
  int32_t xsize = 0, ysize = 0;
  vec3f P0{}, D{}, dX{}, dY{};
  int32_t h = 0;  // major axis of D
  vec3f sgn{}, lo{}, hi{}, invD{}, tDelta{};
  float lengthD = 1;  // |D| after normalisation
  uint8_t labelMask = 0;
};

// The model-view and projection stacks and the current viewport (needs GL).
TSoftRayView CurrentSoftRayView();
TSoftRaySetup PrepareSoftRays(const TRawVolume& v, const TSoftRayView& view);
// The rays of a stage clipped to the box and to the scene depth (pixelDepthAr).
std::vector<TRayCast> StageRays(const TRawVolume& v, const TSoftRaySetup& s, int32_t stage,
                                std::vector<TCastRayGeometry>& geometry);

// The voxel access below runs for every cell or sample of a march: it is defined here so
// that the marches inline it.

// A march position fails the clip test.
[[gnu::always_inline]] inline bool OutsideClip(const TSoftRaySetup& s, const vec3f& q)
{
  for (int a = 0; a < 3; ++a)
    if (!(q[a] >= s.lo[a]) || !(q[a] <= s.hi[a])) return true;
  return false;
}

// The position lies beyond the scene geometry under the ray.
[[gnu::always_inline]] inline bool BeyondGeometry(const TSoftRaySetup& s, const TRayCast& ray,
                                                  const TCastRayGeometry& g, const vec3f& q)
{
  const auto h = size_t(s.h);
  return ray.geometricIdx >= 0 && (g.coords[h] - q[h]) * s.D[h] < 0;
}

// The label filter on a base voxel.
[[gnu::always_inline]] inline bool LabelAccepts(const TRawVolume& v, uint8_t labelMask, int32_t ix,
                                                int32_t iy, int32_t iz)
{
  if (v.renderingObject == 0) return true;
  if (!v.HasLabels || v.theLabelVoxels.size() != v.theVoxels16.size()) return false;
  const uint8_t l = v.theLabelVoxels[v.VoxelAddress(ix, iy, iz)];
  if (v.renderingObject == 1) return (l & labelMask) == labelMask;
  if (v.renderingObject == 2) return (l & labelMask) == 0;
  return true;
}

// Base voxel of a position, held inside the grid.
[[gnu::always_inline]] inline std::array<int32_t, 3> BaseVoxel(const TRawVolume& v, const vec3f& q)
{
  const int32_t n[3] = {v.xnum, v.ynum, v.znum};
  std::array<int32_t, 3> b{};
  for (int a = 0; a < 3; ++a) b[size_t(a)] = std::clamp(int32_t(q[a]), 0, std::max(n[a] - 1, 0));
  return b;
}

// Index of the meta-brick holding a base voxel.
inline size_t BrickIndexOf(const TRawVolume& v, const std::array<int32_t, 3>& base)
{
  if (v.xbrSz <= 0 || v.ybrSz <= 0 || v.zbrSz <= 0) return 0;
  const int32_t bx = std::min(base[0] / v.xbrSz, v.xhbNum - 1);
  const int32_t by = std::min(base[1] / v.ybrSz, v.yhbNum - 1);
  const int32_t bz = std::min(base[2] / v.zbrSz, v.zhbNum - 1);
  return size_t(bx) + size_t(by) * size_t(v.xhbNum) +
         size_t(bz) * size_t(v.xhbNum) * size_t(v.yhbNum);
}

// Whether a threshold lies in the raw range of the cells walked in a brick: the brick's
// own voxels and those of its upper neighbours, which hold the cells' upper corners.
bool CellsMayCross(const TRawVolume& v, size_t brickIndex, int32_t threshold);

// The upper neighbour index along an axis of n voxels (mirrored at the last voxel).
inline int32_t UpperNeighbour(int32_t i, int32_t n)
{
  return i >= n - 1 ? std::max(n - 2, 0) : i + 1;
}

// The raw values of a cell's corners, bit 0 of the index x, bit 1 y, bit 2 z.
[[gnu::always_inline]] inline std::array<uint16_t, 8> CellCorners(const TRawVolume& v,
                                                                  const std::array<int32_t, 3>& b)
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

// Trilinear blend at q of the corners c of the cell whose base voxel is b.
[[gnu::always_inline]] inline float TrilinearInCell(const std::array<uint16_t, 8>& c,
                                                    const std::array<int32_t, 3>& b, const vec3f& q)
{
  const float fx = q[0] - float(b[0]), fy = q[1] - float(b[1]), fz = q[2] - float(b[2]);
  const float c00 = c[0] * (1 - fx) + c[1] * fx, c10 = c[2] * (1 - fx) + c[3] * fx;
  const float c01 = c[4] * (1 - fx) + c[5] * fx, c11 = c[6] * (1 - fx) + c[7] * fx;
  return (c00 * (1 - fy) + c10 * fy) * (1 - fz) + (c01 * (1 - fy) + c11 * fy) * fz;
}

// Trilinear raw value at q.
[[gnu::always_inline]] inline float TrilinearRaw(const TRawVolume& v, const vec3f& q)
{
  const auto b = BaseVoxel(v, q);
  return TrilinearInCell(CellCorners(v, b), b, q);
}

// Trilinear raw value at q, reusing the corners of the cell at base when q lies in it.
[[gnu::always_inline]] inline float TrilinearNear(const TRawVolume& v,
                                                  const std::array<uint16_t, 8>& corners,
                                                  const std::array<int32_t, 3>& base,
                                                  const vec3f& q)
{
  const auto b = BaseVoxel(v, q);
  return b == base ? TrilinearInCell(corners, b, q) : TrilinearInCell(CellCorners(v, b), b, q);
}

// Moves q out of brick b along D; false when it did not advance past b (slice-assembled
// layouts), in which case q has been pushed half a voxel on along D.
bool LeaveBrick(const TRawVolume& v, const TSoftRaySetup& s, const THierarchicalBrick& b, vec3f& q,
                float& moved);
