// Hole outlines, the cut line and the drop markers drawn off-screen: what shows, in which
// colour, and only while the mesh is its patient's selected object.

#include <cstdlib>

#include "document/patient/patient.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/draw/mesh_draw_fixture.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"
#include "render/primitives/draw_settings.h"

namespace {

struct ColourCounts {
  int red = 0, green = 0, blue = 0;
};

// Pixels of the 200 x 200 picture dominated by red, green, or blue (the lit band is
// light blue).
ColourCounts Count(const Bitmap& picture)
{
  ColourCounts c;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const auto [r, g, b] = RgbAt(picture, x, y);
      if (r > 150 && g < 80 && b < 80) ++c.red;
      if (g > 150 && r < 80 && b < 80) ++c.green;
      if (b > 150 && b > r + 30 && b > g + 30) ++c.blue;
    }
  return c;
}

class MeshOverlaysTest : public MeshDrawTest {
protected:
  void SetUp() override
  {
    MeshDrawTest::SetUp();
    // A 16 x 16 square in the plane z = 0 with its four corners as one hole.
    BuildMesh(mesh, {{-8, -8, 0}, {8, -8, 0}, {8, 8, 0}, {-8, 8, 0}}, {{0, 1, 2}, {0, 2, 3}});
    mesh.parent = &patient;
    patient.SelectedChild = &mesh;
    Zoom3D = 50;  // markers of radius 1
  }
  void TearDown() override
  {
    Zoom3D = 1;
    MeshCutClosed = true;
    CutLineEndExtensions = false;
    patient.SelectedChild = nullptr;
    MeshDrawTest::TearDown();
  }
  void SetCutLine(const std::vector<vectord3>& pts)
  {
    mesh.cutLineTriPts.assign(100, {});
    for (size_t i = 0; i < pts.size(); ++i) mesh.cutLineTriPts[i] = {pts[i], {0, 1, 0}};
    mesh.cutLinePtsN = static_cast<int32_t>(pts.size());
  }

  TQXPatient patient;
  TMeshSurface mesh;
};

TEST_F(MeshOverlaysTest, CutLineMarkersPolylineAndBandByMode)
{
  SetCutLine({{0, 0, 0}});
  ColourCounts one = Count(Render([&] { mesh.DrawOglCutLine(); }));
  EXPECT_GT(one.red, 20);  // the last (only) point
  EXPECT_EQ(one.green, 0);
  EXPECT_EQ(one.blue, 0);

  SetCutLine({{-6, 0, 0}, {6, 0, 0}});
  MeshCutClosed = false;
  const ColourCounts open = Count(Render([&] { mesh.DrawOglCutLine(); }));
  EXPECT_GT(open.red, 20);
  EXPECT_GT(open.green, 20);  // first marker and the polyline
  EXPECT_GT(open.blue, 100);  // one band segment, 2 x 6 mm wide
  CutLineEndExtensions = true;
  const ColourCounts extended = Count(Render([&] { mesh.DrawOglCutLine(); }));
  EXPECT_GT(extended.blue, open.blue * 2);  // prolonged by one segment length at each end

  // Not the selected object: nothing.
  patient.SelectedChild = nullptr;
  const ColourCounts none = Count(Render([&] { mesh.DrawOglCutLine(); }));
  EXPECT_EQ(none.red + none.green + none.blue, 0);
}

TEST_F(MeshOverlaysTest, HoleOutlinesBrightWhenMarkedWithDiscsInEditMode)
{
  mesh.meshHoles = {{0, 1, 2, 3}};
  mesh.meshHolesInfo = {{4, false}};
  mesh.showHoles = true;
  auto redShade = [&] {
    const Bitmap picture = Render([&] { mesh.DrawOglHoles(); });
    int bright = 0, dark = 0, white = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const auto [r, g, b] = RgbAt(picture, x, y);
        if (g < 40 && b < 40 && r > 200) ++bright;
        if (g < 40 && b < 40 && r > 80 && r < 180) ++dark;
        if (r == 255 && g == 255 && b == 255) ++white;
      }
    return std::array<int, 3>{bright, dark, white};
  };
  const auto unmarked = redShade();
  EXPECT_EQ(unmarked[0], 0);
  EXPECT_GT(unmarked[1], 100);
  mesh.meshHolesInfo[0].visible = true;
  const auto marked = redShade();
  EXPECT_GT(marked[0], 100);
  EXPECT_EQ(marked[1], 0);

  // Edit mode with a chosen split vertex: a green disc appears.
  mesh.meshHolesEditMode = true;
  mesh.meshHolesDividingInfo = {0, 2, -1, -1};
  const ColourCounts edit = Count(Render([&] { mesh.DrawOglHoles(); }));
  EXPECT_GT(edit.green, 20);

  mesh.showHoles = false;
  EXPECT_EQ(redShade()[0] + redShade()[1], 0);
}

