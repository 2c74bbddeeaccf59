#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "app/options/language_dlg.h"
#include "app/options/light_adjust_frm.h"
#include "app/options/options_commands.h"
#include "app/options/options_dialog.h"
#include "app/settings/load_defaults.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "main_window_fixture.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "platform/ini_file.h"
#include "render/primitives/draw_settings.h"

namespace {

using MainFormOptionsTest = MainWindowTest;

TEST_F(MainFormOptionsTest, OptionsCommandOpensTheDialogThatSavesTheSettingsFile)
{
  ViewSettings.viewGrid = false;
  Form().Action(ActionId::ActionOptionsDlg)->trigger();
  TQXOptions* options = Form().findChild<TQXOptions*>();
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->isVisible());
  auto* grid = options->findChild<QCheckBox*>(QStringLiteral("ViewGrid"));
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->isChecked());
  grid->click();
  EXPECT_TRUE(Form().Action(ActionId::ActionToggleGrid)->isChecked());

  QString title;
  QTimer::singleShot(0, [&title] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box) return;
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("MainInstruction")))
      title = label->text();
    box->done(8);
  });
  options->SaveNowBut->click();
  EXPECT_EQ(title, QStringLiteral("Settings were saved."));
  EXPECT_TRUE(IniFile(SettingsFileName).ReadBool("View", "View Grid", false));

  options->CancelBut->click();
  EXPECT_FALSE(options->isVisible());
  Form().Action(ActionId::ActionOptionsDlg)->trigger();
  EXPECT_EQ(Form().findChild<TQXOptions*>(), options);
}

TEST_F(MainFormOptionsTest, LanguageCommandStoresTheChoiceForTheNextStart)
{
  GeneralSettings.languageSetting = "DED";
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TSelectLangDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->OKBut->click();
  });
  Form().Action(ActionId::ActionSetLanguage)->trigger();
  EXPECT_EQ(GeneralSettings.languageSetting, "");
}

TEST_F(MainFormOptionsTest, LightCommandShowsTheLightWindow)
{
  Form().Action(ActionId::ActionLightAdjust)->trigger();
  ASSERT_NE(Form().findChild<TLightAdjustFrm*>(), nullptr);
  EXPECT_TRUE(Form().findChild<TLightAdjustFrm*>()->isVisible());
}

// A movie frame's light intensity shows on the slider of the light window the command made.
TEST_F(MainFormOptionsTest, TheLightWindowShowsTheLightIntensityOfAMovieFrame)
{
  SetLoadDefaults();  // the movie channels
  Form().InitializeFrameData();
  Form().Action(ActionId::ActionLightAdjust)->trigger();
  TLightAdjustFrm* light = Form().findChild<TLightAdjustFrm*>();
  ASSERT_NE(light, nullptr);
  LightSettings.lightIntensity = 35;
  Form().RecordFrame(2, 4, true);  // the light intensity channel
  LightSettings.lightIntensity = 80;
  light->DiffuseTB->setValue(80);
  Form().SetToMovieFrames(4);
  EXPECT_EQ(LightSettings.lightIntensity, 35);
  EXPECT_EQ(light->DiffuseTB->value(), 35);
}

// A new ambient-occlusion gamma in the light window marks every mesh of the open patients
// to rebuild the occlusion it shows.
TEST_F(MainFormOptionsTest, TheLightWindowsOcclusionGammaRebuildsTheMeshesOcclusion)
{
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  auto mesh = std::make_unique<TMeshSurface>();
  TMeshSurface* raw = mesh.get();
  p->InsertChildLastPos(std::move(mesh));
  Form().OpenPatients().PlacePatient(0, patient);
  raw->SetRenderUpdate(nruNo);
  Form().Action(ActionId::ActionLightAdjust)->trigger();
  TLightAdjustFrm* light = Form().findChild<TLightAdjustFrm*>();
  ASSERT_NE(light, nullptr);
  light->AmbientOcclGammTB->setValue(light->AmbientOcclGammTB->value() == 30 ? 31 : 30);
  EXPECT_NE(raw->needRenderUpdate() & RenderUpdateBit(nruAmbient), 0);
  AmbientOcclusionGamma = 0;
}

}  // namespace
