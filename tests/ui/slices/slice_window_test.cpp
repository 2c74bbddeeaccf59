// The slice window: plane choice through its View menu, pan and zoom with the mouse and
// wheel, and saving the picture by extension (JPEG with or without options, unknown extension
// and failed writes told apart).
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>

#include <gtest/gtest.h>

#include "framework/widgets/owner_drawn_menus.h"
#include "support/help_topics.h"
#include "support/temp_folder.h"
#include "ui/slices/slice_picture_file.h"
#include "ui/slices/vol_slice_frm.h"
#include "volume/slices/vol_slice.h"

namespace {

// Paints the plane number as the red channel, so that a test sees which plane was drawn;
// OpenGL is there unless a test takes it away.
class FakeHost : public TSliceWindowHost {
public:
  // Stands in for the drawing: it ignores the view and the size and fills the picture with one
  // colour that depends on the plane alone.
  bool RenderSlice(TVolSlice& s, const TSliceViewState&, int, int, Bitmap& picture) override
  {
    // The plane number goes into bits 16 to 23 as 40 * (viewerSlice + 1): plane 2 gives 120, or
    // 0x78, hence 0xFF780000, and plane 1 gives 80, or 0x50. The factor keeps planes 0 to 5 apart
    // within one byte; a higher plane would run over into the alpha bits.
    picture.Fill(0xFF000000u | uint32_t(40 * (s.viewerSlice + 1)) << 16);
    return true;
  }
  bool OpenGLAvailable() override { return openGL; }
  void SliceWindowClosed(TVolSlice& s) override { closed.push_back(&s); }
  bool openGL = true;
  // Holds one entry for each call, so a test can tell a repeated notice from a single one.
  std::vector<TVolSlice*> closed;
};

// GoogleTest builds a new fixture for each test, so a changed host or slice does not carry over.
// The windows are locals of the test bodies and are gone before the host and the slice they refer
// to.
class SliceWindowTest : public ::testing::Test {
protected:
  // Both marks start cleared, so that a mark found set later comes from the action under test.
  void SetUp() override { slice.Dirty = slice.DirtyLink = false; }
  FakeHost host;
  TVolSlice slice;
};

TEST_F(SliceWindowTest, ViewMenuChoosesThePlaneAndMarksTheSlice)
{
  TVolSliceFrm w(&slice, host);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Shown, the picture area takes the slice's size.
  EXPECT_EQ(w.PanelDisplay->size(), QSize(slice.width, slice.height));
  EXPECT_TRUE(w.ActionViewZ->isChecked());
  EXPECT_EQ(w.picture.Pixel(5, 5), 0xFF780000u);
  // The picture is compared right after the trigger, with no event processing between, so choosing
  // a plane has to redraw at once.
  w.ActionViewY->trigger();
  EXPECT_EQ(slice.viewerSlice, 1);
  EXPECT_TRUE(slice.DirtyLink);
  EXPECT_EQ(w.picture.Pixel(5, 5), 0xFF500000u);
  // The plane changes here behind the window's back. The check marks are brought up to date from
  // the slice when the menu is about to show, not when the slice changes.
  slice.viewerSlice = 3;
  Q_EMIT w.MenuView->aboutToShow();
  EXPECT_TRUE(w.ActionViewPan->isChecked());
  EXPECT_FALSE(w.ActionViewY->isChecked());
}

TEST_F(SliceWindowTest, MousePansAndZoomsWithinLimits)
{
  TVolSliceFrm w(&slice, host);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.view.zoom = 200;
  QTest::mousePress(w.PanelDisplay, Qt::LeftButton, {}, QPoint(10, 10));
  // Built by hand so that the left button counts as held: a move event has no button of its own,
  // and the held ones travel in the buttons argument.
  QMouseEvent move(QEvent::MouseMove, QPointF(60, 10), QPointF(60, 10), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.PanelDisplay, &move);
  QTest::mouseRelease(w.PanelDisplay, Qt::LeftButton, {}, QPoint(60, 10));
  // At zoom 200 a drag of 50 pixels to the right moves the offset by 50 * 200 / 100 = 100, with
  // the sign reversed.
  EXPECT_DOUBLE_EQ(w.view.ox, -100);

  QTest::mouseDClick(w.PanelDisplay, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(w.view.zoom, 100);
  EXPECT_EQ(w.view.ox, 0);
  // A wheel notch is 120 in Qt's angle units. A positive notch lowers the zoom value, here from
  // 100 to 75, and a negative one raises it to 125.
  auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(5, 5), w.PanelDisplay->mapToGlobal(QPointF(5, 5)), QPoint(),
                  QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.PanelDisplay, &e);
  };
  wheel(120);
  EXPECT_DOUBLE_EQ(w.view.zoom, 75);
  w.view.zoom = 100;
  wheel(-120);
  EXPECT_DOUBLE_EQ(w.view.zoom, 125);
  // A full step down from 12 would pass below the lower limit, so the value stops at 10.
  w.view.zoom = 12;
  wheel(120);
  EXPECT_DOUBLE_EQ(w.view.zoom, 10);
  TSliceViewState far;
  // A drag to the left raises the zoom value; one this long would go far past the upper limit and
  // is held at 600.
  far.ZoomDrag(-100000, 100);
  EXPECT_DOUBLE_EQ(far.zoom, 600);

