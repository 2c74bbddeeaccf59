// New meshes of a mesh's selections and parts, and "Merge Meshes", through the real
// window on OBJ files of cubes and an octahedron written here: triangle counts and boxes
// are worked by hand, the merged planes of two coinciding cubes lie where the faces are.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/objects/mesh_from_selection.h"
#include "app/objects/mesh_merge.h"
#include "app/objects/object_create.h"
#include "app/panels/create_page.h"
#include "mesh/mesh_types.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"
#include "object_window_fixture.h"

namespace {

// Cubes of edge 200 with a corner at (ox, 0, 0), 12 outward triangles each; then, when
// octahedron, one of radius 50 at (1000, 0, 0), 8 triangles. Model units; the file holds
// millimetres, a tenth of them.
std::string CubesObj(std::initializer_list<double> offsets, bool octahedron)
{
  std::ostringstream obj;
  int32_t base = 1;
  const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                            {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  for (const double ox : offsets) {
    for (int i = 0; i < 8; ++i)
      obj << "v " << (ox + 200 * (i & 1)) / 10 << ' ' << 20 * ((i >> 1) & 1) << ' '
          << 20 * ((i >> 2) & 1) << '\n';
    for (const auto& f : faces)
      obj << "f " << base + f[0] << ' ' << base + f[1] << ' ' << base + f[2] << '\n';
    base += 8;
  }
  if (octahedron) {
    const double p[6][3] = {{5, 0, 0}, {-5, 0, 0}, {0, 5, 0}, {0, -5, 0}, {0, 0, 5}, {0, 0, -5}};
    for (const auto& v : p) obj << "v " << 100 + v[0] << ' ' << v[1] << ' ' << v[2] << '\n';
    for (int sx = 0; sx < 2; ++sx)
      for (int sy = 0; sy < 2; ++sy)
        for (int sz = 0; sz < 2; ++sz) {
          int a = base + sx, b = base + 2 + sy, c = base + 4 + sz;
          if ((sx + sy + sz) % 2 == 1) std::swap(b, c);
          obj << "f " << a << ' ' << b << ' ' << c << '\n';
        }
  }
  return obj.str();
}

int32_t Triangles(const TMeshSurface& mesh)
{
  return static_cast<int32_t>(mesh.edges.size() / 3);
}

double MinX(const TMeshSurface& mesh)
{
  double x = 1e30;
  for (const TMeshVertex& v : mesh.vertices) x = std::min<double>(x, v.x);
  return x;
}

class MeshCreationTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    activeBefore_ = ActiveSelection;
  }
  void TearDown() override
  {
    ActiveSelection = activeBefore_;
    ObjectWindowTest::TearDown();
  }
  // Opens the files as "Open Mesh..." does; the last one ends selected.
  TMeshSurface* OpenMeshes(const std::vector<std::string>& files)
  {
    files_.openFiles = files;
    if (!Trigger("ActionMeshOpen")) return nullptr;
    return dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  }
  TMeshSurface* Child(int32_t i)
  {
    return dynamic_cast<TMeshSurface*>(Patient()->Children[size_t(i)].get());
  }
  int32_t activeBefore_ = 1;
};

