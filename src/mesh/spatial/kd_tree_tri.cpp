#include "mesh/spatial/kd_tree_tri.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <span>
#include <thread>

#include "framework/files/large_buffer.h"
#include "framework/program/work_crew.h"
#include "math/geometry/closest_point.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/spatial/kd_split.h"

namespace {

// Room for count items of an array about to be sized once, on huge pages when large:
// a big tree is otherwise built mostly in page faults. Kept when already large enough.
template <class Vector>
void Reserve(Vector& v, size_t count)
{
  if (v.capacity() >= count) return;
  v = Vector();
  v.reserve(count);
  AdviseHugePages(v.data(), count * sizeof(typename Vector::value_type));
}

// A corner as the splits compare it: the Double corner rounded to Single, which is what
// transforming the vertex in Single gives.
inline float SingleAt(const vectord3& p, int d)
{
  return static_cast<float>(p[d]);
}

// The largest Single not above x, and the smallest not below it.
inline float SingleBelow(double x)
{
  const float f = static_cast<float>(x);
  return f > x ? std::nextafter(f, -FLT_MAX) : f;
}
inline float SingleAbove(double x)
{
  const float f = static_cast<float>(x);
  return f < x ? std::nextafter(f, FLT_MAX) : f;
}

// Splits above this depth run their two sides on two threads; below it a side is built
// on the thread that reached it.
constexpr int32_t ParallelDepth = 4;
// Fewer triangles than this are built on one thread whatever their depth.
constexpr int32_t ParallelCount = 20000;

// The tree over a run of binArray built on one thread, in pre-order with child indices
// counted from its own first node, with its nodes' boxes.
struct Subtree {
  std::vector<TkdTriNode> nodes;
  std::vector<TkdTriBox> boxes;
};

// The top of the tree: each piece is a split whose sides were built on two threads, or a
// subtree built on one. The pieces are laid out once, in pre-order, when all are done.
struct Piece {
  TkdTriNode node{};
  TkdTriBox box{};
  std::unique_ptr<Piece> left, right;
  Subtree serial;
  size_t size = 0;  // nodes in the piece and below

  void Flatten(size_t base, TkdTreeTri& tree) const
  {
    if (!left) {
      for (size_t k = 0; k < serial.nodes.size(); ++k) {
        TkdTriNode n = serial.nodes[k];
        if (n.splitDim != 255) {
          n.nodeLeft += static_cast<int32_t>(base);
          n.nodeRight += static_cast<int32_t>(base);
        }
        tree.nodesArray[base + k] = n;
        tree.nodeBoxes[base + k] = serial.boxes[k];
      }
      return;
    }
    TkdTriNode n = node;
    n.nodeLeft = static_cast<int32_t>(base + 1);
    n.nodeRight = static_cast<int32_t>(base + 1 + left->size);
    tree.nodesArray[base] = n;
    tree.nodeBoxes[base] = box;
    left->Flatten(base + 1, tree);
    right->Flatten(base + 1 + left->size, tree);
  }
};

class TriangleTreeBuilder {
public:
  explicit TriangleTreeBuilder(TkdTreeTri& tree) : tree_(tree) {}

