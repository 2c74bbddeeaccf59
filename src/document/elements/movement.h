#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/vector_types.h"

class TRadChild;
class TXRayElement;
class TXRPoint;

enum TMovementType : uint8_t {
  mNone,
  mTrans,
  mRot,
  mTransAll,
  mRotAll,
  mFlipV,
  mFlipH,
  mFlipZ,
  mFlipVAll,
  mFlipHAll,
  mFlipZAll,
  mScale,
  mSnapshot,
  mScalePart
};

// Area movements act on the elements recorded with them instead of the current
// selection; True at start.
extern bool MoveOriginalAreas;
// A recorded movement is merged with a compatible last one; True at start.
extern bool CompileMovements;
// Whole-object movements passed on to tracings of the lock group move only their
// selection; False until the settings are read.
extern bool LockedDatasetSelectedArea;

using TMoveArea = std::vector<TXRayElement*>;

// A rotation for TMovement::BuildRotation: by theta radians about the axis through
// centre, along the direction `axis` when axisIsDirection, else towards the point `axis`.
struct TRotationSpec {
  vectord3 centre{};
  vectord3 axis{};
  double theta = 0;
  bool axisIsDirection = false;
};

// One recorded transformation of a record or of a selection of tracing elements, with
// the matrix that redoes it and its inverse that undoes it. theArea lists the elements
// acted on (not owned); null means the whole object. An element freed by its template
// is cleared from every movement alive (ElementDeleted), so a kept movement never
// reaches a freed element: the entry reads null, is skipped when applied and shows as
// "<unknown>".
class TMovement {
public:
  TMovement();
  ~TMovement();
  TMovement(const TMovement&) = delete;
  TMovement& operator=(const TMovement&) = delete;

  static std::unique_ptr<TMovement> BuildGeneric(TMovementType aType, const TMoveArea* aArea);
  static std::unique_ptr<TMovement> BuildSnapshot(TMovementType aType);
  static std::unique_ptr<TMovement> BuildCopy(const TMovement& aMov);
  // Mirror across the plane coordinate = delta of plane 0 (x), 1 (y) or 2 (z).
  static std::unique_ptr<TMovement> BuildFlip(TMovementType aType, const TMoveArea* aArea,
                                              int32_t plane, float delta);
  // Scaling about (x, y, z); the identity when a factor is 0.
  static std::unique_ptr<TMovement> BuildScale(TMovementType aType, const TMoveArea* aArea,
                                               double sx, double sy, double sz, double x, double y,
                                               double z);
  static std::unique_ptr<TMovement> BuildTranslation(TMovementType aType, const TMoveArea* aArea,
                                                     double x, double y, double z);
  // Rotation by spec.theta about the axis through spec.centre. A zero axis gives an mNone
  // movement.
  static std::unique_ptr<TMovement> BuildRotation(TMovementType aType, const TMoveArea* aArea,
                                                  const TRotationSpec& spec);
  static std::unique_ptr<TMovement> BuildComplexAxisAlignedRotation(TMovementType aType,
                                                                    const TMoveArea* aArea, float x,
                                                                    float y, float z, float thetaX,
                                                                    float thetaY, float thetaZ);

  void AddToArea(const TMoveArea* aArea, TXRPoint* aPt);
  // One-line description, at most LengthFlag characters.
  std::string AsString(int32_t LengthFlag);
  // Appends a copy to aChild's TotalUndo, merged with its last entry when allowed.
  void CopyToChild(TRadChild& aChild);
  void Keep(TRadChild& aChild) { CopyToChild(aChild); }
  // Records the movement on aChild (and its lock group) and applies it.
  void RedoAndKeep(TRadChild& aChild);
  void Redo(TRadChild& aChild);
  void Undo(TRadChild& aChild);
  // True for a translation of length 0 (x, y and z), a rotation by 0, a scaling by 1.
  bool IsZero() const;
  // last followed by this movement; null unless both are translations, or both rotations
  // about the same line (same axis, centres equal in x and y, and in z unless the axis
  // is the z axis), of one type over the same area.
  std::unique_ptr<TMovement> CombineWith(const TMovement& last) const;

  // Clears aElem from the area of every movement alive.
  static void ElementDeleted(const TXRayElement* aElem);

  std::unique_ptr<TMoveArea> theArea;
  TMovementType moveType = mNone;
  double dx = 0, dy = 0, dz = 0;
  double dtheta = 0;
  std::unique_ptr<TXRPoint> rotationPt;
  std::unique_ptr<TXRPoint> secondRotPt;
  TMatrix4d theMatrix{};
  std::vector<std::unique_ptr<TXRPoint>> undoPList;
  std::vector<std::unique_ptr<TXRPoint>> redoPList;
  // The object snapshots of the record when the movement joined its undo list: a later
  // snapshot is a newer edit (ObjectUndoIsLatest).
  size_t snapshotsBefore = 0;

private:
  void Apply(TRadChild& aChild, bool forward);
};

// Whether aChild's latest edit is its last object snapshot (Object > Undo) rather than
// its last movement: "Undo" (Ctrl+Z, the tool bar) then takes the snapshot. With the
// snapshot list at its length limit (ObjectUndoLevels) a new snapshot no longer counts
// as newer than a movement made after the list filled.
bool ObjectUndoIsLatest(const TRadChild& aChild);
