/*
 * Keeps a landmark's coordinates up to date on demand: reading a coordinate or the validity runs
 * calcXY first while FDirty is set. The kind is held as a row index into kDigPointKinds, and that
 * row supplies the captions and the slot types. SetKind therefore drops references that no longer
 * fit and marks the landmark dirty, so the next read computes it by the new kind. Links pairs the
 * references with their keys and flags, taking the slot types from the current row.
 */
#include "document/traced/dig_point.h"

#include "document/elements/element_io.h"
#include "document/traced/dig_point_kinds.h"

int32_t PointExtrasMask = 3;

const char* const kRelocationNames[6] = {"None",    "Direction",   "Repel",
                                         "Attract", "Repel(many)", "Attract(many)"};

TDigPoint::TDigPoint()
{
  SetKind(dk_Normal);
}

double TDigPoint::GetX()
{
  if (FDirty) calcXY();
  return TXRPoint::GetX();
}

double TDigPoint::GetY()
{
  if (FDirty) calcXY();
  return TXRPoint::GetY();
}

double TDigPoint::GetZ()
{
  if (FDirty) calcXY();
  return TXRPoint::GetZ();
}

bool TDigPoint::GetValid()
{
  if (FDirty) calcXY();
  return TXRPoint::GetValid();
}

void TDigPoint::SetZ(double value)
{
  TXRPoint::SetZ(is3D ? value : 0.0);
}

void TDigPoint::SetKind(TDigPointKind tempKind)
{
  if (tempKind == dk_None) return;
  // Rows follow the enumerators without dk_None, so dk_Extreme, value 4, is row 3. A kind added to
  // the enum needs its row at the matching place in the table.
  const int row = static_cast<int>(tempKind) - 1;
  if (tempKind == GetKind()) return;
  const TDigPointKindRow& r = kDigPointKinds[row];
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i] && !FitsSlotType(points[i], r.slots[i])) points[i] = nullptr;
  FDirty = true;
  FKindIdx = row;
}

TDigPointKind TDigPoint::GetKind() const
{
  return kDigPointKinds[FKindIdx].kind;
}
std::string TDigPoint::UserKind() const
{
  return kDigPointKinds[FKindIdx].Caption();
}
std::string TDigPoint::AuxLabels() const
{
  return kDigPointKinds[FKindIdx].AuxLabels();
}
array5ElementType TDigPoint::GetPointsTypes() const
{
  return kDigPointKinds[FKindIdx].slots;
}

bool TDigPoint::RequiresObject() const
{
  const TDigPointKind k = GetKind();
  return k == dk_ObjExtreme || k == dk_ObjRandom || k == dk_ObjAreaCentroid || k == dk_ObjFixed;
}

void TDigPoint::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TDigPoint*>(aElem);
  if (!src) return;
  is3D = src->is3D;
  // Reading the source computes it if it is dirty, so its flag is copied only afterwards.
  SetXYZ(src->GetX(), src->GetY(), src->GetZ());
  SetValid(src->GetValid());
  FDirty = src->FDirty;
  // A change of kind sets FDirty again, so such a copy is recomputed on its next read although the
  // coordinates were just copied.
  SetKind(src->GetKind());
  CopyLinksFrom(*src);
  edgeExtent = src->edgeExtent;
  orientOnly = src->orientOnly;
  edgeAngle = src->edgeAngle;
  edgeTrans = src->edgeTrans;
  lockBias = src->lockBias;
  aux1 = src->aux1;
  aux2 = src->aux2;
  aux3 = src->aux3;
  description = src->description;
}

TElementLinks TDigPoint::Links()
{
  constexpr uint8_t kPasted = lrContained | lrChild;
  const array5ElementType slots = GetPointsTypes();
  TElementLinks links;
  for (size_t i = 0; i < points.size(); ++i)
    links.emplace_back(points[i], slots[i], kSlotLinkKeys[i], lrUsual | lrFollowed);
  links.emplace_back(auxP1, xrAllPoints, "edgeLock dir1", lrUsual);
  links.emplace_back(auxP2, xrAllPoints, "edgeLock dir2", lrUsual);
  links.emplace_back(hintGraphic, xrDrawing, "hintGraphic", lrUsual);
  links.emplace_back(refineP1, IsPointOrOutline, "relocate r1", kPasted);
  links.emplace_back(refineP2, IsPointOrOutline, "relocate r2", kPasted);
  links.emplace_back(symmetryPair, xrAllPoints, "symmetryPair", lrUsual);
  links.emplace_back(surfDir1, xrAllPoints, "surfaceDir p1", 0);
  links.emplace_back(surfDir2, xrAllPoints, "surfaceDir p2", 0);
  return links;
}
