// The mesh page's "Repair", "Normals" and "Triangle Selection" menus, the cut line's menu
// and the point clouds made from a mesh, through the real window: each command on a small
// mesh whose faults are known by construction, its effect on counts, selection and
// orientation, and one undo step restoring the mesh.

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "app/objects/object_create.h"
#include "app/shell/console_rows.h"
#include "framework/widgets/modal_driver.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/pointcloud/point_cloud.h"
#include "object_window_fixture.h"
#include "ui/mesh/mesh_cut_opt_frm.h"
#include "ui/mesh/mesh_expand_opt_frm.h"
#include "ui/mesh/mesh_select_visibility_frm.h"

namespace {

// A closed cube of side 20 (triangles 0 to 11); triangle 12 alone; triangle 13 of zero area,
// alone too; one vertex no triangle uses; triangles 14 and 15 folded flat on each other.
const char* const FaultsObj =
    "v 0 0 0\nv 20 0 0\nv 0 20 0\nv 20 20 0\nv 0 0 20\nv 20 0 20\nv 0 20 20\nv 20 20 20\n"
    "f 1 3 4\nf 1 4 2\nf 5 6 8\nf 5 8 7\nf 1 2 6\nf 1 6 5\n"
    "f 3 7 8\nf 3 8 4\nf 1 5 7\nf 1 7 3\nf 2 4 8\nf 2 8 6\n"
    "v 100 0 0\nv 110 0 0\nv 100 10 0\nf 9 10 11\n"
    "v 200 0 0\nv 210 0 0\nv 220 0 0\nf 12 13 14\n"
    "v 300 300 300\n"
    "v 400 0 0\nv 410 0 0\nv 400 10 0\nf 16 17 18\nf 16 18 17\n";
// The cube alone.
const char* const CubeObj =
    "v 0 0 0\nv 20 0 0\nv 0 20 0\nv 20 20 0\nv 0 0 20\nv 20 0 20\nv 0 20 20\nv 20 20 20\n"
    "f 1 3 4\nf 1 4 2\nf 5 6 8\nf 5 8 7\nf 1 2 6\nf 1 6 5\n"
    "f 3 7 8\nf 3 8 4\nf 1 5 7\nf 1 7 3\nf 2 4 8\nf 2 8 6\n";
// Three triangles on the edge 1-2: a non-manifold edge.
const char* const BookObj =
    "v 0 0 0\nv 10 0 0\nv 5 10 0\nv 5 -10 0\nv 5 0 10\nf 1 2 3\nf 2 1 4\nf 1 2 5\n";
// Two triangles meeting only at vertex 1: a non-manifold vertex.
const char* const BowTieObj =
    "v 0 0 0\nv 10 0 0\nv 0 10 0\nv -10 0 0\nv 0 -10 0\nf 1 2 3\nf 1 4 5\n";

// Six times the signed volume: the sum of p0 . (p1 x p2) over the triangles.
double SignedVolume6(const TMeshSurface& m)
{
  double sum = 0;
  for (size_t t = 0; t < m.edges.size() / 3; ++t) {
    const TMeshVertex& a = m.vertices[size_t(m.edges[3 * t].v)];
    const TMeshVertex& b = m.vertices[size_t(m.edges[3 * t + 1].v)];
    const TMeshVertex& c = m.vertices[size_t(m.edges[3 * t + 2].v)];
    sum += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
           double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
           double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
  }
  return sum;
}

// The triangles in group g.
std::vector<int32_t> InGroup(const TMeshSurface& m, int32_t g)
{
  std::vector<int32_t> found;
  for (size_t t = 0; t < m.groupingTris.size(); ++t)
    if (m.groupingTris[t] == g) found.push_back(int32_t(t));
  return found;
}

struct TShapeCopy {
  std::vector<TMeshVertex> vertices;
  std::vector<TMeshEdge> edges;
  explicit TShapeCopy(const TMeshSurface& m) : vertices(m.vertices), edges(m.edges) {}
  bool SameAs(const TMeshSurface& m) const
  {
    return vertices.size() == m.vertices.size() && edges.size() == m.edges.size() &&
           std::memcmp(vertices.data(), m.vertices.data(),
                       vertices.size() * sizeof(TMeshVertex)) == 0 &&
           std::memcmp(edges.data(), m.edges.data(), edges.size() * sizeof(TMeshEdge)) == 0;
  }
};

class MeshRepairTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    // The faults must reach the commands as written: no repair at loading.
    AutoCorrectMeshTopology = false;
    ActiveSelection = 1;
  }
  void TearDown() override
  {
    AutoCorrectMeshTopology = true;
    ObjectWindowTest::TearDown();
  }
  TMeshSurface* OpenObj(const std::string& name, const char* text)
  {
    files_.openFiles = {Write(name, text)};
    if (!Trigger("ActionMeshOpen")) return nullptr;
    return dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  }
  // The console lines after the first `from` holding text.
  int32_t ConsoleCount(const std::string& text, size_t from = 0) const
  {
    const std::vector<std::string> lines = ConsoleLines(*form_);
    int32_t n = 0;
    for (size_t i = from; i < lines.size(); ++i) n += lines[i].find(text) != std::string::npos;
    return n;
  }
  size_t ConsoleEnd() const { return ConsoleLines(*form_).size(); }
};

