/*
 * Manages the kind and the reference slots of a measurement variable and copies one variable to
 * another. What a kind needs is looked up through VarKindRow. Changing the kind or a slot sets
 * FDirty, which has the value computed again at the next request.
 */
#include "document/measure/variable.h"

#include "document/elements/xray_point.h"
#include "document/measure/variable_kinds.h"
#include "framework/translation/resource_string.h"

namespace {

// Marks a kind, or a reference slot, that takes its element from the reference dataset.
const ResourceString SReferenceMark{"variable.SReferenceMark", "[R]"};

}  // namespace

TXRVariable::TXRVariable()
{
  points.resize(10);
}

void TXRVariable::SetKind(int tempKind)
{
  // Looked up before anything changes, so an index that raises leaves the variable as it was.
  const TVarKindRow& row = VarKindRow(tempKind);
  if (tempKind != FKind)
    for (size_t i = 0; i < 6; ++i)
      if (points[i] && !FitsSlotType(points[i], row.slots[i])) points[i] = nullptr;
  FKind = tempKind;
  FDirty = true;
}

std::string TXRVariable::StoredKindName() const
{
  return VarKindRow(FKind).storedName;
}

std::string TXRVariable::GetUserKindStr() const
{
  const TVarKindRow& row = VarKindRow(FKind);
  return row.reference ? SReferenceMark.str() + " " + row.caption->str() : row.caption->str();
}

std::string TXRVariable::GetLabel() const
{
  const ResourceString* label = VarKindRow(FKind).auxCaption;
  return label ? label->str() : std::string();
}

std::array<TElementType, 6> TXRVariable::GetPointsTypes() const
{
  return VarKindRow(FKind).slots;
}

// Counts up to the first xrNone: two points followed by xrNone give 2.
int TXRVariable::NumberOfPoints() const
{
  const auto& slots = VarKindRow(FKind).slots;
  for (int i = 0; i < 6; ++i)
    if (slots[static_cast<size_t>(i)] == xrNone) return i;
  return 6;
}

void TXRVariable::SetRef(int i, TXRayElement* aXRElem)
{
  TXRPointElement::SetRef(i, aXRElem);
  FDirty = true;
}

void TXRVariable::SetRefNil(int i)
{
  TXRPointElement::SetRefNil(i);
  FDirty = true;
}

void TXRVariable::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TXRVariable*>(aElem);
  // Copying a variable onto itself would clear the norms before they were read.
  if (!src || src == this) return;
  // Also sets FDirty, which matters because the computed value is not copied.
  SetKind(src->FKind);
  CopyLinksFrom(*src);
  pointFlags = src->pointFlags;
  anchorOffset = src->anchorOffset;
  align = src->align;
  displayMode = src->displayMode;
  showName = src->showName;
  numFormat = src->numFormat;
  textBefore = src->textBefore;
  textAfter = src->textAfter;
  textStyle = src->textStyle;
  aux1 = src->aux1;
  // Each variable owns its norms, so they are duplicated, not shared.
  femaleNormals.clear();
  maleNormals.clear();
  for (const auto& n : src->femaleNormals)
    femaleNormals.push_back(std::make_unique<TNormalValue>(*n));
  for (const auto& n : src->maleNormals) maleNormals.push_back(std::make_unique<TNormalValue>(*n));
}

TElementLinks TXRVariable::Links()
{
  TElementLinks links;
  AppendSlotLinks(links, GetPointsTypes(), lrFollowed);
  links.emplace_back(anchor, xrAllPoints, "anchor pt", lrUsual);
  return links;
}
