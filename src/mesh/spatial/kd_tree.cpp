#include "mesh/spatial/kd_tree.h"

#include <cfloat>
#include <cmath>
#include <exception>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "math/geometry/matrix_ops.h"
#include "mesh/spatial/kd_split.h"

namespace {

bool IsIdentity(const TMatrix4d& m)
{
  return m == MatrixIdentity4x4D();
}

// Reads point i of either array through the matrix; an identity matrix is skipped,
// which gives the same Singles.
struct VertexReader {
  const TMeshVertexArray& points;
  const TMatrix4d& matrix;
  bool identity;
  vector3 operator()(int32_t i) const
  {
    const TMeshVertex& v = points[i];
    vector3 p{v.x, v.y, v.z};
    return identity ? p : MatrixTransformPoint3S(p, matrix);
  }
};

struct V3Reader {
  const TV3Array& points;
  const TMatrix4d& matrix;
  bool identity;
  vector3 operator()(int32_t i) const { return identity ? points[i] : MatrixTransformPoint3S(points[i], matrix); }
};

float SqDist(const vector3& p, double x, double y, double z)
{
  const double dx = p[0] - x, dy = p[1] - y, dz = p[2] - z;
  return static_cast<float>(dx * dx + dy * dy + dz * dz);
}

double Coord(double x, double y, double z, uint8_t dim)
{
  return dim == 0 ? x : dim == 1 ? y : z;
}

// Builds over positions already read (pos[i] the position of point i), every node in
// preorder: an inner node is followed by its left side, then its right. The two sides
// of the top splits of a large run are built at once, the right into a list of its own
// that is then appended, so the tree is the one a single thread builds.
class Builder {
public:
  Builder(std::vector<int32_t>& bins, const std::vector<vector3>& pos) : bins_(bins), pos_(pos) {}

  void Build(TkdTreeArray& nodes, int32_t lo, int32_t hi, int depth) const
  {
    const int32_t count = hi - lo + 1;
    if (count <= 0) return;
    const size_t node = nodes.size();
    nodes.push_back({});
    if (count <= kdTreeMaxLeafCount) return MakeLeaf(nodes[node], lo, count);
    vector3 lo3{FLT_MAX, FLT_MAX, FLT_MAX}, hi3{-FLT_MAX, -FLT_MAX, -FLT_MAX}, sum{0, 0, 0};
    for (int32_t i = lo; i <= hi; ++i) {
      const vector3& p = pos_[bins_[i]];
      for (int d = 0; d < 3; ++d) {
        if (p[d] < lo3[d]) lo3[d] = p[d];
        if (p[d] > hi3[d]) hi3[d] = p[d];
        sum[d] += p[d];
      }
    }
    const vector3 extent{std::fabs(hi3[0] - lo3[0]), std::fabs(hi3[1] - lo3[1]), std::fabs(hi3[2] - lo3[2])};
    if (extent[0] == 0 && extent[1] == 0 && extent[2] == 0) return MakeLeaf(nodes[node], lo, count);
    const uint8_t dim = KdSplitAxis(extent);
    const float splitPos = sum[dim] / static_cast<float>(count);
    int32_t i = lo, j = hi;
    while (i <= j) {
      if (splitPos >= pos_[bins_[i]][dim]) {
        ++i;
      } else {
        std::swap(bins_[i], bins_[j]);
        --j;
      }
    }
    // A mean rounded onto the edge of the run sends every point one way: splitting
    // again would never end, so the run stays whole.
    if (j < lo || j >= hi) return MakeLeaf(nodes[node], lo, count);
    nodes[node].splitDim = dim;
    nodes[node].splitPos = splitPos;
    nodes[node].nodeLeft = static_cast<int32_t>(node) + 1;
    if (depth >= ParallelDepth || count < ParallelCount) {
      Build(nodes, lo, j, depth + 1);
      nodes[node].nodeRight = static_cast<int32_t>(nodes.size());
      Build(nodes, j + 1, hi, depth + 1);
      return;
    }
    TkdTreeArray right;
    std::exception_ptr failure;
    {
      std::jthread other([&] {
        try {
          Build(right, j + 1, hi, depth + 1);
        } catch (...) {
          failure = std::current_exception();
        }
      });
      Build(nodes, lo, j, depth + 1);
    }
    if (failure) std::rethrow_exception(failure);
    const auto offset = static_cast<int32_t>(nodes.size());
    nodes[node].nodeRight = offset;
    for (TkdNode& n : right)
      if (n.splitDim != KdLeafDim) n.nodeLeft += offset, n.nodeRight += offset;
    nodes.insert(nodes.end(), right.begin(), right.end());
  }

private:
  // Splits this deep (up to 16 sides at once) of runs this long share the build.
  static constexpr int ParallelDepth = 4;
  static constexpr int32_t ParallelCount = 65536;

