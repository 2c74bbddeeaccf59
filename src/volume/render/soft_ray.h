#pragma once
// The shared ray set-up of the software ray caster: the rays of a progressive stage,
// carried into the volume's clip box, in voxel coordinates (voxel (i, j, k) at the
// point (i, j, k)), and the voxel access shared by the marches.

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

// A march position fails the clip test.
bool OutsideClip(const TSoftRaySetup& s, const vec3f& q);
// The position lies beyond the scene geometry under the ray.
bool BeyondGeometry(const TSoftRaySetup& s, const TRayCast& ray, const TCastRayGeometry& g,
                    const vec3f& q);
// The label filter on a base voxel.
bool LabelAccepts(const TRawVolume& v, uint8_t labelMask, int32_t ix, int32_t iy, int32_t iz);
// Base voxel of a position, held inside the grid.
std::array<int32_t, 3> BaseVoxel(const TRawVolume& v, const vec3f& q);
// Index of the meta-brick holding a base voxel.
size_t BrickIndexOf(const TRawVolume& v, const std::array<int32_t, 3>& base);
// Whether a threshold lies in the raw range of the cells walked in a brick: the brick's
// own voxels and those of its upper neighbours, which hold the cells' upper corners.
bool CellsMayCross(const TRawVolume& v, size_t brickIndex, int32_t threshold);
// The upper neighbour index along an axis of n voxels (mirrored at the last voxel).
inline int32_t UpperNeighbour(int32_t i, int32_t n)
{
  return i >= n - 1 ? std::max(n - 2, 0) : i + 1;
}
// The raw values of a cell's corners, bit 0 of the index x, bit 1 y, bit 2 z.
std::array<uint16_t, 8> CellCorners(const TRawVolume& v, const std::array<int32_t, 3>& base);
// Trilinear raw value at q.
float TrilinearRaw(const TRawVolume& v, const vec3f& q);
// Moves q out of brick b along D; false when it did not advance past b (slice-assembled
// layouts), in which case q has been pushed half a voxel on along D.
bool LeaveBrick(const TRawVolume& v, const TSoftRaySetup& s, const THierarchicalBrick& b, vec3f& q,
                float& moved);