  // A right-button drag zooms by the sideways move over the panel's smaller side, with
  // the sideways cursor while it lasts and the hand after.
  w.view.zoom = 100;
  const int side = std::min(w.PanelDisplay->width(), w.PanelDisplay->height());
  QTest::mousePress(w.PanelDisplay, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(w.PanelDisplay->cursor().shape(), Qt::SizeHorCursor);
  // The pointer goes 20 pixels sideways and 30 down, so a zoom that took the vertical part into
  // account would miss the expected value.
  QMouseEvent zoomMove(QEvent::MouseMove, QPointF(30, 40), QPointF(30, 40), Qt::NoButton,
                       Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(w.PanelDisplay, &zoomMove);
  QTest::mouseRelease(w.PanelDisplay, Qt::RightButton, {}, QPoint(30, 40));
  // With a smaller side of 200 pixels, for example, the 20 pixels would take the zoom from 100 to
  // 90.
  EXPECT_DOUBLE_EQ(w.view.zoom, 100 - 20.0 / side * 100);
  EXPECT_DOUBLE_EQ(w.view.ox, 0) << "a right drag does not pan";
  EXPECT_EQ(w.PanelDisplay->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(SliceWindowTest, PictureIsSavedByItsExtension)
{
  TempFolder folder;
  Bitmap picture(8, 6, 0xFF336699u);
  // An empty choice is what the save gets when the user leaves the JPEG options without accepting
  // them.
  auto never = [] { return std::optional<TJPGOptionsDlg::TJPEGChoice>(); };
  auto quality = [] { return std::optional(TJPGOptionsDlg::TJPEGChoice{80, false}); };
  // The mixed case of "a.PNG" and "a.Jpeg" shows that the extension is matched without regard to
  // case.
  EXPECT_EQ(SaveSlicePicture(picture, folder.File("a.PNG"), never), TSlicePictureSave::Saved);
  EXPECT_EQ(SaveSlicePicture(picture, folder.File("a.bmp"), never), TSlicePictureSave::Saved);
  EXPECT_EQ(SaveSlicePicture(picture, folder.File("a.Jpeg"), quality), TSlicePictureSave::Saved);
  // Options cancelled: still a JPEG, with the writer's defaults.
  EXPECT_EQ(SaveSlicePicture(picture, folder.File("b.jpg"), never), TSlicePictureSave::Saved);
  EXPECT_TRUE(std::filesystem::exists(folder.File("b.jpg")));
  EXPECT_EQ(SaveSlicePicture(picture, folder.File("c.tif"), never),
            TSlicePictureSave::UnknownExtension);
  // The extension is a known one, but the folder "missing" does not exist, so the failure comes
  // from the writing and must not be reported as an unknown type.
  EXPECT_EQ(SaveSlicePicture(picture, folder.File("missing/d.png"), never),
            TSlicePictureSave::WriteFailed);
  // PNG is lossless, so the colour must come back exactly; the JPEG files could not be compared
  // this way.
  Bitmap back;
  back.LoadFromFile(folder.File("a.PNG"));
  EXPECT_EQ(back.Pixel(3, 3), 0xFF336699u);
}

}  // namespace

namespace {

TEST_F(SliceWindowTest, WithoutOpenGLThereIsNoPanelAndNeitherSaveNorCopy)
{
  host.openGL = false;
  TVolSliceFrm w(&slice, host);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_FALSE(w.PanelDisplay->isVisible());
  Q_EMIT w.MenuFile->aboutToShow();
  EXPECT_FALSE(w.ActionSave->isEnabled());
  EXPECT_FALSE(w.ActionCopy->isEnabled());
  // The host is asked again whenever a menu is about to show. Opening the Edit menu enables Save
  // as well, although Save was last disabled through the File menu.
  host.openGL = true;
  Q_EMIT w.MenuEdit->aboutToShow();
  EXPECT_TRUE(w.ActionSave->isEnabled());
  EXPECT_TRUE(w.ActionCopy->isEnabled());
}

}  // namespace

namespace {

TEST_F(SliceWindowTest, ClosingTellsTheHostOnceAndAWindowWithoutItsSliceNothing)
{
  TVolSliceFrm w(&slice, host);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.close();
  EXPECT_EQ(host.closed, std::vector<TVolSlice*>{&slice});
  // Closing only hid the window, so it can be shown and closed a second time, now without a slice
  // to report.
  w.show();
  w.theSlice = nullptr;
  w.close();
  EXPECT_EQ(host.closed.size(), 1u);
}

}  // namespace

namespace {

TEST_F(SliceWindowTest, F1HelpProgramDrawnMenusAndTheWheelOverTheMenuBar)
{
  const HelpTopics help;
  TVolSliceFrm w(&slice, host);
  w.show();
  // A key press reaches the window's help handling only while the window is active, hence the
  // activation and the wait before F1.
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(&w, Qt::Key_F1);
  EXPECT_EQ(help.topics, std::vector<int32_t>{278});
  for (QMenu* menu : {w.MenuFile, w.MenuEdit, w.MenuView})
    EXPECT_TRUE(dynamic_cast<TMenuStyle*>(menu->style())) << "menus drawn by the program";
  const std::pair<QAction*, int> icons[] = {
      {w.ActionResetView, 23}, {w.ActionClose, 27}, {w.ActionCopy, 11}, {w.ActionSave, 18}};
  for (const auto& [action, image] : icons)
    EXPECT_EQ(action->property("ImageIndex").toInt(), image) << action->text().toStdString();
  // An action without an icon lacks the property altogether, which differs from holding image 0.
  EXPECT_FALSE(w.ActionViewX->property("ImageIndex").isValid());

  auto* bar = w.findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  // The event is sent to the menu bar, not to the picture, yet it must change the zoom by the same
  // notch, from 100 to 75.
  QWheelEvent e(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(bar, &e);
  EXPECT_DOUBLE_EQ(w.view.zoom, 75);
}

}  // namespace
