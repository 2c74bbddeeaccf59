#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/shared_records.h"
#include "framework/vector_types.h"

class TMeshSurface;
class TOpenPatients;
class TQXPatient;

// "Merge Meshes": the visible meshes of a patient sampled into one grid as signed distances
// along each mesh's scanning direction, averaged with weights, and the zero level of the
// average extracted as one new mesh.

struct TMeshMergeOptions {
  int32_t maxVoxels = 0;  // along the longest side of the meshes' box; 0 automatic
  bool useWeights = true;
  // Millimetres ("Error range (mm):", "Ramp (mm):" of the options): with weights, samples
  // within the error range of the surface count fully, within the ramp beyond it less and
  // less; none farther.
  double errorRange = 0.5;
  double ramp = 1.0;
};
// The options dialog's "Error range (mm):" and "Ramp (mm):", which "Merge Meshes" gives
// its options; not kept in the settings file.
extern float MeshMergeErrorRange;
extern float MeshMergeRamp;

// The sampling grid: voxel (x, y, z) samples origin + (x, y, z) * voxel.
struct TMeshMergeGrid {
  vectord3 origin{0, 0, 0};
  double voxel = 0;
  int32_t n[3] = {0, 0, 0};
};

// The grid over the meshes' world box widened by a margin of max(voxel, reach) (model
// units). False, with the reason when there is one to tell, when it cannot be made: the box
// has no extent (no reason), the automatic voxel size is 0 because a mesh has no triangles,
// or a side would have fewer than 2 voxels.
bool MeshMergeGridOf(const std::vector<TMeshSurface*>& meshes, int32_t maxVoxels, double reach,
                     TMeshMergeGrid& grid, std::string& reason);

// The averaged signed distances in hundredths of a voxel, x fastest; -32768 where no
// sample fell. Steps a gauge (TGaugeScope) per mesh; empty when the run is stopped.
T1DSmallIntVector MeshMergeSample(const std::vector<TMeshSurface*>& meshes,
                                  const TMeshMergeGrid& grid, const TMeshMergeOptions& options);

// Runs the merge over the patient's visible meshes and appends the result, named name,
// coloured colour, selected; the colour offered to new objects moves on. Console lines
// tell the grid and the failures. Runs off the user-interface thread under the cancel
// window. Null when nothing was added (also when the user stopped it, told nowhere).
TMeshSurface* MeshCreateFromMeshes(TOpenPatients& open, TQXPatient& patient,
                                   const TMeshMergeOptions& options, const std::string& name,
                                   tagRGBTRIPLE colour);
// The same merge under its second name (no command uses it).
TMeshSurface* MeshCreateFromMeshesNormalVolume(TOpenPatients& open, TQXPatient& patient,
                                               const TMeshMergeOptions& options,
                                               const std::string& name, tagRGBTRIPLE colour);
