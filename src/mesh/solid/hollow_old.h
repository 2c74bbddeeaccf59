#pragma once
// The earlier inset and offset surface, always joined to the mesh: its distance field is
// sampled voxel by voxel through a hierarchy of the triangles, the distance to the nearest
// triangle within twice the wall (capped at 2 sqrt(2) walls) signed by the parity of the
// surface crossings of a ray along +z (the grid's border voxels stay outside). The grid's
// voxel is the bounding-box diagonal over detail, with room for the offset.

#include <cstdint>

class TMeshSurface;
class TProgressGauge;

// dir 0 inset, else offset; wall in world units (through the matrix's mean scale); with
// selectTris the new wall goes to ActiveSelection. Answers the number of new triangles,
// or -1 with the mesh unchanged when there is nothing to do (a wall of 0 or less, no
// triangles, a box without extent, detail below 1) or the run was stopped.
int32_t HollowOld(TMeshSurface& mesh, int32_t dir, double wall, int32_t detail, bool selectTris,
                  TProgressGauge* aGauge);
