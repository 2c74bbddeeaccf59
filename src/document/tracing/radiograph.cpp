/*
 * Keeps a tracing's view of its template in step with its points: boxes, markers, derived points
 * and variables. The points themselves are reached through xRType, so methods that read or change
 * them first call TransferTo in most cases, and those that change them end with RefreshAfterChange
 * or the same steps. Without a template these methods do nothing or return an empty result.
 * Snapshots of the points are flat lists whose layout SaveTransformCoords and LoadTransformCoords
 * share. A process-wide registry lists the live tracings.
 */
#include "document/tracing/radiograph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "document/elements/area_protocol.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "math/geometry/matrix_ops.h"
#include "math/text/age_format.h"
#include "render/shapes2d/marker.h"

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundToInt(double v)
{
  const double r = std::nearbyint(v);
  // The test is written as a negated range so that NaN, which fails every comparison, throws as
  // well.
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
    throw std::range_error("Range check error");
  return static_cast<int32_t>(r);
}

// The first valid point sets both edges of each axis, so the box's starting values never count as
// a point; any tells the caller whether there was one.
void Grow(TRect3D& box, bool& any, TXRPoint& p)
{
  if (!p.GetValid()) return;
  const double x = p.GetX(), y = p.GetY(), z = p.GetZ();
  if (!any) {
    box = {.Left = x, .Right = x, .Top = y, .Bottom = y, .ZNear = z, .ZFar = z};
    any = true;
    return;
  }
  box.Left = std::min(box.Left, x);
  box.Right = std::max(box.Right, x);
  box.Top = std::min(box.Top, y);
  box.Bottom = std::max(box.Bottom, y);
  box.ZNear = std::min(box.ZNear, z);
  box.ZFar = std::max(box.ZFar, z);
}

void TransformPoint(TXRPoint& p, const TMatrix4d& m)
{
  if (!p.GetValid()) return;
  const vectord3 r = MatrixTransformPoint3D({p.GetX(), p.GetY(), p.GetZ()}, m);
  p.SetXYZ(r[0], r[1], r[2]);
}

}  // namespace

namespace {

// Made on first use and never destroyed: records freed while the program ends (the
// loaded templates among them) still unregister themselves here, whatever the order in
// which the program's other lists are destroyed.
std::vector<TRadiograph*>& Registry()
{
  static auto* live = new std::vector<TRadiograph*>;
  return *live;
}

}  // namespace

TRadiograph::TRadiograph()
{
  Registry().push_back(this);
}

