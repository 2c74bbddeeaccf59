// The new user's path: a scan, a CT volume and a soft body opened through the menus into a
// new patient, their properties changed, the patient saved with "Pack and Save", closed
// and opened again with its linked objects: everything comes back from the patient's own
// files.

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/display3d/view3d_globals.h"
#include "framework/files/streams.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "framework/widgets/modal_driver.h"
#include "mesh/model/mesh_surface.h"
#include "object_window_fixture.h"
#include "render/render_foundation.h"
#include "softbody/soft_body.h"
#include "support/recording_gauge.h"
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

// With "Load Linked Volumes" off, a reopened patient's volume stays unread: it is drawn and
// saved without its voxels, its file left as it was, and read when the option is on again.
TEST_F(MeshPatientTest, AVolumeLeftUnreadOnOpeningKeepsItsFileThroughASave)
{
  files_.openFile = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz";
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  ASSERT_TRUE(Trigger("ActionSave"));
  const std::string file = Patient()->Child(0)->fileName;
  const std::string bytes = ReadWholeFile(file);
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(Trigger("ActionClose"));
  const std::string patients = folder_.Str() + "/Patients.xml";

  struct TRestore {
    ~TRestore() { GeneralSettings.loadLinkedVolumes = true; }
  } restore;
  GeneralSettings.loadLinkedVolumes = false;
  ASSERT_EQ(OpenPatientByData(Open(), patients, "", "7", true, false), 1);
  auto* unread = dynamic_cast<TRawVolume*>(Patient()->Child(0));
  ASSERT_NE(unread, nullptr);
  EXPECT_FALSE(unread->HasValidData());
  EXPECT_EQ(unread->fileName, file);
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet3D);
  Form().DrawDisplay();
  QApplication::processEvents();
  AnswerModals(
      [&] { Trigger("ActionSave"); },
      [](QWidget* dialog) {
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
          if (b->text().startsWith("Overwrite") || b->text() == "&Yes" || b->text() == "Yes") {
            QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
            return;
          }
      });
  EXPECT_TRUE(ConsoleHas("Patient saved."));
  EXPECT_EQ(ReadWholeFile(file), bytes) << "the unread volume's file is kept";
  ASSERT_TRUE(Trigger("ActionClose"));

  GeneralSettings.loadLinkedVolumes = true;
  ASSERT_EQ(OpenPatientByData(Open(), patients, "", "7", true, false), 1);
  auto* read = dynamic_cast<TRawVolume*>(Patient()->Child(0));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->HasValidData());
  EXPECT_EQ(read->xnum, 4);
  EXPECT_EQ(read->znum, 7);
}

