#pragma once
// The connectivity of a freshly built isosurface, made on every core. Private to the mesh
// library's builders.

#include <cstdint>

#include "mesh/mesh_types.h"

// Sets every half-edge's twin and every vertex's first leaving half-edge exactly as
// TMeshSurface::Consolidate does: the half-edges of one pair of vertices, in increasing
// order, pair the first two, mark the rest TwinNonManifold and leave a lone one open; a
// vertex keeps the lowest half-edge leaving it, -1 without one. Returns the number of
// edges with three or more half-edges; -1 when a corner lies outside the vertices (arrays
// untouched) or memory runs out (twins then possibly part set).
int32_t ConnectOnEveryCore(TMeshVertexArray& vertices, TMeshEdgeArray& edges);
