#pragma once
// Inset and offset walls of a mesh from its distance field.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
class TProgressGauge;

// The surface at world distance wall inside (dir 0, inset) or outside (offset) the
// mesh, from its distance field at resolution detail (> 3): into newMesh when createNew
// (this mesh unchanged), else joined to this mesh with one wall turned inside out so
// that the shell's walls face away from its material; with selectTris the joined
// triangles go to ActiveSelection. Answers the number of new triangles (0 when the wall
// leaves no surface), or -1 with nothing changed when there is nothing to do (no
// newMesh, a wall of 0 or less, a degenerate field) or the run was stopped
// (solid/hollow.cpp).
int32_t Hollow(TMeshSurface& mesh, bool createNew, TMeshSurface* newMesh, int32_t dir, double wall,
               int32_t detail, bool selectTris, TProgressGauge* aGauge);
