// The 2D display in the main window: its place in the 2D page, its commands, and an
// image drawn through the window's own OpenGL context (run under xvfb-run -a).

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include "app/display2d/display_2d.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/graphics/drawing_defaults.h"
#include "framework/program/program_folders.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "support/temp_folder.h"

namespace {

class MainFormDisplay : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetShellGlobals();
    ResetShellLinks();
    ResetSettingsValues();
    saved_ = {SettingsFileName, UserDataFolder, MonitorPixelsPerMM};
    UserDataFolder = folder_.Str() + "/";
    SettingsFileName = UserDataFolder + "MorvaneSettings.ini";
    SettingsLink().WriteIniSettings = [](bool) {};
    MonitorPixelsPerMM = 4;
    form_ = std::make_unique<TMainForm>();
    form_->show();
    QApplication::processEvents();
  }
  void TearDown() override
  {
    form_.reset();
    SettingsFileName = std::get<0>(saved_);
    UserDataFolder = std::get<1>(saved_);
    MonitorPixelsPerMM = std::get<2>(saved_);
    ResetShellGlobals();
    ResetShellLinks();
    ResetSettingsValues();
  }

  TempFolder folder_;
  std::tuple<std::string, std::string, double> saved_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(MainFormDisplay, TheTwoDPageHoldsTheDisplayAndItsCommands)
{
  TMainForm& form = *form_;
  EXPECT_TRUE(form.TabSheet2D->isAncestorOf(form.Display2D));
  EXPECT_NE(form.Display2D->findChild<QWidget*>(QStringLiteral("Display")), nullptr);
  for (const char* name : {"ActionFitAll", "ActionViewBestFit", "ActionToggleGrid"})
    EXPECT_TRUE(form.HasCommand(name)) << name;

  QAction* grid = form.Action("ActionToggleGrid");
  grid->trigger();
  EXPECT_TRUE(ViewSettings.viewGrid);
  EXPECT_TRUE(grid->isChecked());
  grid->trigger();
  EXPECT_FALSE(ViewSettings.viewGrid);
  EXPECT_FALSE(grid->isChecked());

  form.Display2D->ZoomCenterInDisplay(4000, 1500, 1500);
  form.Action("ActionFitAll")->trigger();
  EXPECT_LT(form.Display2D->Zoom2D(), 1000);
  EXPECT_FALSE(form.Display2D->Navigation().Horz().enabled);
}

TEST_F(MainFormDisplay, ImagesAreDrawnThroughTheWindowsOpenGLContext)
{
  ASSERT_TRUE(OpenGLReady) << "run under xvfb-run -a";
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  auto image = std::make_unique<TRawImage>();
  image->RI_bitmap = Bitmap(50, 50, 0xFF000000u);
  image->PrepareTexture();
  image->CalculateBoundingCoords();
  image->theMatrix = MatrixIdentity4x4D();
  image->theMatrix[0] = image->theMatrix[5] = 10;  // 1 mm pixels
  image->theMatrix[12] = image->theMatrix[13] = 100;
  p->InsertChildLastPos(std::move(image));
  form_->OpenPatients().PlacePatient(0, patient);
  form_->OpenPatients().SetSelected(p, nullptr);
  form_->Display2D->ZoomCenterInDisplay(1000, 0, 0);
  form_->DrawDisplay();
  const QImage picture = form_->Display2D->PaintBox()->grab().toImage();
  // The image covers 10 .. 60 mm: pixels 40 .. 240 at 4 pixels per millimetre.
  EXPECT_EQ(picture.pixel(140, 140) & 0xFFFFFF, 0u);
  EXPECT_EQ(picture.pixel(20, 20) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(picture.pixel(250, 140) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
