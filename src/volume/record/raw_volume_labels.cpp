// Allocation of the label voxels: one byte per stored voxel, one bit per label.
#include <new>

#include "volume/record/raw_volume.h"

// Labels that exist are left as they are, the current label with them.
bool TRawVolume::AddLabels()
{
  if (HasLabels) return true;
  theLabelVoxels.clear();
  try {
    theLabelVoxels.assign(theVoxels16.size(), 0);
    HasLabels = true;
  } catch (const std::bad_alloc&) {
    theLabelVoxels = {};
    HasLabels = false;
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
