#pragma once
// Where one mesh crosses another: selection and cut.

#include <cstdint>

#include "framework/return_struct.h"
#include "mesh/mesh_types.h"

class TMeshSurface;
class TProgressGauge;

// Cuts this mesh where it crosses sourceMesh (solid/intersect_mesh.cpp): the triangles
// that cross it (TriTriIntersectRobust, sourceMesh carried into this mesh's frame) are
// refined by square-root-of-3 subdivision until their edges are no longer than
// IntersectSeamWidth (world units; at most 20 rounds, marked anew after each), then
// removed together with any triangle all of whose neighbours are removed, or with
// IntersectSelectOnly put into ActiveSelection (the refinement stays). Bits 5 to 7 of
// the group bytes are cleared. Steps gauge (0..21) and asks whether to go on: a stop
// (EC_UserCancelled) or a failure (EC_NoMemory) leaves the mesh as it was. Nothing for
// sourceMesh this mesh itself. sourceMesh is only read.
TErrorCode IntersectMesh(TMeshSurface& mesh, const TMeshSurface& sourceMesh, TProgressGauge* gauge);

// Puts every triangle that crosses or touches a triangle of sourceMesh (TriTriIntersect,
// sourceMesh carried into this mesh's frame) into ActiveSelection, without refinement;
// bits 5 to 7 of every byte are cleared first. Out of memory, the groups stay as they
// were. Nothing for this mesh itself (solid/intersect_mesh.cpp).
void IntersectMeshSimple(TMeshSurface& mesh, const TMeshSurface& sourceMesh);
