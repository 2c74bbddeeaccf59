// The projection onto a world plane, with and without a pose and a vertex selection.


#include <gtest/gtest.h>

#include "flattening_fixtures.h"
#include "math/geometry/matrix_ops.h"

namespace {

// Each case flattens a fresh one-triangle mesh and compares its first vertex exactly: plane 0
// zeroes z, 1 zeroes y, 2 zeroes x.
TEST(FlattenPlain, ProjectsOntoTheWorldPlane)
{
  struct Case {
    int32_t plane;
    bool selected;
    bool selectFirst;
    vectord3 translation;
    vector3 first;  // the first vertex (1, 2, 3) afterwards
  };
  // Vertices are stored in the mesh's own frame, so with the mesh moved up by 6 a point on world z
  // = 0 reads 0 - 6 = -6.
  const Case cases[] = {
      {0, false, false, {0, 0, 0}, {1, 2, 0}}, {1, false, false, {0, 0, 0}, {1, 0, 3}},
      {2, false, false, {0, 0, 0}, {0, 2, 3}}, {0, false, false, {4, 5, 6}, {1, 2, -6}},
      {0, true, false, {0, 0, 0}, {1, 2, 3}},  {0, true, true, {0, 0, 0}, {1, 2, 0}},
  };
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildMesh(m, {{1, 2, 3}, {4, 5, 7}, {0, 1, 8}}, {{0, 1, 2}});
    m.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), c.translation[0], c.translation[1],
                                      c.translation[2], true);
    if (c.selectFirst) m.vertices[0].bitFlag = 1;
    m.FlattenPlain(c.plane, c.selected);
    EXPECT_EQ((vector3{m.vertices[0].x, m.vertices[0].y, m.vertices[0].z}), c.first) << c.plane;
    // With only vertex 0 selected, vertex 1 must keep its z of 7.
    if (c.selectFirst) {
      EXPECT_EQ(m.vertices[1].z, 7);
    }
  }
}

}  // namespace
