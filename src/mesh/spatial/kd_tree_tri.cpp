#include "mesh/spatial/kd_tree_tri.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "math/geometry/closest_point.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/spatial/kd_split.h"

namespace {

// Reads the corners of triangle t through the matrix; an identity matrix is skipped,
// which gives the same values.
struct CornerReader {
  const TMeshVertexArray& vertices;
  const TMeshEdgeArray& edges;
  const TMatrix4d& matrix;
  bool identity;

  vector3 Single(int32_t t, int c) const
  {
    const TMeshVertex& v = vertices[edges[3 * t + c].v];
    const vector3 p{v.x, v.y, v.z};
    return identity ? p : MatrixTransformPoint3S(p, matrix);
  }
  vectord3 Double(int32_t t, int c) const
  {
    const TMeshVertex& v = vertices[edges[3 * t + c].v];
    const vectord3 p{v.x, v.y, v.z};
    return identity ? p : MatrixTransformPoint3D(p, matrix);
  }
};

class Builder {
public:
  Builder(TkdTreeTri& tree, const CornerReader& read) : tree_(tree), read_(read) {}

  void Build(int32_t lo, int32_t hi)
  {
    const int32_t node = NewNode();
    const int32_t count = hi - lo + 1;
    if (count <= kdTreeTriMaxLeafCount) return MakeLeaf(node, lo, count);
    vector3 lo3{FLT_MAX, FLT_MAX, FLT_MAX}, hi3{-FLT_MAX, -FLT_MAX, -FLT_MAX}, sum{0, 0, 0};
    for (int32_t i = lo; i <= hi; ++i) {
      for (int c = 0; c < 3; ++c) {
        const vector3 p = read_.Single(tree_.binArray[i], c);
        for (int d = 0; d < 3; ++d) {
          if (p[d] < lo3[d]) lo3[d] = p[d];
          if (p[d] > hi3[d]) hi3[d] = p[d];
          sum[d] += p[d];
        }
      }
    }
    const uint8_t dim = KdSplitAxis(vector3{hi3[0] - lo3[0], hi3[1] - lo3[1], hi3[2] - lo3[2]});
    const float splitPos = sum[dim] / static_cast<float>(3 * count);
    float splitPosWide = splitPos;
    bool anyLeft = false, anyRight = false;
    int32_t i = lo, j = hi;
    while (i <= j) {
      const int32_t t = tree_.binArray[i];
      const float a = read_.Single(t, 0)[dim], b = read_.Single(t, 1)[dim], c = read_.Single(t, 2)[dim];
      if (a > splitPos && b > splitPos && c > splitPos) {
        std::swap(tree_.binArray[i], tree_.binArray[j]);
        --j;
        anyRight = true;
      } else {
        ++i;
        anyLeft = true;
        splitPosWide = std::max({splitPosWide, a, b, c});
      }
    }
    if (!anyLeft || !anyRight) return MakeLeaf(node, lo, count);
    TkdTriNode& n = tree_.nodesArray[node];
    n.splitDim = dim;
    n.splitPos = splitPos;
    n.splitPosWide = splitPosWide;
    n.nodeLeft = node + 1;
    Build(lo, j);
    tree_.nodesArray[node].nodeRight = tree_.lastNodeIdx + 1;
    Build(j + 1, hi);
  }

private:
  int32_t NewNode()
  {
    if (tree_.lastNodeIdx + 1 >= static_cast<int32_t>(tree_.nodesArray.size()))
      tree_.nodesArray.resize(tree_.lastNodeIdx + 500);
    return ++tree_.lastNodeIdx;
  }
  void MakeLeaf(int32_t node, int32_t lo, int32_t count)
  {
    TkdTriNode& n = tree_.nodesArray[node];
    n.splitDim = 255;
    n.binIdx = lo;
    n.binLen = count;
    n.nodeLeft = n.nodeRight = -1;
  }