// A clean closed cube: exactly the four OK lines; the faulty mesh: each fault counted as
// built, and nothing changed.
TEST_F(MeshRepairTest, DiagnosticsCountTheFaultsAndChangeNothing)
{
  const char* const okLines[] = {
      "Searched for triangles with zero area, none found: OK.",
      "Searched for adjacent triangles folded on each other, none found: OK.",
      "Searched for unreferenced vertices, none found: OK.",
      "Searched for non-manifold edges or vertices, none found: OK."};
  ASSERT_NE(OpenObj("cube.obj", CubeObj), nullptr);
  FromMenu("PopupMenuMeshRepair", "ActionMeshManifoldTest");
  for (const char* line : okLines) EXPECT_EQ(ConsoleCount(line), 1) << line;
  EXPECT_EQ(ConsoleCount("Isolated triangles"), 0);
  EXPECT_EQ(ConsoleCount("not consistently oriented"), 0);

  TMeshSurface* mesh = OpenObj("faults.obj", FaultsObj);
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->TriangleCount(), 16);
  const TShapeCopy before(*mesh);
  const size_t mark = ConsoleEnd();
  FromMenu("PopupMenuMeshRepair", "ActionMeshManifoldTest");
  for (const char* line : {"Triangles with zero area: 1.", "Adjacent triangles folded on each other: 2.",
                           "Unreferenced vertices: 1.", "Isolated triangles: 2.", okLines[3]})
    EXPECT_EQ(ConsoleCount(line, mark), 1) << line;
  EXPECT_TRUE(before.SameAs(*mesh));
  EXPECT_TRUE(mesh->undoStack.empty());
}

// Each selection of faulty triangles puts exactly the built ones into the active group.
TEST_F(MeshRepairTest, RepairSelectionsFindTheBuiltFaults)
{
  TMeshSurface* mesh = OpenObj("faults.obj", FaultsObj);
  ASSERT_NE(mesh, nullptr);
  ActiveSelection = 3;
  const struct {
    const char* action;
    std::vector<int32_t> selected;
  } cases[] = {{"ActionMeshSelectZeroAreaTris", {13}},
               {"ActionMeshSelectIsolatedTris", {12, 13}},
               {"ActionMeshSelectFlatFolded", {14, 15}}};
  for (const auto& c : cases) {
    FromMenu("PopupMenuMeshSelect", "ActionMeshSelClearAll");
    FromMenu("PopupMenuMeshRepair", c.action);
    EXPECT_EQ(InGroup(*mesh, 3), c.selected) << c.action;
    EXPECT_EQ(mesh->SelectionTriCount(3), int32_t(c.selected.size())) << c.action;
  }

  TMeshSurface* bowTie = OpenObj("bowtie.obj", BowTieObj);
  ASSERT_NE(bowTie, nullptr);
  FromMenu("PopupMenuMeshRepair", "ActionMeshSelectNonManVertices");
  std::vector<int32_t> flagged;
  for (size_t v = 0; v < bowTie->vertices.size(); ++v)
    if (bowTie->vertices[v].bitFlag & 1) flagged.push_back(int32_t(v));
  EXPECT_EQ(flagged, std::vector<int32_t>{0});
}

