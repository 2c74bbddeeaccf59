// The tools panel of the real main window: its drawer folds the panel to the drawer's
// width and opens it again, the state outlives the window through the settings file, and
// the scroll bar brings every part of a page control taller than the panel into view.
#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QEnterEvent>
#include <QFrame>
#include <QImage>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <signal.h>

#include "app/panels/tools_panel.h"
#include "app/settings/settings_file.h"
#include "app/shell/program_entry.h"
#include "main_window_fixture.h"
#include "support/outside_tool.h"
#include "support/fresh_home.h"
#include "support/program_session.h"
#include "support/shell_link_fakes.h"

namespace {

std::string FileText(const std::string& path)
{
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// Main windows started one after the other in the same home, each reading the settings
// file at its start and writing it when it closes, as the program does.
class ToolsPanelTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    TestShellLinks().onReadIniSettings = [] { ReadIniSettings(SettingsFileName); };
    TestShellLinks().onWriteIniSettings = [](bool silent) { WriteProgramSettings(silent); };
  }
  void TearDown() override { form_.reset(); }
  // A fresh start: the values of the previous window are gone, the file holds them.
  TToolsPanel& Start()
  {
    ResetSettingsValues();
    form_ = std::make_unique<FixtureMainForm>();
    // The pointer away from the drawer, which it would light.
    QCursor::setPos(0, 0);
    form_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    QApplication::processEvents();
    return *form_->PanelTools;
  }
  void CloseWindow()
  {
    EXPECT_TRUE(form_->close());
    form_.reset();
  }
  void Click(TToolsPanel& panel)
  {
    QTest::mouseClick(panel.DrawerImage, Qt::LeftButton);
    // The window lays out its docks again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_->ToolsDock->width() == panel.width(); }));
  }

  FreshHome home_;
  std::unique_ptr<FixtureMainForm> form_;
};

TEST_F(ToolsPanelTest, TheDrawerFoldsAndOpensThePanelAndTheNextStartKeepsItsState)
{
  TToolsPanel* panel = &Start();
  const int drawer = panel->DrawerPanel->width();
  const int open = panel->width();
  const int display = form_->DisplayPageCtrl->width();
  const int tree = form_->IconAreaDock->width();
  // From the left: the object tree, the tools panel with its drawer last, the displays.
  EXPECT_LT(form_->IconAreaDock->x(), form_->ToolsDock->x());
  EXPECT_LT(form_->ToolsDock->x(), form_->DisplayPageCtrl->x());
  EXPECT_GT(panel->DrawerPanel->x(), panel->OGLToolsSB->x());
  EXPECT_GT(panel->OGLToolsSB->x(), panel->ToolsPg->x());
  EXPECT_EQ(drawer, 12);
  EXPECT_EQ(open, panel->ToolsPg->width() + panel->OGLToolsSB->width() + drawer + 2);
  EXPECT_GE(panel->ToolsPg->width(), 186);
  EXPECT_EQ(panel->DrawerImage->Picture(), dpOpen);

  const QImage openPicture = panel->DrawerImage->grab().toImage();
  Click(*panel);
  EXPECT_TRUE(panel->Closed());
  EXPECT_NE(panel->DrawerImage->grab().toImage(), openPicture) << "the arrow turns";
  EXPECT_EQ(panel->width(), drawer);
  EXPECT_FALSE(panel->ToolsPg->isVisible());
  EXPECT_EQ(panel->DrawerImage->Picture(), dpClosed);
  EXPECT_EQ(form_->DisplayPageCtrl->width(), display + open - drawer)
      << "the display takes the width the panel gave up";
  EXPECT_EQ(form_->IconAreaDock->width(), tree);

  // The pointer over the drawer lights the picture of the state the panel is in.
  QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
  QApplication::sendEvent(panel->DrawerImage, &enter);
  EXPECT_EQ(panel->DrawerImage->Picture(), dpClosedHot);
  const QImage hotPicture = panel->DrawerImage->grab().toImage();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(panel->DrawerImage, &leave);
  EXPECT_EQ(panel->DrawerImage->Picture(), dpClosed);
  EXPECT_NE(panel->DrawerImage->grab().toImage(), hotPicture) << "the light goes out";

  Click(*panel);
  EXPECT_FALSE(panel->Closed());
  EXPECT_EQ(panel->width(), open);
  EXPECT_TRUE(panel->ToolsPg->isVisible());
  EXPECT_EQ(form_->DisplayPageCtrl->width(), display);
  EXPECT_EQ(form_->IconAreaDock->width(), tree);
  QApplication::sendEvent(panel->DrawerImage, &enter);
  EXPECT_EQ(panel->DrawerImage->Picture(), dpOpenHot);

  // Folded at the close: written so, and the next start begins folded.
  Click(*panel);
  CloseWindow();
  EXPECT_NE(FileText(SettingsFileName).find("Tools3DPanelClosed=1"), std::string::npos);
  panel = &Start();
  EXPECT_TRUE(panel->Closed());
  EXPECT_EQ(panel->width(), drawer);
  EXPECT_EQ(panel->DrawerImage->Picture(), dpClosed);

  // Opened at the close: the start after that begins open.
  Click(*panel);
  CloseWindow();
  EXPECT_NE(FileText(SettingsFileName).find("Tools3DPanelClosed=0"), std::string::npos);
  panel = &Start();
  EXPECT_FALSE(panel->Closed());
  EXPECT_EQ(panel->width(), open);
}

