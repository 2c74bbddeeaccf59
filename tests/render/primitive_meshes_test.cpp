/*
 * Checks the vertex data of the primitive shapes in memory, then its upload to a GL buffer.
 * PrimitiveMeshTable gives each shape an offset and a count in vertices, and the geometry tests
 * use these to find a shape's corners in one shared array. The fixture builds the sphere levels
 * before it fetches that array and needs no GL context of its own; the upload test runs on GLTest
 * instead.
 */
#include "render/primitive_meshes.h"

#include <cmath>

#include <gtest/gtest.h>

#include "gl_test_context.h"
#include "render/gl_entry_points.h"
#include "render/lookup_tables.h"

namespace {

class PrimitiveMeshes : public ::testing::Test {
protected:
  void SetUp() override
  {
    BuildSphereLevels();
    data = PrimitiveMeshVertices();
  }
  // Position and normal alternate in the array, so vertex 5 has its position at data[10] and its
  // normal at data[11].
  vector3 Pos(int vertex) const { return data[2 * vertex]; }
  vector3 Normal(int vertex) const { return data[2 * vertex + 1]; }
  std::vector<vector3> data;
};

vector3 Cross(const vector3& a, const vector3& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
vector3 Sub(const vector3& a, const vector3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
float Dot(const vector3& a, const vector3& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
float Len(const vector3& a)
{
  return std::sqrt(Dot(a, a));
}

TEST_F(PrimitiveMeshes, TableOffsetsAndCounts)
{
  // Each row is {offset, count}, and the shapes lie end to end: 60 + 240 = 300 starts the third
  // row, and 5517 + 3 = 5520 is the total. A changed count shifts the offset of every later row.
  const int32_t expected[MiscObjectTypeCount][2] = {
      {0, 60},    {60, 240},   {300, 960}, {1260, 3840}, {5100, 36},
      {5136, 12}, {5148, 12},  {5160, 24}, {5184, 24},   {5208, 120},
      {5328, 62}, {5390, 120}, {5510, 4},  {5514, 3},    {5517, 3}};
  ASSERT_EQ(PrimitiveMeshTable.size(), size_t(MiscObjectTypeCount));
  for (int k = 0; k < MiscObjectTypeCount; ++k) {
    // The other tests index the table by shape, which works only while each entry sits at its own
    // enum value.
    EXPECT_EQ(PrimitiveMeshTable[k].obj, k);
    EXPECT_EQ(PrimitiveMeshTable[k].offset, expected[k][0]) << k;
    EXPECT_EQ(PrimitiveMeshTable[k].count, expected[k][1]) << k;
  }
  EXPECT_EQ(data.size(), 2u * 5520);
  EXPECT_EQ(Pos(5519), (vector3{0, -1.6327945f, 0}));
}

// Every closed solid winds counter-clockwise seen from outside and carries
// its face's outward unit normal on all three corners (the diamond's stored
// normals are the 45-degree directions, 2.7 degrees off its flatter faces).
TEST_F(PrimitiveMeshes, SolidFacesAreOutwardWithTheirOwnNormals)
{
  for (TMiscObjectType shape : {mobjCube, mobjTetra, mobjInvTetra, mobjDiamond}) {
    const auto& e = PrimitiveMeshTable[shape];
    for (int t = e.offset; t < e.offset + e.count; t += 3) {
      // The cross product of two edges points towards the side from which the corners run
      // counter-clockwise, so its direction tests the winding without using the stored normals.
      vector3 face = Cross(Sub(Pos(t + 1), Pos(t)), Sub(Pos(t + 2), Pos(t)));
      const float len = Len(face);
      face = {face[0] / len, face[1] / len, face[2] / len};
      const vector3 centre{(Pos(t)[0] + Pos(t + 1)[0] + Pos(t + 2)[0]) / 3,
                           (Pos(t)[1] + Pos(t + 1)[1] + Pos(t + 2)[1]) / 3,
                           (Pos(t)[2] + Pos(t + 1)[2] + Pos(t + 2)[2]) / 3};
      // The solids surround the origin, so an outward face points the same way as its centre. A
      // triangle without area gives NaN here and fails too.
      EXPECT_GT(Dot(face, centre), 0.0f) << int(shape) << " triangle " << (t - e.offset) / 3;
      // 0.9999 allows about 0.8 degrees and 0.998 about 3.6, enough for the diamond's 2.7.
      const float minCos = shape == mobjDiamond ? 0.998f : 0.9999f;
      for (int k = 0; k < 3; ++k) EXPECT_GT(Dot(face, Normal(t + k)), minCos) << int(shape);
    }
  }
}

TEST_F(PrimitiveMeshes, RoundShapesCloseAndStartAtTwelveOClock)
{
  const auto& cyl = PrimitiveMeshTable[mobjCylinder];
  EXPECT_EQ(Pos(cyl.offset), (vector3{0, 1, 0}));
  // Bottom and top vertices alternate, so the last bottom one is second from the end; it must meet
  // the first again to close the seam.
  const vector3 lastBottom = Pos(cyl.offset + cyl.count - 2);
  EXPECT_NEAR(lastBottom[0], 0.0f, 1e-5f);
  EXPECT_NEAR(lastBottom[1], 1.0f, 1e-5f);
  EXPECT_EQ(Pos(cyl.offset + 1)[2], 1.0f);
  const auto& disk = PrimitiveMeshTable[mobjDisk];
  EXPECT_EQ(Pos(disk.offset), (vector3{0, 0, 0}));
  EXPECT_NEAR(Pos(disk.offset + disk.count - 1)[1], 1.0f, 1e-5f);
  // The centre takes the first place, hence index 16 for rim vertex 15; 90 degrees there means
  // steps of 6.
  EXPECT_NEAR(Pos(disk.offset + 16)[0], 1.0f, 1e-5f);  // rim vertex 15 at 90 degrees
  const auto& cone = PrimitiveMeshTable[mobjCone];
  EXPECT_EQ(Pos(cone.offset + 1), (vector3{0, 0, 1}));
  EXPECT_NEAR(Len(Normal(cone.offset)), 1.0f, 1e-6f);
  // A z part of sqrt(0.5) tilts the normal 45 degrees from the axis.
  EXPECT_NEAR(Normal(cone.offset)[2], std::sqrt(0.5f), 1e-6f);
}

using PrimitiveMeshBufferTest = GLTest;

TEST_F(PrimitiveMeshBufferTest, UploadsTheWholeTableAndStaysBound)
{
  BuildPrimitiveMeshes();
  ASSERT_NE(PrimitiveMeshBuffer.Name(), 0u);
  GLint bound = 0, size = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
  // The size is asked of the binding point, not of a name, so it depends on the buffer still being
  // bound after the build.
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
  EXPECT_EQ(GLuint(bound), PrimitiveMeshBuffer.Name());
  // 5520 vertices of two vectors with three 4-byte floats: 5520 * 24 = 132480 bytes.
  EXPECT_EQ(size, 132480);
  DeletePrimitiveMeshes();
  EXPECT_EQ(PrimitiveMeshBuffer.Name(), 0u);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
