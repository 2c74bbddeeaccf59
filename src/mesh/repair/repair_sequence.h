#pragma once
// The repair sequence: the topology repairs in their order.

#include <cstdint>

class TMeshSurface;
class TProgressGauge;

// Deletes the triangles with a repeated corner (a console line when there are any),
// unreferenced vertices, the extra triangles of non-manifold edges, splits non-manifold
// vertices and fixes the orientation, with one console line per step (counts of vertices,
// triangles and vertices added). fixWhat selects nothing. Returns 0.
int32_t FixNonManifold(TMeshSurface& mesh, uint8_t fixWhat, TProgressGauge* aGauge);
