// Walks along a ridge whose cross-section points are scored on their triangles' corners.

#include "mesh/analysis/crest_walks.h"

#include <array>
#include <cfloat>
#include <cmath>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr size_t MaxCrestWalkPoints = 100;
constexpr double NegligibleWeight = 1e-5;

// A corner's share of a triangle's score, and the corner weight at or below which a
// corner adds nothing and is not evaluated.
struct TCornerScore {
  double (*score)(const TMeshSurface& mesh, int32_t v);
  double negligibleWeight;
};

double MeanCurvatureScore(const TMeshSurface& mesh, int32_t v)
{
  vectord3 p1{}, p2{};
  return mesh.ComputeCurvatureAtVertex(v, 0, p1, p2);
}

double AttributeScore(const TMeshSurface& mesh, int32_t v)
{
  const float a = mesh.vertices[size_t(v)].attr;
  return std::isnan(a) ? 0.0 : std::tanh(2.0 * a);
}

vectord3 WorldCorner(const TMeshSurface& mesh, int32_t v)
{
  const TMeshVertex& p = mesh.vertices[size_t(v)];
  return MatrixTransformPoint3D({p.x, p.y, p.z}, mesh.theMatrix);
}

// Barycentric weights of p, a point of triangle (a, b, c), taken in the triangle's plane:
// the weights of its shadow on the x-y plane wherever that shadow is a triangle, and
// still defined for a triangle standing upright on that plane. Equal thirds for a
// triangle without area.
std::array<double, 3> Weights(const vectord3& a, const vectord3& b, const vectord3& c, const vectord3& p)
{
  const vectord3 e0 = VectorSub3D(b, a), e1 = VectorSub3D(c, a), e2 = VectorSub3D(p, a);
  const double d00 = VectorDot3D(e0, e0), d01 = VectorDot3D(e0, e1), d11 = VectorDot3D(e1, e1);
  const double d20 = VectorDot3D(e2, e0), d21 = VectorDot3D(e2, e1);
  const double denom = d00 * d11 - d01 * d01;
  if (!(denom > 0)) return {1.0 / 3, 1.0 / 3, 1.0 / 3};
  const double wb = (d11 * d20 - d01 * d21) / denom, wc = (d00 * d21 - d01 * d20) / denom;
  return {1 - wb - wc, wb, wc};
}

// The section point moved onto its closest surface point, which becomes the candidate,
// scored by the weighted corner scores of its triangle; -DBL_MAX off the surface.
double ScoreTrianglePoint(const TMeshSurface& mesh, const TCornerScore& corner,
                          const vector3& point, vectord3& candidate)
{
  candidate = {point[0], point[1], point[2]};
  const int32_t t = mesh.ClosestToPt(point[0], point[1], point[2], candidate, false, false, true);
  if (t < 0) return -DBL_MAX;
  std::array<int32_t, 3> v;
  for (size_t k = 0; k < 3; ++k) v[k] = mesh.edges[size_t(3 * t) + k].v;
  const std::array<double, 3> w =
      Weights(WorldCorner(mesh, v[0]), WorldCorner(mesh, v[1]), WorldCorner(mesh, v[2]), candidate);
  double score = 0;
  for (size_t k = 0; k < 3; ++k)
    if (std::fabs(w[k]) > corner.negligibleWeight) score += w[k] * corner.score(mesh, v[k]);
  return score;
}

void ScoredWalk(const TMeshSurface& mesh, const TCornerScore& corner, const vectord3& startPos,
                const vectord3& startDir, const TCrestWalkOptions& o, TVd3Array& walk)
{
  walk.assign(1, startPos);
  vectord3 pos = startPos, dir = startDir;
  double total = 0;
  while (walk.size() < MaxCrestWalkPoints) {
    const vectord3 ahead = VectorAdd3D(pos, VectorScale3D(dir, o.stepSize));
    vectord3 found = ahead;
    const int32_t tri = mesh.ClosestToPt(ahead[0], ahead[1], ahead[2], found, false, false, true);
    if (tri < 0) return;
    dir = VectorNormalize3D(VectorSub3D(found, pos));
    const TV3Array section = mesh.SliceSectionPoints(tri, found, dir, o.distLateral);
    double bestScore = -DBL_MAX;
    vectord3 best = found;
    for (const vector3& point : section) {
      vectord3 candidate{};
      const double score = ScoreTrianglePoint(mesh, corner, point, candidate);
      if (score > bestScore) {
        bestScore = score;
        best = candidate;
      }
    }
    const double step = VectorLength3D(VectorSub3D(best, pos));
    total += step;
    // A step that does not move has no heading to go on with.
    if ((o.distMax > 0 && total > o.distMax) || bestScore < o.scoreMin || bestScore > o.scoreMax || step == 0)
      return;
    dir = VectorScale3D(VectorSub3D(best, pos), 1 / step);
    pos = best;
    walk.push_back(best);
  }
}

}  // namespace

void WalkOnEdge(const TMeshSurface& mesh, const vectord3& startPos, const vectord3& startDir,
                const TCrestWalkOptions& options, TVd3Array& walk)
{
  ScoredWalk(mesh, {&MeanCurvatureScore, NegligibleWeight}, startPos, startDir, options, walk);
}

void WalkAlongCrest(const TMeshSurface& mesh, const vectord3& startPos, const vectord3& startDir,
                    const TCrestWalkOptions& options, TVd3Array& walk)
{
  // Every corner of weight other than 0 counts: a stored attribute costs nothing to read.
  ScoredWalk(mesh, {&AttributeScore, 0.0}, startPos, startDir, options, walk);
}

void TMeshSurface::WalkOnEdge(const vectord3& startPos, const vectord3& startDir, double stepSize,
                              double distLateral, double curvMin, double curvMax, double distMax,
                              TVd3Array& walk) const
{
  ::WalkOnEdge(*this, startPos, startDir,
               {.stepSize = stepSize, .distLateral = distLateral, .scoreMin = curvMin, .scoreMax = curvMax,
                .distMax = distMax},
               walk);
}

void TMeshSurface::WalkAlongCrest(const vectord3& startPos, const vectord3& startDir, double stepSize,
                                  double distLateral, double curvMin, double curvMax, double distMax,
                                  TVd3Array& walk) const
{
  ::WalkAlongCrest(*this, startPos, startDir,
                   {.stepSize = stepSize, .distLateral = distLateral, .scoreMin = curvMin,
                    .scoreMax = curvMax, .distMax = distMax},
                   walk);
}
