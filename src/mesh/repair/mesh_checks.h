#pragma once
// Checks for zero-area, isolated and folded triangles, triangles with a repeated corner,
// unreferenced vertices and inconsistent orientation.

#include <cstdint>
#include <string>

class TMeshSurface;

int32_t CountZeroAreaTris(const TMeshSurface& mesh);
void SelectZeroAreaTris(TMeshSurface& mesh);
int32_t SelectIsolatedTris(TMeshSurface& mesh, bool doSelect);
int32_t CountFacingFlatTris(TMeshSurface& mesh, bool select);
int32_t CountUnreferencedVertices(const TMeshSurface& mesh);
int32_t DeleteUnreferencedVertices(TMeshSurface& mesh);
bool IsConsistentlyOriented(const TMeshSurface& mesh);

// Triangles that name one vertex at two corners, (a, b, a): no surface, and the walks
// and splits that take three corners for three vertices go astray on them.
int32_t CountRepeatedCornerTris(const TMeshSurface& mesh);

// Deletes them (and the vertices left without a triangle); the count deleted, -1 when
// memory ran out (nothing deleted).
int32_t DeleteRepeatedCornerTris(TMeshSurface& mesh);

// Why the collapses, splits and flips of decimation, refinement and remeshing cannot run
// on this mesh (triangles reversed against their neighbours, or a repeated corner), empty
// when they can.
std::string ResamplingFault(const TMeshSurface& mesh);

// Orients every connected piece consistently, a repaired closed piece facing away from the
// solid it bounds (`OrientPieces`); false when a piece cannot be oriented (the flips made
// stay) or memory ran out (nothing flipped).
bool FixOrientable(TMeshSurface& mesh);
