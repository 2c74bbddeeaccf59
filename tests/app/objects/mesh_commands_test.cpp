// The mesh commands of the mesh page's menus through the real window: the active selection
// group and the triangle selection commands with their deletions (one undo step, told on
// the console); the texture mappings, "Extract Texture to Image", "Remove Texture" and
// "Map Texture to Vertex Colours"; the convex hull of a mesh or point cloud and the
// ball-pivoting surface with its options dialog, the largest ball over a small mesh, Stop
// on a long run and the run's time in whole seconds.

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "app/commands/tracing/object_placement.h"
#include "app/objects/mesh_construct.h"
#include "app/panels/cloud_page.h"
#include "app/panels/create_page.h"
#include "app/panels/mesh_page.h"
#include "framework/widgets/modal_driver.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/pointcloud/point_cloud.h"
#include "object_window_fixture.h"
#include "platform/bitmap.h"
#include "ui/mesh/ball_pivot_opt_form.h"

namespace {

class MeshCommandsTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    mesh_ = OpenSphereMesh();
    ASSERT_NE(mesh_, nullptr);
    triangles_ = mesh_->TriangleCount();
    page_ = Form().findChild<TMeshPage*>("TabMesh");
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override
  {
    ActiveSelection = 1;
    ObjectWindowTest::TearDown();
  }
  // Triangles whose group byte is group (SelectionTriCount counts the active group only).
  int32_t Count(uint8_t group) const
  {
    return int32_t(std::count(mesh_->groupingTris.begin(), mesh_->groupingTris.end(), group));
  }
  void Group(int32_t first, int32_t last, uint8_t group)
  {
    for (int32_t t = first; t <= last; ++t) mesh_->groupingTris[size_t(t)] = group;
  }
  TMeshSurface* AddSoupMesh(const TVd3Array& soup)
  {
    auto* mesh = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
    EXPECT_TRUE(mesh->CreateFromTriSoup(soup));
    Open().SetSelected(Patient(), mesh);
    Form().UpdateRadAuxPages();
    return mesh;
  }
  std::vector<TMeshSurface*> Meshes()
  {
    std::vector<TMeshSurface*> meshes;
    for (const auto& child : Patient()->Children)
      if (auto* m = dynamic_cast<TMeshSurface*>(child.get())) meshes.push_back(m);
    return meshes;
  }
  // A 4 x 2 texture: the top row red, the bottom row blue.
  void LoadTexture()
  {
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    for (int x = 0; x < 4; ++x) picture.setPixelColor(x, 0, Qt::red);
    files_.openFile = folder_.File("skin.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(files_.openFile)));
    ASSERT_TRUE(Trigger("ActionMeshLoadTexture"));
    ASSERT_TRUE(mesh_->HasTexture());
  }

  TMeshSurface* mesh_ = nullptr;
  int32_t triangles_ = 0;
  TMeshPage* page_ = nullptr;
};

TEST_F(MeshCommandsTest, TheActiveGroupListTellsEachGroupAndTheCommandsActOnIt)
{
  Group(0, 9, 1);
  Form().UpdateRadAuxPages();
  double area = 0;
  for (int32_t t = 0; t < 10; ++t) area += mesh_->GetTriArea(3 * t);
  // Model units are tenths of a millimetre.
  EXPECT_EQ(page_->RadMeshActiveSelCB->count(), 20);
  EXPECT_EQ(page_->RadMeshActiveSelCB->itemText(0).toStdString(),
            Format("1: 10 tris, %.3f mm²", {area / 100}));
  EXPECT_EQ(page_->RadMeshActiveSelCB->itemText(1), QStringLiteral("2"));
  // The list drops as wide as its longest text beside the colour swatches.
  QComboBox* groups = page_->RadMeshActiveSelCB;
  groups->setFixedWidth(30);
  QTest::mouseClick(groups, Qt::LeftButton);
  EXPECT_GE(groups->view()->minimumWidth(),
            groups->fontMetrics().horizontalAdvance(groups->itemText(0)) +
                groups->iconSize().width() + 10);
  groups->hidePopup();

  page_->RadMeshActiveSelCB->setCurrentIndex(1);
  EXPECT_EQ(ActiveSelection, 2);
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelInvert");
  EXPECT_EQ(Count(2), triangles_ - 10) << "the unselected join group 2";
  EXPECT_EQ(Count(1), 10) << "another group is left alone";
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelClear");
  EXPECT_EQ(Count(2), 0);
  EXPECT_EQ(Count(1), 10);
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelClearAll");
  EXPECT_EQ(Count(1), 0);
}

TEST_F(MeshCommandsTest, DeletingTheSelectionIsOneUndoStepAndAnEmptyGroupDeletesNothing)
{
  Group(0, 9, 1);
  page_->RadMeshActiveSelCB->setCurrentIndex(2);
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelDelete");
  EXPECT_EQ(mesh_->TriangleCount(), triangles_) << "group 3 is empty";
  EXPECT_FALSE(ConsoleHas("Mesh Triangles Deleted."));

  page_->RadMeshActiveSelCB->setCurrentIndex(0);
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelDelete");
  EXPECT_EQ(mesh_->TriangleCount(), triangles_ - 10);
  EXPECT_EQ(Count(1), 0);
  // 10 of the sphere's 140 triangles: 7.1 %.
  ASSERT_EQ(triangles_, 140);
  EXPECT_TRUE(ConsoleHas("Mesh Triangles Deleted. 10 triangles removed (7% of original)."));
  EXPECT_TRUE(mesh_->Dirty);
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_EQ(mesh_->TriangleCount(), triangles_);

  Group(0, 9, 1);
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelDeleteInv");
  EXPECT_EQ(mesh_->TriangleCount(), 10) << "only the selection is left";
}

TEST_F(MeshCommandsTest, GrowingSelectionsReachesTheWholeConnectedSurface)
{
  Group(0, 0, 1);
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelExpand");
  const int32_t grown = Count(1);
  EXPECT_GT(grown, 1);
  FromMenu("PopupMenuMeshSelect", "ActionMeshSelContract");
  EXPECT_LT(Count(1), grown);

  FromMenu("PopupMenuMeshSelect", "ActionMeshSelClearAll");
  Group(0, 0, 1);
  Group(triangles_ - 1, triangles_ - 1, 2);
  FromMenu("PopupMenuMeshSelect", "ActionMeshRegionGrow");
  EXPECT_EQ(Count(1) + Count(2), triangles_);
  EXPECT_GT(Count(1), 0);
  EXPECT_GT(Count(2), 0);
}

TEST_F(MeshCommandsTest, LeavingTheFilesCoordinatesAsksAndMatCapShowsTheTextureUnshaded)
{
  EXPECT_FALSE(page_->MeshTexMappingBut->isEnabled()) << "no texture yet";
  LoadTexture();
  Form().UpdateRadAuxPages();
  EXPECT_TRUE(page_->MeshTexMappingBut->isEnabled());
  EXPECT_EQ(page_->TextureGB->text(), QStringLiteral("Texture: 4 x 2"));
  // Coordinates as a file brings them.
  mesh_->texMapStyle = tmapUV;
  mesh_->texVertices.assign(3, TMeshTexVertex{});
  files_.asked.clear();
  FromMenu("PopupMenuMeshTexMap", "ActionMeshMapCube");
  ASSERT_EQ(files_.texts.size(), 1u);
  EXPECT_EQ(files_.texts.back(),
            "This will result in re-calculation of the texture coordinates.\r\n\r\nUndo is not "
            "available. Are you sure?");
  EXPECT_EQ(mesh_->texMapStyle, tmapUV) << "declined";
  files_.yesAnswers = {true};
  FromMenu("PopupMenuMeshTexMap", "ActionMeshMapSphere");
  EXPECT_EQ(mesh_->texMapStyle, tmapSphere);
  // The mapping button shows the mapping chosen.
  EXPECT_EQ(page_->MeshTexMappingBut->text(), QStringLiteral("Sphere"));
  EXPECT_EQ(page_->MeshTexMappingBut->toolTip(),
            Form().Action(ActionId::ActionMeshMapSphere)->toolTip());
  EXPECT_FALSE(page_->MeshTexMappingBut->isDown());
  FromMenu("PopupMenuMeshTexMap", "ActionMeshMapSpecial");
  EXPECT_EQ(files_.texts.size(), 2u) << "only leaving the file's coordinates asks";
  EXPECT_EQ(mesh_->texMapStyle, tmapReflect);
  EXPECT_EQ(page_->MeshTexMappingBut->text(), QStringLiteral("MatCap/Reflection"));
  EXPECT_EQ(mesh_->shadingMode(), 2);
  EXPECT_TRUE(Form().Action(ActionId::ActionMeshMapSpecial)->isChecked());
}

TEST_F(MeshCommandsTest, TheTextureBecomesAnUprightImageOrVertexColoursAndCanBeRemoved)
{
  Form().UpdateActionsAndMenus();
  EXPECT_FALSE(Form().Action(ActionId::ActionMeshExtractTexture)->isEnabled()) << "no texture yet";
  LoadTexture();
  FromMenu("MenuMeshTexture", "ActionMeshExtractTexture");
  auto* image = dynamic_cast<TRawImage*>(Patient()->SelectedChild);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->RI_bitmap.Width(), 4);
  ASSERT_EQ(image->RI_bitmap.Height(), 2);
  EXPECT_EQ(image->RI_bitmap.Pixel(0, 0) & 0xFFFFFFu, 0xFF0000u) << "the top row stays on top";
  EXPECT_EQ(image->RI_bitmap.Pixel(3, 1) & 0xFFFFFFu, 0x0000FFu);

