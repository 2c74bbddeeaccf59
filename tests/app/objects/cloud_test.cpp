// Point clouds through the real window: "Open Point Cloud..." into a patient and its
// object tree, failures told and leaving nothing, "Freeze Transform", and "Save As..."
// writing an OBJ that reads back point for point.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cctype>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/objects/cloud_commands.h"
#include "app/panels/cloud_page.h"
#include "app/panels/create_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/object_tree_rows.h"
#include "app/shell/console_rows.h"
#include "document/elements/area_protocol.h"
#include "document/elements/xray_point.h"
#include "document/measure/render/position_styles.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/modal_driver.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "object_window_fixture.h"
#include "support/drop_down_width.h"
#include "volume/record/raw_volume.h"

namespace fs = std::filesystem;

namespace {

class CloudTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    RegisterPointCloudRecordType();
  }
  static std::string Open3dCloud()
  {
    return MORVANE_TEST_DATA "/mesh/pointcloud/open3d_ascii.ply";
  }
  TPointCloud* OpenCloud(const std::string& file)
  {
    files_.openFile = file;
    EXPECT_TRUE(Trigger("ActionCloudOpen"));
    return Patient() ? dynamic_cast<TPointCloud*>(Patient()->SelectedChild) : nullptr;
  }
  // A dataset of type, not digitized, the only record of a new patient, selected.
  TXRay& PlaceDataset(TXRayType& type)
  {
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    auto made = std::make_unique<TXRay>();
    TXRay& dataset = *made;
    dataset.xRType = &type;
    dataset.InitializeType();
    p->InsertChildLastPos(std::move(made));
    Open().PlacePatient(0, patient);
    Open().SetSelected(p, &dataset);
    return dataset;
  }
  TTreeRowKind RowKindOf(const TRadChild* record)
  {
    for (const TTreeRow& row : Form().IconListBox->Rows())
      if (row.record == record) return row.kind;
    return TTreeRowKind::Patient;
  }
};

// open3d_ascii.ply: six points written by open3d, the first at (12.5, -3.25, 100.125) in
// the default unit, which the file does not name.
TEST_F(CloudTest, OpensIntoANewPatientSelectedListedAndReported)
{
  ImagePath = folder_.Str();
  TPointCloud* cloud = OpenCloud(Open3dCloud());
  EXPECT_EQ(newPatientAsked_, 1);
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(files_.dialogFolder, folder_.Str());
  EXPECT_EQ(files_.dialogFilter.rfind("All (*.obj; *.ply; *.opm; *.asc)|", 0), 0u);
  EXPECT_EQ(cloud->fileName, Open3dCloud());
  ASSERT_EQ(cloud->vertices.size(), 6u);
  const float unit = DefaultMeshUnitScale();
  EXPECT_FLOAT_EQ(cloud->vertices[0].x, 12.5f * unit);
  EXPECT_FLOAT_EQ(cloud->vertices[0].y, -3.25f * unit);
  EXPECT_FLOAT_EQ(cloud->vertices[0].z, 100.125f * unit);
  EXPECT_EQ(RowKindOf(cloud), TTreeRowKind::PointCloud);
  EXPECT_TRUE(ConsoleHas("Loaded Point Cloud from file \"" + Open3dCloud() + "\". Vertices:  6."));
  EXPECT_TRUE(Form().Action(ActionId::ActionObjFreezeTransform)->isEnabled());

  // The next open starts where this file was.
  files_.openFile.clear();
  ASSERT_TRUE(Trigger("ActionCloudOpen"));
  EXPECT_EQ(files_.dialogFolder, fs::path(Open3dCloud()).parent_path().string());
}

TEST_F(CloudTest, AFileThatDoesNotLoadIsToldAndLeavesNothing)
{
  ASSERT_NE(OpenCloud(Open3dCloud()), nullptr);
  const std::string broken = Write("broken.ply", "ply\nformat ascii 1.0\nelement vertex 3\n");
  const std::string notes = Write("notes.txt", "1 2 3\n");
  const std::string gone = folder_.File("gone.asc");
  // The line names the file and then what was wrong with it.
  const std::pair<std::string, std::string> cases[] = {
      {broken, "incomplete PLY header"},
      {notes, "is no point cloud file"},
      {gone, "is no file that can be read"},
  };
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file);
    files_.openFile = file;
    ASSERT_TRUE(Trigger("ActionCloudOpen"));
    EXPECT_EQ(Patient()->ChildCount(), 1);
    EXPECT_TRUE(ConsoleHas("Could not load point cloud from file \"" + file + "\". "));
    EXPECT_TRUE(ConsoleHas(reason)) << ConsoleLines(Form()).back();
  }
}

