// SUR files: the writer's layout, a round trip at the same size, keywords in any case,
// and damaged blocks or groups fail whole.

#include <gtest/gtest.h>

#include "mesh/io/mesh_file_common.h"
#include "mesh/io/mesh_io_support.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

TEST(SurFile, LayoutAndRoundTrip)
{
  ScratchFolder dir;
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 1, 2}}, false);
  const std::string f = dir.Path("t.sur");
  ASSERT_EQ(m.SaveToSURFile(f), 0);
  EXPECT_EQ(FileBytes(f), "points {\r\n{ 0.000  0.000  0.000}\r\n{ 1.000  0.000  0.000}\r\n"
                          "{ 0.000  1.000  0.000}\r\n}\r\nfaces {\r\n{0 1 2}\r\n}\r\n");
  for (int32_t unit : {1, 2, 4}) {
    SCOPED_TRACE(unit);
    MeshDefaultUnits = unit;
    ASSERT_EQ(m.SaveToSURFile(f), 0);
    TMeshSurface back;
    ASSERT_EQ(back.LoadFromFile(f, nullptr, true).returnType, rtOK);
    const double halfDigit = 0.0005 * MeshUnitScales[unit];  // three decimals of the file unit
    EXPECT_NEAR(back.vertices[1].x, 10, halfDigit);
    EXPECT_NEAR(back.vertices[2].y, 10, halfDigit);
  }
  MeshDefaultUnits = 1;
  TMeshSurface upper;
  ASSERT_EQ(upper.LoadFromFile(dir.Write("u.sur", "POINTS {\n{1 0 0}\n{0 1 0}\n{0 0 1}\n}\nFaces {\n{0 1 2}\n}\n"),
                               nullptr, true).returnType, rtOK);
  EXPECT_EQ(upper.edges.size(), 3u);
}

TEST(SurFile, DamagedFilesFail)
{
  const char* cases[] = {
      "pre points {\n{0 0 0}\n{1 0 0}\n{0 1 0}\n}\nfaces {\n{0 1 2}\n}\n",  // a p before the keyword
      "points {\n{0 0 0}\n{1,5 0 0}\n{0 1 0}\n}\nfaces {\n{0 1 2}\n}\n",    // decimal comma
      "points {\n{0 0 0}\n{1 0}\n{0 1 0}\n}\nfaces {\n{0 1 2}\n}\n",        // two values
      "points {\n{0 0 0}\n{1 0 0}\n{0 1 0}\n}\nfaces {\n{0 1 3}\n}\n",      // index equal to the count
      "points {\n{0 0 0}\n{1 0 0}\n{0 1 0}\n}\nfaces {\n{0 1 2}\n",         // block not closed
      "points {\n{0 0 0}\n{1 0 0}\n{0 1 0\n",                                // group not closed
  };
  ScratchFolder dir;
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    TMeshSurface m;
    EXPECT_EQ(m.LoadFromFile(dir.Write("bad.sur", text), nullptr, true).returnType, rtFatal);
    EXPECT_TRUE(m.vertices.empty());
  }
}

}  // namespace
