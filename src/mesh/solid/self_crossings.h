#pragma once
// Triangles of one mesh that pass through each other, decided by exact signs
// (math/geometry/triangle_contact.h). Triangles joined at a vertex or along a side touch
// there by construction; only contact beyond what they share counts.

#include <array>
#include <cstdint>

#include "mesh/model/mesh_surface.h"

// Whether two triangles with corner vertices vt, vg at positions ct, cg cross: without a
// common vertex when they share any point, with one common vertex when they share a point
// other than it, with a common side when they lie in one plane on the same side of it (one
// folded onto the other), with three common vertices always.
bool MeshTrianglesCross(const std::array<int32_t, 3>& vt, const std::array<vectord3, 3>& ct,
                        const std::array<int32_t, 3>& vg, const std::array<vectord3, 3>& cg);