TEST_F(CloudTest, FreezeBakesThePlacementIntoThePoints)
{
  TPointCloud* cloud = OpenCloud(Open3dCloud());
  ASSERT_NE(cloud, nullptr);
  cloud->theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 1, 2, 3, false);
  ASSERT_TRUE(Trigger("ActionObjFreezeTransform"));
  const float unit = DefaultMeshUnitScale();
  EXPECT_FLOAT_EQ(cloud->vertices[0].x, 12.5f * unit + 1);
  EXPECT_FLOAT_EQ(cloud->vertices[0].y, -3.25f * unit + 2);
  EXPECT_FLOAT_EQ(cloud->vertices[0].z, 100.125f * unit + 3);
  EXPECT_EQ(cloud->theMatrix[12], 0);
  EXPECT_TRUE(cloud->DirtyLink);
}

TEST_F(CloudTest, SaveAsWritesAnOBJThatReadsBackAndRelinksTheCloud)
{
  TPointCloud* cloud = OpenCloud(Open3dCloud());
  ASSERT_NE(cloud, nullptr);
  const std::string file = folder_.File("saved_cloud.obj");
  files_.saveFile = file;
  WhenModalShown([](QWidget* dialog) {
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("IncludeTextureCB")->isEnabled());
    dialog->findChild<QCheckBox*>("IncludeNormalsCB")->setChecked(true);
    dialog->findChild<QCheckBox*>("SaveVertexColsCB")->setChecked(true);
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectSave"));
  EXPECT_EQ(cloud->fileName, file);
  EXPECT_FALSE(cloud->Dirty);

  TPointCloud back;
  ASSERT_EQ(back.LoadFromFile(file, nullptr), 0);
  ASSERT_EQ(back.vertices.size(), cloud->vertices.size());
  for (size_t i = 0; i < back.vertices.size(); ++i) {
    EXPECT_NEAR(back.vertices[i].x, cloud->vertices[i].x, 1e-3) << i;
    EXPECT_NEAR(back.vertices[i].y, cloud->vertices[i].y, 1e-3) << i;
    EXPECT_NEAR(back.vertices[i].z, cloud->vertices[i].z, 1e-3) << i;
    EXPECT_EQ(back.vertices[i].r, cloud->vertices[i].r) << i;
  }
}

// Clouds are written as OBJ only, the one format the dialog offers: a name of another
// extension writes nothing, asks no options and keeps the cloud linked to its file, since
// reopening the patient picks the reader by the extension.
TEST_F(CloudTest, SaveAsUnderANameThatIsNotOBJWritesNothing)
{
  TPointCloud* cloud = OpenCloud(Open3dCloud());
  ASSERT_NE(cloud, nullptr);
  const bool linkChanged = cloud->DirtyLink;
  int optionsShown = 0;
  for (const char* name : {"saved.ply", "saved.asc", "saved.obj.txt"}) {
    SCOPED_TRACE(name);
    files_.saveFile = folder_.File(name);
    AnswerModals([&] { ASSERT_TRUE(Trigger("ActionObjectSave")); },
                 [&](QWidget* dialog) {
                   ++optionsShown;
                   dialog->close();
                 });
    EXPECT_EQ(files_.dialogFilter, "OBJ files (*.obj)|*.obj");
    EXPECT_FALSE(fs::exists(files_.saveFile));
    EXPECT_EQ(cloud->fileName, Open3dCloud());
    EXPECT_EQ(cloud->DirtyLink, linkChanged);
  }
  EXPECT_EQ(optionsShown, 0);
  // Written as "saved.OBJ", it reads back.
  files_.saveFile = folder_.File("saved.OBJ");
  WhenModalShown([](QWidget* dialog) { dialog->findChild<QAbstractButton*>("OKBut")->click(); });
  ASSERT_TRUE(Trigger("ActionObjectSave"));
  EXPECT_EQ(cloud->fileName, files_.saveFile);
  TPointCloud back;
  EXPECT_EQ(back.LoadFromFile(files_.saveFile, nullptr), 0) << back.lastFileStatus.Message();
  EXPECT_EQ(back.vertices.size(), cloud->vertices.size());
}

// The sphere-marker question follows the file dialog: a cancelled dialog asks nothing, a
// declined question writes nothing.
TEST_F(CloudTest, ACloudOfSphereMarkersIsSavedOnlyAfterTheUserAgrees)
{
  TPointCloud* cloud = OpenCloud(Open3dCloud());
  ASSERT_NE(cloud, nullptr);
  cloud->useMarker = true;
  const std::string markerQuestion =
      "[Use Sphere Markers] is ON. The Point Cloud will be saved as a Mesh, each point replaced "
      "by sphere marker.";
  files_.saveFile.clear();
  files_.asked.clear();
  ASSERT_TRUE(Trigger("ActionObjectSave"));
  EXPECT_EQ(files_.asked, (std::vector<std::string>{"Save As"}));

  files_.saveFile = folder_.File("markers.obj");
  files_.asked.clear();
  files_.yesAnswers = {false};
  ASSERT_TRUE(Trigger("ActionObjectSave"));
  EXPECT_EQ(files_.asked, (std::vector<std::string>{"Save As", markerQuestion}));
  EXPECT_EQ(files_.texts.back(), "Continue?");
  EXPECT_FALSE(fs::exists(files_.saveFile));
  EXPECT_EQ(cloud->fileName, Open3dCloud());
}

// "Create Point Cloud" from the Create page: the sources are the patient's meshes and
// volumes; a mesh gives one point per vertex where the mesh is placed, a volume's labelled
// voxels one point each (nibabel's standard volume has 30 voxels of 255).
TEST_F(CloudTest, TheCreatePageMakesCloudsOfAMeshAndOfAVolume)
{
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  files_.openFiles = {Fixture("openscad_sphere.stl")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  auto* mesh = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(mesh, nullptr);
  mesh->threshold = 7;
  mesh->theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 0, 0, 50, false);
  files_.asked.clear();
  page.RadAuxCreatePtCloudBut->click();
  EXPECT_TRUE(page.CreatePtCloudTS->isVisibleTo(&page));
  ASSERT_EQ(page.PtCloudSelectSourceCB->count(), 1);
  EXPECT_FALSE(page.CloudCreateThresholdRG->isEnabled()) << "thresholds are for volumes";
  page.CloudCreateNameEd->setText(QStringLiteral("Vertices"));
  const QColor offered = page.CloudCreateColor();
  Form().UpdateActionsAndMenus();
  page.CreateCloudBut->click();
  auto* cloud = dynamic_cast<TPointCloud*>(Patient()->SelectedChild);
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->name, "Vertices");
  EXPECT_EQ(cloud->color().rgbtRed, offered.red());
  EXPECT_EQ(cloud->threshold, 7);
  ASSERT_EQ(cloud->vertices.size(), mesh->vertices.size());
  EXPECT_FLOAT_EQ(cloud->vertices[3].z, mesh->vertices[3].z + 50);
  EXPECT_EQ(cloud->theMatrix[14], 0) << "the placement is in the points";
  EXPECT_EQ(RowKindOf(cloud), TTreeRowKind::PointCloud);

  files_.openFile = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz";
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  auto* volume = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
  ASSERT_NE(volume, nullptr);
  files_.asked.clear();
  ASSERT_TRUE(volume->AddLabels());
  volume->currentLabel = 0;
  volume->LabelVoxelsByThreshold(128, 255);
  ASSERT_EQ(page.PtCloudSelectSourceCB->count(), 2) << "clouds are no source";
  // The list drops as wide as its longest source name, however narrow the box is.
  ExpectDropsToLongestItem(*page.PtCloudSelectSourceCB, 30);
  EXPECT_FALSE(page.ShowHistoStickButCloud->isEnabled()) << "the histogram is for volumes";
  page.PtCloudSelectSourceCB->setCurrentIndex(1);
  EXPECT_TRUE(page.CloudCreateThresholdRG->isEnabled());
  // The sticky histogram button shows the transfer-function window and stays down.
  ASSERT_TRUE(page.ShowHistoStickButCloud->isEnabled());
  page.ShowHistoStickButCloud->click();
  EXPECT_TRUE(page.ShowHistoStickButCloud->isChecked());
  EXPECT_TRUE(Form().Action(ActionId::ActionVTransferFunctDlg)->isChecked());
  page.ShowHistoStickButCloud->click();
  EXPECT_FALSE(page.ShowHistoStickButCloud->isChecked());
  page.CloudCreateThresholds[2]->setChecked(true);
  Form().UpdateActionsAndMenus();
  page.CreateCloudBut->click();
  auto* labelled = dynamic_cast<TPointCloud*>(Patient()->SelectedChild);
  ASSERT_NE(labelled, nullptr);
  EXPECT_NE(labelled, cloud);
  EXPECT_EQ(labelled->vertices.size(), 30u);
  EXPECT_TRUE(files_.asked.empty());
}

