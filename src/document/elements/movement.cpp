/*
 * Builds, merges, applies and reverses the movements of a tracing. Each movement carries a 4x4
 * matrix in which points are row vectors, so the left factor of a product acts first and the shift
 * sits in entries 12 to 14. RedoAndKeep applies a movement and records it in the tracing's
 * TotalUndo through CopyToChild, which may merge it with the latest record; Undo applies the
 * inverse matrix and Redo the matrix itself. A movement keeps its own list of elements, which
 * stands in for the tracing's selection while it runs. All live movements are registered so that
 * deleted elements can be cleared from them.
 */
#include "document/elements/movement.h"

#include <algorithm>
#include <cmath>

#include "document/elements/area_protocol.h"
#include "document/elements/tracing_units.h"
#include "document/elements/xray_point.h"
#include "document/patient/patient.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "math/text/text_helpers.h"

// When set, a movement acts on the elements it was recorded with; otherwise on whatever is
// selected at the time.
bool MoveOriginalAreas = true;
// Lets CopyToChild merge a movement into the latest record instead of adding another.
bool CompileMovements = true;
// When set, a whole-object movement reaches the other records of the lock group only in their
// selected areas.
bool LockedDatasetSelectedArea = false;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The descriptions of movements shown in the movements window and the Undo command.
const ResourceString SMoveAllPoints{"movement.SMoveAllPoints", "<All Points>"};
const ResourceString SMoveCurrent{"movement.SMoveCurrent", "- Current -"};
const ResourceString SMoveUnknown{"movement.SMoveUnknown", "<unknown>"};
const ResourceString SMoveTranslate{"movement.SMoveTranslate",
                                    "Translate: dx: %.3g, dy: %.3g, dz: %.3g: %s"};
const ResourceString SMoveRotate{"movement.SMoveRotate",
                                 "Rotate: angle: %.3g, centre at: %.4g, %.4g: %s"};
const ResourceString SMoveFlipV{"movement.SMoveFlipV", "Flip Vertical: %s"};
const ResourceString SMoveFlipH{"movement.SMoveFlipH", "Flip Horizontal: %s"};
const ResourceString SMoveFlipZ{"movement.SMoveFlipZ", "Flip Depth (Z): %s"};
const ResourceString SMoveScale{"movement.SMoveScale", "Scale: sx: %.3g, sy: %.3g, sz: %.3g: %s"};
const ResourceString SMoveSnapshot{"movement.SMoveSnapshot", "Complex movement: %s"};

// Never destroyed, like the list of live tracings: templates freed while the program
// ends still clear their elements out of the movements.
std::vector<TMovement*>& Live()
{
  static auto* live = new std::vector<TMovement*>;
  return *live;
}

// Copies the list of pointers, not the elements. The movement needs a list of its own, because
// AreaSwap clears the selection before refilling it from that list. Null stays null and stands for
// all points.
std::unique_ptr<TMoveArea> CopyArea(const TMoveArea* aArea)
{
  return aArea ? std::make_unique<TMoveArea>(*aArea) : nullptr;
}

// Carries over the validity of each coordinate as well as its value, so a coordinate that is
// missing in a snapshot is also missing in the copy.
std::unique_ptr<TXRPoint> PointCopy(const TXRPoint& p)
{
  auto q = TXRPoint::Build3D(p.StoredX(), p.StoredY(), p.StoredZ());
  if (!p.StoredValidX()) q->InvalidateX();
  if (!p.StoredValidY()) q->InvalidateY();
  if (!p.StoredValidZ()) q->InvalidateZ();
  return q;
}

// Exact comparison without tolerance: rotations merge only when their centres and axes hold
// identical numbers.
bool SameXYZ(const TXRPoint& a, const TXRPoint& b)
{
  return a.StoredX() == b.StoredX() && a.StoredY() == b.StoredY() && a.StoredZ() == b.StoredZ();
}

