#pragma once
// A mesh coloured by one distance per vertex through a colour table.

#include <span>

#include "framework/shared_records.h"
#include "framework/vector_types.h"

class TMeshSurface;

// The 256 x 2 texture of a colour table: the bottom row transparent, the top row opaque;
// the mesh's own colour past the end of the table.
void CreateDistanceTexture(TMeshSurface& mesh, std::span<const tagRGBTRIPLE> colorTable);
// Colours the mesh by its distances (one per vertex) between lowerDist and upperDist
// (lowerDist below upperDist). clampToRange limits values outside the range; otherwise a
// corner outside it, like one without a distance (MaxSingle), takes the transparent mean
// colour of its triangle. Nothing when the count differs from the vertices'.
void ApplyDistanceTexture(TMeshSurface& mesh, float lowerDist, float upperDist,
                          std::span<const tagRGBTRIPLE> colorTable,
                          const T1DSingleVector& distances, bool clampToRange);
