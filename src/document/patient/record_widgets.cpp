/*
 * Measures and moves a record's clipping box, which is held in the record's own coordinates;
 * theMatrix leads from there to world coordinates.
 */
#include <algorithm>
#include <cmath>

#include "document/patient/rad_child.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"

namespace {

vectord3 Project(const vectord3& p, const TMatrix4d& m)
{
  const TVector4d r = MatrixProjectVector4D({p[0], p[1], p[2], 1}, m);
  return {r[0], r[1], r[2]};
}

}  // namespace

double TRadChild::GetClippingBoxScale()
{
  const auto& lo = boundingCoords[0];
  const auto& hi = boundingCoords[1];
  const vectord3 p0 = Project({lo[0], lo[1], lo[2]}, theMatrix);
  const vectord3 px = Project({hi[0], lo[1], lo[2]}, theMatrix);
  const vectord3 py = Project({lo[0], hi[1], lo[2]}, theMatrix);
  const vectord3 pz = Project({lo[0], lo[1], hi[2]}, theMatrix);
  // The mean length of the three transformed edges, divided by 20: edges of 10, 20 and 30 give 1.
  return (VectorDistance3D(px, p0) + VectorDistance3D(py, p0) + VectorDistance3D(pz, p0)) / 60;
}

void TRadChild::ClipReset(int32_t axis)
{
  for (int i = 0; i < 3; ++i)
    if (axis == 0 || axis == i + 1) {
      clip[0][size_t(i)] = boundingCoords[0][size_t(i)];
      clip[1][size_t(i)] = boundingCoords[1][size_t(i)];
    }
  SetRenderUpdate(nruFull);
}

void TRadChild::ClipSetTarget(float x, float y, float z)
{
  // The target is a world point, so the inverse matrix brings it into box coordinates.
  const vectord3 p = Project({x, y, z}, MatrixInverse4x4D(theMatrix));
  const auto& lo = boundingCoords[0];
  const auto& hi = boundingCoords[1];
  const float u = float(VectorDistance3D({lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}) / 10);
  for (size_t i = 0; i < 3; ++i) {
    // Clamping the centre first keeps part of the box for a target outside it: with bounds 0 to
    // 100 and u = 17, a target at 130 gives 83 to 100.
    const double c = std::clamp(p[i], lo[i], hi[i]);
    clip[0][i] = std::clamp(c - u, lo[i], hi[i]);
    clip[1][i] = std::clamp(c + u, lo[i], hi[i]);
  }
  SetRenderUpdate(nruFull);
}
