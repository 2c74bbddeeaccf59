#pragma once
// Conversion between a record transform and its position, angles and scale, and
// the delta matrices D that callers append as M := M*D to set one of them.
// A matrix built from components is S*Rx*Ry*Rz with the translation in row 3:
// a point is scaled, turned about x, then y, then z, then moved. Pure functions.

#include "framework/vector_types.h"

struct TMatrixComponents {
  vectord3 translation{0.0, 0.0, 0.0};
  vectord3 angles{0.0, 0.0, 0.0};  // radians about x, y, z, applied x first
  vectord3 scale{0.0, 0.0, 0.0};  // along x, y, z, applied before the rotation
  vectord3 spare{0.0, 0.0, 0.0};  // zero; nothing reads it
};

// Components of m. M[3,3] = 0 gives all zeros; another M[3,3] != 1 divides the
// matrix by it first. A mirroring matrix (left-handed rows) reports the mirror
// as a negative scale.x, so that MatrixCompose4x4D rebuilds it. When the y angle
// is a quarter turn (x and z turn about the same line) z is reported as 0.
TMatrixComponents MatrixDecompose4x4D(const TMatrix4d& m);
// S*R with R = Rx*Ry*Rz re-orthonormalised, row 3 = (translation, 1).
TMatrix4d MatrixCompose4x4D(const TMatrixComponents& c);
// The rigid-body pose of m: translation, rotation as a quaternion, and scale.
TPose PoseOfMatrix4x4D(const TMatrix4d& m);
// Rx*Ry*Rz of c.angles alone, re-orthonormalised.
TMatrix4d MatrixRotationFromAngles4x4D(const TMatrixComponents& c);

// D with M*D moving M's translation to (x, y, z).
TMatrix4d MatrixSetPositionDelta4x4D(const TMatrix4d& m, float x, float y, float z);
// D with M*D holding the rotation (ax, ay, az) and M's scale and translation.
TMatrix4d MatrixSetRotationDelta4x4D(const TMatrix4d& m, double ax, double ay, double az);
// D with M*D holding the scale (sx, sy, sz) and M's rotation and translation;
// the identity when any factor is 0.
TMatrix4d MatrixSetScaleDelta4x4D(const TMatrix4d& m, double sx, double sy, double sz);
// D with M*D scaled by the factors while the image of (px, py, pz) stays put.
TMatrix4d MatrixScaleAboutPointDelta4x4D(const TMatrix4d& m, float sx, float sy, float sz, float px,
                                         float py, float pz);
