#include "math/geometry/orthonormalize.h"

#include <cmath>

#include "math/geometry/matrix_ops.h"

void ReorthonormalizeRotationBlock(TMatrix4d& m)
{
  TMatrix3d q{m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
  // Newton iteration for the polar factor, Q <- (Q + Q^-T)/2: converges
  // quadratically to U*V^T for a non-singular start; rotation products start
  // within rounding of it, so two or three steps suffice.
  for (int iter = 0; iter < 50; ++iter) {
    const TMatrix3d inv = MatrixInverse3x3D(q);
    double change = 0.0;
    TMatrix3d next;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        next[3 * i + j] = 0.5 * (q[3 * i + j] + inv[3 * j + i]);
        change = std::fmax(change, std::fabs(next[3 * i + j] - q[3 * i + j]));
      }
    for (double v : next)
      if (!std::isfinite(v)) return;
    q = next;
    if (change <= 1e-10) break;  // the step just taken squared the error away
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[4 * i + j] = q[3 * i + j];
}
