// "Open Mesh..." through the real window: the dialog's offer, a patient made first when
// none is open, every chosen file a new selected mesh of the patient in the object tree,
// each failure told on the console, and the script's load.

#include <QAction>
#include <QImage>
#include <QTabWidget>
#include <algorithm>

#include <gtest/gtest.h>

#include "app/panels/object_tree.h"
#include "app/panels/object_tree_rows.h"
#include "framework/program/program_folders.h"
#include "mesh/model/mesh_surface.h"
#include "object_window_fixture.h"

namespace {

class MeshOpenTest : public ObjectWindowTest {
protected:
  std::vector<TMeshSurface*> Meshes()
  {
    std::vector<TMeshSurface*> meshes;
    if (TQXPatient* p = Patient())
      for (int32_t i = 0; i < p->ChildCount(); ++i)
        if (auto* mesh = dynamic_cast<TMeshSurface*>(p->Child(i))) meshes.push_back(mesh);
    return meshes;
  }
  bool TreeShows(const TRadChild* record)
  {
    for (const TTreeRow& row : Form().IconListBox->Rows())
      if (row.record == record) return true;
    return false;
  }
};

TEST_F(MeshOpenTest, WithoutAPatientAsksForOneAndCancellingItOpensNothing)
{
  files_.openFiles = {Fixture("openscad_sphere.stl")};
  acceptNewPatient_ = false;
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  EXPECT_EQ(newPatientAsked_, 1);
  EXPECT_EQ(Patient(), nullptr);

  acceptNewPatient_ = true;
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  ASSERT_NE(Patient(), nullptr);
  EXPECT_EQ(Patient()->GetID(), "7");
  ASSERT_EQ(Meshes().size(), 1u);
  TMeshSurface* mesh = Meshes()[0];
  EXPECT_EQ(Patient()->SelectedChild, mesh);
  EXPECT_TRUE(TreeShows(mesh));
  EXPECT_EQ(mesh->fileName, Fixture("openscad_sphere.stl"));
  // OpenSCAD's sphere as open3d counts it after welding (references.json).
  EXPECT_EQ(mesh->vertices.size(), 72u);
  EXPECT_EQ(mesh->TriangleCount(), 140);
  EXPECT_FALSE(mesh->showVertexColors());
  EXPECT_FALSE(mesh->Dirty);
  EXPECT_TRUE(ConsoleHas("Loaded Mesh from file"));
}

TEST_F(MeshOpenTest, TheDialogOffersTheMeshFormatsAndStartsWhereTheLastFileWas)
{
  ImagePath = folder_.Str() + "/images";
  files_.openFiles = {Fixture("openscad_sphere.stl")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  EXPECT_EQ(files_.dialogFolder, folder_.Str() + "/images");
  EXPECT_EQ(files_.dialogFilter.rfind("All (*.ply;*.obj;*.stl;", 0), 0u) << files_.dialogFilter;
  for (const char* pattern : {"*.ply", "*.obj", "*.stl", "*.viff", "*.xv", "*.sur", "*.opm",
                              "*.off", "*.tsb", "*.tr0", "*.*"})
    EXPECT_NE(files_.dialogFilter.find(std::string("|") + pattern), std::string::npos) << pattern;

  files_.openFiles.clear();  // cancelled
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  EXPECT_EQ(files_.dialogFolder, std::string(MORVANE_TEST_DATA) + "/app/objects");
  EXPECT_EQ(Meshes().size(), 1u);
}

// Several files: each good one a new mesh with a name of its own, the last one selected;
// each bad one removed again and named on the console with the reason.
TEST_F(MeshOpenTest, EachFailingFileIsToldAndLeavesNothingWhileTheOthersOpen)
{
  const std::string empty = Write("empty.ply", "");
  const std::string scan = Write("scan.dcm", "DICM");
  const std::string garbage = Write("broken.ply", "ply\nformat ascii 1.0\nelement vertex 3\n");
  const std::string missing = folder_.File("gone.stl");
  files_.openFiles = {Fixture("openscad_sphere.stl"),      empty, scan, garbage, missing,
                      Fixture("open3d_sphere_colours.ply")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));

  const std::vector<TMeshSurface*> meshes = Meshes();
  ASSERT_EQ(meshes.size(), 2u);
  EXPECT_EQ(Patient()->ChildCount(), 2);
  EXPECT_EQ(Patient()->SelectedChild, meshes[1]);
  EXPECT_NE(meshes[0]->name, meshes[1]->name);
  EXPECT_TRUE(TreeShows(meshes[0]));
  EXPECT_TRUE(TreeShows(meshes[1]));
  EXPECT_TRUE(meshes[1]->showVertexColors()) << "the PLY's colours differ from vertex to vertex";
  EXPECT_EQ(meshes[1]->vertices.size(), 72u);
  EXPECT_EQ(meshes[1]->TriangleCount(), 140);

  EXPECT_TRUE(ConsoleHas("Could not load object from file \"" + empty + "\": the file is empty."));
  EXPECT_TRUE(ConsoleHas("Could not load object from file \"" + scan + "\"."));
  EXPECT_TRUE(
      ConsoleHas("Could not load object from file \"" + missing + "\": the file was not found."));
  // The PLY reader titles its own failure: a message box names the file.
  EXPECT_NE(std::find(files_.asked.begin(), files_.asked.end(),
                      "Could not read data from file:\r\n" + garbage),
            files_.asked.end());
}

// A mesh shows in the 3D display only: opening one brings that display to the front; a
// file that opened nothing leaves the page the user had.
TEST_F(MeshOpenTest, AnOpenedMeshBringsTheThreeDDisplayToTheFront)
{
  QTabWidget& pages = *Form().DisplayPageCtrl;
  pages.setCurrentWidget(Form().TabSheet2D);
  files_.openFiles = {Write("empty.ply", "")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  EXPECT_EQ(pages.currentWidget(), Form().TabSheet2D) << "nothing was opened";

  files_.openFiles = {Fixture("openscad_sphere.stl")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  EXPECT_EQ(pages.currentWidget(), Form().TabSheet3D);
}

TEST_F(MeshOpenTest, NewMeshNamesNeverRepeatOneLeftByAClose)
{
  files_.openFiles = {Fixture("openscad_sphere.stl"), Fixture("openscad_sphere.stl")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  ASSERT_EQ(Meshes().size(), 2u);
  Patient()->DeleteChildbyRef(Meshes()[0]);
  files_.openFiles = {Fixture("openscad_sphere.stl")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  ASSERT_EQ(Meshes().size(), 2u);
  EXPECT_NE(Meshes()[0]->name, Meshes()[1]->name);
}

// A file that brought a texture shows it as it is: unshaded and without highlights. A
// VRML file, which the dialog does not offer, opens when chosen through "All files".
TEST_F(MeshOpenTest, ATexturedFileOpensUnshadedAndAVrmlFileOpensToo)
{
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(qRgb(200, 40, 30));
  ASSERT_TRUE(picture.save(QString::fromStdString(folder_.File("skin.png"))));
  Write("quad.mtl", "newmtl skin\nKd 1 1 1\nmap_Kd skin.png\n");
  const std::string textured = Write("quad.obj",
                                     "mtllib quad.mtl\nusemtl skin\nv 0 0 0\nv 10 0 0\nv 10 10 0\n"
                                     "v 0 10 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                     "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\n");
  const std::string vrml = Write("tri.wrl",
                                 "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet {\ncoord "
                                 "Coordinate {\npoint [\n0 0 0,\n1 0 0,\n0 1 0\n]\n}\n"
                                 "coordIndex [\n0, 1, 2, -1\n]\n} }\n");
  files_.openFiles = {Fixture("openscad_sphere.stl"), textured, vrml};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  const std::vector<TMeshSurface*> meshes = Meshes();
  ASSERT_EQ(meshes.size(), 3u);

  const TMeshSurface& plain = *meshes[0];
  EXPECT_FALSE(plain.showTexture());
  EXPECT_NE(plain.shadingMode(), 2);
  EXPECT_NE(plain.FShininessFactor, 0.0f);

  const TMeshSurface& skinned = *meshes[1];
  ASSERT_TRUE(skinned.HasTexture());
  EXPECT_TRUE(skinned.showTexture());
  EXPECT_EQ(skinned.shadingMode(), 2);
  EXPECT_EQ(skinned.FShininessFactor, 0.0f);
  EXPECT_FALSE(skinned.showVertexColors());

  EXPECT_EQ(meshes[2]->TriangleCount(), 1);
  EXPECT_EQ(Patient()->SelectedChild, meshes[2]);
}

TEST_F(MeshOpenTest, TheScriptLoadTakesAPatientAndAFileAndRefusesBlanks)
{
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  Open().PlacePatient(0, patient);
  EXPECT_EQ(LoadMeshObject(Open(), p, " \t", nullptr), nullptr);
  EXPECT_EQ(LoadMeshObject(Open(), nullptr, Fixture("openscad_sphere.stl"), nullptr), nullptr);
  EXPECT_EQ(LoadMeshObject(Open(), p, folder_.File("gone.ply"), nullptr), nullptr);
  EXPECT_EQ(p->ChildCount(), 0);
  TMeshSurface* mesh = LoadMeshObject(Open(), p, Fixture("open3d_sphere_colours.ply"), nullptr);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(p->SelectedChild, mesh);
  EXPECT_EQ(p->ChildCount(), 1);
}

}  // namespace