  static void MakeLeaf(TkdNode& n, int32_t lo, int32_t count)
  {
    n.splitDim = KdLeafDim;
    n.binIdx = lo;
    n.binLen = count;
    n.nodeRight = -1;
  }

  std::vector<int32_t>& bins_;
  const std::vector<vector3>& pos_;
};

// The cells of the nodes, their parents and the leaf of every place of binArray; a
// parent comes before its children, so one pass in node order cuts every cell.
void KeepCells(TkdTree& tree)
{
  const size_t nodes = tree.nodesArray.size();
  const float inf = std::numeric_limits<float>::infinity();
  tree.nodeCells.assign(nodes, TkdCell{{-inf, -inf, -inf}, {inf, inf, inf}});
  tree.nodeParent.assign(nodes, -1);
  tree.binLeaf.resize(tree.binArray.size());
  for (size_t k = 0; k < nodes; ++k) {
    const TkdNode& n = tree.nodesArray[k];
    if (n.splitDim == KdLeafDim) {
      for (int32_t i = n.binIdx; i < n.binIdx + n.binLen; ++i)
        tree.binLeaf[static_cast<size_t>(i)] = static_cast<int32_t>(k);
      continue;
    }
    TkdCell left = tree.nodeCells[k], right = left;
    left.hi[n.splitDim] = n.splitPos;
    right.lo[n.splitDim] = n.splitPos;
    tree.nodeCells[static_cast<size_t>(n.nodeLeft)] = left;
    tree.nodeCells[static_cast<size_t>(n.nodeRight)] = right;
    tree.nodeParent[static_cast<size_t>(n.nodeLeft)] = static_cast<int32_t>(k);
    tree.nodeParent[static_cast<size_t>(n.nodeRight)] = static_cast<int32_t>(k);
  }
}

template <class Reader>
void BuildAll(TkdTree& tree, const Reader& read, size_t count)
{
  std::vector<vector3> pos(count);
  for (size_t i = 0; i < count; ++i) pos[i] = read(static_cast<int32_t>(i));
  TkdTreeArray nodes;
  nodes.reserve(count / 4 + 1);
  Builder(tree.binArray, pos).Build(nodes, 0, static_cast<int32_t>(count) - 1, 0);
  tree.nodesArray = std::move(nodes);
  tree.lastNodeIdx = static_cast<int32_t>(tree.nodesArray.size()) - 1;
  tree.binPoints.resize(count);
  for (size_t i = 0; i < count; ++i) tree.binPoints[i] = pos[static_cast<size_t>(tree.binArray[i])];
  KeepCells(tree);
}

// Scans the leaf that (qx, qy, qz) descends to, measuring from (x, y, z); returns the
// index that improves on minDist, or -1.
template <class Reader>
int32_t VisitLeaf(const TkdTree& tree, double qx, double qy, double qz, double x, double y, double z,
                  double& minDist, const Reader& read)
{
  if (tree.nodesArray.empty()) return -1;
  int32_t k = 0;
  while (tree.nodesArray[k].splitDim != KdLeafDim) {
    const TkdNode& n = tree.nodesArray[k];
    k = Coord(qx, qy, qz, n.splitDim) <= n.splitPos ? n.nodeLeft : n.nodeRight;
  }
  const TkdNode& leaf = tree.nodesArray[k];
  int32_t result = -1;
  for (int32_t i = leaf.binIdx; i < leaf.binIdx + leaf.binLen; ++i) {
    const float d = SqDist(read(tree.binArray[i]), x, y, z);
    if (minDist > d) {
      minDist = d;
      result = tree.binArray[i];
    }
  }
  return result;
}

template <class Reader>
int32_t SearchANNWith(const TkdTree& tree, double x, double y, double z, double& minDist, const Reader& read)
{
  minDist = FLT_MAX;
  return VisitLeaf(tree, x, y, z, x, y, z, minDist, read);
}

std::mt19937& Random()
{
  thread_local std::mt19937 random{std::random_device{}()};
  return random;
}

template <class Reader>
int32_t SearchPerturbationWith(const TkdTree& tree, double x, double y, double z, double& minDist,
                               const Reader& read)
{
  minDist = FLT_MAX;
  int32_t result = VisitLeaf(tree, x, y, z, x, y, z, minDist, read);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int k = 0; k < 10; ++k) {
    const double m = minDist;
    const double r1 = unit(Random()), r2 = unit(Random()), r3 = unit(Random());
    const int32_t found =
        VisitLeaf(tree, x + m - r1 * m * 2, y + m - r2 * m * 2, z + m - r3 * m * 2, x, y, z, minDist, read);
    if (found >= 0) result = found;
  }
  return result;
}

