/*
 * Opens the options dialog, the language dialog and the light window through the main window's
 * actions, and checks that their controls, the global settings and the settings file agree. A
 * modal dialog blocks the call that opens it, so its answer is queued beforehand with a zero timer
 * that fires inside the dialog's own event loop. The settings are globals that outlive a window,
 * so tests set a known start value or put back what they changed. Tests of the start-up reading
 * destroy the fixture's window, write the settings file and then make a new window.
 */
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "app/display2d/tools/program_cursors.h"
#include "app/display2d/tools/tool_selection.h"
#include "app/options/language_dlg.h"
#include "app/options/light_adjust_frm.h"
#include "app/options/options_commands.h"
#include "app/options/options_dialog.h"
#include "app/settings/load_defaults.h"
#include "app/settings/settings_file.h"
#include "app/shell/shell_steps.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "frame_counter.h"
#include "main_window_fixture.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "platform/ini_file.h"
#include "render/primitives/draw_settings.h"
#include "support/cursor_files.h"
#include "support/position_tip_drag.h"

namespace {

using MainFormOptionsTest = MainWindowTest;

TEST_F(MainFormOptionsTest, OptionsCommandOpensTheDialogThatSavesTheSettingsFile)
{
  // A known start, so that the one click below must turn the grid on.
  ViewSettings.viewGrid = false;
  Form().Action(ActionId::ActionOptionsDlg)->trigger();
  TQXOptions* options = Form().findChild<TQXOptions*>();
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->isVisible());
  // A fixed border at no less than the design size.
  EXPECT_EQ(options->minimumSize(), options->maximumSize());
  EXPECT_GE(options->width(), 692);
  EXPECT_GE(options->height(), 581);
  auto* grid = options->findChild<QCheckBox*>(QStringLiteral("ViewGrid"));
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->isChecked());
  // The click takes effect at once: the menu's check mark follows before anything is saved or
  // closed.
  grid->click();
  EXPECT_TRUE(Form().Action(ActionId::ActionToggleGrid)->isChecked());

  QString title;
  QTimer::singleShot(0, [&title] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Without a box the title stays empty, and the comparison below reports it.
    if (!box) return;
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("MainInstruction")))
      title = label->text();
    box->done(8);
  });
  options->SaveNowBut->click();
  EXPECT_EQ(title, QStringLiteral("Settings were saved."));
  // Read from the file through a new IniFile with false as the default, so true can only be the
  // stored value.
  EXPECT_TRUE(IniFile(SettingsFileName).ReadBool("View", "View Grid", false));

  options->CancelBut->click();
  EXPECT_FALSE(options->isVisible());
  Form().Action(ActionId::ActionOptionsDlg)->trigger();
  // The dialog is hidden on Cancel and shown again later; a second command must not make another
  // one.
  EXPECT_EQ(Form().findChild<TQXOptions*>(), options);
}

// The click that closes the colour-scheme menu does not open it again: the main window's
// pop-up guard runs from the closing on.
TEST_F(MainFormOptionsTest, ColourSchemeButtonWaitsForTheMainWindowsPopupGuard)
{
  Form().Action(ActionId::ActionOptionsDlg)->trigger();
  TQXOptions* options = Form().findChild<TQXOptions*>();
  ASSERT_NE(options, nullptr);
  auto* button = options->findChild<QPushButton*>(QStringLiteral("PaletteBut"));
  auto* menu = options->findChild<QMenu*>(QStringLiteral("MenuColPalettes"));
  auto* guard = Form().findChild<QTimer*>(QStringLiteral("TimerPopup"));
  ASSERT_TRUE(button && menu && guard);
  // A guard still running from earlier would swallow the first click.
  guard->stop();
  button->click();
  EXPECT_TRUE(menu->isVisible());
  menu->hide();
  EXPECT_TRUE(guard->isActive());
  // This stands for the click that closed the menu: it arrives while the guard runs and must do
  // nothing.
  button->click();
  EXPECT_FALSE(menu->isVisible());
  // Stopping the timer takes the place of waiting for it to run out.
  guard->stop();
  button->click();
  EXPECT_TRUE(menu->isVisible());
  menu->hide();
  options->CancelBut->click();
}

