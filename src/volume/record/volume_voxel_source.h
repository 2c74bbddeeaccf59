#pragma once
// The mesh builders of TMeshSurface run on a volume record's voxels, labels and local
// thresholds through these calls; the mesh library knows only plain grids. Positions
// come out in voxel index units: the caller places the mesh with the volume's matrix.

#include <cstdint>

class TMeshSurface;
class TProgressGauge;
class TRawVolume;

// The "Threshold:" choice of the mesh-creation panel.
enum class TVolumeMeshThreshold : uint8_t { Primary, Secondary, Adaptive };

struct TVolumeMeshOptions {
  TVolumeMeshThreshold threshold = TVolumeMeshThreshold::Primary;
  bool avoidSlivers = false;  // "Avoid Sliver Triangles"
  bool capBorders = false;  // "Cap Borders"
};

// The isosurface of the volume at its primary or secondary threshold by the builder the
// two options choose, or at its local thresholds ("Adaptive", which neither option
// changes). -1, mesh untouched, for a volume without voxels, an adaptive choice without
// local thresholds or any failure of the builder.
int32_t ConstructMeshFromVolume(TMeshSurface& mesh, const TRawVolume& volume,
                                const TVolumeMeshOptions& options, TProgressGauge* aGauge);
// The surface of the volume's current label. -1, mesh untouched, for a volume without
// labels or without a current label.
int32_t ConstructMeshFromVolumeLabel(TMeshSurface& mesh, const TRawVolume& volume,
                                     TProgressGauge* aGauge);