// A dataset is a source too: its selected landmarks, those of a selected area included,
// become one point each where they are digitized; a landmark not digitized gives none.
TEST_F(CloudTest, TheCreatePageMakesACloudOfADatasetsSelectedLandmarks)
{
  TXRayType type;
  for (const char* name : {"A", "B", "C", "D"}) type.AddElement(name, xrDigPoint);
  type.AddElement("Pair", xrArea);
  static_cast<TArea&>(*type.Areas[0]).points = {type.DigPointAt(2), type.DigPointAt(3)};
  type.RebuildWorkingCopies();
  TXRay& dataset = PlaceDataset(type);
  TQXPatient* p = Patient();
  dataset.Points[0]->SetXYZ(1.5, -2, 3);
  dataset.Points[1]->SetXYZ(9, 9, 9);
  dataset.Points[2]->SetXYZ(-4, 5.25, 0);
  // A, and the area of C (digitized) and D (not digitized); B is not selected.
  dataset.currentArea = {type.DigPointAt(0), type.Areas[0].get()};
  Form().UpdateIconArea();
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  ASSERT_EQ(page.PtCloudSelectSourceCB->count(), 1);
  EXPECT_FALSE(page.CloudCreateThresholdRG->isEnabled()) << "thresholds are for volumes";
  Form().UpdateActionsAndMenus();
  page.CreateCloudBut->click();
  auto* cloud = dynamic_cast<TPointCloud*>(p->SelectedChild);
  ASSERT_NE(cloud, nullptr);
  ASSERT_EQ(cloud->vertices.size(), 2u);
  EXPECT_EQ(std::vector<float>({cloud->vertices[0].x, cloud->vertices[0].y, cloud->vertices[0].z}),
            std::vector<float>({1.5f, -2.0f, 3.0f}));
  EXPECT_EQ(std::vector<float>({cloud->vertices[1].x, cloud->vertices[1].y, cloud->vertices[1].z}),
            std::vector<float>({-4.0f, 5.25f, 0.0f}));
  EXPECT_TRUE(files_.asked.empty());
}

