/*
 * Moves a dataset's points to positions found elsewhere: in another dataset or the template, on a
 * reference object, by repeated relocation or by a warp. The dataset's Points and Snakes run
 * parallel to the template's DigPoints and DigSnakes, so one index serves both lists; names are
 * needed only to cross from one template to another. Taking, projecting and relocating report
 * index and position pairs and end with Finish, which brings template, markers and modified mark
 * into step. The warp reports nothing and does its own closing steps.
 */
#include "ui/digitize/reference_coords.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

#include "document/elements/area_protocol.h"
#include "document/patient/image_plane.h"
#include "document/patient/rad_dirty.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/progress_bar_step.h"

namespace {

constexpr int kRelocationPasses = 20;

// Index of the element in the list; -1 when it is not there.
template <class List>
int64_t IndexIn(const List& list, const TXRayElement* element)
{
  // Compares addresses, so an element of the same name in another template is not found. A null
  // element from a failed name lookup gives -1 too, as long as the list has no empty entries.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == element) return static_cast<int64_t>(i);
  return -1;
}

// The template indices of the protocol's landmarks, in protocol order.
std::vector<size_t> ProtocolPoints(const TXRayType& type, const TXRProtocol& protocol)
{
  // The protocol's list mixes points and curves; members that are not points of this template are
  // dropped here.
  std::vector<size_t> indices;
  for (const TXRayElement* member : protocol.points) {
    const int64_t i = IndexIn(type.DigPoints, member);
    if (i >= 0) indices.push_back(static_cast<size_t>(i));
  }
  return indices;
}

vectord3 At(TXRPoint& p)
{
  return {p.GetX(), p.GetY(), p.GetZ()};
}

// The closing steps after points moved: template refreshed, markers, redraw, modified.
void Finish(TXRay& dataset)
{
  dataset.TransferTo();
  dataset.UpdateMarkers();
  dataset.CorrectedPoint();
  dataset.SetDirty(true, d_XRay_TypeDigitizedPt, "");
}

// The comparison is exact, with no tolerance, since it serves to tell whether the warp touched a
// curve at all: a shift of 1e-9 already counts.
bool SamePoints(const TDigSnake& a, const TDigSnake& b)
{
  if (a.activePoints.size() != b.activePoints.size()) return false;
  for (size_t j = 0; j < a.activePoints.size(); ++j)
    if (At(*a.activePoints[j]) != At(*b.activePoints[j])) return false;
  return true;
}

}  // namespace

TXRPoint* SourcePointOf(TXRay& dataset, TRadiograph* source, const std::string& name)
{
  if (!dataset.xRType) return nullptr;
  if (!source)
    return dynamic_cast<TXRPoint*>(dataset.xRType->FindElement(name, xrDigPointTemplate));
  auto* ref = dynamic_cast<TXRay*>(source);
  if (!ref || !ref->xRType) return nullptr;
  const int64_t i = IndexIn(ref->xRType->DigPoints, ref->xRType->FindElement(name, xrDigPoint));
  // A template can have more points than the dataset has records: index 4 with only 4 records
  // gives null.
  return i >= 0 && static_cast<size_t>(i) < ref->Points.size() ? ref->Points[i].get() : nullptr;
}

TDigSnake* SourceCurveOf(TXRay& dataset, TRadiograph* source, const std::string& name)
{
  if (!dataset.xRType) return nullptr;
  if (!source)
    return dynamic_cast<TDigSnake*>(dataset.xRType->FindElement(name, xrDigSnakeTemplate));
  auto* ref = dynamic_cast<TXRay*>(source);
  if (!ref || !ref->xRType) return nullptr;
  const int64_t i = IndexIn(ref->xRType->DigSnakes, ref->xRType->FindElement(name, xrDigSnake));
  if (i < 0 || static_cast<size_t>(i) >= ref->Snakes.size()) return nullptr;
  TDigSnake* curve = ref->Snakes[i].get();
  // Curves are filtered by isDirty here, while SourcePointOf returns a point whether valid or not
  // and leaves that test to its caller.
  return curve->isDirty ? curve : nullptr;
}

