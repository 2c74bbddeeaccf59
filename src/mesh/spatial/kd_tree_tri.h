#pragma once
// Triangle kd-tree: the exact closest point of a triangle mesh's surface to a query,
// with its triangle, barycentric weights and feature. It stores triangle indices only
// and reads the corners (through the matrix) from the arrays given to the build and
// the searches. A triangle goes right only when all its corners lie beyond the split;
// the left side reaches up to splitPosWide, so no triangle is stored twice. Each node
// also keeps the tight box of its triangles, which prunes far better than the split
// slabs alone where long or fanned triangles make the slabs overlap, and the corners
// of the triangles in leaf order, so a leaf reads one contiguous run instead of
// scattered vertices (72 bytes a triangle while the tree lives). The build shares the
// sides of its top splits among threads; the tree is the one a single thread would build.
// Searches keep their state in the call: several threads may search one built tree.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/vector_types.h"
#include "mesh/mesh_types.h"

// An allocator whose resize leaves new elements of a trivial type unwritten.
template <class T>
struct TUnzeroedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TUnzeroedAllocator<U>;
  };
  template <class U>
  void construct(U* p)
  {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args)
  {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

#pragma pack(push, 1)
struct TkdTriNode {
  uint8_t splitDim;  // 0 x, 1 y, 2 z; 255 for a leaf
  union {
    float splitPos;
    int32_t binIdx;
  };
  union {
    float splitPosWide;
    int32_t binLen;
  };
  int32_t nodeLeft;
  int32_t nodeRight;
};
#pragma pack(pop)
using TkdTreeTriArray = std::vector<TkdTriNode>;

// The box of the corners below a node, in the frame the searches use, rounded outward to
// Single: it holds the exact box, so it never prunes a triangle the exact box would keep,
// at half the memory the searches walk through.
struct TkdTriBox {
  vector3 lo, hi;
};

// Triangles per leaf; a leaf holds more only when no split separates them.
inline constexpr int32_t kdTreeTriMaxLeafCount = 10;

class TkdTreeTri {
public:
  TkdTreeTri() = default;

  // Builds over every triangle of edges (three half-edges each).
  void BuildTree(const TMeshVertexArray& vertices, const TMeshEdgeArray& edges, const TMatrix4d& theMatrix);
  // Releases the nodes and triangles; the tree finds nothing until it is built again.
  void Clear();

  // The closest triangle, or -1 (no triangle, or an unbuilt tree). minDist is the
  // distance itself (sqrt of the largest Single when nothing is found); foundPt,
  // baryCoords (weights of V0, V1, V2) and region (as ClosestPointOnTriangle3D) are
  // written only when a triangle is found. The searches read the corners the build
  // kept; vertices, edges and the matrix must be those of the build.
  int32_t SearchExactNN(double x, double y, double z, double& minDist, int32_t& region, vectord3& foundPt,
                        vectord3& baryCoords, const TMeshVertexArray& vertices, const TMeshEdgeArray& edges,
                        const TMatrix4d& theMatrix) const;
  // The same, first measuring the triangle at place hint of binArray (-1 for none): a
  // query near the previous one passes the hint that search left, which bounds the
  // search from the start. hint becomes the place of the triangle found (-1 for none).
  int32_t SearchExactNNFrom(double x, double y, double z, int32_t& hint, double& minDist, int32_t& region,
                            vectord3& foundPt, vectord3& baryCoords) const;
  // The same over the triangles t with (sel AND groupingTris[t]) non-zero.
  int32_t SearchExactNNSelection(double x, double y, double z, double& minDist, int32_t& region,
                                 vectord3& foundPt, vectord3& baryCoords, const TMeshVertexArray& vertices,
                                 const TMeshEdgeArray& edges, const T1DByteVector& groupingTris,
                                 int32_t sel, const TMatrix4d& theMatrix) const;

  int32_t lastNodeIdx = -1;
  TkdTreeTriArray nodesArray;
  std::vector<TkdTriBox> nodeBoxes;
  std::vector<int32_t> binArray;
  // Corners V0, V1, V2 of binArray[i] at 3i .. 3i+2, through the build's matrix; the
  // build packs them once and moves them with binArray. Sized without zeroing: the
  // threads that pack them write (and so first touch) each their own run.
  std::vector<vectord3, TUnzeroedAllocator<vectord3>> binCorners;
  bool dirty = false;
};