// The dataset menu's "Drawing Style": a style item sets the selected dataset's style and
// the submenu checks it when it opens again; "Draw as in Template" goes back to -1.
TEST_F(CloudTest, TheDrawingStyleSubmenuSetsTheDatasetsStyle)
{
  TXRayType type;
  type.AddElement("A", xrDigPoint);
  type.RebuildWorkingCopies();
  TXRay& dataset = PlaceDataset(type);
  Form().UpdateIconArea();
  auto* datasetMenu = Form().findChild<QMenu*>("PopupMenuDataset");
  ASSERT_NE(datasetMenu, nullptr);
  auto* styles = datasetMenu->findChild<QMenu*>("PXRDrawingStyle");
  ASSERT_NE(styles, nullptr);
  ASSERT_TRUE(datasetMenu->actions().contains(styles->menuAction()));
  ASSERT_EQ(styles->actions().size(), 11);
  EXPECT_EQ(styles->actions().front()->text(), QStringLiteral("Draw as in Template"));
  EXPECT_EQ(styles->actions().back()->text(), QStringLiteral("Style 9"));

  styles->actions()[4]->trigger();
  EXPECT_EQ(dataset.DrawingStyle, 3);
  Q_EMIT styles->aboutToShow();
  EXPECT_TRUE(styles->actions()[4]->isChecked());
  EXPECT_FALSE(styles->actions()[0]->isChecked());
  styles->actions()[0]->trigger();
  EXPECT_EQ(dataset.DrawingStyle, -1);
}

