// Deformation grids between a reference mesh and a mesh, read back from the scene
// recorder: where the grid lines lie with and without the warp, and when nothing is drawn.

#include "document/elements/tracing_windows.h"
#include "document/patient/display_defaults.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/draw/mesh_draw_fixture.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"
#include "render/draw_pass.h"
#include "render/recorder/draw_object.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

class ReferenceContext : public TTracingContext {
public:
  TRadChild* theReference() override { return nullptr; }
  TRadChild* ReferenceObject() override { return reference; }
  int32_t Current2DTool() override { return 0; }
  bool DigitizedDotsShown() override { return false; }
  TRadChild* reference = nullptr;
};

class MeshTPSGridsTest : public MeshDrawTest {
protected:
  void SetUp() override
  {
    MeshDrawTest::SetUp();
    InstallTracingWindows({.context = &context});
    BuildCube(reference);
    BuildCube(mesh);
    for (TMeshVertex& v : mesh.vertices) v.x *= 2, v.y *= 2, v.z *= 2;
    context.reference = &reference;
    // One square grid in the x-y plane halfway up, cell corners only.
    TTPSGridRec grid;
    grid.numOfLinesX = 1;
    grid.numOfPoints = 0;
    grid.axis = 0;
    mesh.arrayTPSGrids = {grid};
  }
  void TearDown() override
  {
    InstallTracingWindows({});
    TPSGridAmount = 1.0f;
    MeshDrawTest::TearDown();
  }
  // The line vertices recorded while the grids are drawn.
  std::vector<vector3> RecordedLinePoints()
  {
    std::vector<vector3> pts;
    for (const std::string& name : RecordedGrids(pts)) EXPECT_EQ(name, "Grid 0");
    return pts;
  }

  // The names of the recorded grid objects and their line vertices.
  std::vector<std::string> RecordedGrids(std::vector<vector3>& pts)
  {
    VDrawCanvas canvas;
    DrawPass.vdRecording = true;
    DrawPass.vdCanvas = &canvas;
    Render([&] { mesh.DrawTPSGrids(); });
    DrawPass.vdRecording = false;
    DrawPass.vdCanvas = nullptr;
    std::vector<std::string> names;
    for (const auto& object : canvas.DrawObjects) {
      names.push_back(object->name);
      for (int32_t i = 0; i < object->lnNPos; ++i) pts.push_back(object->linesArray[size_t(i)].pt);
    }
    return names;
  }

  ReferenceContext context;
  TMeshSurface reference, mesh;
};

TEST_F(MeshTPSGridsTest, GridFollowsTheWarpAmount)
{
  // The unit cube's box with margin 0.2: s = 1.2 and spacing s, so the lines run 0.6 either
  // side of the box centre.
  TPSGridAmount = 0;
  std::vector<vector3> pts = RecordedLinePoints();
  ASSERT_EQ(pts.size(), 8u);  // two lines each way, two points each
  for (const vector3& p : pts) {
    EXPECT_NEAR(p[2], 0.5, 1e-5);
    EXPECT_NEAR(std::abs(p[0] - 0.5), 0.6, 1e-5);
  }
  // The full warp is the scaling by 2 that maps the reference's corners onto the mesh's.
  TPSGridAmount = 1;
  pts = RecordedLinePoints();
  ASSERT_EQ(pts.size(), 8u);
  for (const vector3& p : pts) {
    EXPECT_NEAR(p[2], 1.0, 1e-4);
    EXPECT_NEAR(std::abs(p[0] - 1.0), 1.2, 1e-4);
  }
}

TEST_F(MeshTPSGridsTest, NothingWithoutASuitableReference)
{
  context.reference = &mesh;
  EXPECT_TRUE(RecordedLinePoints().empty());
  TMeshSurface tetra;
  BuildTetrahedron(tetra);
  context.reference = &tetra;
  EXPECT_TRUE(RecordedLinePoints().empty());
  context.reference = &reference;
  mesh.arrayTPSGrids[0].visible = false;
  EXPECT_TRUE(RecordedLinePoints().empty());
}

// Landmarks flat in x: the y-z grid is drawn, the x-y grid across the flat axis is not.
TEST_F(MeshTPSGridsTest, AGridAcrossAFlatAxisIsSkippedAndTheOthersDraw)
{
  BuildMesh(reference, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {{0, 1, 2}, {0, 2, 3}});
  BuildMesh(mesh, {{0, 0, 0}, {0, 2, 0}, {0, 2, 2}, {0, 0, 2}}, {{0, 1, 2}, {0, 2, 3}});
  TTPSGridRec across;
  across.numOfLinesX = 1;
  across.numOfPoints = 0;
  across.axis = 0;
  TTPSGridRec plane = across;
  plane.axis = 2;
  mesh.arrayTPSGrids = {across, plane};
  for (float amount : {0.0f, 1.0f}) {
    TPSGridAmount = amount;
    std::vector<vector3> pts;
    EXPECT_EQ(RecordedGrids(pts), (std::vector<std::string>{"Grid 1"})) << amount;
    ASSERT_EQ(pts.size(), 8u) << amount;
    // Spacing 1.2 on the unit square, lines 0.6 either side of its centre, scaled by the warp.
    for (const vector3& p : pts) {
      EXPECT_NEAR(p[0], 0, 1e-5);
      EXPECT_NEAR(std::abs(p[1] - (1 + amount) / 2), 0.6 * (1 + amount), 1e-4) << amount;
    }
  }
}

}  // namespace