  std::unique_ptr<Piece> Build(int32_t lo, int32_t hi, int32_t depth) const
  {
    auto piece = std::make_unique<Piece>();
    TkdTriNode node{};
    const bool shared = depth < ParallelDepth && hi - lo + 1 >= ParallelCount;
    const int32_t j = shared ? Split(lo, hi, node) : lo - 1;
    if (j < lo) {
      // Built on this thread: a leaf when Split found no split, else split on here.
      piece->serial = shared ? LeafSubtree(lo, hi) : BuildSerial(lo, hi);
      piece->size = piece->serial.nodes.size();
      piece->box = piece->serial.boxes[0];
      return piece;
    }
    {
      std::jthread side([&] { piece->left = Build(lo, j, depth + 1); });
      piece->right = Build(j + 1, hi, depth + 1);
    }
    piece->node = node;
    piece->box = Union(piece->left->box, piece->right->box);
    piece->size = 1 + piece->left->size + piece->right->size;
    return piece;
  }

private:
  // Partitions lo..hi about the split of their node, written to node; the last index of
  // the left side, or lo - 1 when the run is a leaf.
  int32_t Split(int32_t lo, int32_t hi, TkdTriNode& node) const
  {
    const int32_t count = hi - lo + 1;
    if (count <= kdTreeTriMaxLeafCount) return lo - 1;
    vector3 lo3{FLT_MAX, FLT_MAX, FLT_MAX}, hi3{-FLT_MAX, -FLT_MAX, -FLT_MAX}, sum{0, 0, 0};
    for (int32_t i = lo; i <= hi; ++i) {
      for (const vectord3& corner : Corners(i)) {
        for (int d = 0; d < 3; ++d) {
          const float p = SingleAt(corner, d);
          if (p < lo3[d]) lo3[d] = p;
          if (p > hi3[d]) hi3[d] = p;
          sum[d] += p;
        }
      }
    }
    const uint8_t dim = KdSplitAxis(vector3{hi3[0] - lo3[0], hi3[1] - lo3[1], hi3[2] - lo3[2]});
    const float splitPos = sum[dim] / static_cast<float>(3 * count);
    float splitPosWide = splitPos;
    bool anyLeft = false, anyRight = false;
    int32_t i = lo, j = hi;
    while (i <= j) {
      const std::span<vectord3, 3> c = Corners(i);
      const float a = SingleAt(c[0], dim), b = SingleAt(c[1], dim), e = SingleAt(c[2], dim);
      if (a > splitPos && b > splitPos && e > splitPos) {
        std::swap(tree_.binArray[i], tree_.binArray[j]);
        std::swap_ranges(c.begin(), c.end(), Corners(j).begin());
        --j;
        anyRight = true;
      } else {
        ++i;
        anyLeft = true;
        splitPosWide = std::max({splitPosWide, a, b, e});
      }
    }
    if (!anyLeft || !anyRight) return lo - 1;
    node.splitDim = dim;
    node.splitPos = splitPos;
    node.splitPosWide = splitPosWide;
    return j;
  }

  // The subtree of lo..hi on this thread with its boxes, children before parents.
  Subtree BuildSerial(int32_t lo, int32_t hi) const
  {
    Subtree out;
    out.nodes.reserve(static_cast<size_t>(hi - lo + 1) / 2 + 1);  // about 0.4 nodes a triangle
    Grow(out, lo, hi);
    out.boxes.resize(out.nodes.size());
    for (size_t k = out.nodes.size(); k-- > 0;) {
      const TkdTriNode& n = out.nodes[k];
      out.boxes[k] = n.splitDim == 255 ? LeafBox(n.binIdx, n.binIdx + n.binLen - 1)
                                       : Union(out.boxes[n.nodeLeft], out.boxes[n.nodeRight]);
    }
    return out;
  }

  void Grow(Subtree& out, int32_t lo, int32_t hi) const
  {
    TkdTriNode node{};
    const int32_t j = Split(lo, hi, node);
    if (j < lo) return out.nodes.push_back(Leaf(lo, hi));
    const size_t k = out.nodes.size();
    out.nodes.push_back(node);
    out.nodes[k].nodeLeft = static_cast<int32_t>(k + 1);
    Grow(out, lo, j);
    out.nodes[k].nodeRight = static_cast<int32_t>(out.nodes.size());
    Grow(out, j + 1, hi);
  }

  Subtree LeafSubtree(int32_t lo, int32_t hi) const
  {
    Subtree out;
    out.nodes.push_back(Leaf(lo, hi));
    out.boxes.push_back(LeafBox(lo, hi));
    return out;
  }

  static TkdTriNode Leaf(int32_t lo, int32_t hi)
  {
    TkdTriNode leaf{};
    leaf.splitDim = 255;
    leaf.binIdx = lo;
    leaf.binLen = hi - lo + 1;
    leaf.nodeLeft = leaf.nodeRight = -1;
    return leaf;
  }

