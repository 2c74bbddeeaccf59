/*
 * Mirrors a template left to right, picks areas under a point and finds the graphics that depend
 * on moved points. The flip first moves coordinates through a TMovement built on currentArea, then
 * walks the dependent lists to reverse what moving points leaves as it was: signs, angles,
 * alignments and the order of point references. Area picking edits that same currentArea.
 */
#include <algorithm>
#include <cmath>

#include "document/derived/der_point.h"
#include "document/elements/area_protocol.h"
#include "document/elements/hard_soft.h"
#include "document/elements/movement.h"
#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"
#include "document/measure/variable.h"
#include "document/measure/variable_kinds.h"
#include "document/patient/display_defaults.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray_type.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void SwapRefs(std::vector<TXRayElement*>& refs, size_t a, size_t b)
{
  // With either index past the end nothing is swapped, so elements with fewer points than the
  // pattern expects stay as they are.
  if (a < refs.size() && b < refs.size()) std::swap(refs[a], refs[b]);
}

bool IsKind(const TXRVariable& v, const char* storedName)
{
  const int k = VarKindOfName(storedName);
  // A negative lookup result matches no variable, whatever its own kind.
  return k >= 0 && v.GetKind() == k;
}

void FlipVariable(TXRVariable& v)
{
  v.anchorOffset.x = -v.anchorOffset.x;
  if (v.align == 0)
    v.align = 2;
  else if (v.align == 2)
    v.align = 0;
  // References A, B, C, D become C, D, A, B: the two pairs trade places, because mirroring
  // reverses the sense in which an angle is measured.
  for (const char* k : {"Angle 180", "Angle 360", "[R] Angle 180", "[R] Angle 360"})
    if (IsKind(v, k)) {
      SwapRefs(v.points, 0, 2);
      SwapRefs(v.points, 1, 3);
    }
  for (const char* k : {"Distance2", "[R] Distance2"})
    if (IsKind(v, k)) SwapRefs(v.points, 1, 2);
}

void FlipDrawing(TXRGraphic& g)
{
  const TGraphicKind k = g.GetGraphicKind();
  // Only the sign of aux1 counts here: zero is treated as positive and becomes -1, and a magnitude
  // other than 1 is not kept.
  if (k >= gk_UpperIncisor && k <= gk_LowerMolarFrontal)
    g.aux1 = g.aux1 >= 0 ? -1 : 1;
  else if (k == gk_Pie || k == gk_PieVar || k == gk_Arc || k == gk_ArcVar)
    SwapRefs(g.points, 0, 2);
}

// Mirrors the shape model about x = 0, not about the template's middle, by negating the x entries
// of the mean shape and of the component rows. Coordinates are interleaved, so x recurs every 2
// entries, or every 3 in 3D.
void FlipShape(TXRPCA& s)
{
  if (!s.dataValid()) return;
  const size_t d = s.data3D ? 3 : 2;
  for (size_t i = 0; i < s.Consensus.size(); i += d) s.Consensus[i] = -s.Consensus[i];
  if (s.PCs.empty()) return;
  const size_t cols = s.PCs[0].size();
  for (size_t i = 0; i < s.PCs.size(); i += d) {
    // In form space the coordinate rows start at row 1. For 2D data with 5 rows, i = 0, 2, 4 gives
    // rows 1 and 3, then 5, which ends the loop.
    const size_t row = s.formSpace ? i + 1 : i;
    if (row >= s.PCs.size()) break;
    for (size_t c = 0; c < cols && c < s.PCs[row].size(); ++c) s.PCs[row][c] = -s.PCs[row][c];
  }
}

void FlipDerived(TDerPoint& d, float mid)
{
  switch (d.GetKind()) {
    // A fixed point stores its own x, so it is reflected about mid: with mid 50, 30 becomes 70.
    // The angle kind only changes sign, and the perpendicular kind trades its first two points.
    case ek_Fixed: d.aux1 = 2.0 * mid - d.aux1; break;
    case ek_SweepAngle: d.aux1 = -d.aux1; break;
    case ek_Perpendicular: std::swap(d.points[0], d.points[1]); break;
    default: break;
  }
}

}  // namespace

