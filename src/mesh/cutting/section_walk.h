#pragma once
// Walks along plane sections.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// A crossing's point in the mesh's own frame, and in world coordinates.
vectord3 EdgeInterPoint(const TMeshSurface& mesh, const TEdgeInterpolation& r);
vectord3 EdgeInterPointWorld(const TMeshSurface& mesh, const TEdgeInterpolation& r);

// The plane (planePos, planeNorm) is world; maxDist limits the path length of each
// direction, in mesh units.
// The walk starts on triangle startIdx; when the plane misses it, the parallel plane
// through its corner nearest the plane is followed, and when the plane only touches it
// at a corner, the first triangle around that corner the plane cuts or holds an edge of.
// Records: an edge crossing (its two ends), (V, 0, 1) a vertex passed through a
// triangle, (W, W, 1) a vertex reached along an edge in the plane, (X, Y, 1) and
// (Y, X, 1) the ends of a start edge in the plane. Empty when the start triangle lies
// in the plane or the cut cannot be followed from it.

// One direction: from the start record farther along startDir (world), until the
// length is reached, the cut ends, or a record names the first record's vertices again.
TEdgeInterArray WalkOnMeshCutPlane(const TMeshSurface& mesh, int32_t startIdx,
                                   const vectord3& planePos, const vectord3& planeNorm,
                                   const vectord3& startDir, double maxDist);

// Both directions: the first reversed, then the two start records, then the second.
TEdgeInterArray SliceSectionPointsVertices(const TMeshSurface& mesh, int32_t startIdx,
                                           const vectord3& planePos, const vectord3& planeNorm,
                                           double maxDist);

// The same walk as world positions, only vertices exactly on the plane counting as on it.
TV3Array SliceSectionPoints(const TMeshSurface& mesh, int32_t startIdx, const vectord3& planePos,
                            const vectord3& planeNorm, double maxDist);
