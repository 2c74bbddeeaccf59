// The seam width and the enclosed gaps of a band of marked triangles.

#include "mesh/solid/seam_band.h"

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"

double LocalSeamWidth(const TMeshSurface& mesh, double width)
{
  // Both ends pass through the same inverse, so its translation cancels and only its effect along
  // world x counts: with a matrix that doubles everything, a width of 0.1 gives 0.05.
  const TMatrix4d inverse = MatrixInverse4x4D(mesh.theMatrix);
  const TVector4f o = MatrixProjectVector4S({0, 0, 0, 1}, inverse);
  const TVector4f x = MatrixProjectVector4S({float(width), 0, 0, 1}, inverse);
  return VectorDistance3D({o[0], o[1], o[2]}, {x[0], x[1], x[2]});
}

void CloseEnclosedBandGaps(TMeshSurface& mesh, uint8_t mark)
{
  const auto marked = [&mesh, mark](int32_t t) {
    return (mesh.groupingTris[size_t(t)] & mark) != 0;
  };
  const auto across = [&mesh](int32_t h) {
    return mesh.edges[size_t(h)].e < 0 ? -1 : mesh.edges[size_t(h)].e / 3;
  };
  // Marks are only ever added, and another pass needs at least one new mark, so the loop ends.
  for (bool added = true; added;) {
    added = false;
    for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
      if (!marked(t)) continue;
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t n = across(3 * t + k);
        if (n < 0 || marked(n)) continue;
        bool enclosed = true;
        for (int32_t l = 0; l < 3 && enclosed; ++l) {
          // With twins paired both ways t is one of these three, so the other two decide; -1 for
          // an open edge fails at once.
          const int32_t m = across(3 * n + l);
          enclosed = m >= 0 && marked(m);
        }
        if (enclosed) {
          mesh.groupingTris[size_t(n)] |= mark;
          added = true;
        }
      }
    }
  }
}
