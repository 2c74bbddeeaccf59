#pragma once
// The torus the mesh benchmarks share: radii 100 and 40 on a rows x columns grid of quads,
// each split into two triangles wound outwards, connected, with its bounding box. A
// benchmark that wants a rough surface gives each vertex its own tube radius.

#include <cmath>
#include <cstdint>

#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_surface.h"

// tubeRadius() is asked once a vertex, rows outer and columns inner.
template <class TubeRadius>
void BuildTorus(TMeshSurface& m, int32_t rows, int32_t columns, TubeRadius tubeRadius)
{
  m.SetVerticesLength(rows * columns);
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      const double u = 2 * M_PI * i / rows, v = 2 * M_PI * j / columns, r = tubeRadius();
      TMeshVertex& p = m.vertices[size_t(i * columns + j)];
      p.x = float((100 + r * std::cos(v)) * std::cos(u));
      p.y = float((100 + r * std::cos(v)) * std::sin(u));
      p.z = float(r * std::sin(v));
    }
  m.SetEdgesLength(6 * rows * columns);
  const auto at = [&](int32_t i, int32_t j) { return (i % rows) * columns + j % columns; };
  int32_t h = 0;
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j)
      for (int32_t v :
           {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
        m.edges[size_t(h++)] = {v, -1, 0};
  TMeshHelperArray helpers;
  m.Consolidate(helpers);
  m.CalculateBoundingCoords();
}

inline void BuildTorus(TMeshSurface& m, int32_t rows, int32_t columns)
{
  BuildTorus(m, rows, columns, [] { return 40.0; });
}
