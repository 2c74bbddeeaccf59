#pragma once
// The state of one ball-pivoting run: the vertex grid, the empty-ball query, the test of
// an existing triangle, the seed search and the writer of oriented triangles. Private to
// the ball-pivoting operations. Positions and normals are the mesh's own, in Double.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/vector_types.h"

class TMeshSurface;
class TProgressGauge;

enum class TPivotVariant : uint8_t {
  MeshAware,  // kept triangles tested with their face normal; boundary rule on closing
  VertexNormals,  // kept triangles tested with their vertex normals
  Smooth  // as VertexNormals without side, then unused vertices smoothed
};

class TBallPivotContext {
public:
  // r > 0; side +1 or -1. The grid's cells are at least r / divisor.
  TBallPivotContext(const TMeshSurface& mesh, double r, int32_t side, TPivotVariant variant,
                    TProgressGauge* gauge);

  // Distance from centre of the first vertex other than a, b, c whose squared distance is
  // below limit2 (r^2 by default), or -1 when there is none.
  double FindVertexInBall(const vectord3& centre, int32_t a, int32_t b, int32_t c,
                          double limit2 = -1) const;
  // True when triangle t's ball on its reference side holds no other vertex.
  bool AcceptMeshTriangle(int32_t t, vectord3& centre, vectord3& reference) const;
  // The first existing triangle, else the first vertex triple in index order, whose ball
  // is empty. Candidate partners come from the grid around the first vertex, so the
  // search costs the vertices times their neighbours. False when there is none or when
  // the run is stopped (LongProcessGoOn; cancelled then reports which).
  bool FindSeedTriangle(int32_t& a, int32_t& b, int32_t& c, vectord3& centre, bool& cancelled);
  // Appends the triangle so that its normal does not point against dir, counts it on its
  // three edges and advances progress.
  void EmitPivotTriangle(int32_t a, int32_t b, int32_t c, const vectord3& dir);
  // The triangles written so far on the edge between vertices a and b.
  int32_t EdgeTriangles(int32_t a, int32_t b) const;

  vectord3 P(int32_t v) const;
  vectord3 N(int32_t v) const;
  // Sum of the three vertex normals times the side.
  vectord3 NormalSum(int32_t a, int32_t b, int32_t c) const;
  // The cell range on one axis around a point, reach cells each way.
  void CellRange(const vectord3& p, int32_t reach, bool truncate, int32_t (&lo)[3],
                 int32_t (&hi)[3]) const;
  const std::vector<int32_t>& CellVertices(int32_t x, int32_t y, int32_t z, size_t& start,
                                           size_t& count) const;

  const TMeshSurface& mesh;
  const double r, r2;
  const int32_t side;
  const TPivotVariant variant;
  double inv = 1;
  std::vector<bool> used;
  TVd3Array soup;

private:
  TProgressGauge* gauge_;
  vectord3 origin_{};
  int32_t n_[3] = {1, 1, 1};
  double cell_ = 1;
  int32_t reach_ = 1;
  std::vector<int32_t> cellStart_, cellCount_, list_;
  std::unordered_map<uint64_t, int32_t> edgeTriangles_;
  double area_ = 0, areaReference_ = 0;
  int32_t shown_ = 0;
};
