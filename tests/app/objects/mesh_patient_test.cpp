// A patient holding meshes opened through the menu is saved with "Pack and Save", closed,
// and opened again with its linked objects: its meshes come back from their own files.

#include <filesystem>

#include <gtest/gtest.h>

#include "mesh/model/mesh_surface.h"
#include "object_window_fixture.h"

namespace fs = std::filesystem;

namespace {

using MeshPatientTest = ObjectWindowTest;

TEST_F(MeshPatientTest, SavedMeshesAreFoundAgainWhenThePatientIsReopened)
{
  files_.openFiles = {Fixture("openscad_sphere.stl"), Fixture("open3d_sphere_colours.ply")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  ASSERT_EQ(Patient()->ChildCount(), 2);
  const std::string names[] = {Patient()->Child(0)->name, Patient()->Child(1)->name};

  ASSERT_TRUE(Trigger("ActionSave"));
  const std::string patients = folder_.Str() + "/Patients.xml";
  ASSERT_TRUE(fs::exists(patients));
  for (int32_t i = 0; i < 2; ++i) {
    const std::string& file = Patient()->Child(i)->fileName;
    EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_NE(file, Fixture("openscad_sphere.stl")) << "the patient keeps its own copy";
  }
  ASSERT_TRUE(Trigger("ActionClose"));
  ASSERT_EQ(Patient(), nullptr);

  ASSERT_EQ(OpenPatientByData(Open(), patients, "", "7", true, false), 1);
  ASSERT_NE(Patient(), nullptr);
  ASSERT_EQ(Patient()->ChildCount(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    auto* mesh = dynamic_cast<TMeshSurface*>(Patient()->Child(i));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, names[i]);
    EXPECT_EQ(mesh->vertices.size(), 72u);
    EXPECT_EQ(mesh->TriangleCount(), 140);
  }
  EXPECT_TRUE(static_cast<TMeshSurface*>(Patient()->Child(1))->HasVariousVertexColors());
}

}  // namespace