TEST_F(MeshCreationTest, SeparateCopiesEachPartOfMoreThanTenTriangles)
{
  TMeshSurface* source = OpenMeshes({Write("parts.obj", CubesObj({0, 300}, true))});
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(Triangles(*source), 32);
  const int32_t offeredIndex = DefaultObjectColorIndex;
  ASSERT_TRUE(Trigger("ActionMeshCreateSeparate"));

  ASSERT_EQ(Patient()->ChildCount(), 3) << "two cubes; the octahedron's 8 triangles make none";
  EXPECT_EQ(Patient()->SelectedChild, source);
  EXPECT_EQ(Triangles(*source), 32);
  for (int32_t i = 1; i < 3; ++i) {
    TMeshSurface* copy = Child(i);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Triangles(*copy), 12);
    EXPECT_EQ(copy->name, "Mesh " + std::to_string(i + 1));
    EXPECT_EQ(copy->FColor.rgbtRed, source->FColor.rgbtRed);
  }
  EXPECT_DOUBLE_EQ(MinX(*Child(1)), 0) << "parts in the order of their lowest triangle";
  EXPECT_DOUBLE_EQ(MinX(*Child(2)), 300);
  for (uint8_t group : source->groupingTris) EXPECT_EQ(group, 0);
  EXPECT_EQ(DefaultObjectColorIndex, (offeredIndex + 2) % 6) << "once per copy";
  const QColor panel = Form().findChild<TCreatePage*>("TabCreate")->MeshCreateColor();
  EXPECT_EQ(panel.green(), CreationColor().rgbtGreen);
}

// Both commands are items of the mesh page's triangle-selection menu.
TEST_F(MeshCreationTest, SelectionsBecomeMeshesUnderNamesNotTaken)
{
  TMeshSurface* source = OpenMeshes({Write("two.obj", CubesObj({0, 300}, false))});
  ASSERT_NE(source, nullptr);
  for (size_t t = 0; t < source->groupingTris.size(); ++t) source->groupingTris[t] = t < 12 ? 1 : 3;
  source->name = "Mesh 2";  // the name the count gives the first copy
  ActiveSelection = 1;
  FromMenu("PopupMenuMeshSelect", "ActionMeshCreateFromSel");
  ASSERT_EQ(Patient()->ChildCount(), 2);
  TMeshSurface* copy = Child(1);
  EXPECT_EQ(Patient()->SelectedChild, copy);
  EXPECT_EQ(copy->name, "Mesh 1");
  EXPECT_EQ(Triangles(*copy), 12);
  EXPECT_DOUBLE_EQ(MinX(*copy), 0);
  for (uint8_t group : copy->groupingTris) EXPECT_EQ(group, 0);
  EXPECT_TRUE(ConsoleHas("Mesh topology") == false);

  Open().SetSelected(Patient(), source);
  ActiveSelection = 5;
  FromMenu("PopupMenuMeshSelect", "ActionMeshCreateFromSel");
  EXPECT_EQ(Patient()->ChildCount(), 2) << "group 5 holds no triangle";
  FromMenu("PopupMenuMeshSelect", "ActionMeshCreateAll");
  ASSERT_EQ(Patient()->ChildCount(), 4);
  EXPECT_EQ(ActiveSelection, 5);
  EXPECT_EQ(Patient()->SelectedChild, source);
  EXPECT_DOUBLE_EQ(MinX(*Child(2)), 0);
  EXPECT_DOUBLE_EQ(MinX(*Child(3)), 300);
  EXPECT_EQ(Child(3)->name, "Mesh 4");
}

