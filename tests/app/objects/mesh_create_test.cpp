// "Create Mesh" of the selected volume through the real window, and the label mesh of the
// same volume lining up with its isosurface.

#include "app/objects/mesh_create.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <limits>

#include <gtest/gtest.h>

#include "app/objects/object_create.h"
#include "app/panels/create_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/object_tree_rows.h"
#include "mesh/model/mesh_surface.h"
#include "object_window_fixture.h"
#include "volume/record/raw_volume.h"

namespace {

using TBox = std::array<float, 6>;  // minimum x, y, z, maximum x, y, z

TBox BoxOf(const TMeshSurface& mesh)
{
  constexpr float big = std::numeric_limits<float>::max();
  TBox box{big, big, big, -big, -big, -big};
  for (const TMeshVertex& v : mesh.vertices) {
    const float p[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
      box[i] = std::min(box[i], p[i]);
      box[i + 3] = std::max(box[i + 3], p[i]);
    }
  }
  return box;
}

class MeshCreateTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    // nibabel's standard.nii.gz: 4 x 5 x 7 voxels of 1 x 3 x 2 mm, each 0 or 255.
    files_.openFile = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz";
    ASSERT_TRUE(Trigger("ActionVolumeOpen"));
    volume_ = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
    ASSERT_NE(volume_, nullptr);
    volume_->volThresholds[0] = 128;
  }
  TRawVolume* volume_ = nullptr;
};

TEST_F(MeshCreateTest, CreateMeshMakesTheIsosurfaceOfTheSelectedVolume)
{
  const tagRGBTRIPLE offered = CreationColor();
  ASSERT_TRUE(Trigger("ActionMeshCreateFromCur"));
  auto* mesh = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(Patient()->ChildCount(), 2);
  EXPECT_GT(mesh->TriangleCount(), 0);
  EXPECT_FALSE(mesh->name.empty());
  EXPECT_EQ(mesh->color().rgbtRed, offered.rgbtRed);
  EXPECT_EQ(mesh->color().rgbtBlue, offered.rgbtBlue);
  bool listed = false;
  for (const TTreeRow& row : Form().IconListBox->Rows()) listed = listed || row.record == mesh;
  EXPECT_TRUE(listed);
  // Placed inside the volume's extent (model units of a tenth of a millimetre: 4 x 15 x 14
  // mm), and not at the voxel indices the builder gives.
  const TBox box = BoxOf(*mesh);
  for (int i = 0; i < 3; ++i) EXPECT_GE(box[i], 0.f) << i;
  EXPECT_LE(box[3], 40.f);
  EXPECT_LE(box[4], 150.f);
  EXPECT_LE(box[5], 140.f);
  EXPECT_GT(box[4], 30.f);
}

TEST_F(MeshCreateTest, CreateMeshWithoutAVolumeSelectedSaysSoAndAddsNothing)
{
  ASSERT_TRUE(Trigger("ActionMeshCreateFromCur"));
  Open().SetSelected(Patient(), volume_);
  ASSERT_TRUE(Trigger("ActionMeshCreateFromCur"));
  ASSERT_EQ(Patient()->ChildCount(), 3);
  Open().SetSelected(Patient(), Patient()->Child(1));
  files_.asked.clear();
  if (Trigger("ActionMeshCreateFromCur")) {
    EXPECT_EQ(Patient()->ChildCount(), 3);
    EXPECT_EQ(files_.asked, std::vector<std::string>{
                                "No volume selected. Please select a volume to create a mesh"});
  }
  EXPECT_NE(Patient()->Child(1)->name, Patient()->Child(2)->name);
}