// Branch and bound; accept(i) filters the candidates that are already closer.
template <class Reader, class Accept>
void ExactVisit(const TkdTree& tree, int32_t k, double x, double y, double z, double& minDist, int32_t& result,
                const Reader& read, const Accept& accept)
{
  const TkdNode& n = tree.nodesArray[k];
  if (n.splitDim == KdLeafDim) {
    for (int32_t i = n.binIdx; i < n.binIdx + n.binLen; ++i) {
      const int32_t idx = tree.binArray[i];
      const float d = SqDist(read(idx), x, y, z);
      if (minDist > d && accept(idx)) {
        minDist = d;
        result = idx;
      }
    }
    return;
  }
  const double c = Coord(x, y, z, n.splitDim);
  const float gap = static_cast<float>((c - n.splitPos) * (c - n.splitPos));
  const bool leftFirst = n.splitPos >= c;
  ExactVisit(tree, leftFirst ? n.nodeLeft : n.nodeRight, x, y, z, minDist, result, read, accept);
  if (minDist > gap) ExactVisit(tree, leftFirst ? n.nodeRight : n.nodeLeft, x, y, z, minDist, result, read, accept);
}

template <class Reader, class Accept>
int32_t SearchExactWith(const TkdTree& tree, double x, double y, double z, double& minDist, const Reader& read,
                        const Accept& accept)
{
  minDist = FLT_MAX;
  int32_t result = -1;
  if (!tree.nodesArray.empty()) ExactVisit(tree, 0, x, y, z, minDist, result, read, accept);
  return result;
}

// Whether every point outside the cell lies farther than the squared distance r from
// the query: the query inside it and each face farther, measured as the point distance
// is, so rounding never lets a closer point through.
bool CellHolds(const TkdCell& cell, const double (&q)[3], float r)
{
  for (int d = 0; d < 3; ++d) {
    const double below = q[d] - cell.lo[d], above = cell.hi[d] - q[d];
    if (!(below > 0 && above >= 0 && static_cast<float>(below * below) > r &&
          static_cast<float>(above * above) > r))
      return false;
  }
  return true;
}

