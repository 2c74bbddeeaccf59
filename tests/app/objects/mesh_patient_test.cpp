// The new user's path: a scan and a CT volume opened through the menus into a new patient,
// their properties changed, the patient saved with "Pack and Save", closed and opened
// again with its linked objects: everything comes back from the patient's own files.

#include <QAbstractButton>
#include <QLineEdit>
#include <filesystem>

#include <gtest/gtest.h>

#include "framework/widgets/modal_driver.h"
#include "mesh/model/mesh_surface.h"
#include "object_window_fixture.h"
#include "volume/record/raw_volume.h"

namespace fs = std::filesystem;

namespace {

using MeshPatientTest = ObjectWindowTest;

TEST_F(MeshPatientTest, SavedMeshesAndVolumesAreFoundAgainWhenThePatientIsReopened)
{
  files_.openFiles = {Fixture("openscad_sphere.stl"), Fixture("open3d_sphere_colours.ply")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  ASSERT_EQ(Patient()->ChildCount(), 2);
  WhenModalShown([](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("NameEd")->setText(QStringLiteral("Scan"));
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  files_.openFile = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz";
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  ASSERT_EQ(Patient()->ChildCount(), 3);
  const std::string names[] = {Patient()->Child(0)->name, Patient()->Child(1)->name,
                               Patient()->Child(2)->name};
  EXPECT_EQ(names[1], "Scan");

  ASSERT_TRUE(Trigger("ActionSave"));
  const std::string patients = folder_.Str() + "/Patients.xml";
  ASSERT_TRUE(fs::exists(patients));
  for (int32_t i = 0; i < 3; ++i) {
    const std::string& file = Patient()->Child(i)->fileName;
    EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_NE(file, Fixture("openscad_sphere.stl")) << "the patient keeps its own copy";
  }
  ASSERT_TRUE(Trigger("ActionClose"));
  ASSERT_EQ(Patient(), nullptr);

  ASSERT_EQ(OpenPatientByData(Open(), patients, "", "7", true, false), 1);
  ASSERT_NE(Patient(), nullptr);
  ASSERT_EQ(Patient()->ChildCount(), 3);
  for (int32_t i = 0; i < 2; ++i) {
    auto* mesh = dynamic_cast<TMeshSurface*>(Patient()->Child(i));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, names[i]);
    EXPECT_EQ(mesh->vertices.size(), 72u);
    EXPECT_EQ(mesh->TriangleCount(), 140);
  }
  EXPECT_TRUE(static_cast<TMeshSurface*>(Patient()->Child(1))->HasVariousVertexColors());
  auto* volume = dynamic_cast<TRawVolume*>(Patient()->Child(2));
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->name, names[2]);
  EXPECT_EQ(volume->xnum, 4);
  EXPECT_EQ(volume->ynum, 5);
  EXPECT_EQ(volume->znum, 7);
}

}  // namespace
