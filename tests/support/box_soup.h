#pragma once

#include "framework/vector_types.h"

// The triangle soup of the box from lo to hi: each face two triangles, wound outwards.
inline TVd3Array BoxSoup(const vectord3& lo, const vectord3& hi)
{
  const vectord3 c[8] = {{lo[0], lo[1], lo[2]}, {hi[0], lo[1], lo[2]}, {hi[0], hi[1], lo[2]},
                         {lo[0], hi[1], lo[2]}, {lo[0], lo[1], hi[2]}, {hi[0], lo[1], hi[2]},
                         {hi[0], hi[1], hi[2]}, {lo[0], hi[1], hi[2]}};
  const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                            {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
  TVd3Array soup;
  for (const auto& f : faces)
    for (int k : f) soup.push_back(c[k]);
  return soup;
}
