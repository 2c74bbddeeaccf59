#pragma once
// The edge collapse test and the complete collapse.

#include <array>
#include <cstdint>

#include "framework/vector_types.h"
#include "mesh/mesh_types.h"

class TMeshSurface;
class TPinchedVertices;

// Whether collapsing half-edge theEdge onto its other end, removing aV, keeps the
// surface a manifold: no non-manifold edge, apexes distinct, the link condition, an inner
// edge between border vertices only beside a border ear; respectBoundary refuses any
// border end, preventFlip a fan triangle turned by about 20 degrees or more when both
// ends go to the midpoint; pinched, when given, refuses an edge touching one of its
// vertices (where fans only touch, which a collapse would tear). Without it the caller
// vouches that the mesh has no such vertex (edge_collapse.cpp).
bool EdgeCollapsible(const TMeshSurface& mesh, int32_t theEdge, int32_t aV, bool respectBoundary,
                     bool preventFlip, const TPinchedVertices* pinched = nullptr);

// Collapses theEdge removing aV (EdgeCollapsible must have allowed it): the survivor goes
// to the midpoint (retainBorder: to the border end when one end alone is on a border),
// averaging ambient occlusion and colour; the corners of both ends take the edge's middle
// texture coordinate. Removed vertices and the two triangles are filled from the arrays'
// ends at once. Returns the vertices removed; per position (0 aV, 1 survivor, 2 and 3 the
// apexes) vDeleted holds a removed index, vShifted and vShiftTo a vertex moved to fill one.
int32_t CollapseEdgeComplete(TMeshSurface& mesh, int32_t theEdge, int32_t aV, vectori4& vDeleted,
                             vectori4& vShifted, vectori4& vShiftTo, bool retainBorder);

// The live triangles a collapse moved into the slots of its dead ones (first half-edges;
// -1 where none moved).
struct TTriangleMoves {
  std::array<int32_t, 2> from{-1, -1}, to{-1, -1};
};

// CollapseEdgeComplete with the survivor moved to at (on the edge's line or off it), its
// colour and occlusion and the corners' texture coordinate taken from where at lies along
// the edge (at an end, the corners of that end keep theirs), and the triangles moved to
// fill the dead slots reported.
int32_t CollapseEdgeTo(TMeshSurface& mesh, int32_t theEdge, int32_t aV, const vector3& at, vectori4& vDeleted,
                       vectori4& vShifted, vectori4& vShiftTo, TTriangleMoves& moves);
