#pragma once
// The light edge collapse that marks and leaves compaction to DeleteTriangles.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// The light collapse of theEdge removing aV: the triangles around aV take the other end
// (which keeps its place), the outer neighbours of the edge's two triangles face each
// other, those two triangles are marked with twin -3 on every half-edge and aV with e -3;
// nothing is compacted (DeleteTriangles over the marked triangles finishes it). Returns
// the vertices left without triangles (1), 0 without change when theEdge and its twin lie
// in one triangle; raises EAbort, before any change, when a second vertex would be left
// without triangles (edge_collapse_marked.cpp).
int32_t CollapseEdge(TMeshSurface& mesh, int32_t theEdge, int32_t aV);
