#pragma once
// Selecting the triangles where two surfaces overlap.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// Distances are against dThreshold (inclusive), a corner counting only when its closest
// point lies inside a triangle.

// Marks (OR selFinal) the triangles whose byte equals selOrig and that lie on a triangle
// sharing a bit with selOther, which gets 2 x selOther added: passes in index order from
// the triangles with an open side or a marked neighbour, until one marks nothing. The
// caller builds theKdTreeTri in the mesh's own frame. Returns the triangles marked; 0
// without a tree or when selFinal adds no bit to selOrig.
int32_t SelectOverlapTris(TMeshSurface& mesh, int32_t selOrig, int32_t selFinal, int32_t selOther,
                          float dThreshold);

// Puts into ActiveSelection the triangles with an open side that lie on theTarget
// (placed by both matrices); true when there was one.
bool SelectOverlappedTris(TMeshSurface& mesh, const TMeshSurface& theTarget, float dThreshold);
