#pragma once
// Joining two listed holes by one triangle on every open edge of the first.

#include <cstdint>

class TMeshSurface;

// One triangle (A[i], A[i + 1], the vertex of hole holesIdx2 nearest A[i]) on every open
// edge of hole holesIdx1, the new half-edges all open; no vertex added, the hole list,
// bounds and clip box kept. Nothing for bad or equal indices or a hole with a fault.
// Always false; selectHole has no effect.
bool BridgeHolesStitch(TMeshSurface& mesh, int32_t holesIdx1, int32_t holesIdx2, bool selectHole);
