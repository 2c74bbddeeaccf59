#pragma once
// Cutting along the cut line.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
class TProgressGauge;
class TBoundingVolume;

// Marks the triangles of the hierarchy bv (over this mesh, mesh coordinates) that cross
// the triangle t0, t1, t2: bit 7 when sel is 0, else the group byte becomes sel.
void IntersectMeshTri(TMeshSurface& mesh, const TBoundingVolume& bv, const vectord3& t0,
                      const vectord3& t1, const vectord3& t2, int32_t sel);

// Cuts along the line: the triangles a band of MeshCutDepth above and below the line
// along its normals meets are refined by square-root-of-3 subdivision to
// MeshCutThickness (up to 20 rounds, marked anew after each) and removed, or with
// MeshCutSelectOnly put into ActiveSelection. Points closer than 1e-8 to the one before
// are dropped first; fewer than two points change nothing. False, nothing removed (the
// mesh refined), without memory (cutting/cut_line_cut.cpp).
bool CutLineCut(TMeshSurface& mesh, TProgressGauge* aGauge);
