/*
 * Turns the current selection into points, curves and markers, and answers which points or areas
 * lie at a position. The selection may mix areas with single elements, so the collecting methods
 * first flatten it into a list without repeats, and the markers are built from that list. Markers
 * are a snapshot: drawing and the bounding handles read the stored list, which has to be rebuilt
 * after the selection or the coordinates change. Area tests read coordinates from the shared
 * template, so they first transfer the record's own into it.
 */
#include <algorithm>
#include <memory>

#include "document/construct/point_sets.h"
#include "document/elements/area_protocol.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "framework/translation/resource_string.h"
#include "render/shapes2d/marker.h"

namespace {

const ResourceString SMultipleSelection{"radiograph_selection.SMultipleSelection",
                                        "Multiple Selection"};

// Skips null and elements already listed, keeping the order of first appearance. The search is
// linear, so collecting n elements costs on the order of n² comparisons.
void AddOnce(std::vector<TXRayElement*>& list, TXRayElement* e)
{
  if (e && std::find(list.begin(), list.end(), e) == list.end()) list.push_back(e);
}

}  // namespace

// Areas are opened one level deep and their members are added whatever their type, so callers cast
// each entry before using it. With a selection of an area holding A and B, followed by B and C,
// the result is A, B, C.
std::vector<TXRayElement*> TRadiograph::CollectPoints()
{
  std::vector<TXRayElement*> result;
  if (xRType) result.reserve(xRType->DigPoints.size() + xRType->DigSnakes.size());
  for (TXRayElement* e : currentArea) {
    if (auto* area = dynamic_cast<TArea*>(e)) {
      for (TXRayElement* m : area->points) AddOnce(result, m);
    } else if (dynamic_cast<TXRPoint*>(e) || dynamic_cast<TDigSnake*>(e)) {
      AddOnce(result, e);
    }
  }
  return result;
}

// Unlike CollectPoints, this also filters the members of areas, so curves are left out wherever
// they come from.
std::vector<TXRayElement*> TRadiograph::CollectPointsOnly()
{
  std::vector<TXRayElement*> result;
  for (TXRayElement* e : currentArea) {
    if (auto* area = dynamic_cast<TArea*>(e)) {
      for (TXRayElement* m : area->points)
        if (dynamic_cast<TXRPoint*>(m)) AddOnce(result, m);
    } else if (dynamic_cast<TXRPoint*>(e)) {
      AddOnce(result, e);
    }
  }
  return result;
}

void TRadiograph::UpdateMarkers()
{
  theMarkers.clear();
  // Handles go in first because DrawMarkers paints in list order, which puts the point markers on
  // top of them.
  if (AreaHandlesShown) AddAreaHandlesToMarkers();
  for (TXRayElement* e : CollectPoints()) {
    if (auto* curve = dynamic_cast<TDigSnake*>(e)) {
      if (!curve->isDirty) continue;
      for (auto& m : curve->CreateMarkers(nullptr, 0)) theMarkers.push_back(std::move(m));
      continue;
    }
    auto* p = dynamic_cast<TXRPoint*>(e);
    if (!p || !p->GetValid()) continue;
    // CollectPoints has already removed repeats, so this guards against a marker that a handle or
    // a curve added earlier for the same point.
    const bool present = std::any_of(theMarkers.begin(), theMarkers.end(),
                                     [&](const auto& m) { return m->Owner() == p; });
    if (present) continue;
    auto m = std::make_unique<TMarkerExtended>();
    m->SetOwner(p);
    m->SetCursor(-22);
    m->origin = p->AsFloatPoint();
    m->SetShapeType(MarkerNormalShape);
    m->brush.color = MarkerNormalFill;
    m->pen.color = MarkerNormalLine;
    m->size = 5 * MarkerNormalSize;
    theMarkers.push_back(std::move(m));
  }
}

void TRadiograph::AddAreaHandlesToMarkers()
{
  if (!xRType) return;
  // The handles are computed from the template's coordinates, which must be this record's by then.
  TransferTo();
  // An area without a handle yields null and adds nothing to the list.
  for (auto& e : xRType->Areas)
    if (auto m = static_cast<TArea&>(*e).HandleMarker()) theMarkers.push_back(std::move(m));
}

std::string TRadiograph::CurrentAreaName() const
{
  if (currentArea.empty()) return {};
  if (currentArea.size() == 1)
    return currentArea.front() ? currentArea.front()->name : std::string();
  return SMultipleSelection.str();
}

// Returns the first match in template order, which need not be the nearest. The limit is a squared
// distance and inclusive: a point offset by (3, 4, 0) matches from sqdist 25 upwards. No transfer
// happens here, so the coordinates compared are those the template holds at the time of the call.
TXRPoint* TRadiograph::PointAt(double x, double y, double z, double sqdist)
{
  if (!xRType) return nullptr;
  for (auto& e : xRType->DigPoints) {
    auto* p = static_cast<TXRPoint*>(e.get());
    const double dx = p->GetX() - x, dy = p->GetY() - y, dz = p->GetZ() - z;
    if (dx * dx + dy * dy + dz * dz <= sqdist) return p;
  }
  return nullptr;
}

void TRadiograph::DrawMarkers(const TShapeCanvas& canvas)
{
  if (!visible() || (parent && !parent->Visible)) return;
  for (auto& m : theMarkers) m->Draw(canvas);
}

bool TRadiograph::BoundingMarkers(double& Fx, double& Fy, int32_t idx)
{
  if (!visible()) return false;
  // Area handles stand for whole areas, not positions of the selection.
  std::vector<std::unique_ptr<TXRPoint>> held;
  // Borrowed pointers into held, which owns the temporary points. They stay valid while held
  // grows, since only the owning pointers move, but held must outlive the call below.
  std::vector<TXRPoint*> points;
  for (auto& m : theMarkers) {
    if (dynamic_cast<TArea*>(static_cast<TXRayElement*>(m->Owner()))) continue;
    held.push_back(TXRPoint::Build(m->origin.x, m->origin.y));
    points.push_back(held.back().get());
  }
  return BoundingMarkerPos2D(points, idx, Fx, Fy);
}

std::vector<TXRayElement*> TRadiograph::ListOfAreasAt(double ax, double ay,
                                                      const TShapeCanvas& aCanvas)
{
  std::vector<TXRayElement*> result;
  if (!xRType) return result;
  TransferTo();
  // Areas may overlap or share points, so every hit is returned, in template order.
  for (auto& e : xRType->Areas)
    if (static_cast<TArea&>(*e).Contains(ax, ay, aCanvas)) result.push_back(e.get());
  return result;
}

std::vector<TXRayElement*> TRadiograph::ListOfAreasAt3D(double ax, double ay, double az)
{
  std::vector<TXRayElement*> result;
  if (!xRType) return result;
  TransferTo();
  for (auto& e : xRType->Areas)
    if (static_cast<TArea&>(*e).Contains3D(ax, ay, az, MarkerNormalSize)) result.push_back(e.get());
  return result;
}