// The branch and bound of ExactVisit over binPoints below node top, the pending far
// sides on a stack. A warm bound (the hint's distance, not yet met in search order)
// also lets through what lies exactly at it, so the first point at the least distance
// in search order wins a tie, as without it. The query lies inside top's cell.
int32_t ExactBelow(const TkdTree& tree, int32_t top, const double (&q)[3], float best, bool warm)
{
  struct Pending {
    int32_t node;
    float bound;
  };
  thread_local std::vector<Pending> pending;
  pending.clear();
  int32_t found = -1;
  const auto passes = [&](float d) { return d < best || (warm && d == best); };
  int32_t k = top;
  while (k >= 0) {
    const TkdNode& n = tree.nodesArray[static_cast<size_t>(k)];
    if (n.splitDim != KdLeafDim) {
      const double c = q[n.splitDim];
      const bool leftFirst = n.splitPos >= c;
      const Pending far{leftFirst ? n.nodeRight : n.nodeLeft, static_cast<float>((c - n.splitPos) * (c - n.splitPos))};
      if (passes(far.bound)) pending.push_back(far);
      k = leftFirst ? n.nodeLeft : n.nodeRight;
      continue;
    }
    for (int32_t i = n.binIdx; i < n.binIdx + n.binLen; ++i) {
      const float d = SqDist(tree.binPoints[static_cast<size_t>(i)], q[0], q[1], q[2]);
      if (passes(d)) best = d, found = i, warm = false;
    }
    k = -1;
    while (k < 0 && !pending.empty()) {
      if (passes(pending.back().bound)) k = pending.back().node;
      pending.pop_back();
    }
  }
  return found;
}

// With a hint the search starts at the lowest node around the hint's leaf whose cell
// holds the ball through the hint: no point outside it can win or tie, and the order
// the search takes below it is the order of the search from the root. A far hint
// starts from the root, bounded all the same, once this many levels did not hold it.
constexpr int HintClimb = 6;

int32_t PackedExact(const TkdTree& tree, double x, double y, double z, int32_t& hint, double& minDist)
{
  const double q[3] = {x, y, z};
  int32_t found = -1;
  if (!tree.binPoints.empty()) {
    int32_t top = 0;
    float best = FLT_MAX;
    bool warm = false;
    if (hint >= 0 && hint < static_cast<int32_t>(tree.binPoints.size())) {
      const float d = SqDist(tree.binPoints[static_cast<size_t>(hint)], x, y, z);
      if (d < FLT_MAX) {
        best = d, warm = true;
        top = tree.binLeaf[static_cast<size_t>(hint)];
        for (int up = 0; top > 0 && !CellHolds(tree.nodeCells[static_cast<size_t>(top)], q, best); ++up)
          top = up < HintClimb ? tree.nodeParent[static_cast<size_t>(top)] : 0;
      }
    }
    found = ExactBelow(tree, top, q, best, warm);
  }
  hint = found;
  minDist = found >= 0 ? SqDist(tree.binPoints[static_cast<size_t>(found)], x, y, z) : FLT_MAX;
  return found >= 0 ? tree.binArray[static_cast<size_t>(found)] : -1;
}

bool ExcludeVisit(const TkdTree& tree, int32_t k, double r2, const vectord3& center, int32_t ex1, int32_t ex2,
                  int32_t ex3, const TMeshVertexArray& points)
{
  const TkdNode& n = tree.nodesArray[k];
  if (n.splitDim == KdLeafDim) {
    for (int32_t i = n.binIdx; i < n.binIdx + n.binLen; ++i) {
      const int32_t idx = tree.binArray[i];
      if (idx == ex1 || idx == ex2 || idx == ex3) continue;
      const TMeshVertex& v = points[idx];
      const double dx = v.x - center[0], dy = v.y - center[1], dz = v.z - center[2];
      if (r2 > dx * dx + dy * dy + dz * dz) return true;
    }
    return false;
  }
  const double c = center[n.splitDim];
  const bool leftFirst = n.splitPos >= c;
  if (ExcludeVisit(tree, leftFirst ? n.nodeLeft : n.nodeRight, r2, center, ex1, ex2, ex3, points)) return true;
  return r2 > (c - n.splitPos) * (c - n.splitPos) &&
         ExcludeVisit(tree, leftFirst ? n.nodeRight : n.nodeLeft, r2, center, ex1, ex2, ex3, points);
}

}  // namespace

void TkdTree::Clear()
{
  nodesArray = {};
  binArray = {};
  binPoints = {};
  binLeaf = {};
  nodeParent = {};
  nodeCells = {};
  lastNodeIdx = -1;
}

