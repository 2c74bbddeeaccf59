#pragma once

#include <memory>
#include <vector>

#include "document/elements/movement.h"
#include "framework/vector_types.h"

class TXRPoint;

// Steps shared by the superimpositions and orientations: the movements that turn one
// line onto another and that fit one point configuration onto another.

using TMoveList = std::vector<std::unique_ptr<TMovement>>;

vector3 PointVector3S(TXRPoint& p);

// The angle between the lines a-b and c-d in space, in radians (0 to pi), as the angle
// measurement gives it; false when it cannot be measured (a point invalid, a line of
// length 0).
bool LinesAngle3D(TXRPoint* a, TXRPoint* b, TXRPoint* c, TXRPoint* d, double& theta);

// normalise(from x to) in single precision: the axis that turns direction `from` towards
// `to`. For opposite directions, whose cross product vanishes, an axis at right angles
// to `from` is given instead (the drawing plane's normal for a line in that plane), so
// that a half turn still reverses the line; equal directions give the zero vector.
vector3 TurningAxis(const vector3& from, const vector3& to);

// A rotation of the given type by theta about `axis` (a unit direction) through centre.
std::unique_ptr<TMovement> AxisRotation(TMovementType type, const TMoveArea* area,
                                        const vector3& centre, const vector3& axis, double theta);

// The least-squares superimposition of `moved` onto `fixed` (corresponding points,
// equal counts): a translation taking moved's centroid to the origin, with `scale` a
// scaling by the ratio of the centroid sizes about the origin, a rotation (made with
// BuildGeneric, rows of the fitted rotation) and a translation to fixed's centroid.
// False, with nothing appended, when either configuration has centroid size 0.
struct TFitTypes {
  TMovementType translation;
  TMovementType rotation;
  const TMoveArea* area;
};
bool AppendLeastSquaresFit(const std::vector<TXRPoint*>& fixed, const std::vector<TXRPoint*>& moved,
                           bool scale, const TFitTypes& types, TMoveList& out);
