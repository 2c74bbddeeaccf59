// The light-direction image of the 3D page's tool bar driven by mouse events on the real
// window: drags turn the key or fill light by the pixels moved, a double click puts it
// in front, the scene shows the light while the drag lasts, and the image's menu holds
// the light presets.

#include <QContextMenuEvent>

#include "render/primitives/draw_settings.h"
#include "view3d_window_fixture.h"

namespace {

class LightDirImage : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    saved_ = LightSettings;
    Show3DPage();
    image_ = Form().findChild<QWidget*>(QStringLiteral("LightDirIm"));
    ASSERT_NE(image_, nullptr);
    ASSERT_TRUE(image_->isVisible());
  }
  void TearDown() override
  {
    LightSettings = saved_;
    View3DWindow::TearDown();
  }
  void MoveOnImage(QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys = {})
  {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), image_->mapToGlobal(QPointF(p)), Qt::NoButton,
                     buttons, keys);
    QApplication::sendEvent(image_, &move);
  }
  void SetKey(float h, float v)
  {
    LightSettings.lightHorizontalAngle = h;
    LightSettings.lightVerticalAngle = v;
  }
  void SetFill(float h, float v)
  {
    LightSettings.fillLightHorizontalAngle = h;
    LightSettings.fillLightVerticalAngle = v;
  }
  // The double click with the release that ends it (Qt Test sends the double click only).
  void DoubleClick(Qt::KeyboardModifiers keys)
  {
    QTest::mouseDClick(image_, Qt::LeftButton, keys, QPoint(5, 5));
    QTest::mouseRelease(image_, Qt::LeftButton, keys, QPoint(5, 5));
  }
  std::pair<float, float> Key() const
  {
    return {LightSettings.lightHorizontalAngle, LightSettings.lightVerticalAngle};
  }
  std::pair<float, float> Fill() const
  {
    return {LightSettings.fillLightHorizontalAngle, LightSettings.fillLightVerticalAngle};
  }

  QWidget* image_ = nullptr;
  decltype(LightSettings) saved_{};
};

TEST_F(LightDirImage, ADragTurnsTheLightByThePixelsMovedAndShowsItWhileItLasts)
{
  struct Case {
    const char* what;
    Qt::KeyboardModifiers keys;
    std::pair<float, float> keyStart, fillStart, keyEnd, fillEnd;
  };
  // Right 7 and up 3 pixels: horizontal + 7, vertical + 3; one turn comes off past 360.
  const Case cases[] = {
      {"the key light", {}, {100, 10}, {50, 5}, {107, 13}, {50, 5}},
      {"Shift: the fill light", Qt::ShiftModifier, {100, 10}, {50, 5}, {100, 10}, {57, 8}},
      {"past a turn", {}, {355, 359}, {50, 5}, {2, 2}, {50, 5}},
  };
  const QPoint from(4, 10), to(11, 7);
  for (const Case& c : cases) {
    SetKey(c.keyStart.first, c.keyStart.second);
    SetFill(c.fillStart.first, c.fillStart.second);
    QTest::mousePress(image_, Qt::LeftButton, c.keys, from);
    EXPECT_TRUE(LightDirDragging) << c.what;
    const int32_t presented = View().PresentCount();
    MoveOnImage(to, Qt::LeftButton, c.keys);
    EXPECT_GT(View().PresentCount(), presented) << c.what << ": the move redraws";
    EXPECT_EQ(Key(), c.keyEnd) << c.what;
    EXPECT_EQ(Fill(), c.fillEnd) << c.what;
    QTest::mouseRelease(image_, Qt::LeftButton, c.keys, to);
    EXPECT_FALSE(LightDirDragging) << c.what;
    EXPECT_FALSE(MouseDown3D) << c.what;
    EXPECT_EQ(PickedObj3D, 0) << c.what;
  }

  // The scene shows the light as a ball above the middle of the view while dragging.
  const QPoint ball(PaintBox()->width() / 2, 60);
  QTest::mousePress(image_, Qt::LeftButton, {}, from);
  const QRgb dragging = Frame().pixel(ball);
  QTest::mouseRelease(image_, Qt::LeftButton, {}, from);
  const QRgb after = Frame().pixel(ball);
  EXPECT_EQ(after, qRgb(255, 255, 255)) << "a plain white scene";
  EXPECT_NE(dragging, after);
}

TEST_F(LightDirImage, ADoubleClickPutsTheLightInFront)
{
  SetKey(100, 10);
  SetFill(50, 5);
  DoubleClick({});
  EXPECT_EQ(Key(), std::make_pair(180.0f, 0.0f));
  EXPECT_EQ(Fill(), std::make_pair(50.0f, 5.0f));
  SetKey(100, 10);
  DoubleClick(Qt::ShiftModifier);
  EXPECT_EQ(Key(), std::make_pair(100.0f, 10.0f));
  EXPECT_EQ(Fill(), std::make_pair(180.0f, 0.0f));
  EXPECT_FALSE(LightDirDragging);
  EXPECT_FALSE(MouseDown3D);
}

TEST_F(LightDirImage, ItsMenuOffersTheLightWindowAndThePresets)
{
  auto* menu = Form().findChild<QMenu*>(QStringLiteral("PopupMenuLightDir"));
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> captions;
  for (QAction* item : menu->actions()) captions.push_back(item->text().toStdString());
  EXPECT_EQ(captions,
            (std::vector<std::string>{"Adjust Light...", "Key Light", "Front", "Top", "Right",
                                      "Front Top Right", "Fill Light", "Bottom Left"}));
  EXPECT_EQ(menu->actions()[0], Form().Action(ActionId::ActionLightAdjust));
  EXPECT_TRUE(menu->actions()[1]->isSeparator()) << "a title";

  struct Preset {
    const char* action;
    std::pair<float, float> key, fill;
  };
  const Preset presets[] = {
      {"ActionLightDirFront", {180, 0}, {50, 5}},
      {"ActionLightDirTop", {180, 90}, {50, 5}},
      {"ActionLightDirLeft", {270, 0}, {50, 5}},
      {"ActionLightDirUpRight", {190, 15}, {50, 5}},
      {"ActionFillLightLowLeft", {100, 10}, {135, -20}},
  };
  for (const Preset& p : presets) {
    SetKey(100, 10);
    SetFill(50, 5);
    const int32_t presented = View().PresentCount();
    QAction* action = Form().Action(ActionNamed(p.action));
    ASSERT_TRUE(menu->actions().contains(action)) << p.action;
    action->trigger();
    EXPECT_EQ(Key(), p.key) << p.action;
    EXPECT_EQ(Fill(), p.fill) << p.action;
    EXPECT_GT(View().PresentCount(), presented) << p.action << " redraws";
  }

  // A right click opens the menu and leaves no drag behind.
  const QPoint p(5, 5);
  QTest::mousePress(image_, Qt::RightButton, {}, p);
  QContextMenuEvent context(QContextMenuEvent::Mouse, p, image_->mapToGlobal(p));
  QApplication::sendEvent(image_, &context);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_FALSE(LightDirDragging);
  EXPECT_FALSE(MouseDown3D);
  menu->hide();
}

}  // namespace