// Two rotations about the same axis direction turn about the same line when their
// centres agree in x and y and, unless that axis is the z axis (along which the
// centres may then differ), in z.
bool SameRotationLine(const TMovement& a, const TMovement& b)
{
  if (!SameXYZ(*a.secondRotPt, *b.secondRotPt)) return false;
  if (a.rotationPt->StoredX() != b.rotationPt->StoredX() ||
      a.rotationPt->StoredY() != b.rotationPt->StoredY())
    return false;
  const TXRPoint& axis = *a.secondRotPt;
  const bool alongZ = axis.StoredX() == 0 && axis.StoredY() == 0 && axis.StoredZ() != 0;
  return alongZ || a.rotationPt->StoredZ() == b.rotationPt->StoredZ();
}

bool IsWholeObject(TMovementType t)
{
  return t == mTransAll || t == mRotAll || t == mFlipVAll || t == mFlipHAll || t == mFlipZAll;
}

// Gives the selection-only counterpart of a whole-object type. RedoAndKeep records it for lock
// group members that move only their selection, so that undoing such a record does not move the
// whole member.
TMovementType AreaTypeOf(TMovementType t)
{
  switch (t) {
    case mTransAll: return mTrans;
    case mRotAll: return mRot;
    case mFlipVAll: return mFlipV;
    case mFlipHAll: return mFlipH;
    case mFlipZAll: return mFlipZ;
    default: return t;
  }
}

// The other records of aChild's patient in its non-zero lock group.
std::vector<TRadChild*> LockMembers(const TRadChild& aChild)
{
  std::vector<TRadChild*> members;
  // Group 0 means not locked, so records in it are not tied to one another.
  if (!aChild.parent || aChild.lockGroup == 0) return members;
  for (const auto& c : aChild.parent->Children)
    if (c.get() != &aChild && c->lockGroup == aChild.lockGroup) members.push_back(c.get());
  return members;
}

// Puts the movement's own area in place of a tracing's selection while it lives.
class AreaSwap {
public:
  AreaSwap(TRadChild& aChild, const TMoveArea* area)
  {
    auto* host = dynamic_cast<TElementHost*>(&aChild);
    selection_ = host ? host->SelectedArea() : nullptr;
    // With no selection there is nothing to replace, and the destructor checks the same pointer
    // before restoring.
    if (!selection_) return;
    saved_ = *selection_;
    if (MoveOriginalAreas && area) {
      selection_->clear();
      for (TXRayElement* e : *area)
        if (e) selection_->push_back(e);
    }
  }
  ~AreaSwap()
  {
    // Runs at the end of the scope, also when an exception leaves it, so the user's selection
    // comes back however the movement ends.
    if (selection_) *selection_ = saved_;
  }

private:
  std::vector<TXRayElement*>* selection_;
  std::vector<TXRayElement*> saved_;
};

}  // namespace

TMovement::TMovement()
    : rotationPt(TXRPoint::Build3D(0, 0, 0)),
      secondRotPt(TXRPoint::Build3D(0, 0, 0)),
      theMatrix(MatrixIdentity4x4D())
{
  // Registration must be matched by the removal in the destructor, or ElementDeleted would reach
  // into a freed movement.
  Live().push_back(this);
}