TEST_F(MainFormOptionsTest, LanguageCommandStoresTheChoiceForTheNextStart)
{
  // The language files are looked up by program folder and name, so both globals are pointed at
  // the test folder and restored at the end.
  const std::pair<std::string, std::string> saved{ExeFolder, ExeFileName};
  ExeFolder = folder_.Str() + "/";
  ExeFileName = "morvane";
  // A file with an empty section is enough to be offered, which makes two entries with the
  // built-in language. The temporary stream closes at the end of the statement, so the file is
  // complete before the dialog looks for it.
  std::ofstream(folder_.Path() / "res_morvane_DEU.txt") << "[STRINGS]\n";

  // A double click on German chooses it at once.
  GeneralSettings.languageSetting = "";
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TSelectLangDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->ListBox1->count(), 2);
    QListWidgetItem* german = dialog->ListBox1->item(1);
    EXPECT_EQ(german->text(), QStringLiteral("German (Germany)"));
    // visualItemRect gives viewport coordinates, so the mouse events go to the viewport and not to
    // the list itself.
    const QPoint at = dialog->ListBox1->visualItemRect(german).center();
    QTest::mouseClick(dialog->ListBox1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dialog->ListBox1->viewport(), Qt::LeftButton, {}, at);
  });
  Form().Action(ActionId::ActionSetLanguage)->trigger();
  EXPECT_EQ(GeneralSettings.languageSetting, "DEU");

  // OK on the built-in entry, which is selected when the dialog shows, gives the empty code;
  // the dialog, of fixed size, stands in the middle of the main window wherever that went.
  Form().move(Form().pos() + QPoint(40, 30));
  std::string helpPage;
  // Records the page that would be opened instead of opening it.
  Form().OpenHelpPage = [&helpPage](const std::string& page) { helpPage = page; };
  QTimer::singleShot(0, [this] {
    auto* dialog = qobject_cast<TSelectLangDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ListBox1->currentRow(), 0);
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    const QPoint offset = dialog->frameGeometry().center() - Form().frameGeometry().center();
    // Allows for rounding when the two centres are computed, about one pixel in each direction.
    EXPECT_LE(offset.manhattanLength(), 2);
    dialog->activateWindow();
    // F1 is sent only once the dialog is the active window, so the key reaches it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog, Qt::Key_F1);
    dialog->OKBut->click();
  });
  Form().Action(ActionId::ActionSetLanguage)->trigger();
  EXPECT_EQ(GeneralSettings.languageSetting, "");
  EXPECT_EQ(helpPage, HelpPageFor(281));  // F1 opened the dialog's help page
  // Reached even if an ASSERT in one of the timer functions fails, because that leaves only the
  // function it stands in.
  ExeFolder = saved.first;
  ExeFileName = saved.second;
}

TEST_F(MainFormOptionsTest, LightCommandShowsTheLightWindowWhoseBarsTipTheirPosition)
{
  Form().Action(ActionId::ActionLightAdjust)->trigger();
  auto* light = Form().findChild<TLightAdjustFrm*>();
  ASSERT_NE(light, nullptr);
  EXPECT_TRUE(light->isVisible());
  // The bars are dragged with the mouse, so the window has to be on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(light));

  for (QSlider* bar : {light->DiffuseTB, light->DiffuseFillTB, light->SkylightTB,
                       light->GroundSkyTB, light->AmbientOcclGammTB}) {
    SCOPED_TRACE(bar->objectName().toStdString());
    EXPECT_EQ(bar->pageStep(), 10);
    // Starting at the minimum makes the drag to the middle a real movement for every bar.
    bar->setValue(bar->minimum());
    DragExpectingPositionTip(bar, bar->width() / 2);
  }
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
  // Setting and slider are both moved away from the recorded 35, so finding 35 again proves that
  // the frame brought it back to each of them.
  LightSettings.lightIntensity = 80;
  light->DiffuseTB->setValue(80);
  Form().SetToMovieFrames(4);
  EXPECT_EQ(LightSettings.lightIntensity, 35);
  EXPECT_EQ(light->DiffuseTB->value(), 35);
}

