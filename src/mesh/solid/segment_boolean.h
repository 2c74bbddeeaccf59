#pragma once
// Booleans by segment classification: the other mesh is appended, the band where the two
// surfaces cross is refined to the seam width (IntersectSeamWidth, world units) and
// removed, every connected piece left is kept or deleted by ray votes on whether it lies
// inside the other surface, and facing openings along the crossing are zipped (at most
// 20). mode 0 union, 1 difference (mesh minus sourceMesh, whose kept pieces are turned to
// face the cavity), 2 intersection; any other mode keeps every piece. With
// IntersectSelectOnly nothing is deleted: the refined band goes into ActiveSelection.
// sourceMesh is only read; sourceMesh being mesh does nothing. Both answer false, with
// the mesh as it was, when stopped or out of memory.

#include <cstdint>

class TMeshSurface;
class TProgressGauge;

// 15 rays per vote; the gauge (none when null) steps through the stages.
bool BooleanMeshUnion(TMeshSurface& mesh, const TMeshSurface& sourceMesh, int32_t mode,
                      TProgressGauge* aGauge);
// 25 rays per vote and no gauge; in select-only mode nothing is turned, and the result
// refreshes the bounds, clip box, hole list and drawing but not the mass properties.
bool SDFBooleanMesh(TMeshSurface& mesh, const TMeshSurface& sourceMesh, int32_t mode);
