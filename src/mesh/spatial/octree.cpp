/*
 * Subdivides cubes around triangles by recursion and draws the result as wire boxes; the depth
 * limit is a global read on each insertion, so with its initial 0 even the root stays whole.
 */
#include "mesh/spatial/octree.h"

#include "math/geometry/box_ray.h"
#include "render/primitives/line_primitives.h"

uint8_t OctreeMaxDepth = 0;

void TOctree::InsertTriVoxelize(const vectord3& v1, const vectord3& v2, const vectord3& v3)
{
  if (!TriangleBoxOverlap(v1, v2, v3, center, halfSize) || depth >= OctreeMaxDepth) return;
  // All eight children are made at once and later triangles reuse them. A cube of halfSize 4
  // centred on 0 gets children of halfSize 2 centred at -2 or +2 on each axis.
  if (!HasChildren())
    for (int i = 0; i < 8; ++i) {
      auto child = std::make_unique<TOctree>();
      child->depth = static_cast<uint8_t>(depth + 1);
      child->halfSize = halfSize * 0.5;
      for (int a = 0; a < 3; ++a) child->center[a] = center[a] + ((i >> a) & 1 ? 1 : -1) * child->halfSize;
      children[i] = std::move(child);
    }
  for (auto& child : children) child->InsertTriVoxelize(v1, v2, v3);
}

void TOctree::DrawOGL() const
{
  for (const auto& child : children)
    if (child) child->DrawOGL();
  const float h = static_cast<float>(halfSize);
  GLDrawWireBox(float(center[0]), float(center[1]), float(center[2]), h, h, h);
}