// Two coinciding cubes of edge 200 seen along z, 50 voxels along the longest side: voxel
// 4, margin max(4, 15) = 15, so each side has ceil(230 / 4 + 1) = 59 samples. The sides
// parallel to z give no samples; the merged surface is the top and the bottom face.
TEST_F(MeshCreationTest, MergingTwoCoincidingCubesGivesTheirTopAndBottomFaces)
{
  const std::string cube = Write("cube.obj", CubesObj({0}, false));
  ASSERT_NE(OpenMeshes({cube, cube}), nullptr);
  auto& page = *Form().findChild<TCreatePage*>("TabCreate");
  page.MeshMergeVoxelsCB->setCurrentIndex(page.MeshMergeVoxelsCB->findText("50"));
  page.MeshCreateNameEd->setText("merged");
  page.MeshMergeBut->click();

  EXPECT_TRUE(ConsoleHas("Volumetric Mesh Merging. Voxels: 59 x 59 x 59."));
  ASSERT_EQ(Patient()->ChildCount(), 3);
  auto* merged = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->name, "merged");
  ASSERT_GT(Triangles(*merged), 0);
  int32_t top = 0, bottom = 0;
  for (const TMeshVertex& v : merged->vertices) {
    const bool atTop = std::fabs(v.z - 200) < 0.05, atBottom = std::fabs(v.z) < 0.05;
    EXPECT_TRUE(atTop || atBottom) << v.z;
    top += atTop;
    bottom += atBottom;
    EXPECT_GE(v.x, -4);
    EXPECT_LE(v.x, 204);
  }
  EXPECT_GT(top, 0);
  EXPECT_EQ(top, bottom) << "both faces sampled alike";

  // The merge's second name gives the same mesh.
  merged->SetVisible(false);
  const TMeshSurface* again = MeshCreateFromMeshesNormalVolume(
      Open(), *Patient(), TMeshMergeOptions{.maxVoxels = 50}, "again", merged->color());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->vertices.size(), merged->vertices.size());
  EXPECT_EQ(Triangles(*again), Triangles(*merged));
}

TEST_F(MeshCreationTest, AnAutomaticGridOverAMeshWithoutTrianglesIsRefused)
{
  ASSERT_NE(OpenMeshes({Write("cube.obj", CubesObj({0}, false))}), nullptr);
  Patient()->AddChild(&NewRecord<TMeshSurface>);
  auto& page = *Form().findChild<TCreatePage*>("TabCreate");
  page.MeshMergeVoxelsCB->setCurrentIndex(0);
  ASSERT_TRUE(Trigger("ActionMeshCreateMergeMeshes"));
  EXPECT_EQ(Patient()->ChildCount(), 2);
  EXPECT_TRUE(ConsoleHas("needs triangles in every visible mesh"));

  // Hidden meshes take no part: with the empty one hidden the cube alone is merged.
  Patient()->Children[1]->SetVisible(false);
  page.MeshMergeVoxelsCB->setCurrentIndex(page.MeshMergeVoxelsCB->findText("50"));
  ASSERT_TRUE(Trigger("ActionMeshCreateMergeMeshes"));
  EXPECT_EQ(Patient()->ChildCount(), 3);
  EXPECT_TRUE(ConsoleHas("Volumetric Mesh Merging. Voxels: 59 x 59 x 59."));
}

// The mesh page's "Crop", "Repair" and "Normals" drop their menus; the repair and normals
// commands wait, disabled, for the mesh editing commands.
TEST_F(MeshCreationTest, TheMeshPageDropsTheMenusOfTheEditingCommands)
{
  ASSERT_NE(OpenMeshes({Write("cube.obj", CubesObj({0}, false))}), nullptr);
  const std::pair<const char*, const char*> buttons[] = {
      {"MeshCropClippedBut", "PopupMenuMeshCrop"},
      {"MeshManifoldBut", "PopupMenuMeshRepair"},
      {"MeshNormalsBut", "PopupMenuMeshNormals"}};
  for (const auto& [button, name] : buttons) {
    auto* menu = Form().findChild<QMenu*>(name);
    ASSERT_NE(menu, nullptr) << name;
    Form().findChild<QToolButton*>(button)->click();
    EXPECT_TRUE(menu->isVisible()) << name;
    menu->hide();
    QTest::qWait(600);  // the drop-down timer lets the next button drop its menu
  }
  Form().UpdateActionsAndMenus();
  for (const char* action : {"ActionMeshManifold", "ActionMeshFlipNormals", "ActionMeshCalcNormals"})
    EXPECT_TRUE(Form().Action(ActionNamed(action))->isEnabled()) << action;
}

