// "Save As..." of a mesh through the real window: the file the user chooses, the writer its
// extension picks with the options its dialog gives, the record clean and linked to the
// new file; written files checked by outside tools (references.json) and by our reader.

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "app/shell/shell_steps.h"
#include "framework/files/file_io.h"
#include "framework/files/streams.h"
#include "framework/widgets/modal_driver.h"
#include "mesh/io/mesh_file_common.h"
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
    dialog->findChild<QAbstractButton*>(ok ? "OKBut" : "CancelBut")->click();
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

// The STL options open on the default mesh unit and write in it, so the file reads back at
// the mesh's size; the encoding chosen stays chosen for the next save.
TEST_F(MeshSaveTest, TheStlOptionsStartAtTheDefaultUnitAndKeepTheEncoding)
{
  const int32_t units = MeshDefaultUnits;
  MeshDefaultUnits = 2;  // cm
  bool centimetres = false;
  WhenModalShown([&](QWidget* dialog) {
    centimetres = dialog->findChild<QAbstractButton*>("UnitsRG2")->isChecked();
    dialog->findChild<QAbstractButton*>("FileFormatRG0")->setChecked(true);
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  const std::string file = SaveAs("units.stl");
  EXPECT_TRUE(centimetres);
  EXPECT_EQ(ReadWholeFile(file).rfind("solid\r\n", 0), 0u) << "text as chosen";
  const auto back = ReadBack(file);
  MeshDefaultUnits = units;
  ASSERT_EQ(back->TriangleCount(), mesh_->TriangleCount());
  // Corner 0 of the file is the vertex of half-edge 0; cm hold three more digits of the
  // model's tenths than the nine the text keeps, so 1e-6 of the size is the check.
  const TMeshVertex& saved = mesh_->vertices[size_t(mesh_->edges[0].v)];
  const TMeshVertex& read = back->vertices[size_t(back->edges[0].v)];
  for (auto [a, b] : {std::pair{saved.x, read.x}, {saved.y, read.y}, {saved.z, read.z}})
    EXPECT_NEAR(b, a, 1e-6 * std::max(1.0f, std::abs(a)));

  bool text = false;
  WhenModalShown([&](QWidget* dialog) {
    text = dialog->findChild<QAbstractButton*>("FileFormatRG0")->isChecked();
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  SaveAs("again.stl");
  EXPECT_TRUE(text) << "the last choice kept";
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

// The main tool bar's "Save As..." button, after the open buttons, saves the selected object
// as the menu item does.
TEST_F(MeshSaveTest, TheToolBarButtonSavesTheSelectedObject)
{
  Form().UpdateActionsAndMenus();
  auto* button = qobject_cast<QToolButton*>(
      Form().ToolBarMainFixed->widgetForAction(Form().Action(ActionId::ActionObjectSave)));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  const std::string file = folder_.File("toolbar.sur");
  files_.saveFile = file;
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(mesh_->fileName, file);
  EXPECT_FALSE(mesh_->Dirty);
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

// The OBJ options follow the mesh as they show: the texture group with the two companion
// names only for a textured mesh, selections only when a triangle is in a group, the
// colour format only while colours are saved; what is chosen is what is written.
TEST_F(MeshSaveTest, TheObjOptionsShowWhatTheMeshHolds)
{
  struct TShown {
    bool textureGroup = false, texture = false, labels = false, selections = false;
    bool selectionsChecked = false, colours = false, formatEnabled = false;
    QString mtl, png;
  } shown;
  const auto look = [&shown](bool ok) {
    WhenModalShown([&shown, ok](QWidget* dialog) {
      const auto box = [dialog](const char* name) {
        return dialog->findChild<QAbstractButton*>(name);
      };
      shown.textureGroup = dialog->findChild<QWidget*>("TextureGroupBox")->isEnabled();
      shown.texture = box("IncludeTextureCB")->isEnabled() && box("IncludeTextureCB")->isChecked();
      shown.labels = dialog->findChild<QLabel*>("Label1")->isVisible();
      shown.mtl = dialog->findChild<QLabel*>("Label2")->text();
      shown.png = dialog->findChild<QLabel*>("Label3")->text();
      shown.selections = box("IncludeSelectionsCB")->isEnabled();
      shown.selectionsChecked = box("IncludeSelectionsCB")->isChecked();
      shown.colours = box("SaveVertexColsCB")->isEnabled();
      shown.formatEnabled = dialog->findChild<QWidget*>("VertexColorsFormat")->isEnabled();
      box(ok ? "OKBut" : "CancelBut")->click();
    });
  };
  // A plain mesh: nothing but the triangles to choose from; colours stay off.
  SaveAs("plain.obj", [&] { look(false); });
  EXPECT_FALSE(shown.textureGroup || shown.texture || shown.labels || shown.selections ||
               shown.selectionsChecked || shown.colours || shown.formatEnabled);

  // Textured and with a selection group: the companions are named as the writer names
  // them, and all three files are written.
  mesh_->texWidth = mesh_->texHeight = 2;
  mesh_->texPixelsMS = std::make_unique<MemoryStream>();
  mesh_->texPixelsMS->SetSize(16);
  mesh_->groupingTris[0] = 2;
  const std::string file = SaveAs("skull model.obj", [&] { look(true); });
  EXPECT_TRUE(shown.textureGroup && shown.texture && shown.labels && shown.selections &&
              shown.selectionsChecked);
  EXPECT_EQ(shown.mtl, "skull_model.mtl");
  EXPECT_EQ(shown.png, "skull_model.png");
  EXPECT_TRUE(fs::exists(folder_.File("skull_model.mtl")));
  EXPECT_TRUE(fs::exists(folder_.File("skull_model.png")));
  const std::string text = ReadWholeFile(file);
  EXPECT_NE(text.find("mtllib skull_model.mtl\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\ng 2\r\n"), std::string::npos);
}

// A mesh's colour box stays greyed even when it shows checked for a mesh of various
// colours: OBJ lines then hold the position only.
TEST_F(MeshSaveTest, AGreyedColourBoxWritesNoColours)
{
  mesh_->vertices[0].r = uint8_t(mesh_->vertices[1].r + 10);
  ASSERT_TRUE(mesh_->HasVariousVertexColors());
  bool shownChecked = false, shownEnabled = true;
  WhenModalShown([&](QWidget* dialog) {
    auto* box = dialog->findChild<QAbstractButton*>("SaveVertexColsCB");
    shownChecked = box->isChecked();
    shownEnabled = box->isEnabled();
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  std::istringstream text(ReadWholeFile(SaveAs("coloured.obj")));
  EXPECT_TRUE(shownChecked);
  EXPECT_FALSE(shownEnabled);
  int vertexLines = 0;
  for (std::string line; std::getline(text, line);) {
    if (line.rfind("v ", 0) != 0) continue;
    ++vertexLines;
    std::istringstream fields(line.substr(2));
    int count = 0;
    for (double value; fields >> value;) ++count;
    EXPECT_EQ(count, 3) << line;
  }
  EXPECT_EQ(vertexLines, int(mesh_->vertices.size()));
}

// The PLY options keep the user's choices between uses; the texture line greys and the
// warning shows for a name outside printable ASCII only while "Texture" is checked.
TEST_F(MeshSaveTest, ThePlyOptionsKeepTheirChoicesAndWarnOfForeignTextureNames)
{
  mesh_->texWidth = mesh_->texHeight = 2;
  mesh_->texPixelsMS = std::make_unique<MemoryStream>();
  mesh_->texPixelsMS->SetSize(16);
  bool warned = false, greyed = false, binary = false;
  WhenModalShown([&](QWidget* dialog) {
    binary = dialog->findChild<QAbstractButton*>("FileFormatRG1")->isChecked();
    warned = dialog->findChild<QWidget*>("WarningImObj")->isVisible();
    dialog->findChild<QAbstractButton*>("SaveVertexNormalsCB")->setChecked(false);
    dialog->findChild<QAbstractButton*>("SaveTextureCB")->click();
    greyed = !dialog->findChild<QWidget*>("TexFileLbl")->isEnabled() &&
             !dialog->findChild<QWidget*>("TexWarnLbl")->isEnabled() &&
             dialog->findChild<QWidget*>("WarningImObj")->isHidden();
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  const std::string file = SaveAs("t\u00EAte.ply");
  EXPECT_TRUE(binary) << "binary from the start";
  EXPECT_TRUE(warned);
  EXPECT_TRUE(greyed);
  EXPECT_FALSE(fs::exists(folder_.File("t\u00EAte.png"))) << "texture unchecked";
  EXPECT_EQ(ReadWholeFile(file).find("property float nx"), std::string::npos);

  bool normals = true;
  WhenModalShown([&](QWidget* dialog) {
    normals = dialog->findChild<QAbstractButton*>("SaveVertexNormalsCB")->isChecked();
    warned = dialog->findChild<QWidget*>("WarningImObj")->isVisible();
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  SaveAs("plain.ply");
  EXPECT_FALSE(normals) << "the last choice kept";
  EXPECT_FALSE(warned);
}

// A texture picture that is already beside the chosen name is replaced only when the user
// agrees; declining writes nothing. A mesh without vertex attributes offers none.
TEST_F(MeshSaveTest, ThePlyTextureIsReplacedOnlyWhenTheUserAgrees)
{
  mesh_->texWidth = mesh_->texHeight = 2;
  mesh_->texPixelsMS = std::make_unique<MemoryStream>();
  mesh_->texPixelsMS->SetSize(16);
  const std::string texture = Write("skull.png", "keep");
  bool attributesOffered = true, attributesChecked = true, textureChecked = false;
  WhenModalShown([&](QWidget* dialog) {
    auto* attributes = dialog->findChild<QAbstractButton*>("SaveVertexAttrCB");
    attributesOffered = attributes->isEnabled();
    attributesChecked = attributes->isChecked();
    textureChecked = dialog->findChild<QAbstractButton*>("SaveTextureCB")->isChecked();
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  files_.yesAnswers = {false};
  const std::string file = SaveAs("skull.ply");
  EXPECT_FALSE(attributesOffered);
  EXPECT_FALSE(attributesChecked);
  EXPECT_TRUE(textureChecked) << "a textured mesh offers its texture";
  ASSERT_FALSE(files_.asked.empty());
  EXPECT_EQ(files_.asked.back(),
            "File " + texture + " exists and will be overwritten.\r\n\r\nOverwrite file?");
  EXPECT_TRUE(ConsoleHas("Saving cancelled."));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadWholeFile(texture), "keep");
  EXPECT_TRUE(mesh_->Dirty);

  AnswerOptions({});
  files_.yesAnswers = {true};
  SaveAs("skull.ply");
  EXPECT_TRUE(fs::exists(file));
  EXPECT_NE(ReadWholeFile(texture), "keep");
  EXPECT_FALSE(mesh_->Dirty);
  EXPECT_EQ(mesh_->fileName, file);
}

// The OBJ options open centred on the main window, also at a later use after the main
// window was moved: the one dialog keeps its choices, not its place.
TEST_F(MeshSaveTest, TheObjOptionsOpenCentredOnTheMainWindow)
{
  for (const QPoint shift : {QPoint(0, 0), QPoint(120, 60)}) {
    Form().move(Form().pos() + shift);
    QPoint offCentre;
    WhenModalShown([this, &offCentre](QWidget* dialog) {
      offCentre = dialog->frameGeometry().center() - Form().frameGeometry().center();
      dialog->findChild<QAbstractButton*>("CancelBut")->click();
    });
    SaveAs("centred.obj");
    EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << ", " << offCentre.y();
  }
}

// F1 in the STL, OBJ and PLY options opens their help page.
TEST_F(MeshSaveTest, TheSaveOptionsOpenTheirHelpOnF1)
{
  std::string helpPage;
  const auto openHelp = Form().OpenHelpPage;
  Form().OpenHelpPage = [&helpPage](const std::string& page) { helpPage = page; };
  for (const char* name : {"help.stl", "help.obj", "help.ply"}) {
    SCOPED_TRACE(name);
    helpPage.clear();
    WhenModalShown([](QWidget* dialog) {
      dialog->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
      QTest::keyClick(dialog, Qt::Key_F1);
      dialog->findChild<QAbstractButton*>("CancelBut")->click();
    });
    SaveAs(name);
    EXPECT_EQ(helpPage, HelpPageFor(167));
  }
  Form().OpenHelpPage = openHelp;
}

}  // namespace
