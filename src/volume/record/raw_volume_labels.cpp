// Allocation of the label voxels: one byte per stored voxel, one bit per label.
#include <new>

#include "volume/record/raw_volume.h"

bool TRawVolume::AddLabels()
{
  if (!HasLabels) {
    theLabelVoxels.clear();
    try {
      theLabelVoxels.assign(theVoxels16.size(), 0);
      HasLabels = true;
    } catch (const std::bad_alloc&) {
      theLabelVoxels = {};
      HasLabels = false;
    }
  }
  currentLabel = 0;
  return HasLabels;
}

void TRawVolume::DeleteLabels()
{
  theLabelVoxels = {};
  HasLabels = false;
  currentLabel = -1;
}
