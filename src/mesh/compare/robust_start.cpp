/*
 * Turns a sampling choice into a point count and builds the list of starting poses for a rigid
 * alignment. Matrices act on row vectors, with the translation in elements 12 to 14, so the
 * leftmost factor of a product applies first.
 */
#include "mesh/compare/robust_start.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/patient/rad_child.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "math/geometry/sphere_directions.h"

namespace {

constexpr int32_t SamplingTable[12] = {1, 5, 10, 25, 50, 100, 100, 200, 500, 1000, 2000, 5000};

TMatrix4d Translation(const TVector4f& t, double sign)
{
  TMatrix4d m = MatrixIdentity4x4D();
  for (int k = 0; k < 3; ++k) m[size_t(12 + k)] = sign * t[size_t(k)];
  return m;
}

}  // namespace

int32_t AlignSampleCount(int item, int32_t candidates)
{
  const int32_t value = SamplingTable[std::clamp(item, 0, 11)];
  // Items 0 to 5 are percentages: item 2 with 25 candidates gives 2.5, rounded to 2. An item below
  // 0 is clamped to the first entry and still lands here.
  if (item <= 5) return int32_t(std::nearbyint(double(value) * candidates / 100.0));
  return std::min(value, candidates);
}

std::vector<TMatrix4d> RobustStartPoses(const TRadChild& source, const TRadChild& target,
                                        int32_t n)
{
  std::vector<TMatrix4d> poses{source.theMatrix};
  if (n <= 0) return poses;
  const TVector4f cs = source.ObjectClipCenter(true), ct = target.ObjectClipCenter(true);
  TV3Array directions;
  SphereDirections(n, directions);
  for (const vector3& d : directions)
    for (int j = 0; j < 4; ++j) {
      const TMatrix4d turn = MatrixRotationAboutLine4x4D({0, 0, 0, 1}, {d[0], d[1], d[2], 0},
                                                         j * std::numbers::pi / 3, true);
      // Read left to right: into the world by the source's own pose, clip centre to the origin,
      // turn there, then out to the target's centre.
      poses.push_back(MatrixMultiply4x4D(
          MatrixMultiply4x4D(MatrixMultiply4x4D(poses[0], Translation(cs, -1)), turn),
          Translation(ct, 1)));
    }
  return poses;
}
