/*
 * Answers questions about a template drawing from its row in kGraphicKinds, turns its style fields
 * into a pen and brush, and resolves its references into points. FKind is the row index, and the
 * row's connected type tells whether the entries of points are handled as points, PCA elements or
 * traced curves. SetKind keeps that index in range and the references in step with it.
 * ValidPointsOnlyEx flattens the references into borrowed point pointers, while
 * GrPointsForActiveShape and PointsForMorph build new objects that the caller owns.
 */
#include "document/measure/drawing.h"

#include <stdexcept>

#include "document/elements/tracing_units.h"
#include "document/measure/drawing_kinds.h"
#include "document/measure/shape_model.h"
#include "document/measure/variable.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"

namespace {

bool HasText(const char* s)
{
  return s && *s;
}

// Counts only the slots with text, so a kind without named roles gives 0. The row is not checked
// here and must be 0 to 31.
int SlotCount(int row)
{
  int n = 0;
  for (const char* s : kGraphicKinds[row].slots)
    if (HasText(s)) ++n;
  return n;
}

// The stored colour has red in its low byte and the result has blue there, so the two outer bytes
// swap and green stays. For example 0x0000FF becomes 0xFFFF0000, opaque red. The top byte of the
// stored colour is ignored.
uint32_t Argb(int32_t color, uint32_t alpha = 255)
{
  const auto c = static_cast<uint32_t>(color);
  return (alpha << 24) | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace

TXRGraphic::TXRGraphic() : penWidth(static_cast<float>(CoordUnitsPerLengthUnit)) {}

// The other methods index the table with FKind unchecked and rely on the range kept here.
void TXRGraphic::SetKind(int tempKind)
{
  if (tempKind < 0) return;
  if (tempKind > 31) throw std::out_of_range("Drawing kind out of range.");
  // Both comparisons need the old kind, so FKind is assigned last. References of the old connected
  // type would fail the casts made for the new one.
  if (kGraphicKinds[tempKind].connects != kGraphicKinds[FKind].connects) points.clear();
  // With named slots the position of an entry tells its role, so a null entry holds a place.
  // Without slots there is no place to hold.
  if (SlotCount(FKind) > 0 && SlotCount(tempKind) == 0) std::erase(points, nullptr);
  FKind = tempKind;
}

std::string TXRGraphic::GetUserKindStr() const
{
  return GraphicKindText(kGraphicKinds[FKind].caption);
}
TElementType TXRGraphic::GetPointsType() const
{
  return kGraphicKinds[FKind].connects;
}
int TXRGraphic::HasAux() const
{
  return kGraphicKinds[FKind].flags;
}
int TXRGraphic::MinNumPoints() const
{
  return kGraphicKinds[FKind].minRefs;
}

std::string TXRGraphic::AuxLbl(int idx) const
{
  if (idx == 1) return GraphicKindText(kGraphicKinds[FKind].aux1Caption);
  if (idx == 2) return GraphicKindText(kGraphicKinds[FKind].aux2Caption);
  return {};
}

std::vector<std::string> TXRGraphic::TemplateStrings() const
{
  std::vector<std::string> result;
  for (const char* s : kGraphicKinds[FKind].slots)
    if (HasText(s)) result.push_back(GraphicKindText(s));
  return result;
}

void TXRGraphic::OptionsStrings(std::string& theHeader, std::vector<std::string>& theStr) const
{
  theHeader.clear();
  theStr.clear();
  const TGraphicKindRow& row = kGraphicKinds[FKind];
  if (!HasText(row.optionHeader)) return;
  theHeader = GraphicKindText(row.optionHeader);
  for (const char* s : row.options)
    if (HasText(s)) theStr.push_back(GraphicKindText(s));
}

TGraphicInfo TXRGraphic::GraphicInfo() const
{
  // Checked before the cast to 16 bits, which would otherwise wrap: 65536 would become pattern 0
  // without notice.
  if (penDashPattern < 0 || penDashPattern > 0xFFFF)
    throw std::out_of_range("Dash pattern does not fit 16 bits.");
  TGraphicInfo info;
  info.penColor = Argb(color);
  info.penType = 0;
  info.penWidth = penWidth;
  info.penUnits = penUnits;
  info.penDashStyle = style;
  info.penDashFactor = static_cast<float>(penDashFactor);
  info.penDashPattern = static_cast<uint16_t>(penDashPattern);
  info.isFlat = option1 == 1;
  // In the order of TBrushStyle from bsHorizontal on, because fillStyle picks the entry by
  // subtraction: bsCross is 6, 6 - 2 = 4, HatchStyleCross. A change to either order must be made
  // in both.
  static constexpr HatchStyle kHatches[] = {HatchStyleHorizontal,      HatchStyleVertical,
                                            HatchStyleForwardDiagonal, HatchStyleBackwardDiagonal,
                                            HatchStyleCross,           HatchStyleDiagonalCross};
  if (fillStyle == bsSolid) {
    info.isFilled = true;
    info.brushType = BrushTypeSolidColor;
    info.brushColor = Argb(fillColor);
  } else if (fillStyle == bsClear || fillStyle > bsDiagCross) {
    // Styles beyond the hatches (possible from XML) draw unfilled.
    info.isFilled = false;
    info.brushType = BrushTypeSolidColor;
    info.brushColor = Argb(fillColor, 0);
  } else {
    info.isFilled = true;
    info.brushType = BrushTypeHatchFill;
    info.brushColor = Argb(fillColor);
    // The colour between the hatch lines: opaque white with fillMode, otherwise white with alpha
    // 0, so that what lies beneath shows through.
    info.brushBackColor = fillMode ? 0xFFFFFFFFu : 0x00FFFFFFu;
    info.hatchStyle = kHatches[fillStyle - bsHorizontal];
  }
  return info;
}

// Counts the points behind PCA elements and curves rather than the references themselves, whether
// or not they are valid. Null entries and entries of the wrong type add nothing.
int TXRGraphic::NumberOfPointsDeep() const
{
  int n = 0;
  for (TXRayElement* e : points) {
    if (UsesPCA()) {
      if (auto* pca = dynamic_cast<TXRPCA*>(e)) n += static_cast<int>(pca->points.size());
    } else if (UsesCurve()) {
      if (auto* c = dynamic_cast<TDigSnake*>(e)) n += static_cast<int>(c->activePoints.size());
    } else if (e) {
      ++n;
    }
  }
  return n;
}

bool TXRGraphic::AllPointsValidEx() const
{
  // Curves are not examined, so callers get true even when a curve has invalid points.
  // ValidPointsOnlyEx still filters those out.
  if (UsesCurve()) return true;
  // A null entry fails the cast and makes the answer false, while an empty list gives true.
  for (TXRayElement* e : points) {
    if (UsesPCA()) {
      auto* pca = dynamic_cast<TXRPCA*>(e);
      if (!pca || !pca->AllPointsValid()) return false;
    } else {
      auto* p = dynamic_cast<TXRPoint*>(e);
      if (!p || !p->GetValid()) return false;
    }
  }
  return true;
}

// Goes by the type of each element, not by the kind, and keeps the order of the references. Null
// entries match no cast and drop out. The pointers still belong to their elements.
std::vector<TXRPoint*> TXRGraphic::ValidPointsOnlyEx() const
{
  std::vector<TXRPoint*> result;
  for (TXRayElement* e : points) {
    if (auto* pca = dynamic_cast<TXRPCA*>(e)) {
      for (TXRPoint* p : pca->ValidPointsOnlyPCA()) result.push_back(p);
    } else if (auto* c = dynamic_cast<TDigSnake*>(e)) {
      for (TXROwnedPoint* p : c->activePoints)
        if (p->GetValid()) result.push_back(p);
    } else if (auto* p = dynamic_cast<TXRPoint*>(e); p && p->GetValid()) {
      result.push_back(p);
    }
  }
  return result;
}

// Entries that are points but not TDigPoint are left out, unlike in ValidPointsOnlyEx.
std::vector<TXRPoint*> TXRGraphic::ValidDigPointsOnly() const
{
  std::vector<TXRPoint*> result;
  if (UsesCurve() || UsesPCA()) return result;
  for (TXRayElement* e : points)
    if (auto* p = dynamic_cast<TDigPoint*>(e); p && p->GetValid()) result.push_back(p);
  return result;
}

// Appends to aList without clearing it, so several drawings can be gathered in one list. Points
// are taken without a validity check.
void TXRGraphic::AllPointsDeep(std::vector<TXRPoint*>& aList) const
{
  for (TXRayElement* e : points) {
    if (auto* pca = dynamic_cast<TXRPCA*>(e)) {
      pca->AllPointsList(aList);
    } else if (auto* c = dynamic_cast<TDigSnake*>(e)) {
      aList.insert(aList.end(), c->activePoints.begin(), c->activePoints.end());
    } else if (auto* p = dynamic_cast<TXRPoint*>(e)) {
      aList.push_back(p);
    }
  }
}

void TXRGraphic::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TXRGraphic*>(aElem);
  if (!src) return;
  // Comes before the links because SetKind can empty points, and because Links gives the type of
  // points by the current kind.
  SetKind(src->GetKind());
  CopyLinksFrom(*src);
  drawOption = src->drawOption;
  color = src->color;
  fillColor = src->fillColor;
  style = src->style;
  fillStyle = src->fillStyle;
  fillMode = src->fillMode;
  penWidth = src->penWidth;
  aux1 = src->aux1;
  aux2 = src->aux2;
  auxTxt = src->auxTxt;
  morphing = src->morphing;
  markerType = src->markerType;
  option1 = src->option1;
  penDashFactor = src->penDashFactor;
  penDashPattern = src->penDashPattern;
  penUnits = src->penUnits;
}

// The link names are the keys the reading code passes to KeepLinkNumbers and ReadTextLink, so both
// sides have to change together.
TElementLinks TXRGraphic::Links()
{
  return {{points, GetPointsType(), "points", lrUsual | lrFollowed | lrTolerant},
          {linkVar, xrVariable, "pen link", lrUsual | lrTolerant},
          {fillLinkVar, xrVariable, "fill link", lrUsual | lrTolerant}};
}

int32_t MorphQuality = 0;
int32_t WarpFunction = 2;

namespace {

// One sample per valid reference, consecutive equal x and y dropped, in the plane;
// a ring's ends point at each other.
TLinkedPointList LineSamples(const std::vector<TXRPoint*>& refs, bool ring)
{
  TLinkedPointList list;
  for (TXRPoint* r : refs) {
    const double x = r->GetX(), y = r->GetY();
    if (!list.empty() && list.back()->GetX() == x && list.back()->GetY() == y) continue;
    auto p = std::make_unique<TLinkedPoint>();
    p->SetXYZ(x, y, 0);
    // Neighbours are stored as offsets from the entry's own index, not as absolute indices.
    p->preIdx = -1;
    p->postIdx = 1;
    list.push_back(std::move(p));
  }
  if (!list.empty()) {
    const int count = static_cast<int>(list.size());
    // An offset of 0 marks an open end. In a ring of four the first entry gets 3 (0 + 3 = 3) and
    // the last gets -3 (3 - 3 = 0).
    list.front()->preIdx = ring ? count - 1 : 0;
    list.back()->postIdx = ring ? 1 - count : 0;
  }
  return list;
}

TSplinePoints SplineSamples(const std::vector<TXRPoint*>& refs, int step)
{
  TPolySpline spline;
  spline.vertices = SplineVerticesOf(refs);
  T1DIntegerArray noSegments;
  return spline.SplinePointsCombi(step, noSegments);
}

std::unique_ptr<TXRPoint> CopyOf(TXRPoint* p)
{
  return TXRPoint::Build3D(p->GetX(), p->GetY(), p->GetZ());
}

}  // namespace

TLinkedPointList TXRGraphic::GrPointsForActiveShape(int aStep) const
{
  switch (GetGraphicKind()) {
    case gk_Line:
    case gk_LineNoBreaks: return LineSamples(ValidPointsOnlyEx(), false);
    case gk_Polygon: return LineSamples(ValidPointsOnlyEx(), true);
    case gk_Spline:
      // An invalid point turns this kind into straight samples through the valid points. The other
      // spline kinds leave invalid points out and still run a spline through the rest.
      if (!AllPointsValidEx()) return LineSamples(ValidPointsOnlyEx(), false);
      [[fallthrough]];
    case gk_SplineNoBreaks:
    case gk_SplineClosed:
    case gk_SplineCyclic: return LinkedPointsOf(SplineSamples(ValidPointsOnlyEx(), aStep));
    case gk_SnakeCurve: {
      TLinkedPointList all;
      for (TXRayElement* e : points)
        if (auto* c = dynamic_cast<TDigSnake*>(e)) {
          TLinkedPointList own = c->PointsForActiveShape(aStep);
          // Entries move over unchanged, which works only while their neighbour offsets are
          // relative, as in LineSamples.
          for (auto& p : own) all.push_back(std::move(p));
        }
      return all;
    }
    default: return {};
  }
}

std::vector<std::unique_ptr<TXRPoint>> TXRGraphic::PointsForMorph() const
{
  std::vector<std::unique_ptr<TXRPoint>> result;
  if (!CanMorph()) return result;
  const TGraphicKind kind = GetGraphicKind();
  if (kind == gk_LinePairs) {
    // Takes references two by two and skips a pair whole when either point is missing or invalid.
    // A last odd reference is unused: five references give pairs 0-1 and 2-3. The null after each
    // pair keeps it from joining the next.
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
      auto* a = dynamic_cast<TXRPoint*>(points[i]);
      auto* b = dynamic_cast<TXRPoint*>(points[i + 1]);
      if (a && b && a->GetValid() && b->GetValid()) {
        result.push_back(CopyOf(a));
        result.push_back(CopyOf(b));
        result.push_back(nullptr);
      }
    }
    return result;
  }
  const bool isSpline = kind >= gk_Spline && kind <= gk_SplineCyclic;
  // Sampled splines need quality 2 and a warp function other than 3, and gk_Spline also needs
  // every point valid. Otherwise splines fall through to the loop below and give their reference
  // points.
  if (isSpline && (kind != gk_Spline || AllPointsValidEx()) && MorphQuality >= 2 &&
      WarpFunction != 3) {
    for (const TSplinePoint& s : SplineSamples(ValidPointsOnlyEx(), -5))
      result.push_back(TXRPoint::Build3D(s.x, s.y, s.z));
    if (kind == gk_SplineClosed && !result.empty()) result.push_back(CopyOf(result.front().get()));
    return result;
  }
  // For these kinds an invalid point splits the polyline: valid, invalid, valid gives point, null,
  // point. For gk_LineNoBreaks and gk_Polygon it is skipped and its neighbours join. A null
  // reference never makes a break.
  const bool breaks = isSpline || kind == gk_Line;
  for (TXRayElement* e : points) {
    if (!e) continue;
    auto* p = dynamic_cast<TXRPoint*>(e);
    if (p && p->GetValid())
      result.push_back(CopyOf(p));
    else if (breaks)
      result.push_back(nullptr);
  }
  // Repeats the first point to close the ring. The front cannot be null here, because a polygon
  // adds no breaks.
  if (kind == gk_Polygon && !result.empty()) result.push_back(CopyOf(result.front().get()));
  return result;
}