// The open submenu draws a sample line of each style after its caption, from 5 pixels past
// the caption to the item's right end: "Style 1" in blue, "Style 9" (the defaults) dotted
// black; "Draw as in Template" none.
TEST_F(CloudTest, TheDrawingStyleItemsShowASampleLineOfTheirStyle)
{
  ResetPositionStyles();
  TXRayType type;
  type.AddElement("A", xrDigPoint);
  type.RebuildWorkingCopies();
  PlaceDataset(type);
  auto* styles = Form().findChild<QMenu*>("PXRDrawingStyle");
  ASSERT_NE(styles, nullptr);
  styles->popup(QPoint(50, 50));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(styles));
  const QImage picture = styles->grab().toImage();
  const qreal ratio = picture.devicePixelRatio();
  // Along the middle of an item's row, right of its caption: the pixels that are dark
  // (or blue) and how often dark and light take turns.
  struct TRow {
    int marked = 0;
    int turns = 0;
    int blue = 0;
  };
  const int longest =
      styles->fontMetrics().horizontalAdvance(QStringLiteral("Draw as in Template"));
  auto rowOf = [&](int item) {
    const QRect r = styles->actionGeometry(styles->actions()[item]);
    const int y = int((r.top() + r.height() / 2) * ratio);
    // Clear of the longest caption, whatever the check column takes.
    const int from = int((r.left() + longest + 30) * ratio), to = int((r.right() - 3) * ratio);
    EXPECT_GT(to - from, 20);
    TRow row;
    bool last = false;
    for (int x = from; x <= to; ++x) {
      const QColor c = picture.pixelColor(x, y);
      const bool dark = c.lightness() < 60;
      row.marked += dark;
      row.blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
      row.turns += x > from && dark != last;
      last = dark;
    }
    return row;
  };
  const TRow templ = rowOf(0), style1 = rowOf(2), style9 = rowOf(10);
  styles->hide();
  EXPECT_EQ(templ.marked + templ.blue, 0) << "no sample after \"Draw as in Template\"";
  EXPECT_GT(style1.blue, 15) << "a solid blue line";
  EXPECT_GT(style9.marked, 4);
  EXPECT_GT(style9.turns, 6) << "dotted, not solid";
  // The style items are 100 pixels wider than their captions need, so the menu is too.
  EXPECT_GE(styles->sizeHint().width(),
            styles->fontMetrics().horizontalAdvance(QStringLiteral("Style 9")) + 100);
}

TEST_F(CloudTest, CreatePointCloudWithoutASourceSaysSo)
{
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  Open().PlacePatient(0, patient);
  Open().SetSelected(p, nullptr);
  Form().UpdateIconArea();
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  Form().UpdateActionsAndMenus();
  page.CreateCloudBut->click();
  EXPECT_EQ(p->ChildCount(), 0);
  EXPECT_EQ(files_.asked, std::vector<std::string>{
                              "There are no Volumes or Meshes available to create a Point Cloud."});
}

// The "Point Cloud" page shows the selected cloud and writes its edits back; "Crop" asks
// first, keeps the points in the clip box and reports the counts.
TEST_F(CloudTest, ThePageEditsTheCloudAndCropsItAfterAsking)
{
  TPointCloud* cloud = OpenCloud(Open3dCloud());
  ASSERT_NE(cloud, nullptr);
  TCloudPage& page = *Form().findChild<TCloudPage*>("TabCloud");
  EXPECT_EQ(Form().ToolsPg->currentWidget(), &page);
  EXPECT_EQ(page.RadAuxCloudNameEd->text(), QString::fromStdString(cloud->name));
  cloud->SetLinkDirty(false, d_ObjectSaved, "");
  page.CloudPtSizeTB->setValue(12);
  EXPECT_EQ(cloud->PtSize, 12);
  EXPECT_TRUE(cloud->DirtyLink);
  page.RadAuxShowCloudMarkerCB->setChecked(true);
  page.RadAuxShowCloudNormsCB->setChecked(true);
  EXPECT_TRUE(cloud->useMarker);
  EXPECT_TRUE(cloud->showNormals);
  page.RadAuxCloudNameEd->setText(QStringLiteral("Scan"));
  Q_EMIT page.RadAuxCloudNameEd->editingFinished();
  EXPECT_EQ(cloud->name, "Scan");

  // The clip box keeps the points with x and z at or above 0 (model units).
  size_t inside = 0;
  for (const TPtCloudVertex& v : cloud->vertices) inside += (v.x >= 0 && v.z >= 0) ? 1 : 0;
  cloud->CalculateBoundingCoords();
  cloud->clip[0][0] = 0;  // lowest x
  cloud->clip[0][2] = 0;  // lowest z
  files_.yesAnswers = {false};
  ASSERT_TRUE(Trigger("ActionPtCloudCrop"));
  EXPECT_EQ(cloud->vertices.size(), 6u);
  files_.yesAnswers = {true};
  page.CloudCropClippedBut->click();
  EXPECT_EQ(cloud->vertices.size(), inside);
  EXPECT_TRUE(cloud->Dirty);
  EXPECT_TRUE(ConsoleHas("Mesh Cropped. Triangles reduced from: 6 to: " + std::to_string(inside)));
}

// An empty cloud cropped keeps all it had: 100%, never 0 / 0 printed as NaN.
TEST_F(CloudTest, CroppingAnEmptyCloudPrintsNoNaN)
{
  TPointCloud cloud;
  files_.yesAnswers = {true};
  ASSERT_TRUE(CropPointCloud(cloud, files_));
  EXPECT_TRUE(ConsoleHas("Triangles reduced from: 0 to: 0 (100% of original)."));
  for (std::string line : ConsoleLines(*form_)) {
    for (char& c : line) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(line.find("nan"), std::string::npos) << line;
  }
}

}  // namespace
