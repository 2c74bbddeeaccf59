/*
 * Defines the kinds of orientation and decides whether one has the references it needs. The kind
 * number is an index shared by both tables and by the comparisons with FKind, here and in
 * Movements, so a row cannot be moved or inserted without changing them all.
 */
#include "document/analysis/xr_orient.h"

#include "document/elements/area_protocol.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "framework/translation/resource_string.h"

namespace {

const ResourceString SAngleLabels{"xr_orient.SAngleLabels", "&Angle:|"};
const ResourceString SHotZoneLabels{"xr_orient.SHotZoneLabels", "|&Hot zone (mm):"};

// The stored names are keys in template files, so changing one stops existing files from matching
// it.
constexpr TSlotKindRow kOrientKinds[] = {
    {"Set Horizontal"},
    {"Set Vertical"},
    {"Set to Angle"},
    {"Fix on Points"},
    {"Best Fit"},
    {"<Align to Image>"},
};
constexpr TElementType P = xrAllPoints;
// Row i belongs to kind i, and xrNone ends the slots in use: kind 3 uses four and kind 0 two.
constexpr array4ElementType kOrientSlots[] = {
    {P, P, xrNone, xrNone},
    {P, P, xrNone, xrNone},
    {P, P, xrNone, xrNone},
    {P, P, P, P},
    {xrDrawing, xrDrawing, xrNone, xrNone},
    {P, P, xrDrawing, xrDrawing},
};

}  // namespace

std::span<const TSlotKindRow> TXROrient::KindRows() const
{
  return kOrientKinds;
}
std::span<const array4ElementType> TXROrient::KindSlots() const
{
  return kOrientSlots;
}

// The bar separates the captions of two parameters; an empty side means that the kind shows no
// caption there.
std::string TXROrient::AuxLabels() const
{
  if (FKind == 2) return SAngleLabels.str();
  if (FKind == 5) return SHotZoneLabels.str();
  return "|";
}

bool TXROrient::ValidPoints(TElementHost* aR)
{
  if (aR) aR->TransferTo();
  const int n = NumberOfPoints();
  for (int i = 0; i < n; ++i)
    if (!points[static_cast<size_t>(i)]) return false;
  // This kind needs only filled slots; the points in them may still be invalid.
  if (FKind == 5) return true;
  if (FKind == 4) {
    auto* g1 = dynamic_cast<TXRGraphic*>(points[0]);
    auto* g2 = dynamic_cast<TXRGraphic*>(points[1]);
    // Movements pairs the drawings' points in order, so both need all points valid and equal
    // counts.
    return g1 && g2 && g1->AllPointsValidEx() && g2->AllPointsValidEx() &&
           g1->points.size() == g2->points.size();
  }
  for (int i = 0; i < n; ++i) {
    auto* p = dynamic_cast<TXRPoint*>(points[static_cast<size_t>(i)]);
    if (!p || !p->GetValid()) return false;
  }
  return true;
}

void TXROrient::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TXROrient*>(aElem);
  if (!src || src == this) return;
  CopySlotsFrom(*src);
  aux1 = src->aux1;
  aux2 = src->aux2;
  affectFl = src->affectFl;
}

TElementLinks TXROrient::Links()
{
  TElementLinks links = TXRSlotKindElement::Links();
  // The area is linked after the slots whatever the kind, so it takes part in the same link
  // handling.
  links.emplace_back(affectArea, xrArea, "affect area", lrUsual | lrRequired);
  return links;
}
