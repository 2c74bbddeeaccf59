/*
 * Copies a volume's selected voxels into a point cloud at their voxel indices, under an identity
 * matrix.
 */
#include "volume/labels/label_point_cloud.h"

#include <stdexcept>

#include "math/geometry/matrix_ops.h"
#include "mesh/pointcloud/point_cloud.h"
#include "volume/record/raw_volume.h"

int32_t CreateFromVolumeLabels(TPointCloud& cloud, const TRawVolume& aVolume)
{
  TVd3Array points;
  try {
    TV3Array voxels;
    aVolume.ExportSelectedVoxels(voxels);
    points.reserve(voxels.size());
    for (const vector3& v : voxels) points.push_back({v[0], v[1], v[2]});
  } catch (const std::exception& e) {
    // Building from an empty array first still leaves the cloud set up before the failure is
    // reported.
    cloud.GetPointsFromArray({}, MatrixIdentity4x4D());
    return cloud.BuildFailed(e);
  }
  return cloud.GetPointsFromArray(points, MatrixIdentity4x4D());
}