TEST_F(MeshOverlaysTest, DynamicsContactsNormalsAndCentreOnlyWhileViewIsOn)
{
  TImpulse left, right;
  left.cpoint = {-6, 0, 0};
  right.cpoint = {6, 0, 0};
  left.cnormal = right.cnormal = {0, 0, -1};
  mesh.Impulses = {left, right};
  mesh.CG = {0, 0, 0};
  mesh.theMatrix[12] = 4;  // the centre follows the matrix; contacts are already in world space
  Zoom3D = 10;
  DynamicsShowContactNormals = false;
  DynamicsShowCentre = false;
  DynamicsShowContacts = true;
  DynamicsViewOn = false;
  EXPECT_EQ(Count(Render([&] { mesh.DrawOglDynamics(); })).red, 0);

  DynamicsViewOn = true;
  const Bitmap boxes = Render([&] { mesh.DrawOglDynamics(); });
  const ColourCounts contacts = Count(boxes);
  EXPECT_GT(contacts.red, 30);  // two boxes 1 mm wide, about 6 pixels each way
  EXPECT_EQ(contacts.blue, 0);
  // A box at each contact: x = -6 and x = 6 map to columns 62 and 137 of the 200-pixel view.
  auto redNear = [&](const Bitmap& picture, int column) {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = column - 6; x <= column + 6; ++x) {
        const auto [r, g, b] = RgbAt(picture, x, y);
        n += r > 150 && g < 80 && b < 80;
      }
    return n;
  };
  EXPECT_GT(redNear(boxes, 62), 10);
  EXPECT_GT(redNear(boxes, 137), 10);

  DynamicsShowContactNormals = true;
  EXPECT_GT(Count(Render([&] { mesh.DrawOglDynamics(); })).blue, 10);  // 5 mm along -normal

  DynamicsShowCentre = true;
  const Bitmap centre = Render([&] { mesh.DrawOglDynamics(); });
  int ball = 0;  // the black-and-white ball of radius 0.4 at x = 4 (column 125)
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (RgbAt(centre, x, y) != RgbAt(boxes, x, y)) ball += std::abs(x - 125) < 8;
  EXPECT_GT(ball, 5);

  DynamicsShowContacts = false;  // the options' own switch of the boxes
  EXPECT_EQ(Count(Render([&] { mesh.DrawOglDynamics(); })).red, 0);
  DynamicsShowContacts = true;

  // Drawn by the mesh drawing itself, never in the picking pass nor for another selection.
  EXPECT_GT(redNear(Render([&] { mesh.DrawOgl(); }), 62), 10);
  patient.SelectedChild = nullptr;
  EXPECT_EQ(Count(Render([&] { mesh.DrawOglDynamics(); })).red, 0);
  DynamicsViewOn = false;
  DynamicsShowContactNormals = false;
  DynamicsShowCentre = true;
}

// The voxel cover draws black outlines in the mesh's frame and leaves the mesh alone.
TEST_F(MeshOverlaysTest, VoxelCoverDrawsBlackBoxesInTheMeshFrame)
{
  mesh.CalculateBoundingCoords();
  const TMeshEdgeArray edges = mesh.edges;
  const std::vector<TMeshVertex> vertices = mesh.vertices;
  bool result = false;
  const Bitmap picture = Render([&] { result = mesh.RobustRepair(); });
  EXPECT_TRUE(result);
  int black = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const auto [r, g, b] = RgbAt(picture, x, y);
      black += r < 40 && g < 40 && b < 40;
    }
  EXPECT_GT(black, 500);
  EXPECT_EQ(CoveredPixels(picture), black);
  EXPECT_EQ(mesh.vertices.size(), vertices.size());
  for (size_t v = 0; v < vertices.size(); ++v) EXPECT_EQ(mesh.vertices[v].x, vertices[v].x);
  for (size_t h = 0; h < edges.size(); ++h) EXPECT_EQ(mesh.edges[h].e, edges[h].e);
  // Moved far off by its matrix, the mesh's cover leaves the view.
  mesh.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 1000, 0, 0, true);
  EXPECT_EQ(CoveredPixels(Render([&] { mesh.RobustRepair(); })), 0);
}

}  // namespace
