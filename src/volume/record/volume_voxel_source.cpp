/*
 * Builds a surface from a volume record by choosing one of the mesh object's builders and handing
 * it the record's arrays. The volume is only read; its voxels or labels go over in place, together
 * with AddrLUT. Conditions that depend on the record are checked here first, and after that the
 * builder's own result is returned unchanged.
 */
#include "volume/record/volume_voxel_source.h"

#include "mesh/model/mesh_surface.h"
#include "volume/record/raw_volume.h"

int32_t ConstructMeshFromVolume(TMeshSurface& mesh, const TRawVolume& volume,
                                const TVolumeMeshOptions& options, TProgressGauge* aGauge)
{
  if (!volume.HasValidData()) return -1;
  if (options.threshold == TVolumeMeshThreshold::Adaptive) {
    TIsoThresholdPtArray points;
    points.reserve(volume.localThresholds.size());
    // The points are copied into the array type the builder takes, with coordinates and values
    // unscaled.
    for (const TVolLocalThresholdPt& p : volume.localThresholds)
      points.push_back({p.x, p.y, p.z, p.value});
    return mesh.ConstructMesh_MCVariableThreshold(points, volume.theVoxels16, volume.AddrLUT,
                                                  aGauge);
  }
  const float threshold = static_cast<float>(
      volume.volThresholds[options.threshold == TVolumeMeshThreshold::Primary ? 0 : 1]);
  // The combination is tested first, because either single test below would also match it and drop
  // the other option.
  if (options.avoidSlivers && options.capBorders)
    return mesh.ConstructMesh_TopologicalMCNoSkinny_Cap(threshold, volume.theVoxels16,
                                                        volume.AddrLUT, aGauge);
  if (options.avoidSlivers)
    return mesh.ConstructMesh_TopologicalMCNoSkinny(threshold, volume.theVoxels16, volume.AddrLUT,
                                                    aGauge);
  if (options.capBorders)
    return mesh.ConstructMesh_TopologicalMC_Cap(threshold, volume.theVoxels16, volume.AddrLUT,
                                                aGauge);
  return mesh.ConstructMesh_TopologicalMC(threshold, volume.theVoxels16, volume.AddrLUT, aGauge);
}

int32_t ConstructMeshFromVolumeLabel(TMeshSurface& mesh, const TRawVolume& volume,
                                     TProgressGauge* aGauge)
{
  if (!volume.HasLabels || volume.currentLabel < 0) return -1;
  return mesh.ConstructMesh_SegmentationVoxels(volume.currentLabel, volume.theLabelVoxels,
                                               volume.AddrLUT, aGauge);
}
