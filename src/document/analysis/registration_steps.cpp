/*
 * Supplies the geometry from which registrations are built: the angle and axis that bring one line
 * onto another, and the fit of one point set onto another. For a line turn, LinesAngle3D and
 * TurningAxis must be given the same two directions, and their results go together into
 * AxisRotation. The fit appends several movements whose order matters, because each one acts on
 * the outcome of those before it.
 */
#include "document/analysis/registration_steps.h"

#include <cmath>
#include <numbers>
#include <string>

#include "document/calc/measurement_primitives.h"
#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "math/geometry/vector_ops.h"
#include "math/linalg/procrustes.h"

vector3 PointVector3S(TXRPoint& p)
{
  return {static_cast<float>(p.GetX()), static_cast<float>(p.GetY()), static_cast<float>(p.GetZ())};
}

bool LinesAngle3D(TXRPoint* a, TXRPoint* b, TXRPoint* c, TXRPoint* d, double& theta)
{
  std::string text;
  double degrees = 0;
  // The angle is read back from the measurement's text, so theta is no more precise than that
  // text. On failure theta keeps the caller's value.
  if (!AngleBetweenLinesText(a, b, c, d, false, text) || !TryTextToValue(text, degrees))
    return false;
  theta = degrees * std::numbers::pi / 180;
  return true;
}

vector3 TurningAxis(const vector3& from, const vector3& to)
{
  const vector3 axis = VectorNormalize3S(VectorCross3S(from, to));
  // A zero axis with a dot product of 0 or more is returned as it is; only a negative one marks a
  // half turn that needs a substitute axis.
  if (axis != vector3{0, 0, 0} || VectorDot3S(from, to) >= 0) return axis;
  // Opposite directions: the part of the z axis at right angles to `from`, or the x
  // axis for a line along z.
  const vector3 perpendicular =
      VectorNormalize3S(VectorCross3S(from, VectorCross3S({0, 0, 1}, from)));
  // For `from` along x the inner product is the y axis and the outer one the z axis, so the line
  // is reversed within the drawing plane.
  return perpendicular != vector3{0, 0, 0} ? perpendicular : vector3{1, 0, 0};
}

std::unique_ptr<TMovement> AxisRotation(TMovementType type, const TMoveArea* area,
                                        const vector3& centre, const vector3& axis, double theta)
{
  return TMovement::BuildRotation(type, area,
                                  {.centre = {centre[0], centre[1], centre[2]},
                                   .axis = {axis[0], axis[1], axis[2]},
                                   .theta = theta,
                                   .axisIsDirection = true});
}

bool AppendLeastSquaresFit(const std::vector<TXRPoint*>& fixed, const std::vector<TXRPoint*>& moved,
                           bool scale, const TFitTypes& types, TMoveList& out)
{
  auto table = [](const std::vector<TXRPoint*>& points) {
    T2DRealArray m;
    for (TXRPoint* p : points) m.push_back({p->GetX(), p->GetY(), p->GetZ()});
    return m;
  };
  T2DRealArray A = table(fixed);
  T2DRealArray B = table(moved);
  // Rows 0 to 2 receive the rotation, row 3 the centroid of `moved` and row 4 the centroid of
  // `fixed`.
  T2DRealArray M(5, std::vector<double>(3, 0.0));
  double sizeA = 0, sizeB = 0;
  ProcrustesFit(A, B, M, sizeA, sizeB, 0);
  // Must come before the first push_back, to keep `out` unchanged on failure, and before the
  // division by sizeB.
  if (sizeA == 0 || sizeB == 0) return false;
  out.push_back(
      TMovement::BuildTranslation(types.translation, types.area, -M[3][0], -M[3][1], -M[3][2]));
  if (scale) {
    // Sizes 50 for `fixed` and 40 for `moved` give 1.25. The scaling is about the origin, where
    // the first translation has put the centroid.
    const double s = sizeA / sizeB;
    out.push_back(TMovement::BuildScale(mScale, types.area, s, s, s, 0, 0, 0));
  }
  auto rotation = TMovement::BuildGeneric(types.rotation, types.area);
  // theMatrix is stored in rows of four, so M[1][2] goes to index 6; the fourth row and column
  // stay as BuildGeneric made them.
  for (size_t r = 0; r < 3; ++r)
    for (size_t c = 0; c < 3; ++c) rotation->theMatrix[4 * r + c] = M[r][c];
  out.push_back(std::move(rotation));
  out.push_back(
      TMovement::BuildTranslation(types.translation, types.area, M[4][0], M[4][1], M[4][2]));
  return true;
}
