#include "math/geometry/sphere_directions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

void SphereDirections(int32_t n, TV3Array& directions)
{
  if (n <= 0) return;
  if (directions.size() < static_cast<size_t>(n)) directions.resize(n);
  for (int32_t i = 0; i < n; ++i) {
    float s = 0.0f, place = 0.5f;
    for (uint32_t bits = static_cast<uint32_t>(i); bits != 0; bits >>= 1, place *= 0.5f)
      if (bits & 1u) s += place;
    const float z = 2.0f * s - 1.0f;
    const float r = std::sqrt(1.0f - z * z);
    const double phi = static_cast<float>((i + 0.5) / n) * 2.0 * std::numbers::pi;
    directions[i] = {r * static_cast<float>(std::cos(phi)), r * static_cast<float>(std::sin(phi)),
                     z};
  }
}

void OrderDirectionsMaxSpread(std::span<vector3> directions)
{
  const size_t n = directions.size();
  // The smallest angle from each direction not yet placed to those placed, brought up to
  // date with the one placed last: quadratic instead of comparing with every placed one.
  std::vector<double> nearest(n, 10.0);
  for (size_t i = 1; i < n; ++i) {
    const vector3& placed = directions[i - 1];
    double best = 0.0;
    size_t bestIndex = i;
    for (size_t j = i; j < n; ++j) {
      const double dot = double(directions[j][0]) * placed[0] +
                         double(directions[j][1]) * placed[1] +
                         double(directions[j][2]) * placed[2];
      // Rounding can push the dot of unit vectors past 1; acos would give NaN.
      nearest[j] = std::min(nearest[j], std::acos(std::clamp(dot, -1.0, 1.0)));
      if (nearest[j] > best) {
        best = nearest[j];
        bestIndex = j;
      }
    }
    std::swap(directions[i], directions[bestIndex]);
    std::swap(nearest[i], nearest[bestIndex]);
  }
}