// An isosurface made from a volume, saved, then textured by "Load..." and the patient
// saved again. Packed, the picture travels in the patient's own files (the original may
// go); with "Do not save objects" the mesh's file has no picture and the texture the
// patients file names is loaded when the patient is reopened, or a warning says it could
// not be.
TEST_F(MeshPatientTest, ATexturedIsosurfaceComesBackWithItsPicture)
{
  struct TCase {
    const char* objectsAnswer;
    bool keepPicture;
    bool textured;
  } const cases[] = {{"Overwrite", false, true},
                     {"Do not save objects", true, true},
                     {"Do not save objects", false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.objectsAnswer) +
                 (c.keepPicture ? ", picture kept" : ", picture gone"));
    files_.openFile = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz";
    ASSERT_TRUE(Trigger("ActionVolumeOpen"));
    auto* volume = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
    ASSERT_NE(volume, nullptr);
    volume->volThresholds[0] = 128;
    ASSERT_TRUE(Trigger("ActionMeshCreateFromCur"));
    auto* mesh = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(Trigger("ActionSave"));

    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(QColor(200, 40, 10));
    picture.setPixelColor(2, 1, QColor(0, 90, 250));
    files_.openFile = folder_.File("skin.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(files_.openFile)));
    ASSERT_TRUE(Trigger("ActionMeshLoadTexture"));
    ASSERT_TRUE(mesh->HasTexture());
    const std::string pixels = mesh->texPixelsMS->Bytes();
    const TTexMapStyle mapping = mesh->texMapStyle;
    AnswerModals([&] { Trigger("ActionSave"); },
                 [&c](QWidget* dialog) {
                   // The objects folder's question is the one that offers not to save them.
                   const QList<QAbstractButton*> buttons = dialog->findChildren<QAbstractButton*>();
                   const bool objects =
                       std::any_of(buttons.begin(), buttons.end(), [](QAbstractButton* b) {
                         return b->text().startsWith("Do not save objects");
                       });
                   for (QAbstractButton* b : buttons)
                     if (b->text().startsWith(objects ? c.objectsAnswer : "Overwrite")) {
                       QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
                       return;
                     }
                 });
    const std::string patients = folder_.Str() + "/Patients.xml";
    ASSERT_TRUE(Trigger("ActionClose"));
    ASSERT_EQ(Patient(), nullptr);
    if (!c.keepPicture) fs::remove(folder_.File("skin.png"));

    ASSERT_EQ(OpenPatientByData(Open(), patients, "", "7", true, false), 1);
    ASSERT_EQ(Patient()->ChildCount(), 2);
    auto* back = dynamic_cast<TMeshSurface*>(Patient()->Child(1));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->showTexture());
    ASSERT_EQ(back->HasTexture(), c.textured);
    if (c.textured) {
      EXPECT_EQ(back->texPixelsMS->Bytes(), pixels);
      EXPECT_EQ(back->texMapStyle, mapping);
    }
    EXPECT_EQ(ConsoleHas("Could not load texture for mesh."), !c.textured);
    const std::string objects = Patient()->GetObjectFolderName();
    ASSERT_TRUE(Trigger("ActionClose"));
    fs::remove(patients);
    fs::remove_all(objects);
  }
}

// Ambient occlusion baked on a mesh survives "Reload" of a file that keeps none (the same
// geometry comes back) and the patient's save and reopening.
TEST_F(MeshPatientTest, AmbientOcclusionSurvivesReloadAndReopening)
{
  TMeshSurface* mesh = OpenSphereMesh();
  ASSERT_NE(mesh, nullptr);
  std::vector<uint8_t> baked(mesh->vertices.size());
  for (size_t i = 0; i < baked.size(); ++i) baked[i] = uint8_t(37 + 5 * i);
  const auto bake = [&](TMeshSurface& m) {
    for (size_t i = 0; i < baked.size(); ++i) m.vertices[i].ao = baked[i];
    m.SetAmbientOcclusion(true);
    m.needsAmbientRecalc = false;
  };
  const auto kept = [&](const TMeshSurface& m) {
    if (m.needsAmbientRecalc || !m.ambientOcclusion() || m.vertices.size() != baked.size())
      return false;
    for (size_t i = 0; i < baked.size(); ++i)
      if (m.vertices[i].ao != baked[i]) return false;
    return true;
  };
  bake(*mesh);
  ASSERT_TRUE(Trigger("ActionObjectReload"));
  EXPECT_TRUE(kept(*mesh)) << "reloaded from its STL";
  // Geometry that differs from the file's gets its occlusion baked again (where the view
  // can bake; otherwise it waits for a bake).
  mesh->vertices[0].x += 1;
  ASSERT_TRUE(Trigger("ActionObjectReload"));
  if (OpenGLReady && OcclusionQueriesAvailable) {
    EXPECT_FALSE(mesh->needsAmbientRecalc) << "baked again";
    EXPECT_FALSE(kept(*mesh));
  } else {
    EXPECT_TRUE(mesh->needsAmbientRecalc);
  }

  bake(*mesh);
  ASSERT_TRUE(Trigger("ActionSave"));
  const std::string patients = folder_.Str() + "/Patients.xml";
  ASSERT_TRUE(Trigger("ActionClose"));
  ASSERT_EQ(OpenPatientByData(Open(), patients, "", "7", true, false), 1);
  auto* back = dynamic_cast<TMeshSurface*>(Patient()->Child(0));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(kept(*back)) << "reopened from the patient's file";
}

