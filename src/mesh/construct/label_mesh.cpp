// The mesh of one segmentation label: the fixed-threshold frame on the label's bit (0 or
// the bit value), level half the bit value, so every vertex lies at the midpoint of its
// voxel edge. The grid is read as if a layer of voxels outside the label surrounded it, so
// a label that reaches the border is closed there, half a voxel beyond its outermost
// voxels (on the volume's outer faces), and no labelled voxel is left out.

#include "mesh/construct/label_mesh.h"

#include <algorithm>
#include <new>

#include "mesh/isosurface/mc_frame.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

// The label bit of a grid with one unlabelled voxel layer around it: index 0 and n + 1 of
// each axis lie outside, index i reads voxel i - 1.
struct TPaddedLabelVoxels {
  TLabelBitVoxels inner;
  int32_t nx, ny, nz;
  uint16_t At(int32_t x, int32_t y, int32_t z) const
  {
    if (x == 0 || y == 0 || z == 0 || x == nx - 1 || y == ny - 1 || z == nz - 1) return 0;
    return inner.At(x - 1, y - 1, z - 1);
  }
  void AboveInRow(int32_t y, int32_t z, int32_t cutoff, uint8_t* out) const
  {
    const uint8_t outside = 0 > cutoff;
    if (y == 0 || z == 0 || y == ny - 1 || z == nz - 1) {
      std::fill(out, out + nx, outside);
      return;
    }
    out[0] = out[nx - 1] = outside;
    inner.AboveInRow(y - 1, z - 1, cutoff, out + 1);
  }
};

}  // namespace

int32_t ConstructMesh_SegmentationVoxels(TMeshSurface& mesh, int32_t theLabel,
                                         const T3D8bitArray& theLabelVoxels,
                                         const TAddrLUT& AddrLUT, TProgressGauge* aGauge)
{
  if (theLabel < 0 || theLabel > 7) return -1;
  if (theLabelVoxels.empty() || AddrLUT.size() != 3) return -1;
  for (const auto& row : AddrLUT)
    if (row.size() < 2 || row.size() > static_cast<size_t>(INT32_MAX) - 2) return -1;
  if (!AddressTableFits(AddrLUT, theLabelVoxels.size())) return -1;
  const uint8_t mask = static_cast<uint8_t>(1u << theLabel);
  const TFlatVoxels<uint8_t> bytes = MakeFlatVoxels(theLabelVoxels, AddrLUT);
  const TPaddedLabelVoxels vox{{bytes, mask, bytes.nx, bytes.ny, bytes.nz}, bytes.nx + 2, bytes.ny + 2, bytes.nz + 2};
  const float level = mask * 0.5f;
  try {
    TFramePolicy<TPaddedLabelVoxels> policy(vox, {.level = level, .splitHigh = MCSplitsHighVoxels});
    TIsoOutput out;
    if (!RunMarchingCubesSweep(policy, vox.nx, vox.ny, vox.nz, aGauge, out)) return -1;
    // Back from the padded grid to the volume's voxel indices.
    for (TMeshVertex& v : out.vertices) {
      v.x -= 1;
      v.y -= 1;
      v.z -= 1;
    }
    return InstallIsosurface(mesh, out, RoundThreshold(level)) ? 0 : -1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int32_t TMeshSurface::ConstructMesh_SegmentationVoxels(int32_t theLabel,
                                                       const T3D8bitArray& theLabelVoxels,
                                                       const TAddrLUT& AddrLUT,
                                                       TProgressGauge* aGauge)
{
  return ::ConstructMesh_SegmentationVoxels(*this, theLabel, theLabelVoxels, AddrLUT, aGauge);
}