// Three triangles on one edge: the repair leaves two and a manifold mesh, as one undo step.
TEST_F(MeshRepairTest, RepairMeshRemovesTheThirdTriangleOfAnEdgeAndUndoRestoresIt)
{
  TMeshSurface* mesh = OpenObj("book.obj", BookObj);
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->TriangleCount(), 3);
  const TShapeCopy before(*mesh);
  FromMenu("PopupMenuMeshRepair", "ActionMeshManifoldTest");
  EXPECT_EQ(ConsoleCount("Non-manifold edges: "), 1);
  FromMenu("PopupMenuMeshRepair", "ActionMeshManifold");
  EXPECT_EQ(mesh->TriangleCount(), 2);
  EXPECT_TRUE(mesh->Dirty);
  EXPECT_EQ(mesh->GetObjectUndoCaption(), "Repair");
  const size_t mark = ConsoleEnd();
  FromMenu("PopupMenuMeshRepair", "ActionMeshManifoldTest");
  EXPECT_EQ(ConsoleCount("Searched for non-manifold edges or vertices, none found: OK.", mark), 1);
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(before.SameAs(*mesh));
}

// A deletion that leaves the mesh non-manifold says so and, with "Auto Correct Mesh
// Topology" on, the repair follows at once with its own lines.
TEST_F(MeshRepairTest, ADeletionLeavingANonManifoldEdgeIsRepairedWhenTheSettingSaysSo)
{
  const std::string book = std::string(BookObj) + "v 100 0 0\nv 110 0 0\nv 100 10 0\nf 6 7 8\n";
  TMeshSurface* mesh = OpenObj("book_and_one.obj", book.c_str());
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->TriangleCount(), 4);
  mesh->groupingTris[3] = 1;
  AutoCorrectMeshTopology = true;
  const size_t mark = ConsoleEnd();
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelDelete");
  const std::vector<std::string> lines = ConsoleLines(*form_);
  const auto at = [&lines, mark](const std::string& text) {
    for (size_t i = mark; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return i;
    return lines.size();
  };
  const size_t warning =
      at("This mesh is not 2-manifold. Some functions are not supported. Try [Repair Mesh].");
  const size_t repaired = at("Triangles with non-manifold edges found and deleted: 1.");
  EXPECT_LT(warning, lines.size());
  EXPECT_LT(repaired, lines.size());
  EXPECT_LT(warning, repaired);
  EXPECT_EQ(mesh->TriangleCount(), 2);
  EXPECT_FALSE(mesh->isNonManifold);
}

