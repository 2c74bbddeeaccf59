// Nearest vertices and isoline points through the kd-tree, the first triangle on a
// line, edge steps from the boundary and extreme vertices along a direction.

#include <cfloat>
#include <cmath>

#include "math/geometry/predicates.h"
#include "math/geometry/vector_ops.h"
#include "mesh/query/mesh_frames.h"
#include "mesh/spatial/kd_tree.h"

using namespace mesh_query;

int32_t TMeshSurface::ClosestVertexIdx(double x, double y, double z, const vector3& nv, double& theDistance,
                                       int32_t searchExact) const
{
  switch (searchExact) {
  case 0: return theKdTree->SearchANN(x, y, z, theDistance, vertices, theMatrix);
  case 1: return theKdTree->SearchPerturbationANN(x, y, z, theDistance, vertices, theMatrix);
  case 2: return theKdTree->SearchExactNN(x, y, z, vector3{0, 0, 0}, theDistance, vertices, theMatrix);
  default: return theKdTree->SearchExactNN(x, y, z, nv, theDistance, vertices, theMatrix);
  }
}

int32_t TMeshSurface::ClosestIsoPointIdx(double x, double y, double z, double& theDistance,
                                         int32_t searchExact) const
{
  switch (searchExact) {
  case 0: return theKdTree->SearchANN(x, y, z, theDistance, isoLinePoints, theMatrix);
  case 1: return theKdTree->SearchPerturbationANN(x, y, z, theDistance, isoLinePoints, theMatrix);
  default: return theKdTree->SearchExactNN(x, y, z, theDistance, isoLinePoints, theMatrix);
  }
}

void TMeshSurface::EdgesFromBoundary(T1DByteVector& distArray) const
{
  std::fill(distArray.begin(), distArray.end(), uint8_t(255));
  if (distArray.size() != vertices.size()) return;
  for (size_t h = 0; h < edges.size(); ++h) {
    if (edges[h].e != TwinOpen) continue;
    distArray[edges[h].v] = 0;
    distArray[edges[MeshPrev(int32_t(h))].v] = 0;
  }
  auto relax = [&](int32_t from, int32_t to) {
    const uint8_t d = distArray[from];
    if (d == 255 || d + 1 >= distArray[to]) return false;
    distArray[to] = uint8_t(d + 1);
    return true;
  };
  bool changed = true;
  while (changed) {
    changed = false;
    for (size_t t = 0; 3 * t + 2 < edges.size(); ++t) {
      const int32_t a = edges[3 * t].v, b = edges[3 * t + 1].v, c = edges[3 * t + 2].v;
      changed |= relax(a, b);
      changed |= relax(a, c);
      changed |= relax(b, a);
      changed |= relax(b, c);
      changed |= relax(c, a);
      changed |= relax(c, b);
    }
  }
}

bool TMeshSurface::ExtremeAlongDir(const vectord3& theDir, int32_t theSelection, vectord3& foundPt,
                                   int32_t& vIdx) const
{
  if (vertices.empty()) return false;
  int32_t s = theSelection;
  if (s < 0 || s > MaxSelections || (s > 0 && !ContainsSelection(s))) s = 0;
  const vectord3 d = VectorNormalize3D(MatrixTransformDirection3D(theDir, MatrixInverse4x4D(theMatrix)));
  auto value = [&](int32_t v) {
    const TMeshVertex& p = vertices[v];
    return static_cast<float>(p.x * d[0] + p.y * d[1] + p.z * d[2]);
  };
  int32_t best = -1;
  auto consider = [&](int32_t v) {
    if (best < 0 || value(v) > value(best)) best = v;
  };
  if (s == 0) {
    for (int32_t v = 0; v < static_cast<int32_t>(vertices.size()); ++v) consider(v);
  } else {
    for (int32_t t = 0; t < TriangleCount(); ++t)
      if ((groupingTris[t] & 31) == s)
        for (int c = 0; c < 3; ++c) consider(edges[3 * t + c].v);
  }
  vIdx = best;
  foundPt = MatrixTransformPoint3D(vectord3{vertices[best].x, vertices[best].y, vertices[best].z}, theMatrix);
  return true;
}
