// Outlines of a mesh in a plane: the section walked from a start point for a given
// length, optionally flattened with its curvature and written to a text file.

#include "mesh/analysis/plane_walk.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "document/patient/patient.h"
#include "framework/files/file_io.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/selection/curve_scale_space.h"

namespace {

// Width of the Gaussian that smooths the flattened outline before its curvature is taken,
// in points.
constexpr double OutlineCurvatureSigma = 1.0;

// The section crossings of a walk from the surface point closest to startPos; found
// receives that point (world).
TEdgeInterArray WalkFromClosest(const TMeshSurface& mesh, const vectord3& startPos, const vectord3& normDir,
                                const vectord3& startDir, double stepSize, vectord3& found)
{
  found = startPos;
  const int32_t tri = mesh.ClosestToPt(startPos[0], startPos[1], startPos[2], found, false, false, true);
  return mesh.WalkOnMeshCutPlane(tri, found, normDir, VectorNormalize3D(startDir), stepSize);
}

// Replaces z of every point by tanh of the outline's curvature; an outline shorter than
// the smoothing kernel has no measurable curvature and gets 0. A closed outline, whose
// last point is its first again, is one period: its curvature is taken without the
// repeated point, which then shares the first point's. The derivative kernels,
// sampled and cut off, are made exact for the curve's position and scale: the second
// sums to zero (else it answers the points' distance from the origin as well as the
// bend, and a circle's curvature would change along it) and both have unit moments.
void CurvatureAsZ(TVd3Array& outline, bool closed)
{
  if (closed && outline.size() > 1) {
    TVd3Array period(outline.begin(), outline.end() - 1);
    CurvatureAsZ(period, false);
    for (size_t k = 0; k < period.size(); ++k) outline[k][2] = period[k][2];
    outline.back()[2] = period.front()[2];
    return;
  }
  T1DDoubleVector gauss, gaussD1, gaussD2;
  TCurveSS::ComputeGaussianDerivs(OutlineCurvatureSigma, gauss, gaussD1, gaussD2);
  const int32_t h = static_cast<int32_t>(gauss.size()) / 2;
  double sum = 0, sumD2 = 0;
  for (size_t k = 0; k < gauss.size(); ++k) {
    sum += gauss[k];
    sumD2 += gaussD2[k];
  }
  double firstMoment = 0, secondMoment = 0;
  for (int32_t i = -h; i <= h; ++i) {
    double& d2 = gaussD2[size_t(i + h)];
    d2 -= sumD2 * gauss[size_t(i + h)] / sum;
    firstMoment -= i * gaussD1[size_t(i + h)];
    secondMoment += 0.5 * i * i * d2;
  }
  for (double& d1 : gaussD1) d1 /= firstMoment;
  for (double& d2 : gaussD2) d2 /= secondMoment;
  TVd3Array smoothed, d1, d2;
  T1DDoubleVector kappa;
  try {
    TCurveSS::ComputeCurveDerivs(outline, gauss, gaussD1, gaussD2, smoothed, d1, d2);
    TCurveSS::ComputeCurvature(d1, d2, kappa);
  } catch (const std::invalid_argument&) {
    kappa.assign(outline.size(), 0.0);
  }
  for (size_t k = 0; k < outline.size(); ++k) outline[k][2] = std::tanh(kappa[k]);
}

// "Outline<name>.txt" in the current folder; a name's path separators become "_" so that
// the file stays there.
std::string OutlineFileName(const TQXPatient* patient)
{
  std::string name = patient ? patient->GetName() : std::string();
  std::replace(name.begin(), name.end(), '/', '_');
  return "Outline" + name + ".txt";
}

}  // namespace

TVd3Array WalkOnMesh(TMeshSurface& mesh, const vectord3& startPos, const vectord3& normDir,
                     const vectord3& startDir, double stepSize, bool convert2D, bool saveToFile)
{
  vectord3 found{};
  const TEdgeInterArray path = WalkFromClosest(mesh, startPos, normDir, startDir, stepSize, found);
  TVd3Array result;
  for (const TEdgeInterpolation& r : path) result.push_back(mesh.EdgeInterPoint(r));
  for (size_t k = 0; k + 1 < result.size(); ++k) mesh.AddIsoline(result[k], result[k + 1]);
  mesh.showIsolines = true;
  MainServices().DrawDisplay();
  if (convert2D) {
    const vectord3 u = VectorNormalize3D(startDir);
    const vectord3 v = VectorNormalize3D(VectorCross3D(u, normDir));
    for (size_t k = 0; k < result.size(); ++k) {
      const vectord3 d = VectorSub3D(result[k], found);
      const TEdgeInterpolation& r = path[k];
      // A vertex record (c = 1) names its vertex alone.
      const double a1 = mesh.vertices[size_t(r.v1)].attr;
      const double attr = r.c == 1 ? a1 : a1 * r.c + mesh.vertices[size_t(r.v2)].attr * (1 - r.c);
      result[k] = {VectorDot3D(d, u), VectorDot3D(d, v), attr};
    }
    // The walk ends on a record naming its first record's vertices when the cut closed.
    const auto closes = [&path] {
      const TEdgeInterpolation &first = path.front(), &last = path.back();
      return (first.v1 == last.v1 && first.v2 == last.v2) ||
             (first.v1 == last.v2 && first.v2 == last.v1);
    };
    CurvatureAsZ(result, path.size() > 2 && closes());
  }
  if (saveToFile) {
    const TFormatSettings number = DefaultLocaleFormatSettings();
    std::string text;
    for (const vectord3& p : result)
      text += FloatToStr(p[0], number) + "\t" + FloatToStr(p[1], number) + "\t" + FloatToStr(p[2], number) + "\r\n";
    WriteFileAtomically(OutlineFileName(mesh.parent), text);
  }
  return result;
}

TVd3Array TMeshSurface::WalkOnMesh(const vectord3& startPos, const vectord3& normDir,
                                   const vectord3& startDir, double stepSize, bool convert2D,
                                   bool saveToFile)
{
  return ::WalkOnMesh(*this, startPos, normDir, startDir, stepSize, convert2D, saveToFile);
}

bool WalkOnMeshPathEnd(const TMeshSurface& mesh, const vectord3& startPos, const vectord3& normDir,
                       const vectord3& startDir, double stepSize, bool worldCoords,
                       vectord3& endPos)
{
  vectord3 found{};
  const TEdgeInterArray path = WalkFromClosest(mesh, startPos, normDir, startDir, stepSize, found);
  if (path.empty()) return false;
  endPos = worldCoords ? mesh.EdgeInterPointWorld(path.back()) : mesh.EdgeInterPoint(path.back());
  return true;
}

bool TMeshSurface::WalkOnMeshPathEnd(const vectord3& startPos, const vectord3& normDir,
                                     const vectord3& startDir, double stepSize, bool worldCoords,
                                     vectord3& endPos) const
{
  return ::WalkOnMeshPathEnd(*this, startPos, normDir, startDir, stepSize, worldCoords, endPos);
}
