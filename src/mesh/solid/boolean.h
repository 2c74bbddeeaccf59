#pragma once
// The booleans of two meshes.

#include <cstdint>

#include "framework/return_struct.h"
#include "mesh/mesh_types.h"

class TMeshSurface;
class TProgressGauge;

// This mesh combined with a copy of sourceMesh (placed by its own matrix) by union (mode 0),
// difference this minus it (1) or intersection (2); the result replaces this mesh, sourceMesh is
// only read. The seam is a strip no wider than IntersectSeamWidth (a world length) where the
// surfaces crossed; with IntersectSelectOnly both surfaces stay, joined in this mesh but not
// connected, with the crossing band in ActiveSelection. Surfaces that do not cross leave the mesh
// as it was (rtWarning, said in subtitle). Corners both surfaces share join the band. rtFatal, with
// the mesh as it was, for a mode outside 0 to 2, a seam that cannot be closed or a closed result
// whose volume falls outside the operation's bounds (EC_InvalidBoundary), Stop (EC_UserCancelled)
// or lack of memory; title and subtitle say why. Takes no undo snapshot (boolean.cpp).
TReturnStruct BooleanMeshUnionTestNew(TMeshSurface& mesh, const TMeshSurface& sourceMesh,
                                      int32_t mode, TProgressGauge* aGauge);
