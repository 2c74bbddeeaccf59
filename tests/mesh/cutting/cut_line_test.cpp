// The cut line on a placed flat square: points where rays meet it with its normal,
// a missed ray, moving, deleting, and inserting halfway on an open and a closed path.
#include <gtest/gtest.h>

#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

class CutLine : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The square 0..10 x 0..10 at z = 0 facing +z, placed 100 units along x.
    BuildMesh(mesh_, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{0, 1, 2}, {0, 2, 3}});
    mesh_.theMatrix[12] = 100;
  }
  void TearDown() override { MeshCutClosed = true; }
  // A ray down onto the world point (x, y).
  void AddAt(double x, double y) { mesh_.AddCutLinePt({x, y, 50}, {0, 0, -1}); }
  vectord3 Point(int i) const { return mesh_.cutLineTriPts[size_t(i)].coords; }

  TMeshSurface mesh_;
};

TEST_F(CutLine, PointsLieWhereTheRaysMeetTheSurfaceInMeshCoordinates)
{
  AddAt(50, 5);  // beside the mesh
  EXPECT_EQ(mesh_.cutLinePtsN, 0);
  EXPECT_FALSE(mesh_.HasCutLine());
  AddAt(102, 3);
  EXPECT_TRUE(mesh_.HasCutLine()) << "the first point makes a line";
  AddAt(108, 3);
  AddAt(108, 9);
  ASSERT_EQ(mesh_.cutLinePtsN, 3);
  EXPECT_EQ(mesh_.cutLineTriPts.size(), 100u) << "room for 100 points";
  EXPECT_NEAR(Point(0)[0], 2, 1e-9);
  EXPECT_NEAR(Point(0)[1], 3, 1e-9);
  EXPECT_NEAR(Point(0)[2], 0, 1e-9);
  const vectord3 n = mesh_.cutLineTriPts[0].ray;
  EXPECT_NEAR(n[2], 1, 1e-9) << "the face normal of the flat square";

  mesh_.MoveCutLinePt(1, {105, 6, 50}, {0, 0, -1});
  EXPECT_NEAR(Point(1)[0], 5, 1e-9);
  mesh_.MoveCutLinePt(1, {50, 6, 50}, {0, 0, -1});  // a miss leaves it
  EXPECT_NEAR(Point(1)[0], 5, 1e-9);

  mesh_.DeleteCutLinePt(0);
  EXPECT_EQ(mesh_.cutLinePtsN, 2);
  EXPECT_EQ(mesh_.cutLineTriPts.size(), 2u);
  EXPECT_NEAR(Point(0)[0], 5, 1e-9);
  mesh_.DeleteCutLinePt(1);
  mesh_.DeleteCutLinePt(0);
  EXPECT_FALSE(mesh_.HasCutLine()) << "deleting the only point leaves no line";
  AddAt(102, 3);
  mesh_.ClearCutLine();
  EXPECT_FALSE(mesh_.HasCutLine());
  EXPECT_EQ(mesh_.cutLinePtsN, 0);
}

TEST_F(CutLine, APointInsertedAfterAnotherLiesHalfwayToTheNextOnTheSurface)
{
  AddAt(102, 2);
  AddAt(108, 6);
  MeshCutClosed = false;
  mesh_.InsertCutLinePt(1);
  EXPECT_EQ(mesh_.cutLinePtsN, 2) << "an open path has nothing after its last point";
  mesh_.InsertCutLinePt(0);
  ASSERT_EQ(mesh_.cutLinePtsN, 3);
  EXPECT_NEAR(Point(1)[0], 5, 1e-6);
  EXPECT_NEAR(Point(1)[1], 4, 1e-6);
  EXPECT_NEAR(Point(2)[0], 8, 1e-9);
  MeshCutClosed = true;
  mesh_.InsertCutLinePt(2);  // between the last and the first
  ASSERT_EQ(mesh_.cutLinePtsN, 4);
  EXPECT_NEAR(Point(3)[0], 5, 1e-6);
  EXPECT_NEAR(Point(3)[1], 4, 1e-6);
}

}  // namespace
