#pragma once
// Filling a listed hole by clipping corners. A hole with a fault (HoleFault) is refused and
// nothing changes.

#include <cstdint>

#include "framework/vector_types.h"

class TMeshSurface;
class TFillCrossings;

// Clips the cheapest corner of the loop until it is closed: cost 0 the hole's opening angle
// measured in the surface around the corner, 1 the larger angle between the new triangle's normal
// and those of the triangles on its two loop sides, otherwise (2) the corner angle taken reflex
// when its bisector points away from the loop. A corner whose cut would double an edge of the mesh
// is never cut (the fill may then stop early and leave the rest open). New triangles go into
// ActiveSelection with selectHole. False for a bad index or a refused hole.
bool CloseHolesStitch(TMeshSurface& mesh, int32_t holesIdx, bool selectHole, int32_t costFunction);
// The same stitch for a fill the user asks for: a stitch that would cross the surface
// (FillCrossesSurface, asked of crossings when given, which the caller filling several
// holes keeps for them all) is taken back, the hole left open and the console told. False
// then, as for a refused hole.
bool CloseHoleStitchUncrossed(TMeshSurface& mesh, int32_t holesIdx, bool selectHole,
                              int32_t costFunction, const TFillCrossings* crossings = nullptr);

// The stitching of CloseHolesStitch without the fault check and what follows it: the
// corners of loop cut off as triangles appended to the mesh until it is closed or no corner
// may be cut. Reads the mesh only by walks around the loop's vertices from their stored
// half-edges, and writes only the new triangles and the twins of the loop's open sides.
void StitchLoopCorners(TMeshSurface& mesh, const T1DIntegerArray& loop, int32_t costFunction);
// The stitched triangles from firstTri on selected with selectHole, a full render update
// and the clip box reset.
void ShowStitch(TMeshSurface& mesh, int32_t firstTri, bool selectHole);
