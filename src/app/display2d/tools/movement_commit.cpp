/*
 * Copies a tracing record's coordinates out and back by way of its template's points. Saving and
 * restoring both go through SnapshotPoints, so index i means the same point each time while the
 * template's lists stay unchanged. AddHardSoftMoves is independent of the snapshot and applies
 * derived movements straight to the record.
 */
#include "app/display2d/tools/movement_commit.h"

#include "app/commands/tracing/object_placement.h"
#include "document/elements/movement.h"
#include "document/elements/xray_point.h"
#include "document/patient/display_defaults.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"

namespace {

// The template's points in snapshot order, after the record lent it its coordinates.
std::vector<TXRPoint*> SnapshotPoints(TRadiograph& aRad)
{
  std::vector<TXRPoint*> points;
  aRad.TransferTo();
  TXRayType* t = aRad.xRType;
  // A record without a template gives an empty snapshot, and restoring that succeeds without
  // writing a point.
  if (!t) return points;
  for (size_t i = 0; i < t->DigPoints.size(); ++i) points.push_back(t->DigPointAt(i));
  for (size_t i = 0; i < t->DigSnakes.size(); ++i)
    for (TXROwnedPoint* p : t->DigSnakeAt(i)->activePoints) points.push_back(p);
  return points;
}

}  // namespace

void TRevertList::Clear()
{
  owner = nullptr;
  points.clear();
}

void BuildRevertList(TRadiograph& aRad, TRevertList& aL)
{
  aL.Clear();
  const std::vector<TXRPoint*> source = SnapshotPoints(aRad);
  aL.owner = &aRad;
  aL.points.reserve(source.size());
  for (TXRPoint* p : source) {
    // Values are copied because the source pointers lead to the template's live points, which
    // later changes overwrite.
    auto copy = TXRPoint::Build3D(p->StoredX(), p->StoredY(), p->StoredZ());
    copy->SetValid(p->GetValid());
    aL.points.push_back(std::move(copy));
  }
}

bool ResetFromRevertList(TRadiograph& aRad, const TRevertList& aL)
{
  if (aL.owner != &aRad) return false;
  const std::vector<TXRPoint*> target = SnapshotPoints(aRad);
  if (target.size() != aL.points.size()) return false;
  for (size_t i = 0; i < target.size(); ++i) {
    const TXRPoint& saved = *aL.points[i];
    target[i]->SetXYZ(saved.StoredX(), saved.StoredY(), saved.StoredZ());
    target[i]->SetValid(saved.StoredValidX() && saved.StoredValidY() && saved.StoredValidZ());
  }
  // The loop wrote only to the template's points; this step hands their coordinates back to the
  // record.
  aRad.TransferFrom();
  return true;
}

void AddHardSoftMoves(TMovement& aM, TRadiograph& aRad)
{
  for (auto& move : SoftTissueMovements(aRad, aM)) move->Redo(aRad);
}
