#include "mesh/compare/align_match.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "math/geometry/closest_point.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "math/linalg/procrustes.h"
#include "mesh/compare/vertex_ranges.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/spatial/kd_tree_tri.h"

TAlignTargetView::TAlignTargetView(const TMeshSurface& target)
    : mesh(target), normalMatrix(MatrixTranspose4x4D(MatrixInverse4x4D(target.theMatrix)))
{}

vectord3 TAlignTargetView::WorldPoint(int32_t v) const
{
  const TMeshVertex& p = mesh.vertices[size_t(v)];
  return MatrixTransformPoint3D({p.x, p.y, p.z}, mesh.theMatrix);
}

vectord3 TAlignTargetView::WorldNormal(int32_t v) const
{
  const TMeshVertex& p = mesh.vertices[size_t(v)];
  return MatrixTransformNormal3D({p.nx, p.ny, p.nz}, normalMatrix);
}

bool FeatureOnBoundary(const TMeshSurface& mesh, int32_t t, int32_t r)
{
  if (r >= 1 && r <= 3) return mesh.edges[size_t(3 * t + r - 1)].e < 0;
  if (r >= 4 && r <= 6) return mesh.VertexOnBoundary(mesh.edges[size_t(3 * t + r - 4)].v);
  return false;
}

namespace {

vectord3 Corner(const TAlignTargetView& target, int32_t h)
{
  return target.WorldPoint(target.mesh.edges[size_t(h)].v);
}

// The closest point on the triangles around vertex v; the first of equal ones wins.
bool MatchNeighbourhood(const TAlignTargetView& target, int32_t v, const vectord3& s,
                        bool excludeOverhang, vectord3& q, float& d)
{
  T1DIntegerArray around;
  target.mesh.GetEmanatingEdges(v, around);
  float best = MissingDistance;
  bool found = false;
  for (const int32_t h : around) {
    const int32_t t = h / 3;
    double sq;
    int32_t r;
    vectord3 p, bary;
    ClosestPointOnTriangle3D(s[0], s[1], s[2], Corner(target, 3 * t), Corner(target, 3 * t + 1),
                             Corner(target, 3 * t + 2), sq, r, p, bary);
    if (!(float(sq) < best)) continue;
    if (excludeOverhang && FeatureOnBoundary(target.mesh, t, r)) continue;
    best = float(sq);
    q = p;
    found = true;
  }
  d = best;
  return found;
}

}  // namespace

bool MatchOnTarget(const TAlignTargetView& target, const vectord3& s, const vector3& sNormal,
                   const TAlignStepSettings& settings, vectord3& q, float& d)
{
  const TMeshSurface& mesh = target.mesh;
  if (settings.matchingOpt == amMeshSurface) {
    double dist;
    int32_t r;
    vectord3 p, bary;
    const int32_t t = mesh.theKdTreeTri->SearchExactNN(s[0], s[1], s[2], dist, r, p, bary,
                                                       mesh.vertices, mesh.edges, mesh.theMatrix);
    if (t < 0 || (settings.excludeOverhang && FeatureOnBoundary(mesh, t, r))) return false;
    q = p;
    d = float(dist * dist);
    return true;
  }
  if (settings.matchingOpt < amPoint || settings.matchingOpt > amMeshSurface) return false;
  double sq;
  const int32_t v = mesh.ClosestVertexIdx(s[0], s[1], s[2], sNormal, sq, settings.searchExact);
  if (v < 0) return false;
  if (settings.matchingOpt == amPointNeighbourhood)
    return MatchNeighbourhood(target, v, s, settings.excludeOverhang, q, d);
  if (settings.excludeOverhang && mesh.VertexOnBoundary(v)) return false;
  const vectord3 p = target.WorldPoint(v);
  if (settings.matchingOpt == amPoint) {
    q = p;
    d = float(sq);
    return true;
  }
  const vectord3 n = target.WorldNormal(v);
  const double h = VectorDot3D(s, n) - VectorDot3D(p, n);
  q = {s[0] - h * n[0], s[1] - h * n[1], s[2] - h * n[2]};
  d = float(VectorDistanceSq3D(q, s));
  return true;
}

float OverlapCut(std::span<const float> d, float overlap)
{
  std::vector<float> sorted(d.begin(), d.end());
  const double at = std::nearbyint(double(sorted.size() - 1) * double(overlap));
  const size_t k = size_t(std::clamp(at, 0.0, double(sorted.size() - 1)));
  std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(k), sorted.end());
  return sorted[k];
}

void FitPairs(const TVd3Array& sources, const TVd3Array& targets, TAlignStepResult& result)
{
  TMatrix4d M;
  RigidAlignPoints(targets, sources, M);
  result.theMatrix = M;
  result.theDistances.resize(sources.size());
  ForEachRange(sources.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i)
      result.theDistances[i] =
          float(VectorDistanceSq3D(MatrixTransformPoint3D(sources[i], M), targets[i]));
  });
  double sum = 0, sumRoot = 0;
  for (const float sq : result.theDistances) {
    sum += sq;
    sumRoot += std::sqrt(double(sq));
  }
  result.MSD = sum / double(sources.size());
  result.AveDist = sumRoot / double(sources.size());
  result.ptCountS = int32_t(sources.size());
}
