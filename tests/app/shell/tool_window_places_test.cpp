// The tool windows whose place the settings file keeps open at that place, and the setting
// follows them, so that a save writes where each was last shown.

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <functional>

#include "app/commands/image_analysis_commands.h"
#include "app/settings/window_positions.h"
#include "image/widgets/morph_interactive.h"
#include "main_window_fixture.h"
#include "print/widgets/report/graph_detail_form.h"
#include "ui/export/custom3d_view_form.h"

namespace {

// The reset comes after the base teardown, so that whatever the windows write to the shared
// positions while they are torn down is wiped too and cannot leak into the next test.
class ToolWindowPlaces : public MainWindowTest {
protected:
  void TearDown() override
  {
    MainWindowTest::TearDown();
    ResetWindowPositions();
  }
};

TEST_F(ToolWindowPlaces, SizedWindowsOpenAtTheirSettingAndTheSettingFollowsThem)
{
  struct Case {
    const char* key;
    ActionId show;
    // A reference into the shared settings: assigning it sets up the window's saved place, and
    // reading it later shows what the window wrote back.
    TWindowRect& rect;
    // Looked up through a function because it is called only after the action has run, when a
    // window created on first showing exists.
    std::function<QWidget*()> window;
  };
  const Case cases[] = {
      {"Window Interactive Morph", ActionId::ActionImageMInteractive,
       ToolWindowPositions.interactiveMorph,
       [this]() -> QWidget* { return Form().ImageAnalysisWindows().MorphInteractive; }},
      {"Window Extended Analysis", ActionId::ActionShowExtended,
       ToolWindowPositions.extendedAnalysis,
       [this]() -> QWidget* { return Form().ExtendedReportWindow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Must be set before the trigger, since the window takes its place from the setting as it
    // opens.
    c.rect = {60, 70, 420, 380};
    Form().Action(c.show)->trigger();
    QWidget* window = c.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry().size(), QSize(420, 380));
    window->resize(450, 400);
    // Lets pending resize events be handled first; the setting has to follow the size while the
    // window is still open, not just on closing.
    QApplication::processEvents();
    EXPECT_EQ(c.rect.width, 450);
    EXPECT_EQ(c.rect.height, 400);
    window->setGeometry(window->geometry().translated(15, 25));
    // Read back instead of assuming 75, 95 (60 + 15, 70 + 25), because the window system may
    // adjust the requested place.
    const QRect shown = window->geometry();
    window->close();
    EXPECT_EQ(c.rect, (TWindowRect{shown.left(), shown.top(), 450, 400}));
  }
}

// A place saved on a monitor that is gone opens on the present one, at the saved size:
// the window system pulls a new window into the work area when it is first shown.
TEST_F(ToolWindowPlaces, WindowsSavedOffTheScreenOpenInsideTheWorkArea)
{
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  // The three places lie off different sides: beyond the bottom right, beyond the top left, and to
  // the right only. The last one carries no size.
  ToolWindowPositions.interactiveMorph = {work.right() + 3000, work.bottom() + 2000, 420, 380};
  ToolWindowPositions.extendedAnalysis = {-4000, -3000, 430, 390};
  ToolWindowPositions.custom3DViews = {work.right() + 5000, 10, 0, 0};
  // Without this flag the stored place does not count as one the user has left, and the window
  // would use its designed place.
  ToolWindowPositions.custom3DViewsSet = true;
  struct Case {
    const char* name;
    ActionId show;
    std::function<QWidget*()> window;
  };
  const Case cases[] = {
      {"morph", ActionId::ActionImageMInteractive,
       [this]() -> QWidget* { return Form().ImageAnalysisWindows().MorphInteractive; }},
      {"extended", ActionId::ActionShowExtended,
       [this]() -> QWidget* { return Form().ExtendedReportWindow(); }},
      {"custom views", ActionId::Action3DViewCustomWin,
       [this]() -> QWidget* { return Form().findChild<TCustom3DViewForm*>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().Action(c.show)->trigger();
    QWidget* window = c.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    // The frame geometry includes title bar and borders, so these must fit into the work area as
    // well.
    EXPECT_TRUE(work.contains(window->frameGeometry()))
        << window->frameGeometry().x() << "," << window->frameGeometry().y();
  }
  EXPECT_EQ(Form().ImageAnalysisWindows().MorphInteractive->size(), QSize(420, 380));
  EXPECT_EQ(Form().ExtendedReportWindow()->size(), QSize(430, 390));
}

TEST_F(ToolWindowPlaces, CustomViewsWindowKeepsItsDesignedPlaceUntilItWasShown)
{
  ASSERT_FALSE(ToolWindowPositions.custom3DViewsSet);
  QAction* show = Form().Action(ActionId::Action3DViewCustomWin);
  show->trigger();
  auto* window = Form().findChild<TCustom3DViewForm*>();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible());
  window->move(window->pos() + QPoint(20, 30));
  const QPoint moved = window->pos();
  // The action is a toggle: the second trigger hides the window, and by then its place and the
  // flag must be stored.
  show->trigger();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(ToolWindowPositions.custom3DViewsSet);
  EXPECT_EQ(ToolWindowPositions.custom3DViews.left, moved.x());
  EXPECT_EQ(ToolWindowPositions.custom3DViews.top, moved.y());
}

}  // namespace
