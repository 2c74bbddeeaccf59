// Trilinear sampling of the windowed voxels and of the current label.
#include <algorithm>
#include <cmath>

#include "volume/record/raw_volume.h"

namespace {

// The cell of a point: its lower corner, upper corner and fraction per axis. The last
// voxel layer is inside: at p = n - 1 the cell is the last one with fraction 1, and a
// single-voxel axis uses that voxel for both corners.
struct Cell {
  int32_t lo[3], hi[3];
  float f[3];
};

bool CellOf(const vectord3& p, const int32_t n[3], Cell& c)
{
  for (int a = 0; a < 3; ++a) {
    if (!(p[a] >= 0) || p[a] > n[a] - 1) return false;
    const auto i = std::min(static_cast<int32_t>(p[a]), std::max(n[a] - 2, 0));
    c.lo[a] = i;
    c.hi[a] = std::min(i + 1, n[a] - 1);
    c.f[a] = static_cast<float>(p[a] - i);
  }
  return true;
}

// The trilinear blend of corner values v[X][Y][Z] with weights in single precision.
template <class Corner>
float Blend(const Cell& c, Corner v)
{
  const float fx = c.f[0], fy = c.f[1], fz = c.f[2];
  const float fxy = fx * fy, fxz = fx * fz, fyz = fy * fz, fxyz = fxy * fz;
  return v(0, 0, 0) * (1 - fx - fy - fz + fxy + fxz + fyz - fxyz) +
         v(1, 0, 0) * (fx - fxy - fxz + fxyz) + v(1, 1, 0) * (fxy - fxyz) +
         v(0, 1, 0) * (fy - fxy - fyz + fxyz) + v(0, 0, 1) * (fz - fxz - fyz + fxyz) +
         v(1, 0, 1) * (fxz - fxyz) + v(1, 1, 1) * fxyz + v(0, 1, 1) * (fyz - fxyz);
}

}  // namespace

uint8_t TRawVolume::GetVolumeByte(const vectord3& aPCoord) const
{
  const int32_t n[3] = {xnum, ynum, znum};
  Cell c;
  if (theVoxels16.empty() || !CellOf(aPCoord, n, c)) return 0;
  const float value = Blend(c, [&](int X, int Y, int Z) {
    return float(theVoxels16[VoxelAddress(X ? c.hi[0] : c.lo[0], Y ? c.hi[1] : c.lo[1],
                                          Z ? c.hi[2] : c.lo[2])]);
  });
  return Win16bitLUT[static_cast<size_t>(std::clamp(std::nearbyint(value), 0.0f, 65535.0f))];
}

void TRawVolume::GetVolumeByteAndSelection(const vectord3& aPCoord, uint8_t& volByte,
                                           double& sel) const
{
  volByte = 0;
  sel = 0;
  const int32_t n[3] = {xnum, ynum, znum};
  const vectord3 p{aPCoord[0] - 0.5, aPCoord[1] - 0.5, aPCoord[2] - 0.5};
  Cell c;
  if (theVoxels16.empty() || !CellOf(p, n, c)) return;
  auto address = [&](int X, int Y, int Z) {
    return VoxelAddress(X ? c.hi[0] : c.lo[0], Y ? c.hi[1] : c.lo[1], Z ? c.hi[2] : c.lo[2]);
  };
  const float value =
      Blend(c, [&](int X, int Y, int Z) { return float(theVoxels16[address(X, Y, Z)]); });
  volByte = Win16bitLUT[static_cast<size_t>(std::clamp(std::nearbyint(value), 0.0f, 65535.0f))];
  if (!HasLabels || currentLabel < 0 || currentLabel > 7 ||
      theLabelVoxels.size() != theVoxels16.size())
    return;
  const auto mask = static_cast<uint8_t>(1u << currentLabel);
  sel = Blend(c, [&](int X, int Y, int Z) {
    return (theLabelVoxels[address(X, Y, Z)] & mask) == mask ? 1.0f : 0.0f;
  });
}