// The window's services with a gauge of the test's own.
class GaugeServices : public TMainServices {
public:
  explicit GaugeServices(TMainServices& window) : window_(window) {}
  void PostToConsole(const std::string& text, uint8_t priority, int32_t imIdx) override
  {
    window_.PostToConsole(text, priority, imIdx);
  }
  TProgressGauge* InitializeGauge(const std::string& caption, int32_t) override
  {
    captions.push_back(caption);
    return &gauge;
  }
  void CloseGauge() override {}
  void DrawDisplay() override { window_.DrawDisplay(); }
  void UpdateActionsAndMenus() override { window_.UpdateActionsAndMenus(); }
  void UpdateIconArea() override { window_.UpdateIconArea(); }

  std::vector<std::string> captions;
  TRecordingGauge gauge;

private:
  TMainServices& window_;
};

// "Reload from File" reads a mesh under " Loading mesh... " and its reader moves that bar.
TEST_F(MeshPatientTest, ReloadingAMeshShowsTheReadingOnTheGauge)
{
  files_.openFiles = {Fixture("open3d_sphere_colours.ply")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  auto* mesh = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(mesh, nullptr);
  TMainServices& window = MainServices();
  GaugeServices services(window);
  InstallMainServices(&services);
  const bool reloaded = Trigger("ActionObjectReload");
  InstallMainServices(&window);
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(services.captions, std::vector<std::string>{" Loading mesh... "});
  EXPECT_GT(services.gauge.max, 0) << "the reader set up the bar";
  EXPECT_GT(services.gauge.position, 0) << "and moved it";
  EXPECT_EQ(mesh->vertices.size(), 72u);
}

}  // namespace

// A soft body opened into the patient is saved with it as the patient's own .tet file and
// comes back, particles and elements alike, when the patient is opened again.
TEST_F(MeshPatientTest, ASoftBodyIsSavedWithThePatientAndFoundAgain)
{
  RegisterSoftBodyRecordType();
  ASSERT_TRUE(Trigger("ActionNewPatient"));
  ASSERT_NE(Patient(), nullptr);
  files_.openFile = std::string(MORVANE_TEST_DATA) + "/softbody/beam_small.tet";
  ASSERT_TRUE(Trigger("ActionSoftBodyOpen"));
  ASSERT_EQ(Patient()->ChildCount(), 1);
  auto* body = dynamic_cast<TSoftBody*>(Patient()->Child(0));
  ASSERT_NE(body, nullptr);
  std::vector<vector3> positions;
  for (const TSBParticle& p : body->vertices) positions.push_back(p.pos);
  const size_t tetras = body->tetras.size();

  ASSERT_TRUE(Trigger("ActionSave"));
  const std::string own = body->fileName;
  EXPECT_EQ(fs::path(own).extension(), ".tet");
  EXPECT_NE(own, std::string(MORVANE_TEST_DATA) + "/softbody/beam_small.tet") << "its own copy";
  ASSERT_TRUE(fs::exists(own));
  ASSERT_TRUE(Trigger("ActionClose"));

  ASSERT_EQ(OpenPatientByData(Open(), folder_.Str() + "/Patients.xml", "", "7", true, false), 1);
  ASSERT_EQ(Patient()->ChildCount(), 1);
  auto* again = dynamic_cast<TSoftBody*>(Patient()->Child(0));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->fileName, own);
  EXPECT_EQ(again->tetras.size(), tetras);
  ASSERT_EQ(again->vertices.size(), positions.size());
  for (size_t i = 0; i < positions.size(); ++i)
    EXPECT_EQ(again->vertices[i].pos, positions[i]) << i;
}