  Open().SetSelected(Patient(), mesh_);
  Form().UpdateRadAuxPages();
  page_->MeshTexConvertVertexCol->trigger();
  EXPECT_TRUE(mesh_->showVertexColors());
  EXPECT_FALSE(mesh_->showTexture());

  files_.yesAnswers = {false};
  page_->MeshTextureDelete->click();
  EXPECT_EQ(files_.texts.back(), "Delete texture?");
  EXPECT_TRUE(mesh_->HasTexture()) << "declined";
  files_.yesAnswers = {true};
  page_->MeshTextureDelete->click();
  EXPECT_FALSE(mesh_->HasTexture());
  EXPECT_FALSE(page_->MeshTextureDelete->isEnabled());
}

// All 72 vertices of the convex sphere are corners of its hull: 2 V - 4 = 140 triangles, the
// sphere's own volume.
TEST_F(MeshCommandsTest, TheHullOfAConvexMeshIsItsShapeAndAFlatOrTinyOneIsRefused)
{
  auto* create = Form().findChild<TCreatePage*>();
  ASSERT_NE(create, nullptr);
  create->MeshCreateNameEd->setText(QStringLiteral("Hull"));
  TranslateObject(Open(), mesh_, 100, 0, 0);
  FromMenu("PopupMeshBool", "ActionMeshConvexHull");
  auto* hull = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(hull, nullptr);
  ASSERT_NE(hull, mesh_);
  EXPECT_EQ(hull->name, "Hull");
  EXPECT_EQ(hull->vertices.size(), 72u);
  EXPECT_EQ(hull->TriangleCount(), 140);
  EXPECT_NEAR(hull->MeshVolume(), mesh_->MeshVolume(), 1e-6 * mesh_->MeshVolume());
  EXPECT_EQ(hull->theMatrix[12], 0) << "the hull keeps no placement";

  const size_t before = Meshes().size();
  const vectord3 a{0, 0, 0}, b{10, 0, 0}, c{10, 10, 0}, d{0, 10, 0};
  AddSoupMesh({a, b, c});
  EXPECT_EQ(CursorsWhenPosted("Convex hull could not be computed in 3D: too few points",
                              [this] { FromMenu("PopupMeshBool", "ActionMeshConvexHull"); }),
            std::vector<Qt::CursorShape>{Qt::WaitCursor})
      << "said while the hull is sought, under the wait cursor";
  AddSoupMesh({a, b, c, a, c, d});
  FromMenu("PopupMeshBool", "ActionMeshConvexHull");
  EXPECT_TRUE(ConsoleHas("Convex hull could not be computed in 3D: all points are coplanar"));
  EXPECT_EQ(Meshes().size(), before + 2) << "no hull was added";
}

