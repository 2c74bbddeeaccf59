#pragma once
// Joining two listed holes by pulling their loops together and welding them.

#include <cstdint>

class TMeshSurface;

// Pulls the loops of holes holesIdx1 and holesIdx2 (the second walked backwards) towards
// each other in up to 51 passes, refining the triangles around them after each, until
// they match vertex for vertex, and then welds them; the vertices of the first loop go.
// Other selection groups are kept. Clears the hole list. False, nothing changed, for
// equal indices or a hole with a fault; false also when the loops never matched or a
// loop was lost (the passes made stay). selectHole has no effect.
bool BridgeHolesRefine(TMeshSurface& mesh, int32_t holesIdx1, int32_t holesIdx2, bool selectHole);
