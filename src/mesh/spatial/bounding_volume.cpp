/*
 * Builds a binary tree of axis-aligned boxes over mesh triangles, so that searches can skip whole
 * groups by one box test. Build boxes the chosen triangles into objAr, BuildNode sorts and halves
 * that array recursively, and the sorted triangle numbers end up in TriIndexArray, where leaves
 * refer to them by range. The root is node 0, and objAr lives only during the build.
 */
#include "mesh/spatial/bounding_volume.h"

#include <algorithm>
#include <cfloat>

#include "math/geometry/matrix_ops.h"
#include "math/text/sorting.h"
#include "render/primitives/line_primitives.h"

namespace {

double Centre(const TBVH_object& o, int axis)
{
  return (double(o.min[axis]) + o.max[axis]) * 0.5;
}

}  // namespace

void TBoundingVolume::Clear()
{
  objAr = {};
  FNodes = {};
  TriIndexArray = {};
  FNodeIdx = -1;
}

void TBoundingVolume::BuildHierarchy(const TMeshEdgeArray& edges, const TMeshVertexArray& vertices,
                                     const TMatrix4d& aMatrix)
{
  std::vector<int32_t> tris(edges.size() / 3);
  for (size_t t = 0; t < tris.size(); ++t) tris[t] = static_cast<int32_t>(t);
  Build(edges, vertices, tris, aMatrix);
}

void TBoundingVolume::BuildHierarchySelect(const TMeshEdgeArray& edges, const TMeshVertexArray& vertices,
                                           const T1DByteVector& groupings, uint8_t selection,
                                           const TMatrix4d& aMatrix)
{
  std::vector<int32_t> tris;
  // The upper three bits must equal selection exactly, while the lower five are ignored: 0xA3
  // matches 0xA0 but not 0x80.
  for (size_t t = 0; t < groupings.size(); ++t)
    if ((groupings[t] & 0xE0) == selection) tris.push_back(static_cast<int32_t>(t));
  if (!tris.empty()) Build(edges, vertices, tris, aMatrix);
}

void TBoundingVolume::Build(const TMeshEdgeArray& edges, const TMeshVertexArray& vertices,
                            const std::vector<int32_t>& tris, const TMatrix4d& aMatrix)
{
  // With no triangles a tree built earlier stays in place; Clear is what empties it.
  if (tris.empty()) return;
  const bool transform = !MatrixIsIdentity4x4D(aMatrix);
  objAr.resize(tris.size());
  for (size_t k = 0; k < tris.size(); ++k) {
    TBVH_object& o = objAr[k];
    o.idx = tris[k];
    for (int c = 0; c < 3; ++c) {
      const TMeshVertex& v = vertices[edges[3 * tris[k] + c].v];
      vectord3 p{v.x, v.y, v.z};
      // Corners are transformed before boxing, which gives a tighter box under rotation than
      // transforming a finished box would.
      if (transform) p = MatrixTransformPoint3D(p, aMatrix);
      for (int a = 0; a < 3; ++a) {
        const float x = static_cast<float>(p[a]);
        // The first corner sets both bounds, so they need no starting values.
        if (c == 0 || x < o.min[a]) o.min[a] = x;
        if (c == 0 || x > o.max[a]) o.max[a] = x;
      }
    }
  }
  // A binary tree over n objects has fewer than 2n nodes.
  FNodes.assign(std::min(2 * objAr.size(), objAr.size() / size_t(std::max(FMaxLeafCount, 1)) * 4 + 1000), TBVH_Node{});
  FNodeIdx = -1;
  BuildNode(0, static_cast<int32_t>(objAr.size()) - 1, 0);
  FNodes.resize(FNodeIdx + 1);
  TriIndexArray.resize(objAr.size());
  // This must follow BuildNode, whose sorting fixes the order that binIdx and binLen count in.
  for (size_t i = 0; i < objAr.size(); ++i) TriIndexArray[i] = objAr[i].idx;
  objAr = {};
}

void TBoundingVolume::BuildNode(int32_t lo, int32_t hi, int32_t depth)
{
  // The index is kept locally because FNodeIdx moves on with the children. Nodes are reached by
  // index, not by a held reference, since the resize in a deeper call can move the array.
  const int32_t node = ++FNodeIdx;
  if (static_cast<int32_t>(FNodes.size()) < node + 1) FNodes.resize(node + 1000);
  vector3 mn{FLT_MAX, FLT_MAX, FLT_MAX}, mx{-FLT_MAX, -FLT_MAX, -FLT_MAX};
  for (int32_t i = lo; i <= hi; ++i)
    for (int a = 0; a < 3; ++a) {
      mn[a] = std::min(mn[a], objAr[i].min[a]);
      mx[a] = std::max(mx[a], objAr[i].max[a]);
    }
  FNodes[node].min = mn;
  FNodes[node].max = mx;
  const int32_t count = hi - lo + 1;
  // A depth limit of 0 or less means none; with a limit of 2, nodes at depth 3 become leaves
  // whatever their count.
  if (count <= FMaxLeafCount || (FMaxDepth > 0 && depth > FMaxDepth)) {
    FNodes[node].isLeaf = true;
    FNodes[node].binIdx = lo;
    FNodes[node].binLen = count;
    return;
  }
  FNodes[node].isLeaf = false;
  const vector3 extent{mx[0] - mn[0], mx[1] - mn[1], mx[2] - mn[2]};
  int axis = 0;
  if (extent[1] > extent[axis]) axis = 1;
  if (extent[2] > extent[axis]) axis = 2;
  // The whole range is ordered, not just split at the median, so each leaf lists its
  // triangles along the split axis.
  QuickSortBy(std::span(objAr), lo, hi, [axis](const TBVH_object& a, const TBVH_object& b) {
    return Centre(a, axis) < Centre(b, axis);
  });
  // Halving by count, not by position, keeps the tree balanced even when centres coincide: 0 to 10
  // splits into 0 to 5 and 6 to 10.
  const int32_t mid = (lo + hi) / 2;
  FNodes[node].nodeLeft = node + 1;
  BuildNode(lo, mid, depth + 1);
  // The right child comes after the entire left subtree, so its index is known only once that has
  // been built.
  FNodes[node].nodeRight = FNodeIdx + 1;
  BuildNode(mid + 1, hi, depth + 1);
}

void TBoundingVolume::DrawOGL() const
{
  for (const TBVH_Node& n : FNodes) {
    if (!n.isLeaf) continue;
    // The box is passed as its centre followed by its half sizes.
    GLDrawWireBox((n.min[0] + n.max[0]) / 2, (n.min[1] + n.max[1]) / 2, (n.min[2] + n.max[2]) / 2,
                  (n.max[0] - n.min[0]) / 2, (n.max[1] - n.min[1]) / 2, (n.max[2] - n.min[2]) / 2);
  }
}
