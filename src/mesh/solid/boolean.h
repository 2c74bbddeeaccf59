#pragma once
// The booleans of two meshes.

#include <cstdint>

#include "framework/return_struct.h"
#include "mesh/mesh_types.h"

class TMeshSurface;
class TProgressGauge;

// This mesh combined with a copy of sourceMesh (placed by its own matrix) by union (mode 0),
// difference this minus it (1) or intersection (2); the result replaces this mesh, sourceMesh is
// only read. The two surfaces are cut along the exact curves where they meet, so solids that
// overlap in faces of one plane, touch, or lie one inside the other give their true result; the
// seam width (IntersectSeamWidth) is not used. With IntersectSelectOnly both surfaces stay,
// joined in this mesh but not connected, with the crossing band (refined to the seam width) in
// ActiveSelection. Surfaces that neither meet nor enclose one another leave the mesh as it was
// (rtWarning, said in subtitle); an empty result is rtOK with subtitle saying so. rtFatal, with
// the mesh as it was, for a mode outside 0 to 2, an input that cannot be cut (edges of more than
// two triangles, a closed surface facing inward, triangles of zero area or a surface passing
// through itself where the two meet: EC_InvalidBoundary), Stop (EC_UserCancelled) or lack of
// memory; title and subtitle say why. Takes no undo snapshot (boolean.cpp).
TReturnStruct BooleanMeshUnionTestNew(TMeshSurface& mesh, const TMeshSurface& sourceMesh,
                                      int32_t mode, TProgressGauge* aGauge);
