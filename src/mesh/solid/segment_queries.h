#pragma once
// The queries of the segment-classifying booleans.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// In mesh coordinates; a triangle belongs to a mask when its byte carries every bit of it
// (0 all).

// Whether more than half of theRays from thePt meet first (beyond 1e-8) a triangle of the
// subset selection from behind, that is leave the subset's surface through it.
bool IsInside(const TMeshSurface& mesh, const vectord3& thePt, int32_t selection,
              const TV3Array& theRays);

// Floods from aTri across twins, ORing selFlag into every triangle reached (triangles
// already carrying it are walls), and gives up to 10 distinct first corners as samples
// (-1 in the empty places). Returns the triangles flagged, the seed included; 0 for a
// negative aTri.
int32_t SelectContinuousSegment(TMeshSurface& mesh, int32_t aTri, int32_t selFlag,
                                T1DIntegerArray& vertexIdxAr);

// ORs setFlag into every triangle carrying isCutByFlag that crosses (TriTriIntersectRobust)
// a triangle carrying cutsFlag.
void IntersectMeshTriBoolean(TMeshSurface& mesh, int32_t isCutByFlag, int32_t cutsFlag,
                             int32_t setFlag);
