#pragma once
// The real main window for the export tests: the program's movie channels, file questions
// answered by the test, and the Timeline window's controls worked as a user does.

#include <QAbstractButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>
#include <string>

#include "app/commands/fake_file_questions.h"
#include "app/display3d/views/movie_channels.h"
#include "app/settings/load_defaults.h"
#include "framework/widgets/modal_driver.h"
#include "ui/export/timeline_form.h"
#include "view3d_window_fixture.h"

inline std::string ReadAll(const std::string& file)
{
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class ExportWindow : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    Form().SetFileQuestions(&files_);
  }
  // The window's movie channels, as the program sets them before its window.
  void BeforeWindow() override { SetLoadDefaults(); }
  void TearDown() override
  {
    Form().SetFileQuestions(nullptr);
    View3DWindow::TearDown();
  }
  void Trigger(ActionId id)
  {
    Form().UpdateActionsAndMenus();
    QAction* a = Form().Action(id);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
  }
  TMovieFrameArrayCamera& CameraFrames()
  {
    TMainMovieChannels& channels = Form().MovieChannels();
    return dynamic_cast<TMovieFrameArrayCamera&>(
        *channels.MainFrameArrays[size_t(channels.MainMovieStructure[1].framesIdx)]);
  }
  // A click on the grid cell of a frame beside a visible row of the channel tree (the row
  // on screen; the grid is as wide as its columns).
  void ClickCell(TTimeLineForm& timeline, int frame, int row)
  {
    QWidget* grid = timeline.findChild<QWidget*>("DrawGrid1");
    const int columnWidth = grid->width() / MovieLength;
    QTreeWidget* tree = timeline.TreeView1;
    const QRect node = tree->visualItemRect(timeline.VisibleNodes().at(size_t(row)));
    const QPoint beside = grid->mapFromGlobal(tree->viewport()->mapToGlobal(node.center()));
    QTest::mouseClick(grid, Qt::LeftButton, {},
                      QPoint(frame * columnWidth + columnWidth / 2, beside.y()));
  }
  void Press(TTimeLineForm& timeline, const char* button)
  {
    auto* b = timeline.findChild<QToolButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
  }

  // The Timeline window, opened from the Windows menu.
  TTimeLineForm& OpenTimeline()
  {
    Trigger(ActionId::ActionTimeLine);
    auto* timeline = Form().findChild<TTimeLineForm*>();
    EXPECT_NE(timeline, nullptr);
    return *timeline;
  }
  // A movie of `frames` frames (Movie Properties, no size adjustment) whose camera turns
  // from preset view 1 at frame 0 to preset view 3 at the last frame.
  void KeyCameraTurn(TTimeLineForm& timeline, int frames)
  {
    WhenModalShown([frames](QWidget* dialog) {
      dialog->findChild<QSpinBox*>("NumFramesEd")->setValue(frames);
      dialog->findChild<QAbstractButton*>("AdjustMovieSize0")->click();
      dialog->findChild<QAbstractButton*>("OKBut")->click();
    });
    Press(timeline, "MoviePropertiesBut");
    ASSERT_EQ(MovieLength, frames);
    Trigger(ActionId::Action3DView1);
    ClickCell(timeline, 0, 1);
    Press(timeline, "SetKeyBut");
    Trigger(ActionId::Action3DView3);
    ClickCell(timeline, frames - 1, 1);
    Press(timeline, "SetKeyBut");
    ASSERT_EQ(CameraFrames().theFrames[size_t(frames - 1)].key, movFRec);
  }
  // The eye of the 3D view's camera and of the timeline's camera channel at a frame.
  vector3 ViewEye() { return View().Camera().cameraPos.eye; }
  vector3 FrameEye(int frame) { return CameraFrames().theFrames[size_t(frame)].cameraPosition.eye; }

  TFakeFileQuestions files_;
};
