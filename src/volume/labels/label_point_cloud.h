#pragma once
// A point cloud of the voxels that carry a volume's active label.

#include <cstdint>

class TPointCloud;
class TRawVolume;

// One point per labelled voxel at its voxel indices (x, y, z), in z, y, x order; a volume
// without labels gives an empty cloud. Marks the cloud created and brings its boxes and
// dynamics up to date whatever happens. 0, or -1 when the voxels could not be taken.
int32_t CreateFromVolumeLabels(TPointCloud& cloud, const TRawVolume& aVolume);
