#include "mesh/spatial/kd_tree.h"

#include <cfloat>
#include <cmath>
#include <random>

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

template <class Reader>
class Builder {
public:
  Builder(TkdTree& tree, const Reader& read) : tree_(tree), read_(read) {}

  void Build(int32_t lo, int32_t hi)
  {
    const int32_t count = hi - lo + 1;
    if (count <= 0) return;
    const int32_t node = NewNode();
    if (count <= kdTreeMaxLeafCount) return MakeLeaf(node, lo, count);
    vector3 lo3{FLT_MAX, FLT_MAX, FLT_MAX}, hi3{-FLT_MAX, -FLT_MAX, -FLT_MAX}, sum{0, 0, 0};
    for (int32_t i = lo; i <= hi; ++i) {
      const vector3 p = read_(tree_.binArray[i]);
      for (int d = 0; d < 3; ++d) {
        if (p[d] < lo3[d]) lo3[d] = p[d];
        if (p[d] > hi3[d]) hi3[d] = p[d];
        sum[d] += p[d];
      }
    }
    const vector3 extent{std::fabs(hi3[0] - lo3[0]), std::fabs(hi3[1] - lo3[1]), std::fabs(hi3[2] - lo3[2])};
    if (extent[0] == 0 && extent[1] == 0 && extent[2] == 0) return MakeLeaf(node, lo, count);
    const uint8_t dim = KdSplitAxis(extent);
    const float splitPos = sum[dim] / static_cast<float>(count);
    int32_t i = lo, j = hi;
    while (i <= j) {
      if (splitPos >= read_(tree_.binArray[i])[dim]) {
        ++i;
      } else {
        std::swap(tree_.binArray[i], tree_.binArray[j]);
        --j;
      }
    }
    // A mean rounded onto the edge of the run sends every point one way: splitting
    // again would never end, so the run stays whole.
    if (j < lo || j >= hi) return MakeLeaf(node, lo, count);
    tree_.nodesArray[node].splitDim = dim;
    tree_.nodesArray[node].splitPos = splitPos;
    tree_.nodesArray[node].nodeLeft = node + 1;
    Build(lo, j);
    tree_.nodesArray[node].nodeRight = tree_.lastNodeIdx + 1;
    Build(j + 1, hi);
  }

private:
  int32_t NewNode()
  {
    if (tree_.lastNodeIdx + 1 >= static_cast<int32_t>(tree_.nodesArray.size()))
      tree_.nodesArray.resize(tree_.lastNodeIdx + 100);
    return ++tree_.lastNodeIdx;
  }
  void MakeLeaf(int32_t node, int32_t lo, int32_t count)
  {
    TkdNode& n = tree_.nodesArray[node];
    n.splitDim = KdLeafDim;
    n.binIdx = lo;
    n.binLen = count;
    n.nodeRight = -1;
  }

  TkdTree& tree_;
  const Reader& read_;
};

template <class Reader>
void BuildAll(TkdTree& tree, const Reader& read, size_t count)
{
  tree.lastNodeIdx = -1;
  Builder<Reader>(tree, read).Build(0, static_cast<int32_t>(count) - 1);
  tree.nodesArray.resize(tree.lastNodeIdx + 1);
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
  lastNodeIdx = -1;
}

bool TkdTree::Initialize(int32_t lenPts)
{
  try {
    nodesArray.clear();
    binArray.clear();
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

bool TkdTree::SearchExactNNExclude(double rad, const vectord3& center, int32_t excludeV1, int32_t excludeV2,
                                   int32_t excludeV3, const TMeshVertexArray& points) const
{
  if (nodesArray.empty()) return false;
  return ExcludeVisit(*this, 0, rad * rad, center, excludeV1, excludeV2, excludeV3, points);
}
