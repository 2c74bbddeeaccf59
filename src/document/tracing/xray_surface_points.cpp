/*
 * Moves points of a record onto curves and surfaces. Both ProjectPoints forms send their points
 * through ProjectPoint, which takes the closest position on the curve or surface; one finds the
 * points from a sliding group, the other from positions in the list. RelocatePoints and
 * RelocateCurves work on the template's points and curves instead, then mark the record changed
 * and refresh it.
 */
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "document/patient/rad_dirty.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/record_points.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

namespace {

constexpr int32_t kSlideOnCurve = 1, kSlideOnSurface = 2;

void MoveTo(TXRPoint& p, const vectord3& v)
{
  p.SetXYZ(v[0], v[1], v[2]);
}

// Moves one valid point onto its curve (mode 1) or the surface (mode 2); any other mode,
// a missing curve or a record that is no surface leaves it.
void ProjectPoint(TDigPoint& p, int32_t mode, TXRayElement* curve, TRadChild* aSurface)
{
  if (!p.GetValid()) return;
  if (mode == kSlideOnCurve) {
    auto* snake = dynamic_cast<TDigSnake*>(curve);
    vectord3 v{};
    int32_t idx = 0;
    if (snake && snake->ClosestToCurvePt(p.GetX(), p.GetY(), p.GetZ(), v, idx)) MoveTo(p, v);
  } else if (mode == kSlideOnSurface) {
    vectord3 found{};
    if (TMeshSurfaceProjector* mesh = MeshProjectorOf(aSurface)) {
      // The direction starts with a NaN in x, so if calcSurfaceDir sets nothing, the search
      // receives a value that cannot pass for a real direction.
      vectord3 dir{std::numeric_limits<double>::quiet_NaN(), 0, 0};
      p.calcSurfaceDir(dir);
      if (mesh->ClosestToPtNN(PointCoords(p), dir, found)) MoveTo(p, found);
    } else if (TIsosurfaceProjector* volume = IsosurfaceProjectorOf(aSurface)) {
      // The volume search takes no direction, only the position. As in the other branches, a
      // failed search leaves the point where it is.
      if (volume->ClosestToPt(PointCoords(p), found)) MoveTo(p, found);
    }
  }
}

// Matches by identity, not by coordinates or name; -1 means that the template does not hold the
// point.
int32_t PositionOf(TXRayType& type, const TXRayElement* point)
{
  const auto& list = type.DigPoints;
  const auto at =
      std::find_if(list.begin(), list.end(), [point](auto& d) { return d.get() == point; });
  return at == list.end() ? -1 : static_cast<int32_t>(at - list.begin());
}

}  // namespace

int32_t TRadiograph::ProjectPoints(TXRSlidingGroup& aSlidG, TRadChild* aSurface)
{
  if (aSlidG.points.empty() || !xRType) return 0;
  for (size_t i = 0; i < aSlidG.points.size(); ++i) {
    const int32_t at = PositionOf(*xRType, aSlidG.points[i]);
    TDigPoint* p = at < 0 ? nullptr : RecordPoint(*this, static_cast<size_t>(at));
    // The group's modes and curves must reach as far as its points, since at() throws on a shorter
    // list. A point without a position in the template is passed over before either is read.
    if (p) ProjectPoint(*p, aSlidG.slidingModes.at(i), aSlidG.slidingCurves.at(i), aSurface);
  }
  FinishPointChange(*this);
  return 0;
}

int32_t TRadiograph::ProjectPoints(const T1DIntegerArray& landmarks,
                                   const T1DIntegerArray& slidingAr,
                                   const std::vector<TXRayElement*>& slidingObjAr,
                                   TRadChild* aSurface, const TProjectProgress& progress,
                                   std::stop_token stop)
{
  if (!HasPointList(*this)) return -1;
  CheckPositions(*this, landmarks, {slidingAr.size(), slidingObjAr.size()}, "ProjectPoints");
  const auto report = [&progress](int32_t stage, int32_t value) {
    if (progress) progress(stage, value);
  };
  report(1, static_cast<int32_t>(landmarks.size()));
  for (size_t i = 0; i < landmarks.size(); ++i) {
    // A stop takes effect between points: those already projected stay moved, the finishing work
    // and the last report still run, and the result is 0 as for a full run.
    if (stop.stop_requested()) break;
    report(2, static_cast<int32_t>(i));
    ProjectPoint(*RecordPoint(*this, static_cast<size_t>(landmarks[i])), slidingAr[i],
                 slidingObjAr[i], aSurface);
  }
  FinishPointChange(*this);
  report(3, 0);
  return 0;
}

int32_t TRadiograph::RelocatePoints(const T1DIntegerArray& landmarks, T1DBooleanArray& ptsMoved,
                                    TRadChild* aSurface, TProgressGauge*)
{
  TMeshSurfaceProjector* mesh = MeshProjectorOf(aSurface);
  // Only a mesh will do here, because the step length comes from its triangles; a volume surface
  // gives -1.
  if (!HasPointList(*this) || !mesh || !xRType) return -1;
  CheckPositions(*this, landmarks, {ptsMoved.size()}, "RelocatePoints");
  // With an average size of 2 the step is 1, so a point at (10, 0, 0) with direction (0, 1, 0) is
  // moved to the mesh position closest to (10, 1, 0).
  const double step = static_cast<float>(mesh->AverageTriangleSize() * 0.5f);
  // The loop edits the template's points, so a dataset first has to copy its current coordinates
  // there.
  if (dynamic_cast<TXRay*>(this)) TransferTo();
  for (size_t i = 0; i < landmarks.size(); ++i) {
    ptsMoved[i] = false;
    TDigPoint& p = *xRType->DigPointAt(static_cast<size_t>(landmarks[i]));
    vectord3 d{};
    // A negative result means no direction to move in: the point stays, and its entry in ptsMoved
    // remains false.
    if (p.calcRelocationDir(d) < 0) continue;
    const vectord3 from = PointCoords(p);
    MoveTo(p, mesh->ClosestToPt(
                  {from[0] + step * d[0], from[1] + step * d[1], from[2] + step * d[2]}));
    ptsMoved[i] = true;
  }
  SetDirty(true, d_Radiograph_PointTransform, "");
  RefreshAfterChange();
  return 0;
}

int32_t TRadiograph::RelocateCurves(const T1DIntegerArray& landmarks, TRadChild* aChild,
                                    TProgressGauge*)
{
  if (!HasPointList(*this) || !xRType) return -1;
  // Every position is checked before the first curve is touched, so a bad one throws with no curve
  // relocated.
  for (int32_t j : landmarks)
    if (j < 0 || static_cast<size_t>(j) >= xRType->DigSnakes.size())
      throw std::out_of_range("RelocateCurves: curve position " + std::to_string(j) +
                              " is outside the curve list");
  for (int32_t j : landmarks)
    xRType->DigSnakeAt(static_cast<size_t>(j))->RelocatePoints(*this, aChild);
  SetDirty(true, d_Radiograph_PointTransform, "");
  RefreshAfterChange();
  return 0;
}
