// The mesh of one segmentation label: the fixed-threshold frame on the label's bit (0 or
// the bit value), level half the bit value, so every vertex lies at the midpoint of its
// voxel edge.

#include <new>

#include "mesh/isosurface/mc_frame.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

int32_t TMeshSurface::ConstructMesh_SegmentationVoxels(int32_t theLabel,
                                                       const T3D8bitArray& theLabelVoxels,
                                                       const TAddrLUT& AddrLUT,
                                                       TProgressGauge* aGauge)
{
  if (theLabel < 0 || theLabel > 7) return -1;
  if (theLabelVoxels.empty() || AddrLUT.size() != 3) return -1;
  for (const auto& row : AddrLUT)
    if (row.size() < 2 || row.size() > static_cast<size_t>(INT32_MAX)) return -1;
  if (!AddressTableFits(AddrLUT, theLabelVoxels.size())) return -1;
  const uint8_t mask = static_cast<uint8_t>(1u << theLabel);
  const TFlatVoxels<uint8_t> bytes = MakeFlatVoxels(theLabelVoxels, AddrLUT);
  const TLabelBitVoxels vox{bytes, mask, bytes.nx, bytes.ny, bytes.nz};
  const float level = mask * 0.5f;
  try {
    TFramePolicy<TLabelBitVoxels> policy(vox, {.level = level, .splitHigh = MCSplitsHighVoxels});
    TIsoOutput out;
    if (!RunMarchingCubesSweep(policy, vox.nx, vox.ny, vox.nz, aGauge, out)) return -1;
    return InstallIsosurface(*this, out, RoundThreshold(level)) ? 0 : -1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}
