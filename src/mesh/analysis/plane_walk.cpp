// Outlines of a mesh in a plane: the section walked from a start point for a given
// length, optionally flattened with its curvature and written to a text file.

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
// the smoothing kernel has no measurable curvature and gets 0.
void CurvatureAsZ(TVd3Array& outline)
{
  TCurveSS scale;
  scale.GSigma = OutlineCurvatureSigma;
  scale.CurveA = outline;
  try {
    scale.Process(0);
  } catch (const std::invalid_argument&) {
    scale.kappaA.assign(outline.size(), 0.0);
  }
  for (size_t k = 0; k < outline.size(); ++k) outline[k][2] = std::tanh(scale.kappaA[k]);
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

TVd3Array TMeshSurface::WalkOnMesh(const vectord3& startPos, const vectord3& normDir, const vectord3& startDir,
                                   double stepSize, bool convert2D, bool saveToFile)
{
  vectord3 found{};
  const TEdgeInterArray path = WalkFromClosest(*this, startPos, normDir, startDir, stepSize, found);
  TVd3Array result;
  for (const TEdgeInterpolation& r : path) result.push_back(EdgeInterPoint(r));
  for (size_t k = 0; k + 1 < result.size(); ++k) AddIsoline(result[k], result[k + 1]);
  showIsolines = true;
  MainServices().DrawDisplay();
  if (convert2D) {
    const vectord3 u = VectorNormalize3D(startDir);
    const vectord3 v = VectorNormalize3D(VectorCross3D(u, normDir));
    for (size_t k = 0; k < result.size(); ++k) {
      const vectord3 d = VectorSub3D(result[k], found);
      const TEdgeInterpolation& r = path[k];
      const double attr = vertices[size_t(r.v1)].attr * r.c + vertices[size_t(r.v2)].attr * (1 - r.c);
      result[k] = {VectorDot3D(d, u), VectorDot3D(d, v), attr};
    }
    CurvatureAsZ(result);
  }
  if (saveToFile) {
    const TFormatSettings number = DefaultLocaleFormatSettings();
    std::string text;
    for (const vectord3& p : result)
      text += FloatToStr(p[0], number) + "\t" + FloatToStr(p[1], number) + "\t" + FloatToStr(p[2], number) + "\r\n";
    WriteFileAtomically(OutlineFileName(parent), text);
  }
  return result;
}

bool TMeshSurface::WalkOnMeshPathEnd(const vectord3& startPos, const vectord3& normDir, const vectord3& startDir,
                                     double stepSize, bool worldCoords, vectord3& endPos) const
{
  vectord3 found{};
  const TEdgeInterArray path = WalkFromClosest(*this, startPos, normDir, startDir, stepSize, found);
  if (path.empty()) return false;
  endPos = worldCoords ? EdgeInterPointWorld(path.back()) : EdgeInterPoint(path.back());
  return true;
}