// Eight corners of a cube of side 20 and its centre: 8 hull corners, 12 triangles, 8 mm³.
TEST_F(MeshCommandsTest, ThePointCloudPagesButtonBuildsTheCloudsHull)
{
  auto* cloud = static_cast<TPointCloud*>(Patient()->AddChild(&NewRecord<TPointCloud>));
  for (int i = 0; i < 9; ++i) {
    TPtCloudVertex v{};
    v.x = i < 8 ? float(i & 1) * 20 : 10;
    v.y = i < 8 ? float(i >> 1 & 1) * 20 : 10;
    v.z = i < 8 ? float(i >> 2 & 1) * 20 : 10;
    cloud->vertices.push_back(v);
  }
  Open().SetSelected(Patient(), cloud);
  Form().UpdateRadAuxPages();
  Form().UpdateActionsAndMenus();
  Form().findChild<TCloudPage*>()->CloudConvexHullBut->click();
  auto* hull = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(hull, nullptr);
  EXPECT_EQ(hull->vertices.size(), 8u);
  EXPECT_EQ(hull->TriangleCount(), 12);
  EXPECT_NEAR(hull->MeshVolume(), 8, 1e-9) << "8000 units³ at 10 units per mm";
}

TEST_F(MeshCommandsTest, BallPivotingTakesAValidRadiusAndPlacesTheSurfaceAsTheSource)
{
  TranslateObject(Open(), mesh_, 0, 50, 0);
  int refusals = 0;
  // A ball of twice the mean edge, in millimetres (10 model units each).
  const QString radius = QString::number(2 * mesh_->AverageEdgeLength() / 10, 'f', 3);
  WhenModalShown([&refusals, radius](QWidget* dialog) {
    auto* form = qobject_cast<TBallPivotOptForm*>(dialog);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->FrontRB->isChecked());
    for (const char* text : {"0", "abc", "1000.5", "-2"}) {
      form->RadiusEd->setText(QString::fromLatin1(text));
      form->OKBut->click();
      refusals += form->isVisible();
    }
    form->RadiusEd->setText(radius);
    form->OKBut->click();
  });
  FromMenu("PopupMeshBool", "ActionMeshBallPivot");
  EXPECT_EQ(refusals, 4);
  EXPECT_TRUE(ConsoleHas("Time elapsed: "));
  auto* surface = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(surface, mesh_);
  EXPECT_GT(surface->TriangleCount(), 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(surface->theMatrix[i], mesh_->theMatrix[i]) << i;

  const size_t before = Meshes().size();
  ClickWhenShown(QStringLiteral("CancelBut"));
  FromMenu("PopupMeshBool", "ActionMeshBallPivot");
  EXPECT_EQ(Meshes().size(), before) << "cancelled";
}

