// "Save As..." of a mesh through the real window: the file the user chooses, the writer its
// extension picks with the options its dialog gives, the record clean and linked to the
// new file; written files checked by outside tools (references.json) and by our reader.

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "framework/widgets/modal_driver.h"
#include "mesh/model/mesh_surface.h"
#include "object_window_fixture.h"

namespace fs = std::filesystem;

namespace {

// Checks the named radio buttons and check boxes of the next options dialog, then
// presses OK (or Cancel).
void AnswerOptions(std::vector<QString> check, bool ok = true)
{
  WhenModalShown([check = std::move(check), ok](QWidget* dialog) {
    for (const QString& name : check)
      if (auto* button = dialog->findChild<QAbstractButton*>(name)) button->setChecked(true);
    dialog->findChild<QAbstractButton*>(ok ? "OKBtn" : "CancelBtn")->click();
  });
}

class MeshSaveTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    mesh_ = OpenSphereMesh();
    ASSERT_NE(mesh_, nullptr);
    mesh_->SetDirty(true, d_ObjectResized, "");
  }
  // "Save As..." to `name` in the test's folder, the options dialog answered by `answer`.
  std::string SaveAs(const std::string& name, const std::function<void()>& answer = {})
  {
    const std::string file = folder_.File(name);
    files_.saveFile = file;
    if (answer) answer();
    EXPECT_TRUE(Trigger("ActionObjectSave"));
    return file;
  }
  // Keeps what we wrote for the outside tools (tests/tools/app_objects_fixtures.py).
  static void KeepForFixtures(const std::string& file, const std::string& name)
  {
    if (const char* folder = std::getenv("MORVANE_OBJECT_SAVE_FIXTURES"))
      fs::copy_file(file, fs::path(folder) / name, fs::copy_options::overwrite_existing);
  }
  static std::unique_ptr<TMeshSurface> ReadBack(const std::string& file)
  {
    auto mesh = std::make_unique<TMeshSurface>();
    EXPECT_NE(mesh->LoadFromFile(file, nullptr, true).returnType, rtFatal) << file;
    return mesh;
  }

  TMeshSurface* mesh_ = nullptr;
};

// Each format as the user chooses it; the file equals the one the outside tools measured
// (admesh for STL, open3d for PLY and OBJ), and our reader finds what they found: the
// triangles and the sphere's extent in millimetres (coordinates are tenths).
TEST_F(MeshSaveTest, EachFormatWritesTheFileTheOutsideToolsRead)
{
  struct Case {
    const char* name;
    std::vector<QString> options;
    const char* fixture;
    const char* triangles;  // the outside tool's key
    const char* maxX;
  };
  const Case cases[] = {
      {"sphere.stl", {"FileFormatRG1", "UnitsRG1"}, "saved_sphere.stl", "facets", "max_x"},
      {"sphere.ply",
       {"FileFormatRG0", "UnitsRG1", "SaveVertexNormalsCB"},
       "saved_sphere.ply",
       "triangles",
       "max"},
      {"sphere.obj", {"VertexColorsFormat0"}, "saved_sphere.obj", "triangles", "max"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mesh_->SetDirty(true, d_ObjectResized, "");
    const std::string file = SaveAs(c.name, [&c] { AnswerOptions(c.options); });
    ASSERT_TRUE(fs::exists(file));
    KeepForFixtures(file, c.fixture);
    EXPECT_EQ(ReadWholeFile(file), ReadWholeFile(Fixture(c.fixture)));
    EXPECT_FALSE(mesh_->Dirty);
    EXPECT_EQ(mesh_->fileName, file);
    const auto back = ReadBack(file);
    EXPECT_EQ(back->TriangleCount(), Reference(c.fixture, c.triangles));
    float maxX = -1e30f;
    for (const TMeshVertex& v : back->vertices) maxX = std::max(maxX, v.x);
    EXPECT_NEAR(maxX / 10, Reference(c.fixture, c.maxX), 1e-4);
    if (std::string(c.triangles) == "triangles") {
      EXPECT_EQ(double(back->vertices.size()), Reference(c.fixture, "vertices"));
    }
  }
}

TEST_F(MeshSaveTest, ANewFileMarksTheLinkChangedAndTheSameFileDoesNot)
{
  const std::string first = SaveAs("first.Stl", [] { AnswerOptions({"FileFormatRG1"}); });
  EXPECT_TRUE(fs::exists(first)) << "the extension is compared without case";
  EXPECT_EQ(mesh_->fileName, first);
  EXPECT_TRUE(mesh_->DirtyLink);
  EXPECT_TRUE(Patient()->Dirty) << "the patient has a new link to store";

  mesh_->SetLinkDirty(false, d_PatientSaved, "");
  mesh_->SetDirty(true, d_ObjectResized, "");
  files_.yesAnswers = {true};  // replace the file
  SaveAs("first.Stl", [] { AnswerOptions({"FileFormatRG0"}); });
  EXPECT_FALSE(mesh_->Dirty);
  EXPECT_FALSE(mesh_->DirtyLink);
}

// Nothing written and the record as it was: an unknown extension (nothing said), a
// cancelled options dialog, a declined replacement, a writer that fails (said).
TEST_F(MeshSaveTest, WhatIsNotWrittenLeavesTheRecordAsItWas)
{
  const std::string original = mesh_->fileName;
  const std::string xyz = SaveAs("sphere.xyz");
  const std::string cancelled = SaveAs("cancelled.stl", [] { AnswerOptions({}, false); });
  const std::string existing = Write("existing.sur", "keep");
  files_.yesAnswers = {false};
  SaveAs("existing.sur");
  const std::string unwritable = SaveAs("no folder/sphere.sur");
  for (const std::string& file : {xyz, cancelled, unwritable})
    EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_EQ(ReadWholeFile(existing), "keep");
  EXPECT_TRUE(mesh_->Dirty);
  EXPECT_EQ(mesh_->fileName, original);
  EXPECT_TRUE(ConsoleHas("Could not save object: " + mesh_->name));
}

}  // namespace