// A lone triangle: every vertex lies on the open border, so with weights nothing counts;
// without them the voxels its reach covers hold signed distances.
TEST(MeshMergeSampling, BorderVerticesWeighNothing)
{
  TMeshSurface mesh;
  const std::string file = ::testing::TempDir() + "/triangle.obj";
  std::ofstream(file) << "v 0 0 0\nv 4 0 0\nv 0 4 0\nf 1 2 3\n";  // millimetres
  ASSERT_LE(int(mesh.LoadFromFile(file, nullptr, true).returnType), int(rtWarning));
  TMeshMergeGrid grid;
  std::string reason;
  ASSERT_TRUE(MeshMergeGridOf({&mesh}, 10, 15, grid, reason)) << reason;
  const T1DSmallIntVector weighted = MeshMergeSample({&mesh}, grid, TMeshMergeOptions{});
  EXPECT_TRUE(std::all_of(weighted.begin(), weighted.end(), [](int16_t v) { return v == -32768; }));
  const T1DSmallIntVector plain =
      MeshMergeSample({&mesh}, grid, TMeshMergeOptions{.useWeights = false});
  EXPECT_TRUE(std::any_of(plain.begin(), plain.end(), [](int16_t v) { return v != -32768; }));
  // Voxel 40 / 10 = 4, margin 15: origin -15 and 19 x 19 x 9 samples. The sample
  // (1, 1, -3) lies 3 below the triangle: +3/4 of a voxel, 75; (1, 1, 1) lies 1 above: -25.
  EXPECT_DOUBLE_EQ(grid.origin[0], -15);
  EXPECT_DOUBLE_EQ(grid.voxel, 4);
  ASSERT_EQ(grid.n[0], 19);
  ASSERT_EQ(grid.n[2], 9);
  EXPECT_EQ(plain[4 + 4 * 19 + 3 * 19 * 19], 75);
  EXPECT_EQ(plain[4 + 4 * 19 + 4 * 19 * 19], -25);
  // A reach of (0.1 + 0.1) mm, 2 model units, leaves the sample 3 below without data.
  const T1DSmallIntVector near = MeshMergeSample(
      {&mesh}, grid, TMeshMergeOptions{.useWeights = false, .errorRange = 0.1, .ramp = 0.1});
  EXPECT_EQ(near[4 + 4 * 19 + 3 * 19 * 19], -32768);
  EXPECT_EQ(near[4 + 4 * 19 + 4 * 19 * 19], -25);
}

// A voxel's weight is kept below 65535: once 655 triangles have hit it at full weight (100
// each), it takes no further sample. The voxel (4, 4, 3) of the grid (voxel 4, origin
// (-15, -15, -17)) samples (1, 1, -5): 3 below the near triangles at z = -2 (75 hundredths),
// 5 below the far ones at z = 0 (125). One of each averages to 100; 655 near ones saturate
// it at 75, and far ones after them change nothing (taken, the wrapped weight would let
// them pull the value up).
TEST(MeshMergeSampling, ASaturatedVoxelTakesNoFurtherSamples)
{
  auto sampled = [](int32_t near, int32_t far) {
    TMeshSurface mesh;
    std::vector<Tri> tris(size_t(near), Tri{0, 1, 2});
    tris.resize(size_t(near + far), Tri{3, 4, 5});
    BuildMesh(mesh, {{0, 0, -2}, {40, 0, -2}, {0, 40, -2}, {0, 0, 0}, {40, 0, 0}, {0, 40, 0}}, tris,
              false);
    mesh.CalculateBoundingCoords();
    TMeshMergeGrid grid;
    std::string reason;
    EXPECT_TRUE(MeshMergeGridOf({&mesh}, 10, 15, grid, reason)) << reason;
    EXPECT_DOUBLE_EQ(grid.origin[2], -17);
    const T1DSmallIntVector values =
        MeshMergeSample({&mesh}, grid, TMeshMergeOptions{.useWeights = false});
    return values[4 + 4 * size_t(grid.n[0]) + 3 * size_t(grid.n[0]) * size_t(grid.n[1])];
  };
  EXPECT_EQ(sampled(1, 1), 100);
  EXPECT_EQ(sampled(655, 0), 75);
  EXPECT_EQ(sampled(655, 45), 75);
}