// The run's time is told in whole seconds, halves to even.
TEST(BallPivotingTime, ElapsedSecondsRoundHalvesToEven)
{
  for (const auto& [ms, text] : std::initializer_list<std::pair<int64_t, const char*>>{
           {0, "0"}, {499, "0"}, {500, "0"}, {1500, "2"}, {2500, "2"}, {2501, "3"}, {3500, "4"}})
    EXPECT_EQ(ElapsedSecondsText(ms), std::string("Time elapsed: ") + text + " secs") << ms;
}

// Answers the options dialog with radius (millimetres) on the front side.
void AnswerBallRadius(const char* radius)
{
  WhenModalShown([radius](QWidget* dialog) {
    auto* form = qobject_cast<TBallPivotOptForm*>(dialog);
    ASSERT_NE(form, nullptr);
    form->RadiusEd->setText(QString::fromLatin1(radius));
    form->OKBut->click();
  });
}

// The largest ball the dialog takes over a sphere of 10 mm radius: the run once never
// ended; now it builds a surface over the sphere's points.
TEST_F(MeshCommandsTest, TheLargestBallOverASmallMeshEndsWithASurface)
{
  AnswerBallRadius("1000");
  FromMenu("PopupMeshBool", "ActionMeshBallPivot");
  EXPECT_TRUE(ConsoleHas("Time elapsed: "));
  auto* surface = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(surface, mesh_);
  EXPECT_GT(surface->TriangleCount(), triangles_ / 2);
  EXPECT_LE(surface->TriangleCount(), triangles_);
}

// Stop on the cancel window ends a long pivoting run (a 1000 mm ball over a wavy grid of
// 10,000 points runs for most of a minute) within a second, and the source stays as it was.
TEST_F(MeshCommandsTest, StopEndsALongPivotingRunWithinASecond)
{
  TVd3Array soup;
  const int n = 100;
  const auto at = [](int i, int j) { return vectord3{5.0 * i, 5.0 * j, 20 * std::sin(i * 0.3)}; };
  for (int y = 0; y + 1 < n; ++y)
    for (int x = 0; x + 1 < n; ++x)
      for (const vectord3& p :
           {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)})
        soup.push_back(p);
  TMeshSurface* grid = AddSoupMesh(soup);
  const std::vector<TMeshVertex> vertices = grid->vertices;
  AnswerBallRadius("1000");
  StopThroughMenu("PopupMeshBool", "ActionMeshBallPivot");
  EXPECT_TRUE(ConsoleHas("Time elapsed: "));
  ASSERT_EQ(grid->vertices.size(), vertices.size());
  EXPECT_EQ(std::memcmp(grid->vertices.data(), vertices.data(),
                        vertices.size() * sizeof(TMeshVertex)),
            0);
}

// The hull of many points on a sphere (every point a corner: seconds of work) stops within
// a second of Stop on the real cancel window and adds nothing.
TEST_F(MeshCommandsTest, StopEndsALongHullWithinASecondAndAddsNoMesh)
{
  TVd3Array soup;
  const int n = 60000;
  for (int i = 0; i < n; ++i) {
    // A spiral over the sphere: no two points alike, none inside the others' hull.
    const double z = 1.0 - 2.0 * (i + 0.5) / n, r = std::sqrt(1 - z * z), phi = i * 2.399963;
    soup.push_back({100 * r * std::cos(phi), 100 * r * std::sin(phi), 100 * z});
  }
  AddSoupMesh(soup);
  const size_t before = Meshes().size();
  StopThroughMenu("PopupMeshBool", "ActionMeshConvexHull");
  EXPECT_EQ(Meshes().size(), before) << "a stopped hull adds no mesh";
}

}  // namespace
