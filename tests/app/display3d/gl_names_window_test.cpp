// The graphics names of records in the real main window: a volume and a textured mesh
// opened through the File menu and drawn hold their 3D texture, buffer and texture;
// closing their patient through the menu and drawing again gives every one of them back,
// as the handles count them and as GL itself knows them.

#include <QAbstractButton>
#include <QFileDialog>
#include <QImage>
#include <array>
#include <fstream>

#include "app/panels/volume_page.h"
#include "framework/widgets/modal_driver.h"
#include "render/gl_entry_points.h"
#include "render/gl_names.h"
#include "view3d_window_fixture.h"

namespace {

class GLNamesWindow : public View3DWindow {
protected:
  // An empty patient, current, for the records the menus open.
  void NewPatient()
  {
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    Form().OpenPatients().PlacePatient(0, patient);
    Form().OpenPatients().SetSelected(p, nullptr);
  }
  // Runs the File menu's action, choosing file in its file dialog; any other dialog
  // fails the test.
  void OpenThroughMenu(const char* action, const std::string& file)
  {
    QAction* open = Form().Action(ActionNamed(action));
    ASSERT_NE(open, nullptr) << action;
    Form().UpdateActionsAndMenus();
    ASSERT_TRUE(open->isEnabled()) << action;
    QStringList others;
    AnswerModals([open] { open->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                     ChooseFile(*chooser, QString::fromStdString(file));
                   } else {
                     others << dialog->metaObject()->className();
                     QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                   }
                 });
    EXPECT_TRUE(others.isEmpty()) << others.join(", ").toStdString();
  }
  // A cube of side 200 about the origin whose faces show an 8 x 8 picture: an OBJ file
  // with its material file and picture.
  std::string WriteTexturedCube()
  {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 30));
    EXPECT_TRUE(picture.save(QString::fromStdString(folder_.File("skin.png"))));
    std::ofstream(folder_.File("cube.mtl")) << "newmtl skin\nKd 1 1 1\nmap_Kd skin.png\n";
    std::ofstream obj(folder_.File("cube.obj"));
    obj << "mtllib cube.mtl\nusemtl skin\n";
    for (int i = 0; i < 8; ++i)
      obj << "v " << (i & 1 ? 100 : -100) << ' ' << (i & 2 ? 100 : -100) << ' '
          << (i & 4 ? 100 : -100) << '\n';
    obj << "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    const int quads[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5},
                             {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    for (const auto& q : quads) {
      obj << "f " << q[0] << "/1 " << q[1] << "/2 " << q[2] << "/3\n";
      obj << "f " << q[0] << "/1 " << q[2] << "/3 " << q[3] << "/4\n";
    }
    return folder_.File("cube.obj");
  }
  template <class T>
  T* FirstRecord()
  {
    TQXPatient* p = Form().OpenPatients().CurrentPatient;
    for (int32_t i = 0; p && i < p->ChildCount(); ++i)
      if (auto* record = dynamic_cast<T*>(p->Child(i))) return record;
    return nullptr;
  }
  // glIsBuffer is not among the program's entry points: asked of the library directly.
  static GLboolean IsBuffer(GLuint name)
  {
    using TIsBuffer = GLboolean (*)(GLuint);
    static const auto is = reinterpret_cast<TIsBuffer>(GLGetProcAddress("glIsBuffer"));
    return is ? is(name) : GLboolean(GL_FALSE);
  }
  // Texture and buffer names GL knows in the view's context (names up to 4096).
  std::array<int, 2> NamesKnownToGL()
  {
    View().ActivateRenderingContextMain();
    std::array<int, 2> known{};
    for (GLuint name = 1; name <= 4096; ++name) {
      known[0] += glIsTexture(name) == GL_TRUE;
      known[1] += IsBuffer(name) == GL_TRUE;
    }
    GLDeactivateContext();
    return known;
  }
};

TEST_F(GLNamesWindow, ClosingThePatientFreesTheNamesOfItsVolumeAndTexturedMesh)
{
  // The counts below include the shadow pass's buffers, whatever settings earlier cases
  // of this process saved.
  ShadowSettings.showShadows = true;
  Show3DPage();
  Frame();
  const int64_t heldBefore = GLNamesAlive();
  const std::array<int, 2> knownBefore = NamesKnownToGL();

  NewPatient();
  OpenThroughMenu("ActionVolumeOpen",
                  std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz");
  TRawVolume* volume = FirstRecord<TRawVolume>();
  ASSERT_NE(volume, nullptr);
  auto* page = Form().findChild<TVolumePage*>("TabVolume");
  ASSERT_NE(page, nullptr);
  Form().UpdateRadAuxPages();
  ASSERT_TRUE(page->RadAuxVolRenderCB->isEnabled());
  if (!volume->renderVolumeFlag) page->RadAuxVolRenderCB->click();
  ASSERT_TRUE(volume->renderVolumeFlag);
  OpenThroughMenu("ActionMeshOpen", WriteTexturedCube());
  TMeshSurface* mesh = FirstRecord<TMeshSurface>();
  ASSERT_NE(mesh, nullptr);
  ASSERT_TRUE(mesh->HasTexture());
  mesh->SetShowTexture(true);
  Frame();

  const GLuint volumeTexture = volume->tex_glid.Name();
  const GLuint meshBuffer = mesh->OGLTriBuffer.Name();
  const GLuint meshTexture = mesh->oglImageTexture.texture.Name();
  ASSERT_NE(volumeTexture, 0u) << "the volume was not ray cast";
  ASSERT_NE(meshBuffer, 0u);
  ASSERT_NE(meshTexture, 0u) << "the mesh was drawn without its picture";
  // The volume's 3D texture, the mesh's corner buffer, its position and index buffers of
  // the shadow pass, and its picture; the volume's lookup tables, jitter and depth went
  // with the draw that made them.
  const int64_t heldOpen = GLNamesAlive();
  EXPECT_EQ(heldOpen, heldBefore + 5);
  const std::array<int, 2> knownOpen = NamesKnownToGL();
  EXPECT_EQ(knownOpen[0], knownBefore[0] + 2);
  EXPECT_EQ(knownOpen[1], knownBefore[1] + 3);

  QAction* close = Form().Action(ActionNamed("ActionClose"));
  ASSERT_NE(close, nullptr);
  AnswerModals([close] { close->trigger(); },
               [](QWidget* dialog) {
                 if (auto* found = dialog->findChild<QAbstractButton*>("NoBut"))
                   QMetaObject::invokeMethod(found, "click", Qt::QueuedConnection);
                 else
                   QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
               });
  ASSERT_EQ(Form().OpenPatients().CurrentPatient, nullptr) << "the patient stayed open";
  Frame();

  EXPECT_EQ(GLNamesAlive(), heldBefore);
  const std::array<int, 2> knownClosed = NamesKnownToGL();
  EXPECT_EQ(knownClosed, knownBefore);
  View().ActivateRenderingContextMain();
  EXPECT_FALSE(glIsTexture(volumeTexture));
  EXPECT_FALSE(glIsTexture(meshTexture));
  EXPECT_FALSE(IsBuffer(meshBuffer));
  GLDeactivateContext();
}

}  // namespace
