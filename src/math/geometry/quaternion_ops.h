#pragma once
// Quaternion algebra and poses. A quaternion is (x, y, z, w) with the scalar w
// last and the Hamilton product; a unit q turns v into q*(v, 0)*q*, and the
// matrix of QuatToMatrix4x4D satisfies v*M = q*v*q*. Pure functions.

#include "framework/vector_types.h"

// p = 0, q = (0, 0, 0, 1), s = 1.
TPose PoseIdentity();
double QuatLength(const quaternion& q);
// q over its length; a quaternion of length 0 gives (0, 0, 0, 1).
quaternion QuatNormalize(const quaternion& q);
quaternion QuatConjugate(const quaternion& q);
quaternion QuatNegate(const quaternion& q);
quaternion QuatAdd(const quaternion& a, const quaternion& b);
// Hamilton product a*b.
quaternion QuatMultiply(const quaternion& a, const quaternion& b);
// 2*(1 - a.b) over all four components: 0 for equal unit quaternions, 4 for opposite.
double QuatDistance(const quaternion& a, const quaternion& b);
// Spherical interpolation, normalised; no sign flip, so a.b < 0 runs the long way round.
quaternion QuatSlerp(const quaternion& a, const quaternion& b, double t);
// Rotation of the upper-left 3x3 block; returns q for a matrix built from a unit
// q with w > 0. The result is not normalised.
quaternion QuatFromMatrix4x4D(const TMatrix4d& m);
TMatrix4d QuatToMatrix4x4D(const quaternion& q);
TMatrix3d QuatToMatrix3x3D(const quaternion& q);
// q*v*q* for a unit q.
vectord3 QuatRotateVector3D(const vectord3& v, const quaternion& q);
// v turned about a unit axis by angle, returned normalised (or zero).
vector3 VectorRotateAxisAngle3S(const vector3& v, const vector3& axis, float angle);
// v scaled by pose.s (skipped with noScale), turned by pose.q, moved by pose.p.
vectord3 PoseTransformPoint3D(const vectord3& v, const TPose& pose, bool noScale);
// The matrix mapping points as PoseTransformPoint3D with noScale false.
TMatrix4d PoseToMatrix4x4D(const TPose& pose);
