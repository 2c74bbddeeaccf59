#include "document/construct/point_lists.h"

vector3 MatrixTransformToSingle(double x, double y, double z, const TMatrix4d& M)
{
  const auto column = [&](int c) {
    return static_cast<float>(M[c] * x + M[4 + c] * y + M[8 + c] * z + M[12 + c]);
  };
  const float w = column(3);
  vector3 r{column(0), column(1), column(2)};
  if (w != 1.0f && w != 0.0f)
    for (float& v : r) v /= w;
  return r;
}
