// Dividing and bridging holes by clicks in edit mode, and projecting a hole onto z = 0.

#include "mesh/holes/hole_editing.h"

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/holes/hole_fixtures.h"

namespace {

// A click exactly on vertex v of the identity-placed mesh.
TErrorCode ClickOn(TMeshSurface& m, int32_t v, int32_t hole)
{
  const TMeshVertex& p = m.vertices[size_t(v)];
  return m.ProcessHoleClick(p.x, p.y, p.z, hole);
}

TEST(HoleEditing, TwoClicksOnOppositeVerticesDivideAHexagonIntoTwoFillableParts)
{
  TMeshSurface ring;
  BuildRing(ring, RegularPolygon(6, 1));
  ring.DetectHoles(0);
  ring.SetHolesEditMode(true, -1);
  ASSERT_EQ(ClickOn(ring, 0, 0), EC_NoError);
  EXPECT_EQ(ring.meshHolesDividingInfo[0], 0);
  EXPECT_EQ(ring.meshHolesDividingInfo[1], 0);
  ASSERT_EQ(ClickOn(ring, 3, 0), EC_NoError);
  ASSERT_EQ(ring.meshHoles.size(), 3u);
  EXPECT_EQ(ring.meshHoles[0], (T1DIntegerArray{0, 3, 2, 1}));
  EXPECT_EQ(ring.meshHoles[2], (T1DIntegerArray{0, 5, 4, 3}));
  EXPECT_EQ(ring.meshHolesInfo[0].size, 4);
  EXPECT_TRUE(ring.meshHolesInfo[2].visible);
  EXPECT_TRUE(ring.meshHolesEditMode) << "a division keeps edit mode";
  EXPECT_EQ(ring.meshHolesDividingInfo[0], -1);

  // Both parts stitched: the second finds the first's edge along the chord 0-3.
  const int32_t before = ring.TriangleCount();
  EXPECT_TRUE(ring.CloseHolesStitch(0, false, 2));
  EXPECT_TRUE(ring.CloseHolesStitch(2, false, 2));
  EXPECT_EQ(ring.TriangleCount() - before, 4);
  EXPECT_EQ(ring.DetectHoles(0), 1) << "closed across the chord";
  const int32_t chord = ring.GetConnectingEdge(0, 3, true);
  ASSERT_GE(chord, 0);
  EXPECT_GE(ring.edges[size_t(chord)].e, 0);
}

TEST(HoleEditing, RepeatedOrNeighbouringSecondClicksCancelTheDivision)
{
  for (int32_t second : {0, 1, 5}) {
    TMeshSurface ring;
    BuildRing(ring, RegularPolygon(6, 1));
    ring.DetectHoles(0);
    ring.SetHolesEditMode(true, -1);
    ASSERT_EQ(ClickOn(ring, 0, 0), EC_NoError);
    EXPECT_EQ(ClickOn(ring, second, 0), EC_VertexNotValid) << second;
    EXPECT_EQ(ring.meshHolesDividingInfo[0], -1);
    EXPECT_EQ(ring.meshHoles.size(), 2u);
  }
  TMeshSurface ring;
  BuildRing(ring, RegularPolygon(6, 1));
  ring.DetectHoles(0);
  ring.ToggleSelectHole(0);
  EXPECT_EQ(ClickOn(ring, 0, 0), EC_Unknown) << "an unselected hole ignores clicks";
  EXPECT_EQ(ClickOn(ring, 0, 5), EC_Unknown);
}

// After a division the chord's ends lie on two holes: a click that lands on one of them
// is refused and leaves a division under way as it was.
TEST(HoleEditing, AVertexSharedWithAnotherHoleCannotBePicked)
{
  TMeshSurface ring;
  BuildRing(ring, RegularPolygon(6, 1));
  ring.DetectHoles(0);
  ring.SetHolesEditMode(true, -1);
  ASSERT_EQ(ClickOn(ring, 0, 0), EC_NoError);
  ASSERT_EQ(ClickOn(ring, 3, 0), EC_NoError);
  ASSERT_EQ(ring.meshHoles[0], (T1DIntegerArray{0, 3, 2, 1}));
  ASSERT_EQ(ClickOn(ring, 1, 0), EC_NoError);
  EXPECT_EQ(ClickOn(ring, 3, 0), EC_VertexNotValid);
  EXPECT_EQ(ClickOn(ring, 0, 2), EC_VertexNotValid);
  EXPECT_EQ(ring.meshHolesDividingInfo[0], 0) << "the first pick still stands";
  EXPECT_EQ(ring.meshHolesDividingInfo[1], 1);
  EXPECT_EQ(ring.meshHoles.size(), 3u);
}

// The open box's bottom corners lie on no boundary: joined to a hole vertex they give
// no strip (and count as done), two of them name no hole at all.
TEST(HoleEditing, ANewHoleFromAVertexOffTheBoundaryAddsNothing)
{
  TMeshSurface box;
  BuildOpenBox(box);
  ASSERT_EQ(box.DetectHoles(0), 1);
  std::vector<int32_t> bottom;
  for (size_t v = 0; v < box.vertices.size(); ++v)
    if (box.vertices[v].z == 0) bottom.push_back(int32_t(v));
  ASSERT_EQ(bottom.size(), 4u);
  const T1DIntegerArray loop = box.meshHoles[0];
  const size_t edges = box.edges.size();
  EXPECT_TRUE(CreateNewHole(box, loop[0], bottom[0]));
  EXPECT_TRUE(CreateNewHole(box, bottom[0], loop[0]));
  EXPECT_FALSE(CreateNewHole(box, bottom[0], bottom[1]));
  EXPECT_EQ(box.edges.size(), edges);
  ASSERT_EQ(box.meshHoles.size(), 1u);
  EXPECT_EQ(box.meshHoles[0], loop);
}

// Two square holes side by side in a sheet: clicks on vertex 14 (2, 2) of the first and 9
// (3, 1) of the second bridge them by the forward strip (two right isosceles triangles,
// against a thin pair backwards) into one hole, and the list is detected again.
TEST(HoleEditing, ClicksOnTwoHolesBridgeThemIntoOne)
{
  // A 5 x 3 grid of unit squares with the squares (1,1) and (3,1) left out.
  std::vector<vector3> pts;
  for (int32_t y = 0; y <= 3; ++y)
    for (int32_t x = 0; x <= 5; ++x) pts.push_back({float(x), float(y), 0});
  std::vector<Tri> tris;
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      if (y == 1 && (x == 1 || x == 3)) continue;
      const int32_t a = y * 6 + x;
      tris.push_back({a, a + 1, a + 7});
      tris.push_back({a, a + 7, a + 6});
    }
  TMeshSurface sheet;
  BuildMesh(sheet, pts, tris);
  ASSERT_EQ(sheet.DetectHoles(0), 3);
  // Hole 1 starts at vertex 7 (square (1,1)), hole 2 at vertex 9 (square (3,1)).
  ASSERT_EQ(sheet.meshHoles[1][0], 7);
  ASSERT_EQ(sheet.meshHoles[2][0], 9);
  sheet.SetHolesEditMode(true, -1);
  const int32_t before = sheet.TriangleCount();
  ASSERT_EQ(ClickOn(sheet, 14, 1), EC_NoError);
  ASSERT_EQ(ClickOn(sheet, 9, 2), EC_NoError);
  EXPECT_EQ(sheet.TriangleCount(), before + 2);
  EXPECT_EQ(sheet.DetectHoles(0), 2) << "the two holes became one";
  EXPECT_FALSE(sheet.meshHolesEditMode);
}

TEST(HoleEditing, ProjectionPutsTheHoleOnTheWorldPlane)
{
  TMeshSurface ring;
  std::vector<vector3> lifted = RegularPolygon(5, 1);
  for (vector3& p : lifted) p[2] = 2;
  BuildRing(ring, lifted);
  ring.DetectHoles(0);
  EXPECT_EQ(ring.ExtendHoleBoundaryToZzero(2), 0);
  EXPECT_EQ(ring.ExtendHoleBoundaryToZzero(0), 1);
  for (int32_t v = 0; v < 5; ++v) EXPECT_EQ(ring.vertices[size_t(v)].z, 0);
  for (int32_t v = 5; v < 10; ++v) EXPECT_EQ(ring.vertices[size_t(v)].z, 6) << "the outer border stays";

  // Placed one unit up, the vertices land one unit below in the mesh's own frame.
  ring.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 0, 0, 1, true);
  EXPECT_EQ(ring.ExtendHoleBoundaryToZzero(0), 1);
  EXPECT_FLOAT_EQ(ring.vertices[0].z, -1);
}

}  // namespace