// Every control of the light window repaints the main display as it changes; showing the
// window again changes nothing.
TEST_F(MainFormOptionsTest, EveryLightControlRepaintsTheDisplayAtOnce)
{
  Form().Action(ActionId::ActionLightAdjust)->trigger();
  TLightAdjustFrm* light = Form().findChild<TLightAdjustFrm*>();
  ASSERT_NE(light, nullptr);
  // The counter watches the 2D display, so its page must be the one in front for repaints to reach
  // it.
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet2D);
  TFrameCounter counter(*Form().Display2D);
  // Each value must differ from the one shown, as a slider sends no change signal when it is set
  // to the value it has. The defaults button comes last, when the earlier entries have left it
  // something to reset.
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"key", [light] { light->DiffuseTB->setValue(40); }},
      {"fill", [light] { light->DiffuseFillTB->setValue(40); }},
      {"sky", [light] { light->SkylightTB->setValue(40); }},
      {"ground", [light] { light->GroundSkyTB->setValue(40); }},
      {"occlusion", [light] { light->AmbientOcclGammTB->setValue(-50); }},
      {"highlights", [light] { light->HighlightsCB->click(); }},
      {"shadows", [light] { light->ShadowsCB->click(); }},
      {"defaults", [light] { light->DefBut->click(); }},
  };
  for (const auto& [name, change] : changes) {
    // Lets late redraws finish before the count is zeroed; otherwise a frame caused by the last
    // control could pass for this one's.
    QTest::qWait(100);  // redraws still pending from earlier changes
    counter.frames = 0;
    change();
    // The repaint comes through the event loop after the change, so it is waited for, up to two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&counter] { return counter.frames > 0; }, 2000)) << name;
  }
  EXPECT_EQ(LightSettings, DefaultLightSettings);

  // Written to the setting directly, so the slider can show 70 only by reading it when the window
  // opens again.
  LightSettings.skylightIntensity = 70;
  const TLightSettings before = LightSettings;
  light->hide();
  Form().Action(ActionId::ActionLightAdjust)->trigger();
  EXPECT_EQ(light->SkylightTB->value(), 70);
  // Loading the controls can fire their change handlers; the comparison of the whole record shows
  // that nothing was written back.
  EXPECT_EQ(LightSettings, before);
  LightSettings = DefaultLightSettings;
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
  // Set before the slider moves, so that the request checked below comes from the new gamma.
  raw->SetRenderUpdate(nruNo);
  Form().Action(ActionId::ActionLightAdjust)->trigger();
  TLightAdjustFrm* light = Form().findChild<TLightAdjustFrm*>();
  ASSERT_NE(light, nullptr);
  // Picks a value other than the present one, since setting the same value would signal nothing:
  // 30 becomes 31, and anything else becomes 30.
  light->AmbientOcclGammTB->setValue(light->AmbientOcclGammTB->value() == 30 ? 31 : 30);
  // Tests just the ambient bit, so other requests pending on the mesh do not matter.
  EXPECT_NE(raw->needRenderUpdate() & RenderUpdateBit(nruAmbient), 0);
  AmbientOcclusionGamma = 0;
}

