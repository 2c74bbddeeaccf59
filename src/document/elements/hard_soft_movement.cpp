/*
 * Derives the followers' movement from that of their master point. Movement of a selection
 * containing a valid master yields at most one new TMovement over the followers, which is returned
 * and not applied here.
 */
#include <algorithm>

#include "document/elements/hard_soft.h"
#include "document/elements/movement.h"
#include "document/elements/xray_point.h"
#include "math/geometry/matrix_ops.h"

std::vector<std::unique_ptr<TMovement>> TXRHardSoft::MovementFor(
    const std::vector<TXRayElement*>& selection, const TMovement& aMov)
{
  std::vector<std::unique_ptr<TMovement>> result;
  if (!Master || std::find(selection.begin(), selection.end(), Master) == selection.end() ||
      !Master->GetValid())
    return result;
  // The sign picks the share: dx = -4 with XMinus 50 gives -2. A zero takes the minus share but
  // stays zero, and dz passes on in full.
  auto followerTranslation = [&](double dx, double dy, double dz) {
    const double p = dx > 0 ? XPlus : XMinus;
    const double q = dy > 0 ? YPlus : YMinus;
    return TMovement::BuildTranslation(mTrans, &points, dx * p / 100, dy * q / 100, dz);
  };
  if (aMov.moveType == mTrans) {
    result.push_back(followerTranslation(aMov.dx, aMov.dy, aMov.dz));
  } else if (aMov.moveType == mRot && !RotAsTrans) {
    // BuildRotation stores a direction in secondRotPt, not a second point, hence axisIsDirection.
    // With Rotation 50, a turn of 0.2 becomes 0.1 about the same axis.
    TXRPoint* centre = aMov.rotationPt.get();
    TXRPoint* direction = aMov.secondRotPt.get();
    if (!centre || !direction) return result;
    result.push_back(
        TMovement::BuildRotation(mRot, &points,
                                 {.centre = {centre->GetX(), centre->GetY(), centre->GetZ()},
                                  .axis = {direction->GetX(), direction->GetY(), direction->GetZ()},
                                  .theta = aMov.dtheta * Rotation / 100,
                                  .axisIsDirection = true}));
  } else if (aMov.moveType == mRot) {
    // The master's position through the movement's matrix in single precision.
    const vector3 r = MatrixTransformPoint3S(
        {float(Master->GetX()), float(Master->GetY()), float(Master->GetZ())}, aMov.theMatrix);
    // The displacement is measured from the master's current position, so this must run before
    // aMov moves the master.
    result.push_back(
        followerTranslation(r[0] - Master->GetX(), r[1] - Master->GetY(), r[2] - Master->GetZ()));
  }
  return result;
}