// The windows showing this tracing are closed while the object is still whole and registered; its
// entry goes last.
TRadiograph::~TRadiograph()
{
  if (Aligning) TracingAlignment().CloseAlignTracingWindow(*this);
  TextAnalysisDisplay().CloseTextAnalysis(*this);
  auto& live = Registry();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void TRadiograph::UpdateTextAnalyis()
{
  TextAnalysisDisplay().UpdateTextAnalysis(*this);
}

// This is the registry itself, not a copy: making or destroying a tracing while looping over it
// invalidates the iterators.
const std::vector<TRadiograph*>& TRadiograph::LiveTracings()
{
  return Registry();
}

void TRadiograph::TransferTo()
{
  if (!xRType) return;
  xRType->ResetDerPoints();
  xRType->ResetVariables();
}

// To be called after point coordinates have changed. The bounding box comes last because it is
// computed from the changed points.
void TRadiograph::RefreshAfterChange()
{
  TransferFrom();
  if (xRType) {
    xRType->ResetDerPoints();
    xRType->ResetVariables();
  }
  UpdateMarkers();
  CalculateBoundingCoords();
}

// Only valid points count. Without a template or a valid point the box is returned as constructed.
TRect3D TRadiograph::TracingBox(bool withDerived, bool withCurves, bool enlarge)
{
  TRect3D box;
  if (!xRType) return box;
  TransferTo();
  bool any = false;
  for (auto& e : xRType->DigPoints) Grow(box, any, static_cast<TXRPoint&>(*e));
  if (withDerived)
    for (auto& e : xRType->DerPoints)
      if (auto* p = dynamic_cast<TXRPoint*>(e.get())) Grow(box, any, *p);
  if (withCurves)
    for (auto& e : xRType->DigSnakes)
      for (TXROwnedPoint* p : static_cast<TDigSnake&>(*e).activePoints) Grow(box, any, *p);
  // Each side moves out by a tenth of the extent: 100 to 200 becomes 90 to 210. An axis on which
  // all points coincide has extent 0 and is not widened.
  if (any && enlarge) {
    const double dx = (box.Right - box.Left) * 0.1, dy = (box.Bottom - box.Top) * 0.1,
                 dz = (box.ZFar - box.ZNear) * 0.1;
    box = {.Left = box.Left - dx,
           .Right = box.Right + dx,
           .Top = box.Top - dy,
           .Bottom = box.Bottom + dy,
           .ZNear = box.ZNear - dz,
           .ZFar = box.ZFar + dz};
  }
  return box;
}

// Covers digitized points and curves but not derived points, and resets clip to the full box.
void TRadiograph::CalculateBoundingCoords()
{
  const TRect3D b = TracingBox(false, true, false);
  boundingCoords[0] = {b.Left, b.Top, b.ZNear};
  boundingCoords[1] = {b.Right, b.Bottom, b.ZFar};
  clip = boundingCoords;
}

// Includes derived points and the margin but not the curves, so it can differ from boundingCoords
// in both directions. Throws when an edge does not fit into 32 bits.
TRect TRadiograph::BoundsRect()
{
  const TRect3D b = TracingBox(true, false, true);
  return {.Left = RoundToInt(b.Left),
          .Top = RoundToInt(b.Top),
          .Right = RoundToInt(b.Right),
          .Bottom = RoundToInt(b.Bottom)};
}

TRect TRadiograph::DigBoundsRect()
{
  const TRect3D b = TracingBox(false, false, true);
  return {.Left = RoundToInt(b.Left),
          .Top = RoundToInt(b.Top),
          .Right = RoundToInt(b.Right),
          .Bottom = RoundToInt(b.Bottom)};
}

TRect3D TRadiograph::BoundsRect3D()
{
  return TracingBox(false, true, false);
}

int32_t TRadiograph::ValidDigPoints()
{
  if (!xRType) return 0;
  TransferTo();
  int32_t n = 0;
  for (auto& e : xRType->DigPoints)
    if (static_cast<TDigPoint&>(*e).GetValid()) ++n;
  return n;
}

void TRadiograph::SaveCapturedView(int32_t Idx)
{
  // Slots run from 1 to 8 and index the arrays directly, so entry 0 is not used.
  if (Idx < 1 || Idx > 8) throw std::out_of_range("Range check error");
  CapturedViewFlags[size_t(Idx)] = true;
  CapturedViews[size_t(Idx)] = visible();
}

void TRadiograph::RestoreCapturedView(int32_t Idx)
{
  if (Idx < 1 || Idx > 8) throw std::out_of_range("Range check error");
  // A slot that was never saved leaves the visibility as it is.
  if (CapturedViewFlags[size_t(Idx)]) SetVisible(CapturedViews[size_t(Idx)]);
}

void TRadiograph::SaveChildTransformCoords(bool toInitial)
{
  SaveTransformCoords(toInitial ? PreTransformCoords : PostTransformCoords);
}

void TRadiograph::LoadChildTransformCoords(bool fromInitial)
{
  LoadTransformCoords(fromInitial ? PreTransformCoords : PostTransformCoords);
}

void TRadiograph::SetCurrent(bool Value)
{
  // Activate and Deactivate run only on a real change, and FCurrent already holds the new value
  // when they do.
  if (Value == FCurrent) return;
  FCurrent = Value;
  if (Value)
    Activate();
  else
    Deactivate();
}

// Moves the selected points and curves, or the whole tracing with fullObject or when nothing is
// selected. Points without a valid position stay untouched.
void TRadiograph::Transform(const TMatrix4d& aMatrix, bool fullObject)
{
  if (!xRType) return;
  TransferTo();
  const std::vector<TXRayElement*> selection = CollectPoints();
  std::vector<TXRayElement*> toMove;
  if (fullObject || selection.empty()) {
    for (TDigPoint* p : xRType->digPointPartial({dk_Preset})) toMove.push_back(p);
    for (auto& c : xRType->DigSnakes) toMove.push_back(c.get());
  } else {
    toMove = selection;
  }
  for (TXRayElement* e : toMove) {
    // A curve moves through its active points; an element that is neither a curve nor a point is
    // passed over.
    if (auto* c = dynamic_cast<TDigSnake*>(e)) {
      for (TXROwnedPoint* p : c->activePoints) TransformPoint(*p, aMatrix);
    } else if (auto* p = dynamic_cast<TXRPoint*>(e)) {
      TransformPoint(*p, aMatrix);
    }
  }
  RefreshAfterChange();
  SetDirty(true, d_Radiograph_PointTransform, "");
}

// Scales about the mean of the valid digitized points. With x at 10 and 30 and a scale of 2, the
// centre is 20 and the points go to 0 and 40. Curve points do not affect the centre but are scaled
// about it too, which keeps them in place relative to the points. With no valid digitized point
// the centre is the origin.
void TRadiograph::ScaleBy(double scale)
{
  if (!xRType) return;
  double cx = 0, cy = 0, cz = 0;
  int n = 0;
  for (auto& e : xRType->DigPoints) {
    auto& p = static_cast<TDigPoint&>(*e);
    if (!p.GetValid()) continue;
    cx += p.GetX();
    cy += p.GetY();
    cz += p.GetZ();
    ++n;
  }
  if (n > 0) {
    cx /= n;
    cy /= n;
    cz /= n;
  }
  auto scalePoint = [&](TXRPoint& p) {
    if (p.GetValid())
      p.SetXYZ(cx + (p.GetX() - cx) * scale, cy + (p.GetY() - cy) * scale,
               cz + (p.GetZ() - cz) * scale);
  };
  for (auto& e : xRType->DigPoints) scalePoint(static_cast<TDigPoint&>(*e));
  for (auto& e : xRType->DigSnakes)
    for (TXROwnedPoint* p : static_cast<TDigSnake&>(*e).activePoints) scalePoint(*p);
  SetDirty(true, d_XRay_Scaled, Format("%.3g", {scale}));
  xRType->ResetDerPoints();
  xRType->ResetVariables();
  TransferFrom();
  UpdateMarkers();
  CalculateBoundingCoords();
}

// Layout: one entry per digitized point, then for each curve an entry holding its number of points
// in x, followed by those points. Two points and one curve of three give 2 + 1 + 3 = 6 entries.
// Invalid points are stored too, because reading goes by position.
void TRadiograph::SaveTransformCoords(std::vector<std::unique_ptr<TXRPoint>>& aList)
{
  aList.clear();
  if (!xRType) return;
  TransferTo();
  auto copyOf = [](TXRPoint& p) {
    auto q = TXRPoint::Build3D(p.GetX(), p.GetY(), p.GetZ());
    q->SetValid(p.GetValid());
    return q;
  };
  for (auto& e : xRType->DigPoints) aList.push_back(copyOf(static_cast<TDigPoint&>(*e)));
  for (auto& e : xRType->DigSnakes) {
    auto& c = static_cast<TDigSnake&>(*e);
    aList.push_back(TXRPoint::Build(double(c.activePoints.size()), 0));
    for (TXROwnedPoint* p : c.activePoints) aList.push_back(copyOf(*p));
  }
}

void TRadiograph::LoadTransformCoords(const std::vector<std::unique_ptr<TXRPoint>>& aList)
{
  if (!xRType) return;
  TransferTo();
  // The flag is set after the coordinates so that the saved state stands, whatever SetXYZ does to
  // it.
  auto take = [](TXRPoint& p, TXRPoint& from) {
    p.SetXYZ(from.StoredX(), from.StoredY(), from.StoredZ());
    p.SetValid(from.GetValid());
  };
  size_t k = 0;
  // A snapshot shorter than the tracing restores what it holds; the points it reached
  // are still handed back and the record marked changed.
  for (auto& e : xRType->DigPoints) {
    if (k >= aList.size()) break;
    take(static_cast<TDigPoint&>(*e), *aList[k++]);
  }
  for (auto& e : xRType->DigSnakes) {
    if (k >= aList.size()) break;
    auto& c = static_cast<TDigSnake&>(*e);
    const int n = int(std::nearbyint(aList[k++]->StoredX()));
    // The curve may have gained or lost points since the snapshot; the loop below indexes
    // activePoints up to n and needs that many.
    if (n != int(c.activePoints.size())) c.SetNumberOfPoints(n);
    for (int i = 0; i < n && k < aList.size(); ++i) take(*c.activePoints[size_t(i)], *aList[k++]);
  }
  RefreshAfterChange();
  SetDirty(true, d_Radiograph_PointTransform, "");
}

// Exchanges the positions of paired points and curves and returns the number of pairs handled; a
// curve that is its own pair counts as one.
int32_t TRadiograph::RelabelSymmetry()
{
  if (!xRType) return 0;
  TransferTo();
  int32_t count = 0;
  auto& pts = xRType->DigPoints;
  std::vector<bool> done(pts.size(), false);
  auto indexOf = [&](const TXRayElement* x) {
    for (size_t i = 0; i < pts.size(); ++i)
      if (pts[i].get() == x) return int(i);
    return -1;
  };
  for (size_t i = 0; i < pts.size(); ++i) {
    auto& p = static_cast<TDigPoint&>(*pts[i]);
    auto* q = dynamic_cast<TDigPoint*>(p.symmetryPair);
    const int j = indexOf(q);
    // Only pairs that name each other and both belong to this template are exchanged. The done
    // marks stop the loop from swapping a pair back when it reaches the second partner.
    if (!q || j < 0 || q->symmetryPair != &p || done[i] || done[size_t(j)]) continue;
    // With one side invalid the pair is left alone, since there is no position to give to the
    // other.
    if (!p.GetValid() || !q->GetValid()) continue;
    const double x = p.GetX(), y = p.GetY(), z = p.GetZ();
    p.SetXYZ(q->GetX(), q->GetY(), q->GetZ());
    q->SetXYZ(x, y, z);
    done[i] = done[size_t(j)] = true;
    ++count;
  }
  auto& curves = xRType->DigSnakes;
  std::vector<bool> cdone(curves.size(), false);
  for (size_t i = 0; i < curves.size(); ++i) {
    auto& c = static_cast<TDigSnake&>(*curves[i]);
    TDigSnake* d = c.symmetryPair;
    // The size of the list stands for "not found" until the partner turns up.
    size_t j = curves.size();
    for (size_t k = 0; k < curves.size(); ++k)
      if (curves[k].get() == d) j = k;
    if (!d || j == curves.size() || d->symmetryPair != &c || cdone[i] || cdone[j]) continue;
    // A curve on the midline has no partner to trade with, so its direction is turned round
    // instead.
    if (d == &c) {
      c.ReverseSnakePoints();
    } else {
      TDigSnake temp;
      temp.CopySnakePoints(&c);
      c.CopySnakePoints(d);
      d->CopySnakePoints(&temp);
    }
    cdone[i] = cdone[j] = true;
    ++count;
  }
  RefreshAfterChange();
  return count;
}

void TRadiograph::RecalcPointsNotDigitized()
{
  if (!xRType) return;
  TransferTo();
  // All updatable points are marked before any is calculated; in a single pass a point could be
  // worked out from another that still held its old position.
  for (auto& e : xRType->DigPoints) {
    auto& p = static_cast<TDigPoint&>(*e);
    if (p.Updatable()) p.MakeDirty();
  }
  for (auto& e : xRType->DigPoints) {
    auto& p = static_cast<TDigPoint&>(*e);
    if (p.Updatable()) p.calcXY();
  }
  RefreshAfterChange();
  SetDirty(true, d_ChangedAllPoints, "");
}

void TRadiograph::RecalcPointNotDigitized(TDigPoint* aDigP)
{
  // Null, a point that is not updatable and a missing template are ignored, and the record is then
  // not marked as changed.
  if (!aDigP || !aDigP->Updatable() || !xRType) return;
  TransferTo();
  aDigP->MakeDirty();
  aDigP->calcXY();
  RefreshAfterChange();
  SetDirty(true, d_ChangedPoint, "");
}

std::string TRadiograph::AgeString() const
{
  if (!parent) return {};
  return FormatAge(DateTaken, parent->DateOfBirth, AgeFormatMode);
}

// Dates follow the user's locale, unlike the fixed form in the template files. Without a patient,
// the patient's own fields come back empty, except sex, which is then the text for false. Any flag
// outside 1 to 8 gives the record's name.
std::string TRadiograph::DemographicData(int32_t aFlag)
{
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  switch (aFlag) {
    case 1: return parent ? parent->GetID() : std::string();
    case 2: return parent ? parent->GetName() : std::string();
    case 3: return SexText(parent && parent->Sex);
    case 4:
      return parent ? FormatDateTime(locale.ShortDateFormat, parent->DateOfBirth, locale)
                    : std::string();
    case 5: return Title();
    case 6: return AgeString();
    case 7: return Comments;
    case 8: return FormatDateTime(locale.ShortDateFormat, DateTaken, locale);
    default: return name;
  }
}