// On the options' Mesh page the transparency brightness track tips its position above the
// thumb while dragged, and the position let go is the brightness the meshes are drawn
// with: factor 10^(position / 100).
TEST_F(MainFormOptionsTest, MeshTransparencyTrackTipsItsPositionAndSetsTheFactor)
{
  Form().Action(ActionId::ActionOptionsDlg)->trigger();
  auto* options = Form().findChild<TQXOptions*>();
  ASSERT_NE(options, nullptr);
  const QList<QTreeWidgetItem*> mesh =
      options->TreeView1->findItems(QStringLiteral("Mesh"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(mesh.size(), 1);
  // Choosing the tree entry brings up its page; the track is not visible, and cannot be dragged,
  // before that.
  options->TreeView1->setCurrentItem(mesh.front());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
  auto* bar = options->findChild<QSlider*>(QStringLiteral("MeshTransparencyBrightnessTB"));
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->value(), 0);
  DragExpectingPositionTip(bar, bar->width() / 4);
  // The position reached depends on the width of the track, so the expected factor is computed
  // from the value it shows. A position of -50, for example, means 10^-0.5, about 0.316, and
  // position 0 means 1.
  EXPECT_NEAR(TransparencyFactor, std::pow(10.0, bar->value() / 100.0), 1e-12);
  options->CancelBut->click();
  TransparencyFactor = 1;
}

// The menu check marks and the volume page's buttons follow the settings file when the
// window is made and when the options dialog reads the file again.
TEST_F(MainFormOptionsTest, SwitchesShowTheSettingsReadAtStartAndOnRevert)
{
  // The order matters: the first seven keys belong to the actions below by index, and the last
  // two, 7 and 8, to the volume page's isolines and gradient buttons.
  const std::pair<const char*, const char*> keys[] = {
      {"View", "View Grid"},        {"3D View", "Draw Axes"},
      {"3D View", "Draw Bounding Box"}, {"3D View", "Draw Orientation Cube"},
      {"General", "Analysis On"},   {"General", "Auto VTO"},
      {"General", "Dataset Locked Move Selected"}, {"3D View", "Isolines Show"},
      {"3D View", "Slice Gradients Show"}};
  const ActionId actions[] = {ActionId::ActionToggleGrid,         ActionId::ActionToggle3DAxes,
                              ActionId::ActionToggle3DBBox,       ActionId::ActionToggle3DOrientCube,
                              ActionId::ActionAnalysisToggle,     ActionId::ActionAutoVTO,
                              ActionId::ActionDatasetLockMove};
  // Each switch stored as the opposite of its built-in value.
  auto storeFlipped = [&](bool flipped) {
    IniFile ini(SettingsFileName);
    // In the order of `keys`. The value written is built-in != flipped: "View Grid" is built in as
    // false, so it is stored as true when flipped and as false when not.
    const bool builtIn[] = {false, true, true, true, true, false, false, true, false};
    for (size_t i = 0; i < std::size(keys); ++i)
      ini.WriteBool(keys[i].first, keys[i].second, builtIn[i] != flipped);
    // Writes the file out now, before a window or the dialog reads it.
    ini.UpdateFile();
    return std::vector<bool>(std::begin(builtIn), std::end(builtIn));
  };
  // Applies the rule used for storing to what is shown, so both calls must pass the same
  // `flipped`.
  auto expectShown = [&](const std::vector<bool>& builtIn, bool flipped) {
    for (size_t i = 0; i < std::size(actions); ++i)
      EXPECT_EQ(Form().Action(actions[i])->isChecked(), builtIn[i] != flipped) << keys[i].second;
    auto* isolines = Form().findChild<QToolButton*>(QStringLiteral("VolRenderShowIsolinesBut"));
    auto* gradient = Form().findChild<QToolButton*>(QStringLiteral("VolRenderShowGradientBut"));
    ASSERT_TRUE(isolines && gradient);
    EXPECT_EQ(isolines->isChecked(), builtIn[7] != flipped);
    EXPECT_EQ(gradient->isChecked(), builtIn[8] != flipped);
  };

  // The settings are read when a window is made, so the fixture's own window goes first, and the
  // reading hook and the file are in place before the next one is made.
  form_.reset();
  TestShellLinks().onReadIniSettings = [] { ReadIniSettings(SettingsFileName); };
  std::filesystem::create_directories(std::filesystem::path(SettingsFileName).parent_path());
  // Every stored value differs from the built-in one, so a switch that ignores the file shows up.
  const std::vector<bool> builtIn = storeFlipped(true);
  form_ = std::make_unique<FixtureMainForm>();
  form_->show();
  QApplication::processEvents();
  expectShown(builtIn, true);

  // The file now holds the built-in values while the window still shows the flipped ones, so
  // Revert has to change all nine switches.
  storeFlipped(false);
  Form().Action(ActionId::ActionOptionsDlg)->trigger();
  TQXOptions* options = Form().findChild<TQXOptions*>();
  ASSERT_NE(options, nullptr);
  // Queued before the click, because Revert may bring up a modal box that has to be closed for the
  // click to return.
  QTimer::singleShot(0, [] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->done(8);
  });
  options->RevertBut->click();
  expectShown(builtIn, false);
  options->CancelBut->click();
}

// The cursor file stored for digitizing is loaded at start; one that is no cursor is
// forgotten, so the next save stores an empty name.
TEST_F(MainFormOptionsTest, TheStoredDigitizingCursorIsLoadedOrForgotten)
{
  const std::string cursor = folder_.Str() + "/Red.cur", text = folder_.Str() + "/Red.txt";
  for (const auto& [file, bytes] : {std::pair{cursor, cursor_files::StaticCursor(2, 3)},
                                    std::pair{text, QByteArray("not a cursor")}}) {
    // Binary mode keeps the cursor's bytes exactly as they are.
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), bytes.size());
  }
  TestShellLinks().onReadIniSettings = [] { ReadIniSettings(SettingsFileName); };
  std::filesystem::create_directories(std::filesystem::path(SettingsFileName).parent_path());
  // The real cursor comes first, so the second pass also shows that a cursor loaded earlier is
  // given up when the stored file is no cursor.
  for (const std::string& stored : {cursor, text}) {
    form_.reset();
    IniFile ini(SettingsFileName);
    ini.WriteString("General", "DigitizeCursor", stored);
    ini.UpdateFile();
    // The window is never shown here, so the name and the cursor must be settled by making it.
    form_ = std::make_unique<FixtureMainForm>();
    const bool isCursor = stored == cursor;
    EXPECT_EQ(GeneralSettings.digitizeCursor, isCursor ? cursor : std::string());
    // With no usable file the digitizer falls back to the plain cross.
    EXPECT_EQ(ProgramCursor(crDigitizer).shape(), isCursor ? Qt::BitmapCursor : Qt::CrossCursor);
    if (isCursor) {
      // The hot spot given to StaticCursor comes back, so the pointer's active pixel was read from
      // the file.
      EXPECT_EQ(ProgramCursor(crDigitizer).hotSpot(), QPoint(2, 3));
    }
  }
}

}  // namespace
