// OFF files: polygons become fans, comments are passed over, every index is checked.

#include <gtest/gtest.h>

#include "mesh/io/mesh_io_support.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

TEST(OffFile, QuadCubeAndPentagonFans)
{
  ScratchFolder dir;
  TMeshSurface cube;
  const std::string f = dir.Write(
      "cube.off", "OFF\n# eight corners\n8 6 12\n0 0 0\n1 0 0\n# between vertices\n1 1 0\n0 1 0\n"
                  "0 0 1\n1 0 1\n1 1 1\n0 1 1\n4 0 3 2 1\n4 4 5 6 7\n4 0 1 5 4\n4 1 2 6 5\n"
                  "4 2 3 7 6\n4 3 0 4 7\n");
  ASSERT_EQ(cube.LoadFromFile(f, nullptr, true).returnType, rtOK);
  EXPECT_EQ(cube.vertices.size(), 8u);
  EXPECT_EQ(cube.edges.size(), 36u);
  EXPECT_FLOAT_EQ(cube.vertices[6].x, 10);  // millimetres by default
  EXPECT_NEAR(cube.MeshVolume(), 1.0, 1e-9);  // 10 x 10 x 10 model units, cubic millimetres

  TMeshSurface pent;
  const std::string p = dir.Write("p.off", "OFF\n5 1\n0 0 0\n2 0 0\n3 1 0\n1 2 0\n-1 1 0\n5 0 1 2 3 4\n");
  ASSERT_EQ(pent.LoadFromFile(p, nullptr, true).returnType, rtOK);
  const int32_t expect[9] = {0, 1, 2, 0, 2, 3, 0, 3, 4};
  ASSERT_EQ(pent.edges.size(), 9u);
  for (size_t h = 0; h < 9; ++h) EXPECT_EQ(pent.edges[h].v, expect[h]);
}

TEST(OffFile, BadFilesFail)
{
  const char* cases[] = {
      "OFF\n3 1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n",   // index equal to nV
      "OFF\n3 1\n0 0 0\n1 0 0\n0 1 0\n3 0 -1 2\n",  // negative index
      "OFF\n0 1\n3 0 1 2\n",                         // no vertices
      "OFF\n3 0\n0 0 0\n1 0 0\n0 1 0\n",            // no faces
      "OFF\n3 1\n0 0 0\n1 0\n0 1 0\n3 0 1 2\n",     // a vertex with two coordinates
      "OFF\n3 1\n0 0 0\n1 0 0\n0 1 0\n4 0 1 2\n",   // fewer corners than announced
      "OFF\n3 1\n0 0 0\n1 0 0\n",                   // vertex lines missing
      "OFF\n3 2\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",   // a face line missing
      "OFF\n90000000 1\n0 0 0\n",                   // counts beyond the file
  };
  ScratchFolder dir;
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    TMeshSurface m;
    EXPECT_EQ(m.LoadFromFile(dir.Write("bad.off", text), nullptr, true).returnType, rtFatal);
    EXPECT_TRUE(m.vertices.empty());
  }
}

}  // namespace
