#include "document/traced/dig_point.h"

#include <type_traits>

#include "document/traced/dig_point_kinds.h"

const char* const kRelocationNames[6] = {"None",   "Direction",   "Repel",
                                         "Attract", "Repel(many)", "Attract(many)"};

TDigPoint::TDigPoint()
{
  SetKind(dk_Normal);
}

double TDigPoint::GetX()
{
  if (FDirty)
    calcXY();
  return TXRPoint::GetX();
}

double TDigPoint::GetY()
{
  if (FDirty)
    calcXY();
  return TXRPoint::GetY();
}

double TDigPoint::GetZ()
{
  if (FDirty)
    calcXY();
  return TXRPoint::GetZ();
}

bool TDigPoint::GetValid()
{
  if (FDirty)
    calcXY();
  return TXRPoint::GetValid();
}

void TDigPoint::SetZ(double value) { TXRPoint::SetZ(is3D ? value : 0.0); }

void TDigPoint::SetKind(TDigPointKind tempKind)
{
  if (tempKind == dk_None)
    return;
  const int row = static_cast<int>(tempKind) - 1;
  if (tempKind == GetKind())
    return;
  const TDigPointKindRow& r = kDigPointKinds[row];
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i] && !FitsSlotType(points[i], r.slots[i]))
      points[i] = nullptr;
  FDirty = true;
  FKindIdx = row;
}

TDigPointKind TDigPoint::GetKind() const { return kDigPointKinds[FKindIdx].kind; }
std::string TDigPoint::UserKind() const { return kDigPointKinds[FKindIdx].caption; }
std::string TDigPoint::AuxLabels() const { return kDigPointKinds[FKindIdx].auxLabels; }
array5ElementType TDigPoint::GetPointsTypes() const { return kDigPointKinds[FKindIdx].slots; }

bool TDigPoint::RequiresObject() const
{
  const TDigPointKind k = GetKind();
  return k == dk_ObjExtreme || k == dk_ObjRandom || k == dk_ObjAreaCentroid || k == dk_ObjFixed;
}

void TDigPoint::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TDigPoint*>(aElem);
  if (!src)
    return;
  is3D = src->is3D;
  SetXYZ(src->GetX(), src->GetY(), src->GetZ());
  SetValid(src->GetValid());
  FDirty = src->FDirty;
  SetKind(src->GetKind());
  points = src->points;
  edgeExtent = src->edgeExtent;
  orientOnly = src->orientOnly;
  edgeAngle = src->edgeAngle;
  edgeTrans = src->edgeTrans;
  lockBias = src->lockBias;
  auxP1 = src->auxP1;
  auxP2 = src->auxP2;
  aux1 = src->aux1;
  aux2 = src->aux2;
  aux3 = src->aux3;
  description = src->description;
  hintGraphic = src->hintGraphic;
  symmetryPair = src->symmetryPair;
}

bool TDigPoint::ContainsElem(const TXRayElement* aElem) const
{
  for (TXRayElement* p : points)
    if (p && p == aElem)
      return true;
  const TXRayElement* others[] = {auxP1, auxP2, hintGraphic, refineP1, refineP2, symmetryPair};
  for (const TXRayElement* e : others)
    if (e && e == aElem)
      return true;
  return false;
}

TXRayElemArray TDigPoint::ChildElements() const
{
  TXRayElemArray result;
  for (TXRayElement* p : points)
    if (p)
      result.push_back(p);
  TXRayElement* others[] = {auxP1, auxP2, hintGraphic, refineP1, refineP2, symmetryPair};
  for (TXRayElement* e : others)
    if (e)
      result.push_back(e);
  return result;
}

void TDigPoint::ToChildElements(const TXRayElemArray& theChildren)
{
  size_t k = 0;
  for (TXRayElement*& p : points)
    if (p)
      p = theChildren.at(k++);
  auto next = [&](auto*& field) {
    if (field)
      field = dynamic_cast<std::remove_reference_t<decltype(field)>>(theChildren.at(k++));
  };
  next(auxP1);
  next(auxP2);
  next(hintGraphic);
  if (!FitsSlotType(hintGraphic, xrDrawing))
    hintGraphic = nullptr;
  next(refineP1);
  next(refineP2);
  next(symmetryPair);
}

void TDigPoint::SelfReferenceTargets(std::vector<const TXRayElement*>& targets) const
{
  for (TXRayElement* p : points)
    if (p)
      targets.push_back(p);
}