// "Triangle Selection" titles its triangle part and its vertex part; each deletion sits
// alone in a submenu that confirms it.
TEST_F(MeshRepairTest, TheTriangleSelectionMenuTitlesItsPartsAndConfirmsDeletions)
{
  auto* menu = Form().findChild<QMenu*>(QStringLiteral("PopupMenuMeshSelect"));
  ASSERT_NE(menu, nullptr);
  QStringList captions;
  for (const QAction* item : menu->actions()) captions << item->text();
  ASSERT_FALSE(captions.isEmpty());
  EXPECT_EQ(captions.front(), "Triangle Selection");
  const qsizetype vertexPart = captions.indexOf("Vertex Selection");
  ASSERT_GE(vertexPart, 0);
  EXPECT_TRUE(menu->actions()[vertexPart]->isSeparator()) << "a title";
  EXPECT_LT(captions.indexOf("Region Grow"), vertexPart);
  EXPECT_GT(captions.indexOf("Select from Selected Vertices"), vertexPart);
  EXPECT_GT(captions.indexOf("Create Point Cloud from Vertices"), vertexPart);
  for (const auto& [submenu, item] :
       {std::pair{"Delete Selection", "Confirm: Delete Selection"},
        std::pair{"Delete Inverted Selection", "Confirm: Delete Inverted Selection"}}) {
    const qsizetype at = captions.indexOf(QString::fromLatin1(submenu));
    ASSERT_GT(at, vertexPart) << submenu;
    const QMenu* confirm = menu->actions()[at]->menu();
    ASSERT_NE(confirm, nullptr) << submenu;
    ASSERT_EQ(confirm->actions().size(), 1) << submenu;
    EXPECT_EQ(confirm->actions()[0]->text(), QString::fromLatin1(item));
  }
}

// Flip All turns every triangle (the signed volume changes sign, its size is the cube's
// 20^3 in world units) and every normal; Flip Selected only the active group's; Calculate
// gives every corner a unit normal pointing out of the cube. Each is undone exactly.
TEST_F(MeshRepairTest, NormalsCommandsTurnOrRecomputeAndUndoRestores)
{
  TMeshSurface* mesh = OpenObj("cube.obj", CubeObj);
  ASSERT_NE(mesh, nullptr);
  const double side = mesh->boundingCoords[1][0] - mesh->boundingCoords[0][0];
  const double volume6 = SignedVolume6(*mesh);
  ASSERT_NEAR(std::fabs(volume6), 6 * side * side * side, 1e-6 * side * side * side);
  const TShapeCopy before(*mesh);

  FromMenu("PopupMenuMeshNormals", "ActionMeshFlipNormals");
  EXPECT_NEAR(SignedVolume6(*mesh), -volume6, 1e-6 * std::fabs(volume6));
  for (size_t v = 0; v < mesh->vertices.size(); ++v)
    EXPECT_FLOAT_EQ(mesh->vertices[v].nx, -before.vertices[v].nx) << v;
  EXPECT_TRUE(mesh->IsConsistentlyOriented());
  EXPECT_EQ(mesh->GetObjectUndoCaption(), "Flip Normals");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(before.SameAs(*mesh));

  mesh->groupingTris[0] = 1;
  mesh->groupingTris[1] = 1;
  FromMenu("PopupMenuMeshNormals", "ActionMeshFlipNormalsSelected");
  EXPECT_FALSE(mesh->IsConsistentlyOriented());
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(before.SameAs(*mesh));

  for (TMeshVertex& v : mesh->vertices) v.nx = 0, v.ny = 0, v.nz = 1;
  const TShapeCopy scrambled(*mesh);
  FromMenu("PopupMenuMeshNormals", "ActionMeshCalcNormals");
  const double c = side / 2 + mesh->boundingCoords[0][0];
  for (const TMeshVertex& v : mesh->vertices) {
    const double out = (v.x - c) * v.nx + (v.y - c) * v.ny + (v.z - c) * v.nz;
    EXPECT_GT(out * (volume6 > 0 ? 1 : -1), 0);
    EXPECT_NEAR(std::hypot(v.nx, v.ny, v.nz), 1, 1e-5);
  }
  EXPECT_TRUE(mesh->Dirty);
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(scrambled.SameAs(*mesh));
}

