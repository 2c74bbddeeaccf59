#pragma once
// A disk embedding improved by local moves that lower the MIPS energy.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
struct TLongProcessStruct;

// Embeds a mesh with a boundary in a disk of its area (the largest loop on the circle by
// arc length, the rest barycentric) and improves it by up to 10000 random local moves
// that lower the MIPS energy; posts the energy before and after the embedding. A mesh
// without boundary, or with a component the loop does not reach, is left alone.
void PBD_3_FlattenDraft(TMeshSurface& mesh, TLongProcessStruct& aStruct);
