#pragma once
// Putting a moved vertex back on the surface: the triangles around a hint triangle are
// tried and the nearest answer wins. Private to the boundary smoothing and the fairing.

#include <cstdint>
#include <vector>

#include "framework/vector_types.h"

class TMeshSurface;

enum class TSnapRule : uint8_t {
  InsideOnly,  // a triangle counts only when the point's foot on its plane lies inside it
  Closest,  // every triangle counts with its closest point (an edge or corner too)
};

// The candidates are GetTriRingNeighbourhood(hint) in its order; a zero-area candidate
// gives no answer. The first with the strictly smallest squared distance moves p to its
// point and becomes the hint; false, p and hint untouched, when none counts.
bool SnapToSurface(const TMeshSurface& mesh, TSnapRule rule, vector3& p, int32_t& hint,
                   T1DIntegerArray& scratch);

// Clears the entry in moving of every corner of a zero-area triangle: such a vertex could
// not be kept on that triangle, so it stays where it is while the others move.
void HoldZeroAreaCorners(const TMeshSurface& mesh, std::vector<uint8_t>& moving);
