#pragma once
// Point kd-tree: nearest-point searches over the vertices of a mesh or a free point
// list. The tree stores point indices; the searches read every position from the array
// given to them and take it through the same 4x4 matrix, so the tree lives in the frame
// of that matrix. The build also keeps, for SearchExactNNFrom, the positions it read in
// leaf order (one contiguous run per leaf) with the leaf of each, and every node's
// parent and cell: about 22 bytes a point. Searches keep all their state in the call:
// several threads may search one built tree while nobody rebuilds it.

#include <cstdint>
#include <vector>

#include "framework/vector_types.h"
#include "mesh/mesh_types.h"

// A node: an inner node splits on axis splitDim (0 x, 1 y, 2 z) at splitPos; a leaf
// (splitDim 255) owns binLen entries of binArray from binIdx.
#pragma pack(push, 1)
struct TkdNode {
  uint8_t splitDim;
  union {
    float splitPos;
    int32_t binIdx;
  };
  union {
    int32_t nodeLeft;
    int32_t binLen;
  };
  int32_t nodeRight;
};
#pragma pack(pop)
using TkdTreeArray = std::vector<TkdNode>;

// The region of space a node stands for: its points lie in lo < p <= hi on every axis
// its ancestors split (infinite on the others).
struct TkdCell {
  vector3 lo, hi;
};

constexpr uint8_t KdLeafDim = 255;
// Points per leaf; a leaf holds more only when they cannot be split apart.
inline constexpr int32_t kdTreeMaxLeafCount = 10;

class TkdTree {
public:
  TkdTree() = default;

  void Clear();
  // Identity binArray of lenPts entries and 50 spare nodes; false when memory runs out.
  bool Initialize(int32_t lenPts);
  // Builds over all points; must follow Initialize(points.size()).
  void BuildTree(const TMeshVertexArray& points, const TMatrix4d& theMatrix);
  void BuildTree(const TV3Array& points, const TMatrix4d& theMatrix);

  // All searches return the index of the point found, or -1 (also on an unbuilt tree),
  // with minDist the SQUARED distance to it (the largest Single when none is found).
  // The nearest point of the one leaf the query falls in.
  int32_t SearchANN(double x, double y, double z, double& minDist, const TMeshVertexArray& points,
                    const TMatrix4d& theMatrix) const;
  int32_t SearchANN(double x, double y, double z, double& minDist, const TV3Array& points,
                    const TMatrix4d& theMatrix) const;
  // The best of eleven leaf visits: the query and ten points jittered by the best
  // squared distance so far.
  int32_t SearchPerturbationANN(double x, double y, double z, double& minDist,
                                const TMeshVertexArray& points, const TMatrix4d& theMatrix) const;
  int32_t SearchPerturbationANN(double x, double y, double z, double& minDist, const TV3Array& points,
                                const TMatrix4d& theMatrix) const;
  // The exact nearest vertex whose transformed normal is within 45 degrees of nv;
  // nv = (0, 0, 0) accepts every vertex.
  int32_t SearchExactNN(double x, double y, double z, const vector3& nv, double& minDist,
                        const TMeshVertexArray& points, const TMatrix4d& theMatrix) const;
  int32_t SearchExactNN(double x, double y, double z, double& minDist, const TV3Array& points,
                        const TMatrix4d& theMatrix) const;
  // The exact nearest point over the positions the build kept, the same point and
  // distance as SearchExactNN without a normal filter on the build's array and matrix.
  // hint, when not -1, is a place in binArray whose point bounds the search from the
  // start (a neighbouring or earlier query's answer prunes most of the tree at once);
  // ties still go to the point the search without it finds. hint becomes the place of
  // the point found (-1 for none).
  int32_t SearchExactNNFrom(double x, double y, double z, int32_t& hint, double& minDist) const;
  // True when a vertex other than the three excluded lies strictly closer than rad to
  // center, read from the raw positions (no matrix).
  bool SearchExactNNExclude(double rad, const vectord3& center, int32_t excludeV1, int32_t excludeV2,
                            int32_t excludeV3, const TMeshVertexArray& points) const;

  int32_t lastNodeIdx = -1;
  TkdTreeArray nodesArray;
  std::vector<int32_t> binArray;
  // The position of binArray[i], through the build's matrix, and the leaf holding it.
  std::vector<vector3> binPoints;
  std::vector<int32_t> binLeaf;
  // Per node: its parent (-1 for the root) and its cell.
  std::vector<int32_t> nodeParent;
  std::vector<TkdCell> nodeCells;
  bool dirty = false;
};
