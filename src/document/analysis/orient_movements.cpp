/*
 * Turns an orientation's kind, references and scope into a list of movements, which is returned
 * and not applied here. The host's values are made current first, then the scope picks the
 * movement types and the area, and the kind picks a turn about the landmarks' average, a match of
 * two lines or a least-squares fit. An empty list means that there is nothing to move or that the
 * references cannot be measured.
 */
#include <numbers>

#include "document/analysis/registration_steps.h"
#include "document/analysis/xr_orient.h"
#include "document/construct/point_sets.h"
#include "document/elements/area_protocol.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "math/geometry/vector_ops.h"

TMoveList TXROrient::Movements(TElementHost& aR)
{
  aR.TransferTo();
  TMoveList out;
  if (FKind == 5) return out;
  // What the movements act on: the whole tracing, the selection, or the area alone (the
  // movement keeps its own copy of the list).
  TMoveArea areaList;
  // Stays null for the whole tracing and for the selection; the movement types below tell those
  // two apart.
  const TMoveArea* area = nullptr;
  const bool whole = affectFl == 0;
  if (affectFl != 0 && affectFl != 1) {
    areaList.push_back(affectArea);
    area = &areaList;
  }
  const TMovementType translation = whole ? mTransAll : mTrans;
  const TMovementType rotation = whole ? mRotAll : mRot;
  auto P = [this](size_t i) { return dynamic_cast<TXRPoint*>(points[i]); };

  if (FKind <= 2) {
    double cx = 0, cy = 0, cz = 0;
    std::vector<TXRPoint*> landmarks;
    for (TXRayElement* e : aR.TemplateElements(xrDigPoint))
      landmarks.push_back(dynamic_cast<TXRPoint*>(e));
    AverageOfValidPoints(landmarks, cx, cy, cz);
    auto R0 = TXRPoint::Build3D(0, 0, 0);
    auto R1 = FKind == 1 ? TXRPoint::Build3D(0, 100, 0) : TXRPoint::Build3D(100, 0, 0);
    // aux1 is in degrees: 90 becomes pi/2 and turns the reference line from the x axis onto the y
    // axis.
    if (FKind == 2) R1->Rotate(aux1 * std::numbers::pi / 180, TFloatPoint{0, 0});
    double theta = 0;
    // Leaving at angle 0 also keeps the zero axis that TurningAxis gives for equal directions out
    // of a rotation.
    if (!LinesAngle3D(P(0), P(1), R0.get(), R1.get(), theta) || theta == 0) return out;
    const vector3 axis = TurningAxis(VectorSub3S(PointVector3S(*P(1)), PointVector3S(*P(0))),
                                     VectorSub3S(PointVector3S(*R1), PointVector3S(*R0)));
    out.push_back(AxisRotation(
        rotation, area, {static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cz)},
        axis, theta));
  } else if (FKind == 3) {
    TXRPoint *p1 = P(0), *p2 = P(1), *p3 = P(2), *p4 = P(3);
    // Angle and axis are taken before the translation moves anything.
    double theta = 0;
    const bool turn = LinesAngle3D(p1, p2, p3, p4, theta) && theta != 0;
    const vector3 axis = TurningAxis(VectorSub3S(PointVector3S(*p2), PointVector3S(*p1)),
                                     VectorSub3S(PointVector3S(*p4), PointVector3S(*p3)));
    // The offset carries p1 onto p3: p1 at (10, 5, 0) and p3 at (12, 5, 0) give a translation by
    // (2, 0, 0).
    const double tx = p3->GetX() - p1->GetX(), ty = p3->GetY() - p1->GetY(),
                 tz = p3->GetZ() - p1->GetZ();
    if (tx != 0 || ty != 0 || tz != 0)
      out.push_back(TMovement::BuildTranslation(translation, area, tx, ty, tz));
    // The turn is centred on p3 because p1 lies there after the translation, so the turn keeps the
    // two together.
    if (turn) out.push_back(AxisRotation(rotation, area, PointVector3S(*p3), axis, theta));
  } else {
    // Drawing P1 fitted onto drawing P2, their points taken in order (curves give their
    // vertices, shape models their landmarks).
    auto* from = dynamic_cast<TXRGraphic*>(points[0]);
    auto* onto = dynamic_cast<TXRGraphic*>(points[1]);
    if (!from || !onto) return out;
    const std::vector<TXRPoint*> moved = from->ValidPointsOnlyEx();
    const std::vector<TXRPoint*> fixed = onto->ValidPointsOnlyEx();
    // Points are paired by index, so lists of different length have no pairing and give no
    // movement.
    if (moved.size() != fixed.size()) return out;
    // The result can be ignored: a failed fit appends nothing, which leaves the list empty.
    AppendLeastSquaresFit(fixed, moved, false, {translation, rotation, area}, out);
  }
  return out;
}
