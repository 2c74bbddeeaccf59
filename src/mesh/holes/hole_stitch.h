#pragma once
// Filling a listed hole by clipping corners. A hole with a fault (HoleFault) is refused and
// nothing changes.

#include <cstdint>

class TMeshSurface;

// Clips the cheapest corner of the loop until it is closed: cost 0 the hole's opening angle
// measured in the surface around the corner, 1 the larger angle between the new triangle's normal
// and those of the triangles on its two loop sides, otherwise (2) the corner angle taken reflex
// when its bisector points away from the loop. A corner whose cut would double an edge of the mesh
// is never cut (the fill may then stop early and leave the rest open). New triangles go into
// ActiveSelection with selectHole. False for a bad index or a refused hole.
bool CloseHolesStitch(TMeshSurface& mesh, int32_t holesIdx, bool selectHole, int32_t costFunction);
