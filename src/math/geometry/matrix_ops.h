#pragma once
// 4x4 and 3x3 matrix construction, algebra and transforms. Row-vector convention:
// p' = p*M, translation in row 3, MatrixMultiply4x4D(A, B) applies A first.
// A positive angle turns counter-clockwise about its axis seen from the axis tip.
// Pure functions; any thread may call them.

#include "framework/vector_types.h"

TMatrix4d MatrixIdentity4x4D();
TMatrix3d MatrixIdentity3x3D();
TMatrix3d MatrixZero3x3D();
TMatrix4f MatrixToSingle4x4D(const TMatrix4d& m);
// Translation T by (tx, ty, tz); after = true gives M*T, false gives T*M.
TMatrix4d MatrixTranslate4x4D(const TMatrix4d& m, double tx, double ty, double tz, bool after);
// Rotation by angle about the axis through the origin; the axis is normalised
// first, an axis of length 0 gives the identity.
TMatrix4d MatrixRotationAxis4x4D(double angle, double ax, double ay, double az);
// R*M with R = MatrixRotationAxis4x4D(...); a zero axis returns M unchanged.
TMatrix4d MatrixRotate4x4D(const TMatrix4d& m, double angle, double ax, double ay, double az);

TMatrix4d MatrixTranspose4x4D(const TMatrix4d& m);
TMatrix4f MatrixTranspose4x4S(const TMatrix4f& m);
TMatrix3d MatrixTranspose3x3D(const TMatrix3d& m);
TMatrix4d MatrixMultiply4x4D(const TMatrix4d& a, const TMatrix4d& b);
TMatrix4f MatrixMultiply4x4S(const TMatrix4f& a, const TMatrix4f& b);
TMatrix3d MatrixMultiply3x3D(const TMatrix3d& a, const TMatrix3d& b);

// Inverses by transposed cofactors over the determinant. A singular matrix
// (determinant exactly 0) has no inverse: the result then holds infinities or NaN.
TMatrix4d MatrixInverse4x4D(const TMatrix4d& m);
TMatrix4f MatrixInverse4x4S(const TMatrix4f& m);
TMatrix3d MatrixInverse3x3D(const TMatrix3d& m);
matrixd3x3 MatrixInverseD3x3(const matrixd3x3& m);

// Exact comparison with the identity, no tolerance.
bool MatrixIsIdentity4x4D(const TMatrix4d& m);
// False exactly when the upper-left 3x3 block has a negative determinant (mirrors).
bool MatrixKeepsHandedness4x4D(const TMatrix4d& m);

// v*M over all four components, no division.
TVector4f MatrixTransformVector4S(const TVector4f& v, const TMatrix4d& m);
TVector4d MatrixTransformVector4D(const TVector4d& v, const TMatrix4d& m);
// v*M, then x, y, z divided by w when w is neither 0 nor 1 (w becomes 1).
TVector4d MatrixProjectVector4D(const TVector4d& v, const TMatrix4d& m);
TVector4f MatrixProjectVector4S(const TVector4f& v, const TMatrix4d& m);
// (p, 1)*M, divided by its w when w is neither 0 nor 1.
vectord3 MatrixTransformPoint3D(const vectord3& p, const TMatrix4d& m);
vector3 MatrixTransformPoint3S(const vector3& p, const TMatrix4d& m);
// (d, 0)*M: the translation takes no part; divided by w when w is neither 0 nor 1.
vectord3 MatrixTransformDirection3D(const vectord3& d, const TMatrix4d& m);
vector3 MatrixTransformDirection3S(const vector3& d, const TMatrix4d& m);
// n times the upper-left 3x3 block, normalised; a zero result is returned as is.
// A true normal only for rotations and uniform scales (no inverse transpose).
vectord3 MatrixTransformNormal3D(const vectord3& n, const TMatrix4d& m);
vector3 MatrixTransformNormal3S(const vector3& n, const TMatrix4d& m);

// v*M.
vectord3 Matrix3x3TransformVector3D(const TMatrix3d& m, const vectord3& v);
vector3 Matrix3x3TransformVector3DToS(const TMatrix3d& m, const vectord3& v);
// M*v (column-vector products).
vectord3 Matrix3x3TransposeTransformVector3D(const TMatrix3d& m, const vectord3& v);
// M*(v.x, v.y, 0): in-plane coordinates through the first two columns of M.
vectord3 Matrix3x3TransposeTransformVector2D(const TMatrix3d& m, const vectord2& v);
vector3 Matrix3x3TransposeTransformVector3S(const TMatrix3s& m, const vector3& v);
