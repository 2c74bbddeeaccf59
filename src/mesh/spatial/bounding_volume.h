#pragma once
// A binary hierarchy of axis-aligned boxes over the triangles of a mesh, or of one
// extended selection group. Its users walk the nodes themselves: node 0 is the root,
// an inner node's children are nodeLeft and nodeRight, a leaf's triangles are binLen
// entries of TriIndexArray from binIdx. Boxes are in the frame of the build's matrix.

#include <cstdint>
#include <vector>

#include "framework/vector_types.h"
#include "mesh/mesh_types.h"

struct TBVH_object {
  vector3 min, max;
  int32_t idx;
};
using TBVH_AABBarray = std::vector<TBVH_object>;

#pragma pack(push, 1)
struct TBVH_Node {
  bool isLeaf;
  vector3 min, max;
  union {
    int32_t nodeLeft;
    int32_t binIdx;
  };
  union {
    int32_t nodeRight;
    int32_t binLen;
  };
};
#pragma pack(pop)
using TBVH_NodeArray = std::vector<TBVH_Node>;

class TBoundingVolume {
public:
  void Clear();
  // Over all triangles; a mesh without triangles leaves the hierarchy empty.
  void BuildHierarchy(const TMeshEdgeArray& edges, const TMeshVertexArray& vertices, const TMatrix4d& aMatrix);
  // Over the triangles whose extended selection bits ((group AND $E0)) equal selection;
  // with none, nothing changes.
  void BuildHierarchySelect(const TMeshEdgeArray& edges, const TMeshVertexArray& vertices,
                            const T1DByteVector& groupings, uint8_t selection, const TMatrix4d& aMatrix);
  // The box of every leaf as a wire box, in the current matrix and colour.
  void DrawOGL() const;

  const TBVH_NodeArray& Nodes() const { return FNodes; }
  int32_t maxTrisInLeaf() const { return FMaxLeafCount; }
  void SetMaxTrisInLeaf(int32_t value) { FMaxLeafCount = value; }
  // 0 or less: no depth limit.
  int32_t maxDepth() const { return FMaxDepth; }
  void SetMaxDepth(int32_t value) { FMaxDepth = value; }

  std::vector<int32_t> TriIndexArray;

private:
  void Build(const TMeshEdgeArray& edges, const TMeshVertexArray& vertices, const std::vector<int32_t>& tris,
             const TMatrix4d& aMatrix);
  void BuildNode(int32_t lo, int32_t hi, int32_t depth);

  int32_t FMaxLeafCount = 10;
  int32_t FMaxDepth = 20;
  TBVH_AABBarray objAr;
  TBVH_NodeArray FNodes;
  int32_t FNodeIdx = -1;
};
