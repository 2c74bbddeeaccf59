#pragma once
// The surface of one label of a label volume.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
class TProgressGauge;

// The surface of the voxels whose bit theLabel (0 to 7) is set, by marching cubes over
// the label voxels (addressed as the isosurface builders address theVoxels16): vertices
// at the midpoints of crossed voxel edges, normals from the label's gradient, facing
// out of the label. -1, mesh untouched, for a label outside 0..7 (a volume without
// labels reports -1), an empty array, a side below 2 or a bad address table.
int32_t ConstructMesh_SegmentationVoxels(TMeshSurface& mesh, int32_t theLabel,
                                         const T3D8bitArray& theLabelVoxels,
                                         const TAddrLUT& AddrLUT, TProgressGauge* aGauge);
