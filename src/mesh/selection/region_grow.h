#pragma once
// Fold-aware region growing: labels spread cheapest edge first, concave folds costing more the
// sharper they are, so regions meet in valleys.

#include <cstdint>
#include <string>

class TMeshSurface;

// Every unlabelled triangle edge-connected to a labelled one takes its whole byte.
void RegionGrow(TMeshSurface& mesh);

// The same growth inside the patch of bytes with bit 7 set: 128 is free, bytes above 128
// are labels copied whole; triangles without bit 7 are never entered.
void RegionGrowWithinSub(TMeshSurface& mesh);

// Crease-aware brush: floods a patch as SelectAdjacentTriangles, lets 20 random border
// labels compete with the clicked triangle's and keeps (selectFlag) or clears what it
// wins; the rest of the patch is cleared. Labels live in a scratch array of its own.
void SelectAdjacentTrianglesBorders(TMeshSurface& mesh, int32_t aTri, double count, bool selectFlag,
                                    bool useArea, bool walls);

// One line per half-edge from a triangle of byte s1 to one of byte s2: its fold angle.
std::string SelectionBorders(const TMeshSurface& mesh, int32_t s1, int32_t s2);
