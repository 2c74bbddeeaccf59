#pragma once
// Flattening by position-based dynamics, and a random disk start.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
struct TLongProcessStruct;

// Drops the mesh onto z = 0 by position-based dynamics with edge-length and bending
// constraints, up to 10000 steps, each written into the mesh and drawn; Stop keeps the
// steps done. Shows vertex colours.
void PBD_FlattenDraft(TMeshSurface& mesh, TLongProcessStruct& aStruct);

// Places the vertices at random in a disk of the mesh's area, the largest boundary loop
// on its circle; a mesh without boundary is left alone.
void PBD_2_FlattenDraft(TMeshSurface& mesh, TLongProcessStruct& aStruct);