TPlacedPoints GetAllPointsNotDigitised(TXRay& dataset, TRadiograph* source,
                                       const TXRProtocol& protocol)
{
  TPlacedPoints placed;
  if (!dataset.xRType) return placed;
  for (size_t i : ProtocolPoints(*dataset.xRType, protocol)) {
    // Points already valid are left alone, so positions digitized by hand are not overwritten.
    if (i >= dataset.Points.size() || dataset.Points[i]->GetValid()) continue;
    TXRPoint* from = SourcePointOf(dataset, source, dataset.xRType->DigPoints[i]->name);
    if (!from || !from->GetValid()) continue;
    const vectord3 p = At(*from);
    dataset.Points[i]->SetXYZ(p[0], p[1], p[2]);
    placed.emplace_back(i, p);
  }
  // Must follow the loop: Finish refreshes the template, which is itself the source when source is
  // null. It also runs when nothing was placed.
  Finish(dataset);
  return placed;
}

TProjectResult PointsProject(TXRay& dataset, TRadChild* reference, const TXRProtocol& protocol,
                             bool compatible, TPlacedPoints& placed, TProgressGauge* gauge)
{
  placed.clear();
  TMeshSurfaceProjector* mesh = MeshProjectorOf(reference);
  TIsosurfaceProjector* volume = IsosurfaceProjectorOf(reference);
  TImagePlane* image = ImagePlaneOf(reference);
  TSlicePlaneProjector* slice = SlicePlaneProjectorOf(reference);
  // An object that answers to more than one of these is handled as the first in the order mesh,
  // volume, image, slice.
  if (!mesh && !volume && !image && !slice) return TProjectResult::NoTarget;
  if (!dataset.xRType) return TProjectResult::Done;
  for (size_t k = 0; k < protocol.points.size(); ++k) {
    const int64_t index = IndexIn(dataset.xRType->DigPoints, protocol.points[k]);
    const auto i = static_cast<size_t>(index);
    // The test for a negative index has to come first, because the cast above turns -1 into a huge
    // value.
    if (index < 0 || i >= dataset.Points.size() || !dataset.Points[i]->GetValid()) continue;
    TDigPoint& point = *dataset.Points[i];
    vectord3 p = At(point);
    if (mesh) {
      // NaN in the first component stands for "no direction". It stays when compatible is off or
      // the point has no surface direction, and the search is then not limited by facing.
      vectord3 dir{std::numeric_limits<double>::quiet_NaN(), 0, 0};
      vectord3 surfaceDir;
      if (compatible && dataset.xRType->DigPointAt(i)->calcSurfaceDir(surfaceDir)) dir = surfaceDir;
      vectord3 found;
      if (mesh->ClosestToPtNN(p, dir, found)) p = found;
    } else if (volume) {
      vectord3 found;
      if (volume->ClosestToPt(p, found)) p = found;
    } else if (image) {
      vectord3 found;
      image->ProjectPtOnPlane(p[0], p[1], p[2], found);
      p = found;
    } else {
      vectord3 found;
      slice->ProjectPtOnSlicePlane(p, -1, found);  // the active plane
      p = found;
    }
    point.SetXYZ(p[0], p[1], p[2]);
    placed.emplace_back(i, p);
    ProgressBarStep(gauge, static_cast<int32_t>(k));
  }
  Finish(dataset);
  return TProjectResult::Done;
}