// Labelled where the voxels pass the threshold, the label's surface and the isosurface
// at that threshold are the same surface: their boxes agree to well under half a voxel
// (the isosurface crosses at 128.1 / 255 of the way between voxel centres, the label
// surface halfway). The border layer is emptied first, so that neither surface meets the
// grid's border, where the builders close surfaces each in its own way.
TEST_F(MeshCreateTest, TheLabelMeshLinesUpWithTheIsosurface)
{
  const int32_t n[3] = {volume_->xnum, volume_->ynum, volume_->znum};
  for (int32_t z = 0; z < n[2]; ++z)
    for (int32_t y = 0; y < n[1]; ++y)
      for (int32_t x = 0; x < n[0]; ++x)
        if (x == 0 || y == 0 || z == 0 || x == n[0] - 1 || y == n[1] - 1 || z == n[2] - 1)
          volume_->theVoxels16[volume_->AddrLUT[0][size_t(x)] + volume_->AddrLUT[1][size_t(y)] +
                               volume_->AddrLUT[2][size_t(z)]] = 0;
  ASSERT_TRUE(volume_->AddLabels());
  volume_->currentLabel = 0;
  volume_->LabelVoxelsByThreshold(128, 255);
  TVolumeMeshOptions options;
  options.capBorders = true;
  TMeshSurface* iso =
      CreateMeshFromVolume(Open(), *Patient(), *volume_, options, CreationColor(), files_);
  ASSERT_NE(iso, nullptr);
  TMeshSurface* label =
      CreateMeshFromVolumeLabel(Open(), *Patient(), *volume_, CreationColor(), files_);
  ASSERT_NE(label, nullptr);
  const TBox a = BoxOf(*iso), b = BoxOf(*label);
  const float voxel[3] = {10, 30, 20};  // model units
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[i], b[i], 0.05f * voxel[i % 3]) << i;
}

TEST_F(MeshCreateTest, ALabelMeshOfAVolumeWithoutLabelsIsRefusedAndAddsNothing)
{
  volume_->currentLabel = -1;
  EXPECT_EQ(CreateMeshFromVolumeLabel(Open(), *Patient(), *volume_, CreationColor(), files_),
            nullptr);
  EXPECT_EQ(Patient()->ChildCount(), 1);
  EXPECT_EQ(files_.asked.back(), "Could not create mesh");
}

// The Create page's "Thresholding" and "Segmentation" buttons: the volume chosen in its
// list, the options of the page, the page's name and colour; told when there is no volume.
TEST_F(MeshCreateTest, TheCreatePageMakesMeshesOfTheChosenVolume)
{
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  page.RadAuxCreateMeshBut->click();
  ASSERT_EQ(page.MeshSelectVolumeCB->count(), 1);
  EXPECT_EQ(page.MeshSelectVolumeCB->currentText(), QStringLiteral("nibabel_standard.nii.gz"));
  EXPECT_TRUE(page.MeshCreateThresholdRG[0]->isChecked());
  EXPECT_TRUE(page.CreateMeshMCCapCB->isChecked());
  EXPECT_FALSE(page.CreateMeshMCQualityCB->isChecked());

  page.MeshCreateNameEd->setText(QStringLiteral("Bone"));
  const QColor offered = page.CreateColor();
  page.CreateMeshMCQualityCB->setChecked(true);
  Form().UpdateActionsAndMenus();
  page.CreateMeshThresholdBut->click();
  auto* iso = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(iso, nullptr);
  EXPECT_EQ(iso->name, "Bone");
  EXPECT_EQ(iso->color().rgbtGreen, offered.green());
  EXPECT_GT(iso->TriangleCount(), 0);
  EXPECT_NE(page.CreateColor(), offered);
  EXPECT_EQ(page.MeshSelectVolumeCB->count(), 1) << "the list keeps volumes only";

  // Segmentation: the volume's current label, here the voxels above the threshold.
  ASSERT_TRUE(volume_->AddLabels());
  volume_->currentLabel = 0;
  volume_->LabelVoxelsByThreshold(128, 255);
  page.MeshCreateNameEd->setText(QStringLiteral("Label"));
  Form().UpdateActionsAndMenus();
  page.CreateMeshSegBut->click();
  auto* label = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label, iso);
  EXPECT_EQ(label->name, "Label");
  EXPECT_GT(label->TriangleCount(), 0);

  // Once the volume is gone the list is empty and the page says so.
  Patient()->DeleteChildbyRef(volume_);
  Form().UpdateIconArea();
  EXPECT_EQ(page.MeshSelectVolumeCB->count(), 0);
  files_.asked.clear();
  const int32_t records = Patient()->ChildCount();
  Form().UpdateActionsAndMenus();
  page.CreateMeshThresholdBut->click();
  EXPECT_EQ(Patient()->ChildCount(), records);
  EXPECT_EQ(files_.asked,
            std::vector<std::string>{"There are no volumes available to create a mesh."});
}

}  // namespace