TMovement::~TMovement()
{
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Entries are nulled rather than erased, so the other elements keep their positions and AsString
// can show the lost one as unknown.
void TMovement::ElementDeleted(const TXRayElement* aElem)
{
  for (TMovement* m : Live())
    if (m->theArea)
      for (TXRayElement*& e : *m->theArea)
        if (e == aElem) e = nullptr;
}

std::unique_ptr<TMovement> TMovement::BuildGeneric(TMovementType aType, const TMoveArea* aArea)
{
  auto m = std::make_unique<TMovement>();
  m->moveType = aType;
  m->theArea = CopyArea(aArea);
  return m;
}

// The area stays null and the matrix is the identity; the movement's effect lies in undoPList and
// redoPList, which are empty until filled.
std::unique_ptr<TMovement> TMovement::BuildSnapshot(TMovementType aType)
{
  return BuildGeneric(aType, nullptr);
}

// Points are duplicated, so the copy shares none of them with the source. snapshotsBefore is not
// copied, because it depends on the stack the copy goes to; CopyToChild sets it.
std::unique_ptr<TMovement> TMovement::BuildCopy(const TMovement& aMov)
{
  auto m = BuildGeneric(aMov.moveType, aMov.theArea.get());
  for (const auto& p : aMov.undoPList) m->undoPList.push_back(PointCopy(*p));
  for (const auto& p : aMov.redoPList) m->redoPList.push_back(PointCopy(*p));
  m->theMatrix = aMov.theMatrix;
  m->dx = aMov.dx;
  m->dy = aMov.dy;
  m->dz = aMov.dz;
  m->dtheta = aMov.dtheta;
  m->rotationPt->SetXYZ(aMov.rotationPt->StoredX(), aMov.rotationPt->StoredY(),
                        aMov.rotationPt->StoredZ());
  m->secondRotPt->SetXYZ(aMov.secondRotPt->StoredX(), aMov.secondRotPt->StoredY(),
                         aMov.secondRotPt->StoredZ());
  return m;
}

std::unique_ptr<TMovement> TMovement::BuildFlip(TMovementType aType, const TMoveArea* aArea,
                                                int32_t plane, float delta)
{
  auto m = BuildGeneric(aType, aArea);
  // Mirrors one coordinate at delta: with plane 0 and delta 10, x = 3 becomes -3 + 20 = 17.
  // Entries 0, 5 and 10 are the diagonal. Any other plane leaves the identity, so nothing moves.
  if (plane >= 0 && plane <= 2) {
    m->theMatrix[size_t(5 * plane)] = -1;
    m->theMatrix[size_t(12 + plane)] = 2.0 * delta;
  }
  return m;
}

std::unique_ptr<TMovement> TMovement::BuildScale(TMovementType aType, const TMoveArea* aArea,
                                                 double sx, double sy, double sz, double x,
                                                 double y, double z)
{
  auto m = BuildGeneric(aType, aArea);
  // A zero factor would make the matrix impossible to invert for Undo, so the identity is kept
  // instead.
  if (sx != 0 && sy != 0 && sz != 0) {
    TMatrix4d s = MatrixIdentity4x4D();
    s[0] = sx;
    s[5] = sy;
    s[10] = sz;
    s[12] = x;
    s[13] = y;
    s[14] = z;
    TMatrix4d t = MatrixIdentity4x4D();
    t[12] = -x;
    t[13] = -y;
    t[14] = -z;
    // Shifts the centre to the origin, then scales and shifts back: factor 2 about x = 10 takes 13
    // to 3 * 2 + 10 = 16.
    m->theMatrix = MatrixMultiply4x4D(t, s);
    // For scales dx holds the x factor, not a distance; IsZero compares it with 1.
    m->dx = sx;
  }
  return m;
}

std::unique_ptr<TMovement> TMovement::BuildTranslation(TMovementType aType, const TMoveArea* aArea,
                                                       double x, double y, double z)
{
  auto m = BuildGeneric(aType, aArea);
  m->theMatrix[12] = x;
  m->theMatrix[13] = y;
  m->theMatrix[14] = z;
  // The shift is kept beside the matrix because IsZero and TXRHardSoft::MovementFor read it from
  // these fields.
  m->dx = x;
  m->dy = y;
  m->dz = z;
  return m;
}

// Moves the centre to the origin, turns the axis onto z, rotates by theta and undoes the first two
// steps. With centre (10, 0, 0), axis direction (0, 0, 1) and a quarter turn, (11, 0, 0) goes to
// (10, 1, 0).
std::unique_ptr<TMovement> TMovement::BuildRotation(TMovementType aType, const TMoveArea* aArea,
                                                    const TRotationSpec& spec)
{
  const auto [x, y, z] = spec.centre;
  const auto [cx, cy, cz] = spec.axis;
  const double theta = spec.theta;
  const bool cosFlag = spec.axisIsDirection;
  // The type is set only at the end, so an axis of zero length returns an mNone movement with the
  // identity matrix, which Apply ignores.
  auto m = BuildGeneric(mNone, aArea);
  double a = cosFlag ? cx : cx - x, b = cosFlag ? cy : cy - y, c = cosFlag ? cz : cz - z;
  const double len = double(float(std::sqrt(a * a + b * b + c * c)));
  if (len == 0) return m;
  // Two points give a difference that must be scaled to length 1. A direction is used as it
  // stands, so the caller has to pass a unit vector; otherwise the matrices below would not be
  // pure rotations.
  if (!cosFlag) {
    a /= len;
    b /= len;
    c /= len;
  }
  const double d = double(float(std::sqrt(b * b + c * c)));
  TMatrix4d T = MatrixIdentity4x4D();
  T[12] = -x;
  T[13] = -y;
  T[14] = -z;
  TMatrix4d Rx = MatrixIdentity4x4D();
  // Turns the axis about x until its y part is zero and its z part is d. When d is 0 the axis
  // already lies along x, and dividing by d must be avoided.
  if (d != 0) {
    Rx[5] = c / d;
    Rx[6] = b / d;
    Rx[9] = -b / d;
    Rx[10] = c / d;
  }
  TMatrix4d Ry = MatrixIdentity4x4D();
  // Brings the axis (a, 0, d) onto z: x becomes a * d - d * a = 0 and z becomes a * a + d * d = 1.
  Ry[0] = d;
  Ry[2] = a;
  Ry[8] = -a;
  Ry[10] = d;
  const TMatrix4d P = MatrixMultiply4x4D(MatrixMultiply4x4D(T, Rx), Ry);
  TMatrix4d Rz = MatrixIdentity4x4D();
  Rz[0] = std::cos(theta);
  Rz[1] = std::sin(theta);
  Rz[4] = -std::sin(theta);
  Rz[5] = std::cos(theta);
  TMatrix4d Q = MatrixIdentity4x4D();
  // P's rotation part is orthogonal, so its transpose is its inverse; with the centre as shift, Q
  // undoes P exactly up to rounding.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) Q[size_t(4 * r + k)] = P[size_t(4 * k + r)];
  Q[12] = x;
  Q[13] = y;
  Q[14] = z;
  m->theMatrix = MatrixMultiply4x4D(MatrixMultiply4x4D(P, Rz), Q);
  m->moveType = aType;
  m->dtheta = theta;
  m->rotationPt->SetXYZ(x, y, z);
  // Stores the unit direction even when a second point was given, which lets SameRotationLine
  // compare axes and lets the rotation be rebuilt with axisIsDirection.
  m->secondRotPt->SetXYZ(a, b, c);
  return m;
}

std::unique_ptr<TMovement> TMovement::BuildComplexAxisAlignedRotation(TMovementType aType,
                                                                      const TMoveArea* aArea,
                                                                      float x, float y, float z,
                                                                      float thetaX, float thetaY,
                                                                      float thetaZ)
{
  auto m = BuildGeneric(aType, aArea);
  m->theMatrix = MatrixRotationEulerAbout4x4D(thetaX, thetaY, thetaZ, x, y, z);
  // Only the z angle is kept as a number and secondRotPt stays at the origin; the full turn is in
  // the matrix.
  m->dtheta = thetaZ;
  m->rotationPt->SetXYZ(x, y, z);
  return m;
}

// Creating the list narrows a movement of all points to the listed ones, even if both arguments
// are null and it stays empty. Duplicates are kept. aArea must not be this movement's own theArea,
// since the insertion would invalidate the range being read.
void TMovement::AddToArea(const TMoveArea* aArea, TXRPoint* aPt)
{
  if (!theArea) theArea = std::make_unique<TMoveArea>();
  if (aArea) theArea->insert(theArea->end(), aArea->begin(), aArea->end());
  if (aPt) theArea->push_back(aPt);
}

std::string TMovement::AsString(int32_t LengthFlag)
{
  std::string area;
  if (!theArea) {
    area = SMoveAllPoints.str();
  } else if (!MoveOriginalAreas) {
    // With MoveOriginalAreas off the recorded elements are not the ones that would move, so they
    // are not named.
    area = SMoveCurrent.str();
  } else {
    for (size_t i = 0; i < theArea->size(); ++i) {
      TXRayElement*& e = (*theArea)[i];
      if (e && !dynamic_cast<TXRPoint*>(e) && e->ElementType() != xrDigSnake &&
          !dynamic_cast<TArea*>(e))
        e = nullptr;
      if (i > 0) area += ", ";
      area += e ? e->name : SMoveUnknown.str();
    }
  }
  // The numbers shown come from the matrix. At 100 coordinate units per length unit a shift of 250
  // reads 2.5, and an angle of pi / 2 reads 90.
  const TMatrixComponents c = MatrixDecompose4x4D(theMatrix);
  const double unit = CoordUnitsPerLengthUnit;
  std::string text;
  switch (moveType) {
    case mTrans:
    case mTransAll:
      text = Format(SMoveTranslate.str(), {c.translation[0] / unit, c.translation[1] / unit,
                                           c.translation[2] / unit, area});
      break;
    case mRot:
    case mRotAll:
      text = Format(SMoveRotate.str(),
                    {c.angles[2] * 180 / kPi, rotationPt->StoredX(), rotationPt->StoredY(), area});
      break;
    case mFlipV:
    case mFlipVAll: text = Format(SMoveFlipV.str(), {area}); break;
    case mFlipH:
    case mFlipHAll: text = Format(SMoveFlipH.str(), {area}); break;
    case mFlipZ:
    case mFlipZAll: text = Format(SMoveFlipZ.str(), {area}); break;
    case mScale:
    case mScalePart:
      text = Format(SMoveScale.str(), {c.scale[0], c.scale[1], c.scale[2], area});
      break;
    case mSnapshot: text = Format(SMoveSnapshot.str(), {area}); break;
    case mNone: text = area; break;
  }
  return EllipsizeMiddle(text, LengthFlag);
}

bool TMovement::IsZero() const
{
  switch (moveType) {
    case mTrans:
    case mTransAll: return std::abs(dx) < 1e-8 && std::abs(dy) < 1e-8 && std::abs(dz) < 1e-8;
    case mRot:
    case mRotAll: return std::abs(dtheta) < 1e-8;
    case mScale: return std::abs(dx - 1) < 1e-8;
    default: return false;
  }
}

// This movement is the later one. Null means the two cannot be merged: only translations and
// rotations of the same type qualify, and rotations also need the same line. Lists holding the
// same elements in another order count as different areas.
std::unique_ptr<TMovement> TMovement::CombineWith(const TMovement& last) const
{
  if (moveType != last.moveType) return nullptr;
  if (moveType != mTrans && moveType != mRot && moveType != mTransAll && moveType != mRotAll)
    return nullptr;
  if (theArea && last.theArea && *theArea != *last.theArea) return nullptr;
  const bool rotation = moveType == mRot || moveType == mRotAll;
  if (rotation && !SameRotationLine(*this, last)) return nullptr;
  auto m = BuildGeneric(moveType, theArea.get());
  // The earlier matrix goes on the left so that it acts first.
  m->theMatrix = MatrixMultiply4x4D(last.theMatrix, theMatrix);
  if (rotation) {
    m->rotationPt = PointCopy(*rotationPt);
    m->secondRotPt = PointCopy(*secondRotPt);
    // Angles about the same line simply add: 0.2 after 0.3 gives 0.5.
    m->dtheta = dtheta + last.dtheta;
  } else {
    m->dx = m->theMatrix[12];
    m->dy = m->theMatrix[13];
    m->dz = m->theMatrix[14];
  }
  return m;
}

// Stores a copy or the merged movement, never this object, so the caller may drop or change its
// own afterwards.
void TMovement::CopyToChild(TRadChild& aChild)
{
  std::unique_ptr<TMovement> c;
  if (CompileMovements && !aChild.TotalUndo.empty()) {
    c = CombineWith(*aChild.TotalUndo.back());
    // The old record goes only once a merged one exists that contains it; otherwise it stays below
    // the new record.
    if (c) aChild.TotalUndo.pop_back();
  }
  if (!c) c = BuildCopy(*this);
  c->snapshotsBefore = aChild.undoStack.size();
  aChild.TotalUndo.push_back(std::shared_ptr<TMovement>(std::move(c)));
}

bool ObjectUndoIsLatest(const TRadChild& aChild)
{
  if (aChild.undoStack.empty()) return false;
  // A movement recorded with 2 object snapshots on the stack has snapshotsBefore 2. A third
  // snapshot makes 2 < 3, so the snapshot is the newer step; without it 2 < 2 fails and the
  // movement comes first.
  return aChild.TotalUndo.empty() || aChild.TotalUndo.back()->snapshotsBefore < aChild.undoStack.size();
}

// Whole-object movements and scales also reach the lock group; the rest change aChild alone, and
// mNone does nothing. The flag given to Transform is true for the whole record and false for its
// selection, which is why callers put an AreaSwap in place first.
void TMovement::Apply(TRadChild& aChild, bool forward)
{
  const TMatrix4d m = forward ? theMatrix : MatrixInverse4x4D(theMatrix);
  if (IsWholeObject(moveType)) {
    aChild.Transform(m, true);
    for (TRadChild* other : LockMembers(aChild)) other->Transform(m, !LockedDatasetSelectedArea);
  } else if (moveType == mScale) {
    aChild.Resize(m);
    for (TRadChild* other : LockMembers(aChild)) other->Resize(m);
  } else if (moveType == mSnapshot) {
    if (auto* host = dynamic_cast<TElementHost*>(&aChild))
      host->LoadTransformCoords(forward ? redoPList : undoPList);
  } else if (moveType != mNone) {
    aChild.Transform(m, false);
  }
}

// Only moves the points; TotalUndo is left alone, as it is in Undo. The swap must outlive Apply.
void TMovement::Redo(TRadChild& aChild)
{
  AreaSwap swap(aChild, theArea.get());
  Apply(aChild, true);
}

void TMovement::Undo(TRadChild& aChild)
{
  AreaSwap swap(aChild, theArea.get());
  Apply(aChild, false);
}

// Carries out a new movement and records it in aChild and in the lock group members that the
// record concerns.
void TMovement::RedoAndKeep(TRadChild& aChild)
{
  const bool savedCompile = CompileMovements;
  AreaSwap swap(aChild, theArea.get());
  const std::vector<TRadChild*> members = LockMembers(aChild);
  // With merging off, each CopyToChild call adds exactly one record, so a movement does not
  // disappear into an earlier record in one member but not in another. The switch is global and is
  // put back at the end.
  if (!members.empty()) CompileMovements = false;
  CopyToChild(aChild);
  if (IsWholeObject(moveType)) {
    aChild.Transform(theMatrix, true);
    for (TRadChild* other : members) {
      auto* host = dynamic_cast<TElementHost*>(other);
      if (std::vector<TXRayElement*>* selection = host ? host->SelectedArea() : nullptr) {
        // theArea points at aChild's elements, which mean nothing in another tracing, so the
        // member's record is built anew: over its own selection, or over all its points with no
        // area.
        auto rec = LockedDatasetSelectedArea ? BuildGeneric(AreaTypeOf(moveType), selection)
                                             : BuildGeneric(moveType, nullptr);
        rec->theMatrix = theMatrix;
        rec->CopyToChild(*other);
      } else {
        CopyToChild(*other);
      }
      other->Transform(theMatrix, !LockedDatasetSelectedArea);
    }
  } else if (moveType == mScale) {
    aChild.Resize(theMatrix);
    for (TRadChild* other : members) {
      CopyToChild(*other);
      other->Resize(theMatrix);
    }
  } else {
    // Movements of a selection and snapshots stay within aChild, so no member gets a record or
    // moves.
    Apply(aChild, true);
  }
  CompileMovements = savedCompile;
}