  TkdTreeTri& tree_;
  const CornerReader& read_;
};

struct Best {
  double sqDist = FLT_MAX;
  int32_t tri = -1;
  int32_t region = 0;
  vectord3 point{}, bary{};
};

// Squared distance from q to a node's box; 0 inside it.
double BoxDistanceSq(const TkdTriBox& box, const vectord3& q)
{
  double sum = 0;
  for (int d = 0; d < 3; ++d) {
    const double below = box.lo[d] - q[d], above = q[d] - box.hi[d];
    const double gap = below > 0 ? below : (above > 0 ? above : 0);
    sum += gap * gap;
  }
  return sum;
}

// Branch and bound in the order the split slabs give (the near slab first); a child is
// skipped when no triangle of its box can come strictly closer, so ties resolve as
// they would without the boxes.
template <class Accept>
void Visit(const TkdTreeTri& tree, int32_t k, const vectord3& q, Best& best, const Accept& accept)
{
  const TkdTriNode& n = tree.nodesArray[k];
  if (n.splitDim == 255) {
    for (int32_t i = n.binIdx; i < n.binIdx + n.binLen; ++i) {
      const int32_t t = tree.binArray[i];
      if (!accept(t)) continue;
      double sq;
      int32_t region;
      vectord3 point, bary;
      const vectord3* corner = &tree.binCorners[3 * static_cast<size_t>(i)];
      ClosestPointOnTriangle3D(q[0], q[1], q[2], corner[0], corner[1], corner[2], sq, region, point, bary);
      if (best.sqDist > sq) best = Best{sq, t, region, point, bary};
    }
    return;
  }
  const double c = q[n.splitDim];
  const bool leftFirst = c < n.splitPosWide || c <= n.splitPos;
  for (const int32_t child : {leftFirst ? n.nodeLeft : n.nodeRight, leftFirst ? n.nodeRight : n.nodeLeft})
    if (best.sqDist > BoxDistanceSq(tree.nodeBoxes[child], q)) Visit(tree, child, q, best, accept);
}

// The corners in leaf order, then the boxes of all nodes, children before parents
// (pre-order: a child's index is higher than its parent's).
void BuildBoxes(TkdTreeTri& tree, const CornerReader& read)
{
  tree.binCorners.resize(3 * tree.binArray.size());
  for (size_t i = 0; i < tree.binArray.size(); ++i)
    for (int c = 0; c < 3; ++c) tree.binCorners[3 * i + c] = read.Double(tree.binArray[i], c);
  tree.nodeBoxes.resize(tree.nodesArray.size());
  for (int32_t k = static_cast<int32_t>(tree.nodesArray.size()) - 1; k >= 0; --k) {
    TkdTriBox box{{DBL_MAX, DBL_MAX, DBL_MAX}, {-DBL_MAX, -DBL_MAX, -DBL_MAX}};
    auto take = [&box](const vectord3& lo, const vectord3& hi) {
      for (int d = 0; d < 3; ++d) {
        box.lo[d] = std::min(box.lo[d], lo[d]);
        box.hi[d] = std::max(box.hi[d], hi[d]);
      }
    };
    const TkdTriNode& n = tree.nodesArray[k];
    if (n.splitDim == 255) {
      for (int32_t i = 3 * n.binIdx; i < 3 * (n.binIdx + n.binLen); ++i) take(tree.binCorners[i], tree.binCorners[i]);
    } else {
      for (const int32_t child : {n.nodeLeft, n.nodeRight}) take(tree.nodeBoxes[child].lo, tree.nodeBoxes[child].hi);
    }
    tree.nodeBoxes[k] = box;
  }
}

template <class Accept>
int32_t Search(const TkdTreeTri& tree, const vectord3& q, double& minDist, int32_t& region, vectord3& foundPt,
               vectord3& baryCoords, const Accept& accept)
{
  Best best;
  if (!tree.nodesArray.empty()) Visit(tree, 0, q, best, accept);
  minDist = std::sqrt(best.sqDist);
  if (best.tri >= 0) {
    region = best.region;
    foundPt = best.point;
    baryCoords = best.bary;
  }
  return best.tri;
}

}  // namespace

void TkdTreeTri::Clear()
{
  nodesArray = {};
  nodeBoxes = {};
  binArray = {};
  binCorners = {};
  lastNodeIdx = -1;
}

void TkdTreeTri::BuildTree(const TMeshVertexArray& vertices, const TMeshEdgeArray& edges,
                           const TMatrix4d& theMatrix)
{
  const int32_t count = static_cast<int32_t>(edges.size() / 3);
  nodesArray.assign(50, TkdTriNode{});
  binArray.resize(count);
  for (int32_t i = 0; i < count; ++i) binArray[i] = i;
  lastNodeIdx = -1;
  const CornerReader read{vertices, edges, theMatrix, theMatrix == MatrixIdentity4x4D()};
  Builder(*this, read).Build(0, count - 1);
  nodesArray.resize(lastNodeIdx + 1);
  BuildBoxes(*this, read);
}

int32_t TkdTreeTri::SearchExactNN(double x, double y, double z, double& minDist, int32_t& region,
                                  vectord3& foundPt, vectord3& baryCoords, const TMeshVertexArray&,
                                  const TMeshEdgeArray&, const TMatrix4d&) const
{
  return Search(*this, vectord3{x, y, z}, minDist, region, foundPt, baryCoords, [](int32_t) { return true; });
}

int32_t TkdTreeTri::SearchExactNNSelection(double x, double y, double z, double& minDist, int32_t& region,
                                           vectord3& foundPt, vectord3& baryCoords,
                                           const TMeshVertexArray&, const TMeshEdgeArray&,
                                           const T1DByteVector& groupingTris, int32_t sel, const TMatrix4d&) const
{
  return Search(*this, vectord3{x, y, z}, minDist, region, foundPt, baryCoords,
                [&](int32_t t) { return (sel & groupingTris[t]) != 0; });
}
