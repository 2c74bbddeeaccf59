// Selection by an outline over the view, on the 200 x 200 off-screen view with a fixed
// camera worked by hand: the eye at z = 5 looking down -z and the orthographic box
// [-2, 2]^2 from 1 to 20 in front of it, so a point (x, y, z) lands on the window pixel
// (100 + 50 x, 100 + 50 y).

#include <algorithm>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/draw/mesh_draw_fixture.h"
#include "mesh/draw/outline_selection.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"

namespace {

class PolygonSelectionTest : public MeshDrawTest {
protected:
  void SetUp() override
  {
    MeshDrawTest::SetUp();
    ModelViewStack->LoadIdentity();
    ModelViewStack->Translate(0, 0, -5);
    ProjectionStack->LoadIdentity();
    ProjectionStack->Ortho(-2, 2, -2, 2, 1, 20);
    ActiveSelection = 1;
  }
  void TearDown() override
  {
    ActiveSelection = 1;
    MeshDrawTest::TearDown();
  }
};

// The axis-aligned rectangle [x0, x1] x [y0, y1] of window coordinates.
TV3Array Rect(float x0, float y0, float x1, float y1)
{
  return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

// The cube [-0.5, 0.5]^3: its corners land on pixels 75 and 125.
void BuildCentredCube(TMeshSurface& m)
{
  BuildCube(m);
  for (TMeshVertex& v : m.vertices) {
    v.x -= 0.5f;
    v.y -= 0.5f;
    v.z -= 0.5f;
  }
}

std::vector<int> SelectedVertices(const TMeshSurface& m)
{
  std::vector<int> out;
  for (size_t i = 0; i < m.vertices.size(); ++i)
    if (m.vertices[i].bitFlag & 1) out.push_back(int(i));
  return out;
}

// Vertices of the cube whose coordinate along axis has the given sign.
std::vector<int> CubeSide(const TMeshSurface& m, int axis, bool positive)
{
  std::vector<int> out;
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const TMeshVertex& v = m.vertices[i];
    const float c = axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    if ((c > 0) == positive) out.push_back(int(i));
  }
  return out;
}

// Triangles with at least one corner among the given vertices.
int TrianglesTouching(const TMeshSurface& m, const std::vector<int>& verts)
{
  int n = 0;
  for (int32_t t = 0; t < m.TriangleCount(); ++t)
    for (int c = 0; c < 3; ++c)
      if (std::find(verts.begin(), verts.end(), m.edges[size_t(3 * t + c)].v) != verts.end()) {
        ++n;
        break;
      }
  return n;
}

int TrianglesInGroup(const TMeshSurface& m, uint8_t group)
{
  return int(std::count(m.groupingTris.begin(), m.groupingTris.end(), group));
}

// An outer square and an inner one over the left column, both counter-clockwise and
// joined by a seam: by the even-odd rule the inner one is a hole (by the non-zero
// winding rule it would be inside twice).
const TV3Array kSquareWithHole = {{40, 40, 0},  {160, 40, 0}, {160, 160, 0}, {40, 160, 0},
                                  {40, 40, 0},  {60, 60, 0},  {100, 60, 0},  {100, 140, 0},
                                  {60, 140, 0}, {60, 60, 0}};

TEST_F(PolygonSelectionTest, VerticesBySideOfTheOutline)
{
  struct Case {
    const char* name;
    TV3Array outline;
    int32_t inOut, clickX, clickY;
    int axis;  // the side expected: vertices with this coordinate ...
    bool positive;  // ... positive or negative
  };
  const TV3Array bottomRow = Rect(60, 60, 140, 90);
  const std::vector<Case> cases = {
      {"inside", bottomRow, 1, 0, 0, 1, false},
      {"outside", bottomRow, -1, 0, 0, 1, true},
      {"click inside", bottomRow, 0, 100, 75, 1, false},
      {"click outside", bottomRow, 0, 100, 120, 1, true},
      {"click off the view", bottomRow, 0, -5, 75, 1, true},
      {"even-odd hole", kSquareWithHole, 1, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMeshSurface cube;
    BuildCentredCube(cube);
    cube.SelectTrisByPolygon(c.clickX, c.clickY, c.outline, true, true, c.inOut);
    EXPECT_EQ(SelectedVertices(cube), CubeSide(cube, c.axis, c.positive));
    EXPECT_EQ(TrianglesInGroup(cube, 0), cube.TriangleCount());
  }
}

TEST_F(PolygonSelectionTest, TrianglesWithOnePassingCornerTakeTheGroupOrLoseAnyGroup)
{
  TMeshSurface cube;
  BuildCentredCube(cube);
  ActiveSelection = 3;
  const std::vector<int> bottom = CubeSide(cube, 1, false);
  cube.SelectTrisByPolygon(0, 0, Rect(60, 60, 140, 90), true, false, 1);
  EXPECT_EQ(TrianglesInGroup(cube, 3), TrianglesTouching(cube, bottom));
  EXPECT_EQ(TrianglesInGroup(cube, 3), 10);  // all but the two of the top face
  EXPECT_TRUE(SelectedVertices(cube).empty());

  // Deselecting clears the touched triangles whatever group they hold.
  std::fill(cube.groupingTris.begin(), cube.groupingTris.end(), uint8_t(7));
  cube.SelectTrisByPolygon(0, 0, Rect(60, 60, 140, 90), false, false, 1);
  EXPECT_EQ(TrianglesInGroup(cube, 0), 10);
  EXPECT_EQ(TrianglesInGroup(cube, 7), 2);
}

TEST_F(PolygonSelectionTest, ThePoseMovesTheProjectionAndOffViewVerticesAreOutside)
{
  TMeshSurface cube;
  BuildCentredCube(cube);
  // x + 1.5: the cube's columns land on pixels 150 and 200, the right one off the view.
  cube.theMatrix = MatrixIdentity4x4D();
  cube.theMatrix[12] = 1.5;
  cube.SelectTrisByPolygon(0, 0, Rect(130, 40, 170, 160), true, true, 1);
  EXPECT_EQ(SelectedVertices(cube), CubeSide(cube, 0, false));
  cube.ClearAllVertexSelections();
  cube.SelectTrisByPolygon(0, 0, Rect(130, 40, 170, 160), true, true, -1);
  EXPECT_EQ(SelectedVertices(cube), CubeSide(cube, 0, true));
}

TEST_F(PolygonSelectionTest, FewerThanThreeCornersChangeNothing)
{
  TMeshSurface cube;
  BuildCentredCube(cube);
  using Select = void (TMeshSurface::*)(int32_t, int32_t, const TV3Array&, bool, bool, int32_t);
  for (Select select :
       {&TMeshSurface::SelectTrisByPolygon, &TMeshSurface::SelectTrisByPolygonVisible}) {
    (cube.*select)(0, 0, {{0, 0, 0}, {200, 200, 0}}, true, true, -1);
    (cube.*select)(0, 0, {{0, 0, 0}, {200, 200, 0}}, true, false, -1);
  }
  EXPECT_TRUE(SelectedVertices(cube).empty());
  EXPECT_EQ(TrianglesInGroup(cube, 0), cube.TriangleCount());
}

// A square at z = 1 (pixels 75 to 125) hiding a smaller one behind it at z = -1 (pixels 85
// to 115), and a third square at z = 0 off the view (pixels 225 to 250).
void BuildScreens(TMeshSurface& m)
{
  BuildMesh(m,
            {{-0.5f, -0.5f, 1},
             {0.5f, -0.5f, 1},
             {0.5f, 0.5f, 1},
             {-0.5f, 0.5f, 1},
             {-0.3f, -0.3f, -1},
             {0.3f, -0.3f, -1},
             {0.3f, 0.3f, -1},
             {-0.3f, 0.3f, -1},
             {2.5f, -0.5f, 0},
             {3, -0.5f, 0},
             {3, 0.5f, 0},
             {2.5f, 0.5f, 0}},
            {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}, {8, 9, 10}, {8, 10, 11}});
}

const std::vector<int> kFront = {0, 1, 2, 3}, kBack = {4, 5, 6, 7}, kOffView = {8, 9, 10, 11};

std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(PolygonSelectionTest, OnlyVisibleVerticesPassTheVisibleVariant)
{
  struct Case {
    const char* name;
    bool visibleOnly;
    int32_t inOut;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"all, inside", false, 1, Joined(kFront, kBack)},
      {"visible, inside", true, 1, kFront},
      {"all, outside", false, -1, kOffView},
      {"visible, outside", true, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMeshSurface screens;
    BuildScreens(screens);
    if (c.visibleOnly)
      screens.SelectTrisByPolygonVisible(0, 0, Rect(60, 60, 140, 140), true, true, c.inOut);
    else
      screens.SelectTrisByPolygon(0, 0, Rect(60, 60, 140, 140), true, true, c.inOut);
    EXPECT_EQ(SelectedVertices(screens), c.expected);
    for (const TMeshVertex& v : screens.vertices) EXPECT_EQ(v.bitFlag & ~1, 0);
  }
}

TEST_F(PolygonSelectionTest, TheVisibleVariantLeavesHiddenTrianglesAndTheViewAlone)
{
  TMeshSurface screens;
  BuildScreens(screens);
  GLint viewport[4] = {0, 0, 0, 0};
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  screens.SelectTrisByPolygonVisible(0, 0, Rect(60, 60, 140, 140), true, false, 1);
  EXPECT_EQ(std::vector<int>(screens.groupingTris.begin(), screens.groupingTris.end()),
            (std::vector<int>{1, 1, 0, 0, 0, 0}));
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kSize);
  uint8_t pixel[4] = {0, 0, 0, 0};
  glReadPixels(100, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[2], 255) << "the view's picture was drawn over";
}

TEST_F(PolygonSelectionTest, TheViewOutlineIsScaledFromTenThousandthsOfTheView)
{
  // Pixels 60..140 x 60..90 of the 200-pixel view: the bottom rows of both squares.
  const TV3Array outline = {{3000, 3000, 0}, {7000, 3000, 0}, {7000, 4500, 0}, {3000, 4500, 0}};
  for (bool visibleOnly : {false, true}) {
    SCOPED_TRACE(visibleOnly ? "visible only" : "all");
    TMeshSurface screens;
    BuildScreens(screens);
    SelectMeshByViewOutline(screens, outline, 100, 75, true, true, 0, visibleOnly);
    const std::vector<int> expected =
        visibleOnly ? std::vector<int>{0, 1} : std::vector<int>{0, 1, 4, 5};
    EXPECT_EQ(SelectedVertices(screens), expected);
  }
}

}  // namespace
