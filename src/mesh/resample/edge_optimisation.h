#pragma once
// Edge flips that lower the dihedral sharpness.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
struct TLongProcessStruct;

// Eleven passes over the edges in a shuffled order (the generator seeded 0), flipping
// each edge whose flip lowers the summed dihedral sharpness of the five edges of its
// quadrilateral; open edges, ends of valence 3 and joined apexes stay. Normals are
// recomputed; int1 tells the flips. The main display is redrawn after every pass. Stop ends
// the pass under way (edge_optimisation.cpp).
void OptimizeEdges(TMeshSurface& mesh, TLongProcessStruct& aStruct);