// The options of "Expand/Contract Selection..." reach the operation: two repeats of the
// dialog's expansion are two "Expand Selection"s, and so for contraction.
TEST_F(MeshRepairTest, ExpandContractDialogRepeatsTheChosenAction)
{
  TMeshSurface* mesh = OpenSphereMesh();
  ASSERT_NE(mesh, nullptr);
  const auto answer = [](bool expand, int repeats) {
    WhenModalShown([expand, repeats](QWidget* dialog) {
      auto* form = qobject_cast<TMeshExpandOptFrm*>(dialog);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->windowTitle(), QStringLiteral("Mesh Expand/Contract Selection"));
      (expand ? form->ExpandRB : form->ContractRB)->click();
      form->RepeatsTB->setValue(repeats);
      EXPECT_EQ(form->RepeatsNumLbl->text(), QString::number(repeats));
      form->OKBut->click();
    });
  };
  const auto selectFirst = [mesh] {
    std::fill(mesh->groupingTris.begin(), mesh->groupingTris.end(), 0);
    mesh->groupingTris[0] = 1;
  };
  selectFirst();
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelExpand");
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelExpand");
  const std::vector<uint8_t> expandedTwice = mesh->groupingTris;
  ASSERT_GT(mesh->SelectionTriCount(1), 1);
  ASSERT_LT(mesh->SelectionTriCount(1), mesh->TriangleCount());
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelContract");
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelContract");
  const std::vector<uint8_t> contractedTwice = mesh->groupingTris;

  selectFirst();
  answer(true, 2);
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelExpandContract");
  EXPECT_EQ(mesh->groupingTris, expandedTwice);
  answer(false, 2);
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelExpandContract");
  EXPECT_EQ(mesh->groupingTris, contractedTwice);
  EXPECT_TRUE(mesh->undoStack.empty());
}

// With the bottom face's corners hidden (occlusion 0) and the rest fully visible, a 50%
// threshold selects exactly the bottom face's two triangles; Cancel selects nothing.
TEST_F(MeshRepairTest, SelectByVisibilitySelectsTheHiddenFace)
{
  TMeshSurface* mesh = OpenObj("cube.obj", CubeObj);
  ASSERT_NE(mesh, nullptr);
  mesh->needsAmbientRecalc = false;
  for (size_t v = 0; v < mesh->vertices.size(); ++v)
    mesh->vertices[v].ao = mesh->vertices[v].z < mesh->boundingCoords[0][2] + 1 ? 0 : 255;
  ClickWhenShown(QStringLiteral("CancelBut"));
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelAmbient");
  EXPECT_EQ(mesh->SelectionTriCount(1), 0);
  WhenModalShown([](QWidget* dialog) {
    auto* form = qobject_cast<TMeshSelectVisibilityFrm*>(dialog);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->VisibilityTB->value(), 50);
    EXPECT_FALSE(form->RecalcOcclusionCB->isChecked());
    form->OKBut->click();
  });
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelAmbient");
  EXPECT_EQ(InGroup(*mesh, 1), (std::vector<int32_t>{0, 1}));
  EXPECT_FALSE(mesh->needsAmbientRecalc);
}

