#pragma once
// Isotropic remeshing towards one edge length.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
struct TLongProcessStruct;

// int1 iterations of isotropic remeshing towards the edge length |single1|: edges
// longer than 4/3 of it split (new triangles keep their source's group), those not
// longer than 4/5 of it collapsed, angle flips, then each inner vertex moved 0.4 of the
// way to its ring's area-weighted centroid in its tangent plane and the normals
// recomputed and the main display redrawn. bool1 works on selection group int2 when it has triangles; bool2 keeps the
// border polylines exactly. int3 tells the edges split by the latest pass. Stop ends
// with a valid mesh; a mesh with a ResamplingFault is refused as by Decimate
// (isotropic_remeshing.cpp).
void RefineRemeshMesh(TMeshSurface& mesh, TLongProcessStruct& aStruct);
