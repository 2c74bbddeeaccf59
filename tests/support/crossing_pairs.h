#pragma once
// The number of a mesh's crossing triangle pairs, for the tests of the booleans' seams.

#include <array>
#include <cstdint>

#include "math/geometry/matrix_ops.h"
#include "mesh/solid/boolean_stages.h"
#include "mesh/solid/self_crossings.h"

// The unordered pairs of m's triangles that cross, found through a box hierarchy.
inline int64_t CrossingTrianglePairs(const TMeshSurface& m)
{
  using namespace boolean_stages;
  TBoundingVolume bv;
  bv.SetMaxTrisInLeaf(10);
  bv.BuildHierarchy(m.edges, m.vertices, MatrixIdentity4x4D());
  const auto vertices = [&](int32_t t) {
    return std::array<int32_t, 3>{m.edges[size_t(3 * t)].v, m.edges[size_t(3 * t + 1)].v,
                                  m.edges[size_t(3 * t + 2)].v};
  };
  int64_t pairs = 0;
  for (int32_t t = 0; t < m.TriangleCount(); ++t) {
    const std::array<vectord3, 3> ct = Corners(m, t);
    const std::array<int32_t, 3> vt = vertices(t);
    ForEachBoxCandidate(bv, ct, [&](int32_t g) {
      if (g > t) pairs += MeshTrianglesCross(vt, ct, vertices(g), Corners(m, g));
    });
  }
  return pairs;
}
