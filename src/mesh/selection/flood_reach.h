#pragma once
// The triangles a selection flood reaches, shared by the floods and the crease-aware
// brush.

#include <cstdint>
#include <vector>

class TMeshSurface;

// Breadth-first from aTri across shared edges, one flag per triangle: at most count
// triangles (or a total world area when useArea); walls keeps to triangles of no group
// or ActiveSelection; flat does not cross folds above MeshFlatBrushThreshold degrees.
std::vector<bool> FloodReach(const TMeshSurface& m, int32_t aTri, double count, bool useArea, bool walls,
                             bool flat);