TEST_F(ToolsPanelTest, TheScrollBarBringsTheWholeOfATallerPageControlIntoView)
{
  TToolsPanel& panel = Start();
  QTabWidget& pages = *panel.ToolsPg;
  const int needed = pages.minimumSizeHint().height();
  // A window lower than the pages need.
  form_->resize(form_->width(), needed / 2 + 100);
  QApplication::processEvents();
  ASSERT_LT(panel.height(), needed);
  QScrollBar& bar = *panel.OGLToolsSB;
  EXPECT_TRUE(bar.isEnabled());
  EXPECT_EQ(bar.value(), 0);
  EXPECT_EQ(pages.height(), needed);
  EXPECT_EQ(bar.maximum(), needed - panel.height());
  EXPECT_EQ(bar.pageStep(), panel.height());
  EXPECT_EQ(pages.y(), 0);

  bar.setValue(40);
  EXPECT_EQ(pages.y(), -40);
  // Scrolled to the end, the page control's bottom edge meets the panel's.
  bar.setValue(bar.maximum());
  EXPECT_EQ(pages.geometry().bottom(), panel.height() - 1);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() / 2, 2));
  EXPECT_LT(bar.value(), bar.maximum()) << "the bar's arrow scrolls back";
  EXPECT_EQ(pages.y(), -bar.value());

  // A new size starts again at the top; a panel taller than the pages has nothing to scroll.
  form_->resize(form_->width(), needed / 2 + 160);
  QApplication::processEvents();
  EXPECT_EQ(bar.value(), 0);
  EXPECT_EQ(pages.y(), 0);
  form_->PanelTools->setFixedHeight(needed + 50);
  QApplication::processEvents();
  EXPECT_FALSE(bar.isEnabled());
  EXPECT_EQ(pages.height(), needed + 50) << "the pages fill a taller panel";
}

// The program itself reads the drawer's state at its start and writes it at its end.
TEST(ToolsPanelProgram, TheProgramStartsFoldedWhenTheSettingsSaySoAndWritesItBack)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/Xvfb");
  TempFolder folder;
  ProgramSession session(folder.Str());
  ASSERT_TRUE(session.HasDisplay()) << "Xvfb did not start";
  const std::string settings = session.SettingsFolder() + "/MorvaneSettings.ini";
  for (const char* state : {"1", "0"}) {
    std::filesystem::create_directories(session.SettingsFolder());
    std::ofstream(settings) << "[General]\r\nTools3DPanelClosed=" << state << "\r\n";
    std::filesystem::remove(session.SettingsFolder() + "/MorvaneLog.txt");
    const pid_t program = session.Start();
    ASSERT_NE(program, 0);
    ASSERT_TRUE(session.WaitForLog("MainForm - Loading Parameters: 0")) << session.Log();
    kill(program, SIGTERM);
    ASSERT_EQ(ProgramSession::WaitForExit(program), 0);
    EXPECT_NE(FileText(settings).find(std::string("Tools3DPanelClosed=") + state),
              std::string::npos)
        << FileText(settings);
  }
}

}  // namespace
