#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/commands/patient_open.h"
#include "app/options/language_dlg.h"
#include "app/options/light_adjust_frm.h"
#include "app/options/options_commands.h"
#include "app/options/options_dialog.h"
#include "app/settings/load_defaults.h"
#include "main_window_fixture.h"
#include "mesh/model/mesh_surface.h"
#include "platform/ini_file.h"
#include "render/primitives/draw_settings.h"
#include "volume/record/raw_volume.h"

namespace {

using MainFormOptionsTest = MainWindowTest;

TEST_F(MainFormOptionsTest, OptionsCommandOpensTheDialogThatSavesTheSettingsFile)
{
  ViewSettings.viewGrid = false;
  Form().Action(ActionId::ActionOptionsDlg)->trigger();
  TQXOptions* options = Form().OptionsWindows().Options();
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
  EXPECT_EQ(Form().OptionsWindows().Options(), options);
}

// "Load Linked Volumes with Patient" of the options decides whether opening a patient
// reads its linked volume; its linked mesh is read either way.
TEST_F(MainFormOptionsTest, LinkedVolumesAreReadOnlyWhenTheOptionSaysSo)
{
  const std::string patients = folder_.Str() + "/Patients.xml";
  std::filesystem::copy_file(MORVANE_TEST_DATA "/mesh/torus.off", folder_.Str() + "/torus.off");
  std::filesystem::copy_file(MORVANE_TEST_DATA "/volume/nibabel_standard.nii.gz",
                             folder_.Str() + "/head.nii.gz");
  std::ofstream(patients)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients>\n\t<patient>\n"
         "\t\t<ID>3</ID>\n\t\t<name>Linked</name>\n\t\t<sex>female</sex>\n"
         "\t\t<linkedObject type=\"Mesh\">\n\t\t\t<link>torus.off</link>\n"
         "\t\t\t<name>Mesh 1</name>\n\t\t</linkedObject>\n"
         "\t\t<linkedObject type=\"Volume\">\n\t\t\t<link>head.nii.gz</link>\n"
         "\t\t\t<name>Volume 1</name>\n\t\t</linkedObject>\n"
         "\t</patient>\n</patients>\n";
  RegisterMeshRecordType();  // as the program's start does
  RegisterVolumeRecordType();
  Form().Action(ActionId::ActionOptionsDlg)->trigger();
  auto* load = Form().OptionsWindows().Options()->findChild<QCheckBox*>(
      QStringLiteral("LoadLinkedVolumesCB"));
  ASSERT_NE(load, nullptr);
  ASSERT_TRUE(load->isChecked());
  for (bool read : {false, true}) {
    SCOPED_TRACE(read);
    load->click();
    ASSERT_EQ(OpenPatientByData(Form().OpenPatients(), patients, "", "3", true, false), 1);
    TQXPatient* patient = Form().OpenPatients().Slot(0);
    ASSERT_NE(patient, nullptr);
    ASSERT_EQ(patient->ChildCount(), 2);
    auto* mesh = dynamic_cast<TMeshSurface*>(patient->Child(0));
    auto* volume = dynamic_cast<TRawVolume*>(patient->Child(1));
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(volume, nullptr);
    EXPECT_GT(mesh->TriangleCount(), 0);
    EXPECT_EQ(volume->HasValidData(), read);
    Form().OpenPatients().RemovePatient(patient);
  }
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
  ASSERT_NE(Form().OptionsWindows().LightAdjust(), nullptr);
  EXPECT_TRUE(Form().OptionsWindows().LightAdjust()->isVisible());
}

// A movie frame's light intensity shows on the slider of the light window the command made.
TEST_F(MainFormOptionsTest, TheLightWindowShowsTheLightIntensityOfAMovieFrame)
{
  SetLoadDefaults();  // the movie channels
  Form().InitializeFrameData();
  Form().Action(ActionId::ActionLightAdjust)->trigger();
  TLightAdjustFrm* light = Form().OptionsWindows().LightAdjust();
  ASSERT_NE(light, nullptr);
  LightSettings.lightIntensity = 35;
  Form().RecordFrame(2, 4, true);  // the light intensity channel
  LightSettings.lightIntensity = 80;
  light->DiffuseTB->setValue(80);
  Form().SetToMovieFrames(4);
  EXPECT_EQ(LightSettings.lightIntensity, 35);
  EXPECT_EQ(light->DiffuseTB->value(), 35);
}

}  // namespace
