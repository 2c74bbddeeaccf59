#pragma once
// The steps the inset and offset surfaces share, whatever builds their distance field:
// the wall in mesh units, the 16-bit volume of the field, and the join of the extracted
// surface to the mesh as the second wall of a shell.

#include <cstdint>

#include "framework/vector_types.h"
#include "mesh/solid/sdf_grid.h"

class TMeshSurface;
struct TMeshVertex;

// The world length wall in the mesh's units: divided by the mean scale of its matrix.
double WallInMeshUnits(const TMeshSurface& mesh, double wall);
// The field quantised to 16 bits ([x][y][z], 0 at its smallest distance, 65535 at its
// largest) and the iso value of distance iso on that scale (halves to even). False for a
// field of one value, which has no surface to extract.
bool QuantiseField(const TSdfGrid& grid, double iso, T3D16bitData& volume, float& isoValue);
// Voxel units of the field's grid to the mesh's own coordinates.
void PlaceOnGrid(TMeshVertex& v, const TSdfGrid& grid);
// Appends surface (in voxel units of grid, facing the lower distances, that is outwards)
// to mesh as the shell's other wall, unconnected: for an inset the surface is turned to
// face the cavity, for an offset the mesh itself is turned and becomes the inner wall.
// With selectTris the new triangles go to ActiveSelection. Updates no dependents.
void JoinShellWall(TMeshSurface& mesh, TMeshSurface& surface, const TSdfGrid& grid, bool inset,
                   bool selectTris);
