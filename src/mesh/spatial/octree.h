#pragma once
// One cube of an octree that voxelizes triangles: inserting a triangle subdivides every
// cube it touches down to OctreeMaxDepth. It keeps no triangles; the cubes are the
// result. Child i lies towards +x for bit 0 of i, +y for bit 1, +z for bit 2.

#include <array>
#include <cstdint>
#include <memory>

#include "framework/vector_types.h"

// Shared by all octrees; 0 (no subdivision) until a user sets it.
extern uint8_t OctreeMaxDepth;

class TOctree {
public:
  void InsertTriVoxelize(const vectord3& v1, const vectord3& v2, const vectord3& v3);
  // Every cube, children first, in the current matrix and colour.
  void DrawOGL() const;
  bool HasChildren() const { return children[0] != nullptr; }

  vectord3 center{};
  double halfSize = 0;
  std::array<std::unique_ptr<TOctree>, 8> children;  // all null or all present
  uint8_t depth = 0;
};