// Selected vertices and isoline points become a cloud where they lie in the world; with
// nothing to take, nothing is made (and the colour of new objects stays).
TEST_F(MeshRepairTest, PointCloudsFromSelectedVerticesAndIsolines)
{
  TMeshSurface* mesh = OpenObj("cube.obj", CubeObj);
  ASSERT_NE(mesh, nullptr);
  mesh->theMatrix = MatrixIdentity4x4D();
  mesh->theMatrix[12] = 10;  // moved by (10, 0, 0)
  const int32_t children = Patient()->ChildCount();
  const tagRGBTRIPLE colour = CreationColor();
  const auto sameColour = [&colour] {
    const tagRGBTRIPLE now = CreationColor();
    return std::memcmp(&colour, &now, sizeof colour) == 0;
  };
  FromMenu("PopupMenuMeshIsolines", "ActionMeshCloudFromSelectedVertices");
  EXPECT_EQ(Patient()->ChildCount(), children);
  EXPECT_TRUE(sameColour());
  FromMenu("PopupMenuMeshIsolines", "ActionMeshCloudFromIsolines");
  EXPECT_EQ(Patient()->ChildCount(), children);
  EXPECT_EQ(files_.messageTexts.back(), "There are no points to create a Point Cloud.");

  mesh->vertices[1].bitFlag |= 1;
  mesh->vertices[6].bitFlag |= 1;
  FromMenu("PopupMenuMeshIsolines", "ActionMeshCloudFromSelectedVertices");
  ASSERT_EQ(Patient()->ChildCount(), children + 1);
  auto* cloud = dynamic_cast<TPointCloud*>(Patient()->Child(children));
  ASSERT_NE(cloud, nullptr);
  ASSERT_EQ(cloud->vertices.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const TMeshVertex& v = mesh->vertices[i == 0 ? 1 : 6];
    EXPECT_FLOAT_EQ(cloud->vertices[size_t(i)].x, v.x + 10);
    EXPECT_FLOAT_EQ(cloud->vertices[size_t(i)].y, v.y);
    EXPECT_FLOAT_EQ(cloud->vertices[size_t(i)].z, v.z);
  }
  EXPECT_FALSE(sameColour());
  EXPECT_EQ(Patient()->SelectedChild, mesh);

  mesh->isoLinePoints = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  FromMenu("PopupMenuMeshIsolines", "ActionMeshCloudFromIsolines");
  ASSERT_EQ(Patient()->ChildCount(), children + 2);
  cloud = dynamic_cast<TPointCloud*>(Patient()->Child(children + 1));
  ASSERT_NE(cloud, nullptr);
  ASSERT_EQ(cloud->vertices.size(), 3u);
  EXPECT_FLOAT_EQ(cloud->vertices[2].x, 17);
  EXPECT_FLOAT_EQ(cloud->vertices[2].z, 9);

  // After the first cloud is closed, the next one must not take the name of the second.
  const TRadChild* second = cloud;
  Patient()->DeleteChildbyRef(Patient()->Child(children));
  FromMenu("PopupMenuMeshIsolines", "ActionMeshCloudFromIsolines");
  ASSERT_EQ(Patient()->ChildCount(), children + 2);
  EXPECT_NE(Patient()->Child(children + 1)->name, second->name);
}

// A line copied from a mesh moved by (10, 0, 0) lands on an unmoved mesh at the same place
// in the world; pasting with nothing copied changes nothing; Clear empties the line.
TEST_F(MeshRepairTest, CutLineCopyPasteKeepsItsWorldPlaceAndClearEmptiesIt)
{
  TMeshSurface* target = OpenObj("target.obj", CubeObj);
  TMeshSurface* source = OpenObj("source.obj", CubeObj);
  ASSERT_NE(target, nullptr);
  ASSERT_NE(source, nullptr);
  target->theMatrix = MatrixIdentity4x4D();
  source->theMatrix = MatrixIdentity4x4D();
  source->theMatrix[12] = 10;  // moved by (10, 0, 0)
  source->cutLineTriPts = {{{1, 2, 3}, {0, 0, 1}}, {{4, 5, 6}, {1, 0, 0}}};
  source->cutLinePtsN = 2;

  Open().SetSelected(Patient(), target);
  FromMenu("PopupMeshCutLine", "ActionMeshCutLinePaste");
  EXPECT_TRUE(target->cutLineTriPts.empty());
  Open().SetSelected(Patient(), source);
  FromMenu("PopupMeshCutLine", "ActionMeshCutLineCopy");
  Open().SetSelected(Patient(), target);
  FromMenu("PopupMeshCutLine", "ActionMeshCutLinePaste");
  ASSERT_EQ(target->cutLineTriPts.size(), 2u);
  EXPECT_EQ(target->cutLinePtsN, 2);
  EXPECT_EQ(target->cutLineTriPts[1].coords, (vectord3{14, 5, 6}));
  EXPECT_EQ(target->cutLineTriPts[1].ray, (vectord3{1, 0, 0}));
  EXPECT_TRUE(target->undoStack.empty());

  // A copy from a mesh without a line keeps what was copied.
  FromMenu("PopupMeshCutLine", "ActionMeshCutLineClear");
  EXPECT_TRUE(target->cutLineTriPts.empty());
  EXPECT_EQ(target->cutLinePtsN, 0);
  FromMenu("PopupMeshCutLine", "ActionMeshCutLineCopy");
  FromMenu("PopupMeshCutLine", "ActionMeshCutLinePaste");
  EXPECT_EQ(target->cutLineTriPts.size(), 2u);
}

