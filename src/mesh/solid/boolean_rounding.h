#pragma once
// Float positions for the points a boolean built where two surfaces meet (boolean_rounding.cpp).

#include <vector>

#include "mesh/mesh_types.h"

namespace boolean_cut {

// Moves each vertex marked in `built`, whose exact position is near exact[v], to another corner
// of the Float cell around that position where this makes fewer of its faces cross other
// faces; the others stay. TCutStopped on Stop.
void SettleRounding(TMeshVertexArray& vertices, const TMeshEdgeArray& edges, const std::vector<vectord3>& exact,
                    const std::vector<bool>& built);

}  // namespace boolean_cut