bool TkdTree::Initialize(int32_t lenPts)
{
  try {
    nodesArray.clear();
    binArray.clear();
    binPoints.clear();
    binLeaf.clear();
    nodeParent.clear();
    nodeCells.clear();
    binArray.resize(lenPts);
    for (int32_t i = 0; i < lenPts; ++i) binArray[i] = i;
    nodesArray.resize(50);
    lastNodeIdx = -1;
    return true;
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
}

void TkdTree::BuildTree(const TMeshVertexArray& points, const TMatrix4d& theMatrix)
{
  BuildAll(*this, VertexReader{points, theMatrix, IsIdentity(theMatrix)}, points.size());
}

void TkdTree::BuildTree(const TV3Array& points, const TMatrix4d& theMatrix)
{
  BuildAll(*this, V3Reader{points, theMatrix, IsIdentity(theMatrix)}, points.size());
}

int32_t TkdTree::SearchANN(double x, double y, double z, double& minDist, const TMeshVertexArray& points,
                           const TMatrix4d& theMatrix) const
{
  return SearchANNWith(*this, x, y, z, minDist, VertexReader{points, theMatrix, IsIdentity(theMatrix)});
}

int32_t TkdTree::SearchANN(double x, double y, double z, double& minDist, const TV3Array& points,
                           const TMatrix4d& theMatrix) const
{
  return SearchANNWith(*this, x, y, z, minDist, V3Reader{points, theMatrix, IsIdentity(theMatrix)});
}

int32_t TkdTree::SearchPerturbationANN(double x, double y, double z, double& minDist,
                                       const TMeshVertexArray& points, const TMatrix4d& theMatrix) const
{
  return SearchPerturbationWith(*this, x, y, z, minDist, VertexReader{points, theMatrix, IsIdentity(theMatrix)});
}

int32_t TkdTree::SearchPerturbationANN(double x, double y, double z, double& minDist, const TV3Array& points,
                                       const TMatrix4d& theMatrix) const
{
  return SearchPerturbationWith(*this, x, y, z, minDist, V3Reader{points, theMatrix, IsIdentity(theMatrix)});
}

int32_t TkdTree::SearchExactNN(double x, double y, double z, const vector3& nv, double& minDist,
                               const TMeshVertexArray& points, const TMatrix4d& theMatrix) const
{
  const VertexReader read{points, theMatrix, IsIdentity(theMatrix)};
  if (nv[0] == 0 && nv[1] == 0 && nv[2] == 0)
    return SearchExactWith(*this, x, y, z, minDist, read, [](int32_t) { return true; });
  const TMatrix4d normalMatrix = MatrixTranspose4x4D(MatrixInverse4x4D(theMatrix));
  const double threshold = 0.70710678;
  return SearchExactWith(*this, x, y, z, minDist, read, [&](int32_t idx) {
    const TMeshVertex& v = points[idx];
    const vector3 m = MatrixTransformNormal3S(vector3{v.nx, v.ny, v.nz}, normalMatrix);
    const double dot = static_cast<double>(m[0]) * nv[0] + static_cast<double>(m[1]) * nv[1] +
                       static_cast<double>(m[2]) * nv[2];
    return !(threshold > dot);
  });
}

int32_t TkdTree::SearchExactNN(double x, double y, double z, double& minDist, const TV3Array& points,
                               const TMatrix4d& theMatrix) const
{
  return SearchExactWith(*this, x, y, z, minDist, V3Reader{points, theMatrix, IsIdentity(theMatrix)},
                         [](int32_t) { return true; });
}

int32_t TkdTree::SearchExactNNFrom(double x, double y, double z, int32_t& hint, double& minDist) const
{
  return PackedExact(*this, x, y, z, hint, minDist);
}

bool TkdTree::SearchExactNNExclude(double rad, const vectord3& center, int32_t excludeV1, int32_t excludeV2,
                                   int32_t excludeV3, const TMeshVertexArray& points) const
{
  if (nodesArray.empty()) return false;
  return ExcludeVisit(*this, 0, rad * rad, center, excludeV1, excludeV2, excludeV3, points);
}