TRelocateResult RelocateOnSurface(TXRay& dataset, TRadChild* reference, const TXRProtocol& protocol,
                                  TPlacedPoints& placed)
{
  placed.clear();
  if (!MeshProjectorOf(reference)) return TRelocateResult::NoMesh;
  if (!dataset.xRType) return TRelocateResult::Done;
  TXRayType& type = *dataset.xRType;
  // Relocation works on the template's elements, so the dataset's positions are copied there
  // first; the validity test below also reads the template.
  dataset.TransferTo();
  T1DIntegerArray landmarks;
  for (size_t i : ProtocolPoints(type, protocol))
    if (type.DigPointAt(i)->GetValid()) landmarks.push_back(static_cast<int32_t>(i));
  if (landmarks.empty()) return TRelocateResult::Done;
  std::vector<bool> everMoved(landmarks.size(), false);
  for (int pass = 0; pass < kRelocationPasses; ++pass) {
    // Fresh for each pass, while everMoved gathers over all of them: a point that moves in pass 1
    // and rests in the other 19 is still reported.
    T1DBooleanArray moved(landmarks.size(), false);
    type.RelocatePoints(landmarks, moved, reference);
    for (size_t k = 0; k < landmarks.size(); ++k) everMoved[k] = everMoved[k] || moved[k];
    dataset.CorrectedPoint();
  }
  // The records of moved points hold where relocation left them, so that later clicks
  // average with the new position.
  for (size_t k = 0; k < landmarks.size(); ++k)
    if (everMoved[k]) placed.emplace_back(landmarks[k], At(*dataset.Points[landmarks[k]]));
  Finish(dataset);
  return TRelocateResult::Done;
}

// The warp call is given no protocol, so the limit is kept around it: points and curves outside
// the protocol are saved before and written back after, and the protocol's open curves are
// compared before and after to find those that were placed.
void DigitizeRemainingByTps(TXRay& dataset, TRadiograph* source, const TXRProtocol* protocol,
                            uint8_t mode)
{
  if (!protocol || !dataset.xRType) return;
  const TXRayType& type = *dataset.xRType;
  auto inProtocol = [protocol](const TXRayElement* element) {
    return std::find(protocol->points.begin(), protocol->points.end(), element) !=
           protocol->points.end();
  };
  // What lies outside the protocol is put back after the warp.
  std::vector<std::tuple<TDigPoint*, vectord3, bool>> points;
  // Bounded by both lists, as the record and its template element are taken at the same index.
  for (size_t i = 0; i < dataset.Points.size() && i < type.DigPoints.size(); ++i)
    if (!inProtocol(type.DigPoints[i].get())) {
      TDigPoint* p = dataset.Points[i].get();
      points.emplace_back(p, At(*p), p->GetValid());
    }
  std::vector<std::pair<TDigSnake*, std::unique_ptr<TDigSnake>>> curves;
  for (size_t i = 0; i < dataset.Snakes.size() && i < type.DigSnakes.size(); ++i)
    if (!inProtocol(type.DigSnakes[i].get())) {
      auto kept = std::make_unique<TDigSnake>();
      kept->CopySnake(dataset.Snakes[i].get());
      curves.emplace_back(dataset.Snakes[i].get(), std::move(kept));
    }
  // The protocol's curves the warp may place: a placed one counts as digitized, so that
  // selecting it does not put it back at its guessed position.
  std::vector<std::pair<TDigSnake*, std::unique_ptr<TDigSnake>>> open;
  for (size_t i = 0; i < dataset.Snakes.size() && i < type.DigSnakes.size(); ++i) {
    TDigSnake* curve = dataset.Snakes[i].get();
    // A curve is left out only when it is marked digitized and also has points; one marked but
    // empty still counts as open.
    if (inProtocol(type.DigSnakes[i].get()) && !(curve->isDirty && !curve->activePoints.empty())) {
      auto before = std::make_unique<TDigSnake>();
      before->CopySnake(curve);
      open.emplace_back(curve, std::move(before));
    }
  }
  // A refused warp changes nothing, the modified mark included.
  if (!dataset.AutoDigitizeTPSWithCurves(source, mode)) return;
  // A curve the warp left as it was keeps its old mark, so it is not taken for digitized.
  for (auto& [curve, before] : open)
    if (!SamePoints(*curve, *before)) curve->isDirty = true;
  for (auto& [point, at, valid] : points) {
    point->SetXYZ(at[0], at[1], at[2]);
    // The flag is written after the coordinates, so the saved value stands even if setting a
    // position alters it.
    point->SetValid(valid);
  }
  for (auto& [curve, kept] : curves) curve->CopySnake(kept.get());
  // Runs after the restore, so that the template receives the positions put back and not the
  // warped ones. Unlike Finish, no modified mark is set here.
  dataset.TransferTo();
  dataset.UpdateMarkers();
  dataset.CorrectedPoint();
}
