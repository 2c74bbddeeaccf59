// Tracing a ridge over the surface: each step moves ahead by a fixed length, cuts the
// surface across the heading and keeps the cross-section point of the highest score.

#include "mesh/analysis/ridge_walk.h"

#include <cfloat>
#include <cmath>

#include "framework/program/services.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr int32_t MaxWalkPoints = 100;
constexpr double CrestTickLength = 10;

// The surface point (world) closest to p and its triangle.
int32_t Closest(const TMeshSurface& mesh, const vectord3& p, vectord3& found)
{
  found = p;
  return mesh.ClosestToPt(p[0], p[1], p[2], found, false, false, true);
}

// Principal curvatures (x kmin, y kmax) and directions (minimum, maximum) interpolated
// along a crossing's edge, or those of the vertex a vertex record (c = 1) names; zero when
// a vertex used has no estimate.
struct TCrossingCurvature {
  vectord2 k{};
  vectord3 dirMin{}, dirMax{};
};

TCrossingCurvature CurvatureAt(const TMeshSurface& mesh, const TEdgeInterpolation& r)
{
  TCrossingCurvature out;
  double kmin1, kmax1, emin1, emax1, kmin2, kmax2, emin2, emax2;
  vectord3 max1{}, min1{}, max2{}, min2{};
  if (!mesh.ComputeCurvatureDataAtVertex(r.v1, kmin1, kmax1, emin1, emax1, max1, min1)) return out;
  if (r.c == 1) return {{kmin1, kmax1}, min1, max1};
  if (!mesh.ComputeCurvatureDataAtVertex(r.v2, kmin2, kmax2, emin2, emax2, max2, min2)) return out;
  const double c = r.c;
  out.k = {kmin1 * c + kmin2 * (1 - c), kmax1 * c + kmax2 * (1 - c)};
  // Principal directions have no sign: the second is turned to agree with the first.
  const auto average = [](const vectord3& a, const vectord3& b) {
    return VectorNormalize3D(VectorAdd3D(a, VectorDot3D(a, b) < 0 ? VectorScale3D(b, -1) : b));
  };
  out.dirMin = average(min1, min2);
  out.dirMax = average(max1, max2);
  return out;
}

double AttrOrZero(const TMeshVertex& v)
{
  return std::isnan(v.attr) ? 0.0 : double(v.attr);
}

}  // namespace

bool StepAlongCrest(TMeshSurface& mesh, const vectord3& startPos, const vectord3& startDir,
                    double stepSize, double distLateral, vectord3& newPos, vectord3& pDir1,
                    vectord3& pDir2, double& curvMin, double& curvMax)
{
  const vectord3 ahead = VectorAdd3D(startPos, VectorScale3D(VectorNormalize3D(startDir), stepSize));
  vectord3 found{};
  const int32_t tri = Closest(mesh, ahead, found);
  const vectord3 n = VectorNormalize3D(VectorSub3D(found, startPos));
  const TEdgeInterArray section = mesh.SliceSectionPointsVertices(tri, found, n, distLateral);
  if (section.empty()) return false;
  for (size_t k = 0; k + 1 < section.size(); ++k)
    mesh.AddIsoline(mesh.EdgeInterPoint(section[k]), mesh.EdgeInterPoint(section[k + 1]));
  mesh.showIsolines = true;
  MainServices().DrawDisplay();
  size_t best = 0;
  TCrossingCurvature bestCurvature;
  double highest = -DBL_MAX;
  for (size_t k = 0; k < section.size(); ++k) {
    const TCrossingCurvature at = CurvatureAt(mesh, section[k]);
    if (at.k[1] > highest) {
      highest = at.k[1];
      best = k;
      bestCurvature = at;
    }
  }
  newPos = mesh.EdgeInterPointWorld(section[best]);
  curvMin = bestCurvature.k[0];
  curvMax = bestCurvature.k[1];
  pDir1 = bestCurvature.dirMin;
  pDir2 = bestCurvature.dirMax;
  if (VectorDot3D(pDir1, n) < 0) pDir1 = VectorScale3D(pDir1, -1);
  // Isolines are drawn in the mesh's own frame, as the cross-section above.
  const TMatrix4d toMesh = MatrixInverse4x4D(mesh.theMatrix);
  mesh.AddIsoline(
      MatrixTransformPoint3D(newPos, toMesh),
      MatrixTransformPoint3D(VectorAdd3D(newPos, VectorScale3D(pDir1, CrestTickLength)), toMesh));
  return true;
}

bool TMeshSurface::StepAlongCrest(const vectord3& startPos, const vectord3& startDir,
                                  double stepSize, double distLateral, vectord3& newPos,
                                  vectord3& pDir1, vectord3& pDir2, double& curvMin,
                                  double& curvMax)
{
  return ::StepAlongCrest(*this, startPos, startDir, stepSize, distLateral, newPos, pDir1, pDir2,
                          curvMin, curvMax);
}

void WalkUntilCurvature(TMeshSurface& mesh, const vectord3& startPos, const vectord3& startDir,
                        double stepSize, double distLateral, double curvMin, double curvMax,
                        double distMax, TVd3Array& walk)
{
  walk.assign(1, startPos);
  vectord3 pos = startPos, dir = startDir;
  double total = 0;
  while (int32_t(walk.size()) < MaxWalkPoints) {
    vectord3 found{};
    const int32_t tri = Closest(mesh, VectorAdd3D(pos, VectorScale3D(dir, stepSize)), found);
    dir = VectorNormalize3D(VectorSub3D(found, pos));
    const TEdgeInterArray section = mesh.SliceSectionPointsVertices(tri, found, dir, distLateral);
    mesh.isoLinePoints.clear();
    mesh.isoLineSegments.clear();
    for (size_t k = 0; k + 1 < section.size(); ++k)
      mesh.AddIsoline(mesh.EdgeInterPoint(section[k]), mesh.EdgeInterPoint(section[k + 1]));
    mesh.showIsolines = true;
    MainServices().DrawDisplay();
    double bestScore = -DBL_MAX;
    vectord3 best = found;
    for (const TEdgeInterpolation& r : section) {
      const double a1 = AttrOrZero(mesh.vertices[size_t(r.v1)]);
      const double a2 = r.c == 1 ? 0.0 : AttrOrZero(mesh.vertices[size_t(r.v2)]);
      const double score = std::tanh(2 * a1) * r.c + std::tanh(2 * a2) * (1 - r.c);
      if (score > bestScore) {
        bestScore = score;
        best = mesh.EdgeInterPointWorld(r);
      }
    }
    const double step = VectorLength3D(VectorSub3D(best, pos));
    total += step;
    // A step that does not move has no heading to go on with.
    if ((distMax > 0 && total > distMax) || bestScore < curvMin || bestScore > curvMax || step == 0) return;
    dir = VectorScale3D(VectorSub3D(best, pos), 1 / step);
    pos = best;
    walk.push_back(best);
  }
}

void TMeshSurface::WalkUntilCurvature(const vectord3& startPos, const vectord3& startDir,
                                      double stepSize, double distLateral, double curvMin,
                                      double curvMax, double distMax, TVd3Array& walk)
{
  ::WalkUntilCurvature(*this, startPos, startDir, stepSize, distLateral, curvMin, curvMax, distMax,
                       walk);
}