// The order matters: the extent is measured before anything moves, and the resets and the bounding
// box come last, once coordinates and definitions agree again.
void TXRayType::FlipFaceLeftRight()
{
  SelectAll();
  float minX = 0, maxX = 0;
  bool any = false;
  // Invalid points are left out of the extent. The any flag lets the first valid point set both
  // bounds, so the initial zeros do not widen the range; without a valid point the axis stays at x
  // = 0.
  auto grow = [&](TXRPoint& p) {
    if (!p.GetValid()) return;
    const float x = float(p.GetX());
    minX = any ? std::min(minX, x) : x;
    maxX = any ? std::max(maxX, x) : x;
    any = true;
  };
  for (TXRayElement* e : CollectPoints()) {
    if (auto* c = dynamic_cast<TDigSnake*>(e))
      for (TXROwnedPoint* p : c->activePoints) grow(*p);
    else if (auto* p = dynamic_cast<TXRPoint*>(e))
      grow(*p);
  }
  // For points from x = 20 to x = 80 the axis is 50, so the extent maps onto itself and the
  // template stays in place.
  const float mid = minX + (maxX - minX) / 2;
  TMovement::BuildFlip(mFlipH, &currentArea, 0, mid)->Redo(*this);
  SelectNone();
  for (auto& e : DigPoints) {
    auto& p = static_cast<TDigPoint&>(*e);
    // An angle from 0 to 2 pi stays in that range; 0 becomes 2 pi, the same direction.
    p.edgeAngle = 2 * kPi - p.edgeAngle;
    const TDigPointKind k = p.GetKind();
    if (k == dk_Extreme || k == dk_FirstExtreme || k == dk_SelfExtreme || k == dk_SelfFirstExtreme)
      p.aux1 = -p.aux1;
  }
  // Values 0 and 2 trade places; any other edgeTrans is left unchanged.
  for (auto& e : DigSnakes) {
    auto& c = static_cast<TDigSnake&>(*e);
    if (c.edgeTrans == 0)
      c.edgeTrans = 2;
    else if (c.edgeTrans == 2)
      c.edgeTrans = 0;
  }
  for (auto& e : DerPoints)
    if (auto* d = dynamic_cast<TDerPoint*>(e.get())) FlipDerived(*d, mid);
  for (auto& e : Xgraphics)
    if (auto* g = dynamic_cast<TXRGraphic*>(e.get())) FlipDrawing(*g);
  for (auto& e : Variables)
    if (auto* v = dynamic_cast<TXRVariable*>(e.get())) FlipVariable(*v);
  for (auto& e : HardSofts)
    if (auto* h = dynamic_cast<TXRHardSoft*>(e.get())) std::swap(h->XPlus, h->XMinus);
  for (auto& e : PCAs)
    if (auto* s = dynamic_cast<TXRPCA*>(e.get())) FlipShape(*s);
  SetDirty(true, d_XRay_TypeFlippedH, "");
  ResetDerPoints();
  ResetVariables();
  UpdateMarkers();
  CalculateBoundingCoords();
}

// Without shift the hit area replaces the selection, and a miss clears it; with shift the hit area
// is toggled and a miss changes nothing. Without ctrl the first hit in list order wins.
void TXRayType::AddRemoveAreaToCurrent(double ax, double ay, bool shift, bool ctrl,
                                       const TShapeCanvas& aCanvas)
{
  const size_t n = Areas.size();
  auto hit = [&](size_t i) { return static_cast<TArea&>(*Areas[i]).Contains(ax, ay, aCanvas); };
  size_t start = 0;
  if (ctrl) {
    // The first area of the selection, in selection order, under the point steps on to the
    // next area after it.
    for (auto sel = currentArea.begin(); sel != currentArea.end(); ++sel) {
      auto at = std::find_if(Areas.begin(), Areas.end(), [&](auto& a) { return a.get() == *sel; });
      if (at == Areas.end() || !hit(size_t(at - Areas.begin()))) continue;
      // With areas 0, 1, 2 and 1 selected, the search runs 2, 0, 1. If 1 is the only one under the
      // point, the search comes back to it and selects it again.
      start = (size_t(at - Areas.begin()) + 1) % n;
      currentArea.erase(sel);
      // The erase invalidates the loop's iterator, so the loop must end here.
      break;
    }
  }
  TXRayElement* found = nullptr;
  for (size_t k = 0; k < n && !found; ++k)
    if (hit((start + k) % n)) found = Areas[(start + k) % n].get();
  if (shift) {
    if (found) {
      auto sel = std::find(currentArea.begin(), currentArea.end(), found);
      if (sel != currentArea.end())
        currentArea.erase(sel);
      else
        currentArea.push_back(found);
    }
  } else {
    // The current record's selection is the one held here while it is lent.
    for (TRadiograph* r : LiveTracings())
      if (r->Current()) (r == lentBy || r == this ? currentArea : r->currentArea).clear();
    if (found) currentArea.push_back(found);
  }
  UpdateMarkers();
}

// Gathers the points of each hard-soft element whose Master is in aList, without nulls or
// duplicates, in order of first appearance. It makes a single pass: points found here are not
// tried as masters in turn.
std::vector<TXRayElement*> TXRayType::CollectHardSoftPoints(const std::vector<TXRayElement*>& aList)
{
  std::vector<TXRayElement*> result;
  for (auto& e : HardSofts) {
    auto* h = dynamic_cast<TXRHardSoft*>(e.get());
    if (!h || std::find(aList.begin(), aList.end(), h->Master) == aList.end()) continue;
    for (TXRayElement* p : h->points)
      if (p && std::find(result.begin(), result.end(), p) == result.end()) result.push_back(p);
  }
  return result;
}

std::vector<TXRayElement*> TXRayType::GraphicsToMove()
{
  std::vector<TXRayElement*> moved = CollectPoints();
  if (AutoVTO)
    for (TXRayElement* p : CollectHardSoftPoints(moved))
      if (std::find(moved.begin(), moved.end(), p) == moved.end()) moved.push_back(p);
  auto isMoved = [&](TXRayElement* p) {
    // A point owned by a curve is looked up through its Owner, since the moved list holds the
    // curve itself.
    if (auto* owned = dynamic_cast<TXROwnedPoint*>(p)) p = owned->Owner;
    return p && std::find(moved.begin(), moved.end(), p) != moved.end();
  };
  std::vector<TXRayElement*> result;
  for (auto& e : Xgraphics) {
    auto* g = dynamic_cast<TXRPointElement*>(e.get());
    // One moved point is enough for the graphic to be included.
    if (g && std::any_of(g->points.begin(), g->points.end(), isMoved)) result.push_back(e.get());
  }
  return result;
}
