// "Get Points" of the Point Cloud page through the real window: the button picks, the next
// press over the object tree names the record whose points the selected cloud takes in
// world coordinates; the cloud itself and empty space add nothing.

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/panels/cloud_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/object_tree_rows.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "object_window_fixture.h"

namespace {

class CloudPointsTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    RegisterPointCloudRecordType();
    mesh_ = OpenSphereMesh();
    ASSERT_NE(mesh_, nullptr);
    mesh_->theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 0, 0, 50, false);
    files_.openFile = std::string(MORVANE_TEST_DATA) + "/mesh/pointcloud/open3d_ascii.ply";
    ASSERT_TRUE(Trigger("ActionCloudOpen"));
    cloud_ = dynamic_cast<TPointCloud*>(Patient()->SelectedChild);
    ASSERT_NE(cloud_, nullptr);
    button_ = Form().findChild<TCloudPage*>()->CloudsCombineBut;
  }
  // Clicks "Get Points", then presses at the tree's point (the button holds the mouse).
  void PickAt(QPoint inTree)
  {
    button_->click();
    EXPECT_EQ(button_->text(), "Select Target!");
    const QPoint onButton = button_->mapFromGlobal(Form().IconListBox->mapToGlobal(inTree));
    QTest::mousePress(button_, Qt::LeftButton, Qt::NoModifier, onButton);
    EXPECT_EQ(button_->text(), "Get Points");
  }
  QPoint RowOf(const TRadChild* record)
  {
    const auto& rows = Form().IconListBox->Rows();
    for (int32_t i = 0; i < int32_t(rows.size()); ++i)
      if (rows[size_t(i)].record == record)
        return {20, (Form().IconListBox->RowTop(i) + Form().IconListBox->RowTop(i + 1)) / 2};
    return {};
  }
  TMeshSurface* mesh_ = nullptr;
  TPointCloud* cloud_ = nullptr;
  QPushButton* button_ = nullptr;
};

TEST_F(CloudPointsTest, APickedMeshGivesItsVerticesWhereTheyLie)
{
  ASSERT_EQ(cloud_->vertices.size(), 6u);
  PickAt(RowOf(mesh_));
  EXPECT_TRUE(ConsoleHas("Select a Point Cloud or Mesh from the Icon Area to import the points."));
  ASSERT_EQ(cloud_->vertices.size(), 6u + mesh_->vertices.size());
  const TMeshVertex& v = mesh_->vertices[5];
  EXPECT_FLOAT_EQ(cloud_->vertices[6 + 5].x, v.x);
  EXPECT_FLOAT_EQ(cloud_->vertices[6 + 5].z, v.z + 50) << "the mesh's placement";
  EXPECT_EQ(Patient()->SelectedChild, cloud_);
}

TEST_F(CloudPointsTest, TheCloudItselfAndEmptySpaceAddNothing)
{
  PickAt(RowOf(cloud_));
  EXPECT_EQ(cloud_->vertices.size(), 6u);
  const int32_t below = Form().IconListBox->RowTop(int32_t(Form().IconListBox->Rows().size())) + 5;
  PickAt({20, below});
  EXPECT_EQ(cloud_->vertices.size(), 6u);
}

}  // namespace