// With weights, a vertex counts by the square of its normal along the mesh's scanning
// direction. A closed two-sided triangle (no border to weaken it) at z = 0: the sample
// (1, 1, -3) of the grid above lies 3 below it, 75 hundredths of a voxel, unless every
// corner weighs nothing. A mesh without a scanning direction weighs its corners fully.
TEST(MeshMergeSampling, CornersSeenEdgeOnByTheScannerWeighNothing)
{
  struct Case {
    vector3 normal, scannerDir;
    int16_t expected;
  };
  const Case cases[] = {{{0, 0, 1}, {0, 0, 1}, 75},
                        {{0, 0, -1}, {0, 0, 1}, 75},
                        {{1, 0, 0}, {0, 0, 1}, -32768},
                        {{0.6f, 0, 0.8f}, {0, 0, 1}, 75},
                        {{1, 0, 0}, {0, 0, 0}, 75}};
  for (const Case& c : cases) {
    TMeshSurface mesh;
    BuildMesh(mesh, {{0, 0, 0}, {40, 0, 0}, {0, 40, 0}}, {{0, 1, 2}, {0, 2, 1}});
    mesh.CalculateBoundingCoords();
    for (TMeshVertex& v : mesh.vertices) {
      v.nx = c.normal[0];
      v.ny = c.normal[1];
      v.nz = c.normal[2];
    }
    mesh.scannerDir = c.scannerDir;
    TMeshMergeGrid grid;
    std::string reason;
    ASSERT_TRUE(MeshMergeGridOf({&mesh}, 10, 15, grid, reason)) << reason;
    ASSERT_EQ(grid.n[0], 19);
    const T1DSmallIntVector values = MeshMergeSample({&mesh}, grid, TMeshMergeOptions{});
    EXPECT_EQ(values[4 + 4 * 19 + 3 * 19 * 19], c.expected)
        << c.normal[0] << ' ' << c.normal[2] << " / " << c.scannerDir[2];
  }
}

// Past the inner band a sample weighs less along the ramp. Two closed two-sided triangles
// at z = -2 and z = 0 over the sample (1, 1, -5) of the grid (voxel 4, origin -17): 3 and 5
// below, 75 and 125 hundredths of a voxel. With E = 2 and R = 10 their weights are 0.9 and
// 0.7 per side: (1.8 * 75 + 1.4 * 125) / 3.2 = 96.875, stored 97; with E = 5 both weigh 1, 100.
TEST(MeshMergeSampling, SamplesBeyondTheInnerBandWeighLessAlongTheRamp)
{
  TMeshSurface mesh;
  BuildMesh(mesh, {{0, 0, -2}, {40, 0, -2}, {0, 40, -2}, {0, 0, 0}, {40, 0, 0}, {0, 40, 0}},
            {{0, 1, 2}, {0, 2, 1}, {3, 4, 5}, {3, 5, 4}});
  mesh.CalculateBoundingCoords();
  TMeshMergeGrid grid;
  std::string reason;
  ASSERT_TRUE(MeshMergeGridOf({&mesh}, 10, 15, grid, reason)) << reason;
  ASSERT_DOUBLE_EQ(grid.origin[2], -17);
  const size_t sample = 4 + 4 * size_t(grid.n[0]) + 3 * size_t(grid.n[0]) * size_t(grid.n[1]);
  const std::pair<double, int16_t> cases[] = {{0.2, 97}, {0.5, 100}};
  for (const auto& [errorRange, expected] : cases) {
    const T1DSmallIntVector values =
        MeshMergeSample({&mesh}, grid, TMeshMergeOptions{.errorRange = errorRange, .ramp = 1});
    EXPECT_EQ(values[sample], expected) << errorRange;
  }
}

}  // namespace