// "All Options..." loads the window from the cut settings and shows it; its controls write
// the settings at once; a second call on the shown window does not reload it.
TEST_F(MeshRepairTest, CutOptionsWindowShowsAndWritesTheSettings)
{
  ASSERT_NE(OpenObj("cube.obj", CubeObj), nullptr);
  // The Cut Line tool's button on the 3D page drops the line's menu.
  auto* button = Form().findChild<QToolButton*>(QStringLiteral("ToolButton3DCutLine"));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->menu(), nullptr);
  EXPECT_EQ(button->menu()->objectName(), QStringLiteral("PopupMeshCutLine"));
  EXPECT_EQ(button->defaultAction(), Form().Action(ActionNamed("ActionCutLine")));
  const double depth = MeshCutDepth, thickness = MeshCutThickness;
  const bool selectOnly = MeshCutSelectOnly;
  FromMenu("PopupMeshCutLine", "ActionMeshCutOptions");
  auto* window = Form().findChild<TMeshCutOptFrm*>(QStringLiteral("MeshCutOptFrm"));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  // A tool window of the main window, shown over its middle.
  EXPECT_EQ(window->windowType(), Qt::Tool);
  EXPECT_EQ(window->parentWidget()->window(), &Form());
  const QPoint offset = window->frameGeometry().center() - Form().frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << ", " << offset.y();
  EXPECT_EQ(window->CutDepthTB->value(), 30);
  EXPECT_EQ(window->CutThicknessTB->value(), 10);
  EXPECT_EQ(window->Label1->text(), QStringLiteral("Cut Depth (mm): 3.0"));
  EXPECT_EQ(window->PathClosedCB->isChecked(), MeshCutClosed);
  // "Smooth before cutting" is there but neither shown nor usable.
  EXPECT_EQ(window->SmoothCB->text(), QStringLiteral("Smooth before cutting"));
  EXPECT_FALSE(window->SmoothCB->isVisible());
  EXPECT_FALSE(window->SmoothCB->isEnabled());
  window->CutDepthTB->setValue(55);
  window->CutThicknessTB->setValue(7);
  window->SelectOnlyBut->click();
  EXPECT_EQ(MeshCutDepth, 55);
  EXPECT_EQ(MeshCutThickness, 7);
  EXPECT_EQ(MeshCutSelectOnly, !selectOnly);
  EXPECT_EQ(window->Label2->text(), QStringLiteral("Cut Thickness (mm): 0.7"));
  MeshCutDepth = 100;
  FromMenu("PopupMeshCutLine", "ActionMeshCutOptions");
  EXPECT_EQ(window->CutDepthTB->value(), 55);
  window->close();
  // A closed window is loaded again, the values rounded with halves to even.
  MeshCutDepth = 12.5;
  MeshCutThickness = 7.5;
  FromMenu("PopupMeshCutLine", "ActionMeshCutOptions");
  EXPECT_EQ(window->CutDepthTB->value(), 12);
  EXPECT_EQ(window->CutThicknessTB->value(), 8);
  window->close();
  MeshCutDepth = depth;
  MeshCutThickness = thickness;
  MeshCutSelectOnly = selectOnly;
}

}  // namespace