  TkdTriBox LeafBox(int32_t lo, int32_t hi) const
  {
    vectord3 low{DBL_MAX, DBL_MAX, DBL_MAX}, high{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (int32_t i = lo; i <= hi; ++i)
      for (const vectord3& p : Corners(i))
        for (int d = 0; d < 3; ++d) {
          low[d] = std::min(low[d], p[d]);
          high[d] = std::max(high[d], p[d]);
        }
    TkdTriBox box;
    for (int d = 0; d < 3; ++d) {
      box.lo[d] = SingleBelow(low[d]);
      box.hi[d] = SingleAbove(high[d]);
    }
    return box;
  }

  // The corners of the triangle at place i of binArray, which move with it.
  std::span<vectord3, 3> Corners(int32_t i) const
  {
    return std::span<vectord3, 3>(&tree_.binCorners[3 * static_cast<size_t>(i)], 3);
  }

  static TkdTriBox Union(const TkdTriBox& a, const TkdTriBox& b)
  {
    TkdTriBox r;
    for (int d = 0; d < 3; ++d) {
      r.lo[d] = std::min(a.lo[d], b.lo[d]);
      r.hi[d] = std::max(a.hi[d], b.hi[d]);
    }
    return r;
  }

  TkdTreeTri& tree_;
};

struct Best {
  double sqDist = FLT_MAX;
  int32_t tri = -1;
  int32_t region = 0;
  vectord3 point{}, bary{};
  int32_t bin = -1;  // the triangle's place in binArray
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

// Squared distance from q to the box of a triangle's three corners: a triangle no
// closer than the best so far by its box is passed over without the full measure.
double CornersDistanceSq(const vectord3* corner, const vectord3& q)
{
  double sum = 0;
  for (int d = 0; d < 3; ++d) {
    const double lo = std::min({corner[0][d], corner[1][d], corner[2][d]});
    const double hi = std::max({corner[0][d], corner[1][d], corner[2][d]});
    const double gap = lo > q[d] ? lo - q[d] : (q[d] > hi ? q[d] - hi : 0);
    sum += gap * gap;
  }
  return sum;
}

// Measures the triangle at place i of binArray, kept when strictly closer than the best.
template <class Accept>
void Measure(const TkdTreeTri& tree, int32_t i, const vectord3& q, Best& best, const Accept& accept)
{
  const int32_t t = tree.binArray[i];
  if (!accept(t)) return;
  const vectord3* corner = &tree.binCorners[3 * static_cast<size_t>(i)];
  if (best.sqDist <= CornersDistanceSq(corner, q)) return;
  double sq;
  int32_t region;
  vectord3 point, bary;
  ClosestPointOnTriangle3D(q[0], q[1], q[2], corner[0], corner[1], corner[2], sq, region, point, bary);
  if (best.sqDist > sq) best = Best{sq, t, region, point, bary, i};
}

// Branch and bound in the order the split slabs give (the near slab first); a child is
// skipped when no triangle of its box can come strictly closer, so ties resolve as
// they would without the boxes.
template <class Accept>
void Visit(const TkdTreeTri& tree, int32_t k, const vectord3& q, Best& best, const Accept& accept)
{
  const TkdTriNode& n = tree.nodesArray[k];
  if (n.splitDim == 255) {
    for (int32_t i = n.binIdx; i < n.binIdx + n.binLen; ++i) Measure(tree, i, q, best, accept);
    return;
  }
  const double c = q[n.splitDim];
  const bool leftFirst = c < n.splitPosWide || c <= n.splitPos;
  for (const int32_t child : {leftFirst ? n.nodeLeft : n.nodeRight, leftFirst ? n.nodeRight : n.nodeLeft})
    if (best.sqDist > BoxDistanceSq(tree.nodeBoxes[child], q)) Visit(tree, child, q, best, accept);
}

// bin, when not -1, is the place in binArray of a triangle measured first, so that the
// search starts with its distance as the bound (a neighbouring query's answer prunes
// most of the tree at once); it becomes the place of the triangle found.
template <class Accept>
int32_t Search(const TkdTreeTri& tree, const vectord3& q, int32_t& bin, double& minDist, int32_t& region,
               vectord3& foundPt, vectord3& baryCoords, const Accept& accept)
{
  Best best;
  if (bin >= 0 && bin < static_cast<int32_t>(tree.binArray.size())) Measure(tree, bin, q, best, accept);
  if (!tree.nodesArray.empty()) Visit(tree, 0, q, best, accept);
  minDist = std::sqrt(best.sqDist);
  bin = best.bin;
  if (best.tri >= 0) {
    region = best.region;
    foundPt = best.point;
    baryCoords = best.bary;
  }
  return best.tri;
}

}  // namespace

void TkdTreeTri::BuildTree(const TMeshVertexArray& vertices, const TMeshEdgeArray& edges,
                           const TMatrix4d& theMatrix)
{
  const int32_t count = static_cast<int32_t>(edges.size() / 3);
  const bool identity = theMatrix == MatrixIdentity4x4D();
  Reserve(binArray, static_cast<size_t>(count));
  Reserve(binCorners, 3 * static_cast<size_t>(count));
  binArray.resize(static_cast<size_t>(count));
  binCorners.resize(3 * static_cast<size_t>(count));
  // Each helper first touches the runs it writes; an identity matrix is skipped, which
  // gives the same values.
  ShareWork(static_cast<size_t>(count), 16384, TShareWatch{}, [&](int32_t, size_t i) {
    binArray[i] = static_cast<int32_t>(i);
    for (size_t c = 0; c < 3; ++c) {
      const TMeshVertex& v = vertices[static_cast<size_t>(edges[3 * i + c].v)];
      const vectord3 p{v.x, v.y, v.z};
      binCorners[3 * i + c] = identity ? p : MatrixTransformPoint3D(p, theMatrix);
    }
  });
  const std::unique_ptr<Piece> top = TriangleTreeBuilder(*this).Build(0, count - 1, 0);
  Reserve(nodesArray, top->size);
  Reserve(nodeBoxes, top->size);
  nodesArray.resize(top->size);
  nodeBoxes.resize(top->size);
  top->Flatten(0, *this);
  lastNodeIdx = static_cast<int32_t>(nodesArray.size()) - 1;
}

void TkdTreeTri::Clear()
{
  lastNodeIdx = -1;
  nodesArray = {};
  nodeBoxes = {};
  binArray = {};
  binCorners = {};
}

int32_t TkdTreeTri::SearchExactNN(double x, double y, double z, double& minDist, int32_t& region,
                                  vectord3& foundPt, vectord3& baryCoords, const TMeshVertexArray&,
                                  const TMeshEdgeArray&, const TMatrix4d&) const
{
  int32_t bin = -1;
  return Search(*this, vectord3{x, y, z}, bin, minDist, region, foundPt, baryCoords, [](int32_t) { return true; });
}

int32_t TkdTreeTri::SearchExactNNFrom(double x, double y, double z, int32_t& hint, double& minDist,
                                      int32_t& region, vectord3& foundPt, vectord3& baryCoords) const
{
  return Search(*this, vectord3{x, y, z}, hint, minDist, region, foundPt, baryCoords, [](int32_t) { return true; });
}

int32_t TkdTreeTri::SearchExactNNSelection(double x, double y, double z, double& minDist, int32_t& region,
                                           vectord3& foundPt, vectord3& baryCoords,
                                           const TMeshVertexArray&, const TMeshEdgeArray&,
                                           const T1DByteVector& groupingTris, int32_t sel, const TMatrix4d&) const
{
  int32_t bin = -1;
  return Search(*this, vectord3{x, y, z}, bin, minDist, region, foundPt, baryCoords,
                [&](int32_t t) { return (sel & groupingTris[t]) != 0; });
}
