#pragma once
// The points of the cut line on the surface.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// The cut line's points lie on the surface in mesh coordinates with the average normal of
// the triangles around their triangle. Rays are in world coordinates; a ray that misses,
// or an index past the points, changes nothing.

// Empties the line.
void ClearCutLine(TMeshSurface& mesh);
// Whether the line's array holds an entry.
bool HasCutLine(const TMeshSurface& mesh);

void AddCutLinePt(TMeshSurface& mesh, const vectord3& thePt, const vectord3& theDir);

void MoveCutLinePt(TMeshSurface& mesh, int32_t idx, const vectord3& thePt, const vectord3& theDir);

void DeleteCutLinePt(TMeshSurface& mesh, int32_t idx);

// A point after idx on the surface nearest to the middle of idx and the next point (the
// first after the last when MeshCutClosed, else nothing after the last).
void InsertCutLinePt(TMeshSurface& mesh, int32_t idx);
