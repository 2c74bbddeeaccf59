// The mesh page's "Curvature" measures and "Internal Depth" through the real window: each
// item of the vertex attribute menu fills the attributes of the selected mesh, colours it
// and takes one undo step; Stop on a long run leaves the mesh as it was.

#include <QComboBox>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include <gtest/gtest.h>

#include "app/commands/tracing/object_placement.h"
#include "object_window_fixture.h"
#include "ui/mesh/mesh_attr_vcols_dlg.h"

namespace {

class MeshCurvatureTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    // OpenSCAD's sphere of radius 20 mm, 64 segments, opened with "Open Mesh...".
    files_.openFiles = {std::string(MORVANE_TEST_DATA) + "/mesh/analysis/sphere.stl"};
    ASSERT_TRUE(Trigger("ActionMeshOpen"));
    mesh_ = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
    ASSERT_NE(mesh_, nullptr);
  }
  // Attributes of every vertex, in order.
  std::vector<float> Attributes() const
  {
    std::vector<float> a;
    for (const TMeshVertex& v : mesh_->vertices) a.push_back(v.attr);
    return a;
  }
  TMeshSurface* mesh_ = nullptr;
};

TEST_F(MeshCurvatureTest, MeasuresFillTheAttributesAndColourTheMesh)
{
  // Item, what every vertex should hold (per mm) and within what: the fit's tessellation
  // error on this sphere (see tests/mesh/analysis), twice that for a product or a single
  // principal curvature.
  const struct {
    const char* action;
    double value, tolerance;
  } rows[] = {{"ActionMeshCurvatureMean", 0.05, 0.06},
              {"ActionMeshCurvatureGaussian", 0.0025, 0.12},
              {"ActionMeshCurvatureMinimum", 0.05, 0.12},
              {"ActionMeshCurvatureMaximum", 0.05, 0.12},
              {"ActionMeshCurvatureCurvedness", 0.05, 0.06},
              {"ActionMeshCurvatureShapeIndex", 1.0, 0.05},
              {"ActionMeshCurvatureCurvednessShapeIndex", 0.05, 0.12}};
  for (const auto& row : rows) {
    for (TMeshVertex& v : mesh_->vertices) v.r = 1, v.g = 2, v.b = 3;
    mesh_->SetShowVertexColors(false);
    FromMenu("PopupMenuMeshIsolines", row.action);
    for (const TMeshVertex& v : mesh_->vertices)
      ASSERT_NEAR(v.attr, row.value, row.tolerance * row.value) << row.action;
    EXPECT_TRUE(mesh_->showVertexColors()) << row.action;
    const bool coloured = std::none_of(mesh_->vertices.begin(), mesh_->vertices.end(),
                                       [](const TMeshVertex& v) { return v.r == 1 && v.g == 2 && v.b == 3; });
    EXPECT_TRUE(coloured) << row.action;
  }
}

// Squashed to half its height, the sphere is 400 units across at its equator and 200
// from pole to pole: the internal depth (the chord along the inward normal) varies over the
// surface, within those two (less at most 10 per cent where a normal chord of the squashed
// outline is shortest), and the colours follow it.
TEST_F(MeshCurvatureTest, InternalDepthOfASquashedSphere)
{
  for (TMeshVertex& v : mesh_->vertices) v.z *= 0.5f;
  mesh_->CalculateVertexNormalsFromFaces(true);
  // Coloured through the colour window's transform: none here, so that depths of hundreds
  // of units do not all saturate.
  auto* colours = Form().findChild<TMeshAttrVColsDlg*>(QStringLiteral("MeshAttrVColsDlg"));
  ASSERT_NE(colours, nullptr);
  colours->TransformCB->setCurrentIndex(0);
  FromMenu("PopupMenuMeshIsolines", "ActionMeshInternalDepth");
  float lowest = 1e9f, highest = 0;
  for (const TMeshVertex& v : mesh_->vertices) {
    lowest = std::min(lowest, v.attr);
    highest = std::max(highest, v.attr);
  }
  EXPECT_GT(lowest, 180);
  EXPECT_LT(lowest, 205);
  EXPECT_GT(highest, 380);
  EXPECT_LT(highest, 400);
  EXPECT_TRUE(mesh_->showVertexColors());
  const TMeshVertex& first = mesh_->vertices[0];
  EXPECT_TRUE(std::any_of(mesh_->vertices.begin(), mesh_->vertices.end(), [&](const TMeshVertex& v) {
    return std::tie(v.r, v.g, v.b) != std::tie(first.r, first.g, first.b);
  }));
}

TEST_F(MeshCurvatureTest, UndoBringsBackTheAttributesAndColours)
{
  for (TMeshVertex& v : mesh_->vertices) v.attr = 5;
  const std::vector<TMeshVertex> before = mesh_->vertices;
  FromMenu("PopupMenuMeshIsolines", "ActionMeshCurvatureGaussian");
  EXPECT_NE(mesh_->vertices[0].attr, 5.0f);
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Curvature");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  ASSERT_EQ(mesh_->vertices.size(), before.size());
  EXPECT_EQ(std::memcmp(mesh_->vertices.data(), before.data(), before.size() * sizeof(TMeshVertex)), 0);
}

// The internal depth of a sphere of 80 thousand vertices casts a ray over all its triangles
// from every vertex (seconds of work): Stop ends it within a second and changes nothing.
TEST_F(MeshCurvatureTest, StopEndsALongInternalDepthWithinASecondAndChangesNothing)
{
  TVd3Array soup;
  constexpr int rings = 200, segments = 400;
  const auto at = [](int i, int j) {
    const double t = M_PI * i / rings, p = 2 * M_PI * j / segments;
    return vectord3{100 * std::sin(t) * std::cos(p), 100 * std::sin(t) * std::sin(p), 100 * std::cos(t)};
  };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j)
      for (const vectord3& p : {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
        soup.push_back(p);
  auto* big = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
  ASSERT_TRUE(big->CreateFromTriSoup(soup));
  big->CalculateVertexNormalsFromFaces(true);
  Open().SetSelected(Patient(), big);
  Form().UpdateRadAuxPages();
  const std::vector<TMeshVertex> before = big->vertices;
  const size_t undoSteps = big->undoStack.size();
  StopThroughMenu("PopupMenuMeshIsolines", "ActionMeshInternalDepth");
  EXPECT_TRUE(ConsoleHas("Internal Depth stopped. The mesh is unchanged."));
  EXPECT_EQ(big->undoStack.size(), undoSteps);
  ASSERT_EQ(big->vertices.size(), before.size());
  EXPECT_EQ(std::memcmp(big->vertices.data(), before.data(), before.size() * sizeof(TMeshVertex)), 0);
}

}  // namespace
