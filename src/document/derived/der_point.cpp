/*
 * Keeps a derived point's kind, slots and parameters, and delays its computation until a
 * coordinate or the validity is read. The getters call EnsureComputed and then answer from the
 * values stored in the base class, while changes of kind or reference only set FDirty. The kind is
 * held as a row of DerivedPointKinds, which also supplies the captions and slot types.
 */
#include "document/derived/der_point.h"

#include "document/derived/der_point_kinds.h"

double TDerPoint::GetX()
{
  EnsureComputed();
  return TXRPoint::GetX();
}

double TDerPoint::GetY()
{
  EnsureComputed();
  return TXRPoint::GetY();
}

double TDerPoint::GetZ()
{
  EnsureComputed();
  return TXRPoint::GetZ();
}

bool TDerPoint::GetValid()
{
  EnsureComputed();
  return StoredValidX() && StoredValidY();
}

void TDerPoint::SetKind(TDerPointKind tempKind)
{
  if (tempKind == ek_None || tempKind == GetKind()) return;
  // ek_None has no row, so rows run one behind the enumeration: ek_Midpoint is 2 and uses row 1.
  // The table must keep the order of the enumeration.
  const int row = static_cast<int>(tempKind) - 1;
  const TDerPointKindRow& r = DerivedPointKinds[row];
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i] && !FitsSlotType(points[i], r.slots[i])) points[i] = nullptr;
  FKindIdx = row;
  FDirty = true;
}

TDerPointKind TDerPoint::GetKind() const
{
  return DerivedPointKinds[FKindIdx].kind;
}
std::string TDerPoint::UserKind() const
{
  return DerivedPointKinds[FKindIdx].Caption();
}
std::string TDerPoint::AuxLabels() const
{
  return DerivedPointKinds[FKindIdx].AuxLabels();
}
array5ElementType TDerPoint::GetPointsTypes() const
{
  return DerivedPointKinds[FKindIdx].slots;
}

int TDerPoint::MaxNumberOfPoints() const
{
  const array5ElementType slots = GetPointsTypes();
  // Searching from the end counts gaps as well: with types in slots 0, 1 and 3 only, the answer is
  // 4.
  for (int i = 5; i > 0; --i)
    if (slots[static_cast<size_t>(i - 1)] != xrNone) return i;
  return 0;
}

void TDerPoint::SetRef(int i, TXRayElement* aXRElem)
{
  points.at(static_cast<size_t>(i)) = aXRElem;
  FDirty = true;
}

void TDerPoint::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TDerPoint*>(aElem);
  if (!src) return;
  // The kind goes first, because Links describes the slots by the current kind.
  SetKind(src->GetKind());
  CopyLinksFrom(*src);
  aux1 = src->aux1;
  aux2 = src->aux2;
  aux3 = src->aux3;
}

TElementLinks TDerPoint::Links()
{
  const array5ElementType slots = GetPointsTypes();
  const size_t used = static_cast<size_t>(MaxNumberOfPoints());
  TElementLinks links;
  for (size_t i = 0; i < points.size(); ++i)
    links.emplace_back(points[i], slots[i], kSlotLinkKeys[i],
                       i < used ? lrUsual | lrFollowed : lrUsual);
  return links;
}
