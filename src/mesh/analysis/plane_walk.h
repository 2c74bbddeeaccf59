#pragma once
// Outlines along a plane section of a mesh.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// startPos is in world coordinates.

// The section of the plane through startPos with normal normDir, walked from the surface
// point closest to startPos along startDir for stepSize: one point per edge crossing
// (mesh frame), drawn as isolines (shown; the display redrawn). convert2D gives per
// point (along startDir, across it, tanh of the outline's curvature) with the vertex
// attribute as the outline's third coordinate; saveToFile writes the points to
// "Outline<patient name>.txt" in the current folder (x, y, z by TAB in the user's number
// format, CR LF), whole or not at all (std::runtime_error when it cannot be written).
TVd3Array WalkOnMesh(TMeshSurface& mesh, const vectord3& startPos, const vectord3& normDir,
                     const vectord3& startDir, double stepSize, bool convert2D, bool saveToFile);

// The end point of the same walk, world or mesh frame; false, endPos untouched, when
// the walk crosses no edge.
bool WalkOnMeshPathEnd(const TMeshSurface& mesh, const vectord3& startPos, const vectord3& normDir,
                       const vectord3& startDir, double stepSize, bool worldCoords,
                       vectord3& endPos);
