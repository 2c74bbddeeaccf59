/*
 * Applies user edits to landmarks: each function writes into the TDigPoint, some after clamping or
 * converting the value, and then reports the change through MarkEdited. Setters that compare first
 * return false and report nothing when the value is already there. Changing a reference or an
 * auxiliary number also makes the landmark dirty, so its position follows the new input. Two
 * functions run over the whole template and report once, after their loop.
 */
#include "document/traced/dig_point_edits.h"

#include <algorithm>
#include <numbers>

#include "document/elements/edited_template.h"

namespace {

void PointChanged(TEditedTemplate& t, const TDigPoint& p)
{
  t.MarkEdited(d_ChangedPoint, p.name);
}

}  // namespace

void SetDigPointKind(TEditedTemplate& t, TDigPoint& p, TDigPointKind kind)
{
  p.SetKind(kind);
  PointChanged(t, p);
}

bool SetDigPointReference(TEditedTemplate& t, TDigPoint& p, int slot, TXRayElement* ref)
{
  // The new link is stored before the check, so that CheckSelfReference sees the landmark as it
  // would be. The slot is used as an index without a test, so callers must keep to 0..4.
  p.points[size_t(slot)] = ref;
  const bool circular = p.CheckSelfReference(&p);
  if (circular) {
    // The slot ends empty here; the reference it held before is not put back.
    p.points[size_t(slot)] = nullptr;
  } else if (p.Updatable()) {
    p.MakeDirty();
    p.calcXY();
    t.ResetComputedValues();
  }
  PointChanged(t, p);
  return !circular;
}

void SetDigPointAux(TEditedTemplate& t, TDigPoint& p, int index, double value)
{
  // The index picks straight from this table, so it must be 0, 1 or 2.
  double* fields[3] = {&p.aux1, &p.aux2, &p.aux3};
  *fields[index] = value;
  p.MakeDirty();
  PointChanged(t, p);
}

void SetDigPointIs3D(TEditedTemplate& t, TDigPoint& p, bool is3D)
{
  p.is3D = is3D;
  PointChanged(t, p);
}

void SetAllDigPointsIs3D(TEditedTemplate& t, const TDigPoint& p)
{
  for (TXRayElement* e : t.EditedElements(xrDigPoint)) static_cast<TDigPoint&>(*e).is3D = p.is3D;
  t.MarkEdited(d_ChangedAllPoints, p.name);
}

void SetDigPointSearchRange(TEditedTemplate& t, TDigPoint& p, double units)
{
  p.edgeExtent = std::clamp(units, 0.0, 200.0);
  PointChanged(t, p);
}

void SetDigPointSearchAngle(TEditedTemplate& t, TDigPoint& p, double degrees)
{
  // Clamping happens in degrees, before the conversion: 90 is stored as about 1.5708, and 400
  // becomes 360, stored as about 6.2832.
  p.edgeAngle = std::clamp(degrees, 0.0, 360.0) * std::numbers::pi / 180;
  PointChanged(t, p);
}

void SetDigPointLockBias(TEditedTemplate& t, TDigPoint& p, int bias)
{
  p.lockBias = std::clamp(bias, -100, 100);
  PointChanged(t, p);
}

bool SetDigPointTransition(TEditedTemplate& t, TDigPoint& p, int transition)
{
  if (p.edgeTrans == transition) return false;
  p.edgeTrans = transition;
  PointChanged(t, p);
  return true;
}

bool SetDigPointCursorOnly(TEditedTemplate& t, TDigPoint& p, bool cursorOnly)
{
  if (p.orientOnly == cursorOnly) return false;
  p.orientOnly = cursorOnly;
  PointChanged(t, p);
  return true;
}

void SetDigPointEdgePoint(TEditedTemplate& t, TDigPoint& p, int which, TXRPoint* point)
{
  (which == 0 ? p.auxP1 : p.auxP2) = point;
  PointChanged(t, p);
}

void SetDigPointRelocation(TEditedTemplate& t, TDigPoint& p, int kind)
{
  p.refineKind = kind;
  PointChanged(t, p);
}

void SetDigPointRelocationRef(TEditedTemplate& t, TDigPoint& p, int which, TXRayElement* ref)
{
  (which == 0 ? p.refineP1 : p.refineP2) = ref;
  PointChanged(t, p);
}

void SetDigPointHintDrawing(TEditedTemplate& t, TDigPoint& p, TXRayElement* drawing)
{
  p.hintGraphic = drawing;
  PointChanged(t, p);
}

void SetDigPointSymmetryPair(TEditedTemplate& t, TDigPoint& p, TDigPoint* partner)
{
  // Old links are undone on both sides before the new one is made. With A-B and C-D paired,
  // pairing A with C leaves B and D without a partner.
  if (auto* old = dynamic_cast<TDigPoint*>(p.symmetryPair)) old->symmetryPair = nullptr;
  p.symmetryPair = nullptr;
  if (partner) {
    if (auto* old = dynamic_cast<TDigPoint*>(partner->symmetryPair)) old->symmetryPair = nullptr;
    p.symmetryPair = partner;
    partner->symmetryPair = &p;
  }
  PointChanged(t, p);
}

void SetDigPointSurfaceDir(TEditedTemplate& t, TDigPoint& p, int which, TXRayElement* point)
{
  (which == 0 ? p.surfDir1 : p.surfDir2) = point;
  PointChanged(t, p);
}

bool SetDigPointDescription(TEditedTemplate& t, TDigPoint& p, const std::string& text)
{
  if (p.description == text) return false;
  p.description = text;
  PointChanged(t, p);
  return true;
}

void RecalculateDigPoint(TEditedTemplate& t, TDigPoint& p)
{
  // A landmark that is not computed keeps its coordinates, but the derived values and markers are
  // still refreshed below.
  if (p.Updatable()) {
    p.MakeDirty();
    p.calcXY();
  }
  t.ResetComputedValues();
  t.RefreshPointMarkers();
  PointChanged(t, p);
}

void NoteDigPointsRelocated(TEditedTemplate& t, const TDigPoint& p)
{
  PointChanged(t, p);
}

void ClearAllSurfaceDirections(TEditedTemplate& t)
{
  // The cast in the loop relies on the xrDigPoint filter yielding nothing but TDigPoint objects.
  for (TXRayElement* e : t.EditedElements(xrDigPoint)) {
    auto& p = static_cast<TDigPoint&>(*e);
    p.surfDir1 = nullptr;
    p.surfDir2 = nullptr;
  }
  t.MarkEdited(d_ChangedAllPoints, "");
}
