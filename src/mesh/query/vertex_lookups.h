#pragma once
// Vertex lookups, line hits, edge steps from the boundary and extremes.

#include <cstdint>

#include "framework/vector_types.h"

class TMeshSurface;

// Through theKdTree, built over the vertices (or isoLinePoints) first. searchExact: 0 one leaf, 1
// perturbed leaves, 2 exact, other values exact with the normal filter nv. theDistance is the
// squared distance.
int32_t ClosestVertexIdx(const TMeshSurface& mesh, double x, double y, double z, const vector3& nv,
                         double& theDistance, int32_t searchExact);
int32_t ClosestIsoPointIdx(const TMeshSurface& mesh, double x, double y, double z,
                           double& theDistance, int32_t searchExact);

// The first triangle in index order (or triangle tri) the line meets: 1 at or ahead of
// thePt, -1 behind it, 0 none. Bit 0 of flag runs the line along scannerDir.
int32_t LineIntersection(const TMeshSurface& mesh, const vector3& thePt, const vector3& theDir,
                         uint8_t flag, int32_t tri, vector3& foundPt);

// Edge steps from the open boundary per vertex; 255 for unreached vertices.
void EdgesFromBoundary(const TMeshSurface& mesh, T1DByteVector& distArray);

// The vertex farthest along theDir (world), within selection group theSelection when
// it holds triangles; false, outputs untouched, for a mesh without vertices.
bool ExtremeAlongDir(const TMeshSurface& mesh, const vectord3& theDir, int32_t theSelection,
                     vectord3& foundPt, int32_t& vIdx);

// The point farthest along theDir where an edge crosses the plane through thePos with
// normal thePlane; false, foundPt untouched, when no edge crosses it.
bool ExtremeAlongDirOnPlane(const TMeshSurface& mesh, const vectord3& theDir,
                            const vectord3& thePos, const vectord3& thePlane, vectord3& foundPt);
