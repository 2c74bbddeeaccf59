// The display widget: mouse events reach the installed tool in data units, the Zoom tool,
// the zoom box's entries and typed values, best fit, and resizing.

#include <QApplication>
#include <QTest>
#include <stdexcept>

#include "app/display2d/display_tool.h"
#include "display_fixture.h"

namespace {

struct RecordingTool : TDisplayTool {
  void MouseDown(const TDisplayMouse& m) override { events.push_back({'d', m}); }
  void MouseMove(const TDisplayMouse& m) override { events.push_back({'m', m}); }
  void MouseUp(const TDisplayMouse& m) override { events.push_back({'u', m}); }
  std::vector<std::pair<char, TDisplayMouse>> events;
};

TDisplayMouse At(double x, double y, Qt::MouseButton button = Qt::LeftButton)
{
  TDisplayMouse m;
  m.button = button;
  m.X = x;
  m.Y = y;
  return m;
}

TEST_F(DisplayTest, MouseEventsReachTheToolInDataUnits)
{
  RecordingTool tool;
  display->SetTool(&tool);
  display->ZoomCenterInDisplay(1000, 1500, 1500);  // scrolled: the view is offset
  const TFloatPoint origin = display->Mapping().DeviceToData(0, 0);
  QTest::mouseClick(display->PaintBox(), Qt::RightButton, Qt::ShiftModifier, QPoint(40, 80));
  ASSERT_EQ(tool.events.size(), 2u);
  const auto& [kind, down] = tool.events[0];
  EXPECT_EQ(kind, 'd');
  EXPECT_EQ(down.button, Qt::RightButton);
  EXPECT_TRUE(down.shift & Qt::ShiftModifier);
  EXPECT_EQ(down.deviceX, 40);
  // 40 and 80 pixels are 100 and 200 data units from the view's corner.
  EXPECT_DOUBLE_EQ(down.X, origin.x + 100);
  EXPECT_DOUBLE_EQ(down.Y, origin.y + 200);
  EXPECT_EQ(tool.events[1].first, 'u');
  display->SetTool(nullptr);
  QTest::mouseClick(display->PaintBox(), Qt::LeftButton, {}, QPoint(40, 80));
  EXPECT_EQ(tool.events.size(), 2u);
}

TEST_F(DisplayTest, ZoomToolClicksStepAndRectanglesFill)
{
  display->ZoomCenterInDisplay(1000, 1500, 1500);
  // A click zooms in one step about the click, a right click out one step.
  display->ZoomInDown(At(1500, 1500));
  display->ZoomInUp(At(1500.5, 1500));
  EXPECT_EQ(display->Zoom2D(), 1500);
  EXPECT_NEAR(display->Navigation().DisplayCentre().x, 1500, 1);
  display->ZoomInDown(At(1500, 1500, Qt::RightButton));
  EXPECT_EQ(display->Zoom2D(), 1000);
  EXPECT_FALSE(display->ToolState.toolDragging);
  // The zoom actions and the wheel step about the display centre.
  const TFloatPoint centre = display->Navigation().DisplayCentre();
  display->ZoomInOut(true);
  EXPECT_EQ(display->Zoom2D(), 1500);
  EXPECT_NEAR(display->Navigation().DisplayCentre().x, centre.x, 1);
  EXPECT_NEAR(display->Navigation().DisplayCentre().y, centre.y, 1);
  display->ZoomInOut(false);
  EXPECT_EQ(display->Zoom2D(), 1000);

  // A dragged rectangle of 50 x 25 mm fills the display along its tighter side.
  display->ZoomInDown(At(1000, 1000));
  EXPECT_TRUE(display->ToolState.toolDragging);
  display->ZoomInMove(At(1200, 1100));
  display->ZoomInUp(At(1500, 1250));
  EXPECT_FALSE(display->ToolState.toolDragging);
  const TDisplayMapping& m = display->Mapping();
  const TFloatPoint p0 = m.DeviceToData(0, 0), p1 = m.DeviceToData(m.width, m.height);
  EXPECT_LE(p0.x, 1000 + 1);
  EXPECT_LE(p0.y, 1000 + 1);
  EXPECT_GE(p1.x, 1500 - 1);
  EXPECT_GE(p1.y, 1250 - 1);
  const bool widthBinds = std::abs((p1.x - p0.x) - 500) < 2;
  const bool heightBinds = std::abs((p1.y - p0.y) - 250) < 2;
  EXPECT_TRUE(widthBinds || heightBinds);
}

// A display whose window never installed its links refuses to compose a frame.
TEST_F(DisplayTest, WithoutLinksNoFrameIsComposed)
{
  TDisplay2D bare(patients);
  EXPECT_THROW(bare.Links(), std::logic_error);
  EXPECT_THROW(bare.Draw2DDisplay(), std::logic_error);
}

TEST_F(DisplayTest, ZoomBoxEntriesAndTypedValues)
{
  const std::vector<std::string>& shown = zoomBox.shown;
  const std::vector<std::string>& messages = zoomBox.messages;

  display->ZoomCBClick("150%");
  EXPECT_EQ(display->Zoom2D(), 1500);
  EXPECT_EQ(shown.back(), "150%");
  display->ZoomCBClick("Best Fit");  // no current dataset: the zoom stays
  EXPECT_EQ(display->Zoom2D(), 1500);
  display->ZoomCBClick("Fit All");
  EXPECT_FALSE(display->Navigation().Horz().enabled);
  EXPECT_NE(shown.back(), "Fit All");
  EXPECT_EQ(shown.back().back(), '%');

  for (const char* text : {"20", "5000", "x"}) {
    const int32_t before = display->Zoom2D();
    EXPECT_FALSE(display->ZoomCBEnter(text)) << text;
    EXPECT_EQ(display->Zoom2D(), before);
    EXPECT_EQ(shown.back(), ZoomText(before));
  }
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0],
            "This is not a valid zoom value.\r\nUse an integer number in the range 25 - 4000.");
  EXPECT_TRUE(display->ZoomCBEnter("300%"));
  EXPECT_EQ(display->Zoom2D(), 3000);
}

TEST_F(DisplayTest, BestFitFramesTheCurrentDataset)
{
  const std::vector<vectord3> line{{1000, 1000, 0}, {1500, 1250, 0}};
  TQXPatient& patient = Patient();
  TXRay& dataset = Dataset(patient, LineTemplate(line, 0), line);
  patients.SetSelected(&patient, &dataset);
  display->ActionViewBestFitExecute();
  EXPECT_NEAR(display->Navigation().DisplayCentre().x, 1250, 2);
  EXPECT_NEAR(display->Navigation().DisplayCentre().y, 1125, 2);
  EXPECT_GT(display->Zoom2D(), 1000);
  const int32_t fitted = display->Zoom2D();
  dataset.SetVisible(false);  // hidden: nothing happens
  display->ZoomCenterInDisplay(1000, 0, 0);
  display->ActionViewBestFitExecute();
  EXPECT_EQ(display->Zoom2D(), 1000);
  EXPECT_NE(fitted, 1000);
}

TEST_F(DisplayTest, ResizingKeepsTheViewCorner)
{
  // The view is centred again about the new centre's data point: its top-left corner
  // stays (within the one unit added), the picture takes the new size.
  display->ZoomCenterInDisplay(2000, 1500, 1200);
  const TFloatPoint before = display->Mapping().DeviceToData(0, 0);
  display->resize(500, 400);
  QApplication::processEvents();
  const TFloatPoint after = display->Mapping().DeviceToData(0, 0);
  EXPECT_NEAR(after.x, before.x, 2);
  EXPECT_NEAR(after.y, before.y, 2);
  display->Draw2DDisplay();
  EXPECT_EQ(display->DisplayBitmap().Width(), display->PaintBox()->width());
}

}  // namespace

// The search segments of a fit appear on the shown frame at once, stay through the
// redraws made during the fit and go with the first redraw after it.
TEST_F(DisplayTest, SearchSegmentsShowAtOnceAndGoWithTheRedrawAfterTheFit)
{
  // Red, allowing for the smoothing of the line's edge.
  const auto red = [this](int x, int y) {
    const uint32_t p = Px(x, y);
    return (p >> 16 & 0xFF) > 0xF0 && (p >> 8 & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
  };
  display->Draw2DDisplay();
  // From (100, 100) to (400, 100) data units: pixels 40 to 160 of row 40 at 4 px/mm.
  const TFloatPoint mid = display->Mapping().DataToDevice(250, 100);
  const int x = int(mid.x), y = int(mid.y);
  ASSERT_EQ(Px(x, y), kWhite);

  display->BeginSearchSegments();
  display->ShowSearchSegment({100, 100}, {400, 100});
  EXPECT_TRUE(red(x, y)) << "drawn on the shown frame";
  display->DrawDisplay();
  display->Draw2DDisplay();
  EXPECT_TRUE(red(x, y)) << "kept through a redraw of the fit";
  display->EndSearchSegments();
  display->Draw2DDisplay();
  EXPECT_TRUE(red(x, y)) << "shown until the next redraw";

  display->DrawDisplay();
  EXPECT_TRUE(display->SearchSegments().empty());
  display->Draw2DDisplay();
  EXPECT_EQ(Px(x, y), kWhite);

  // A new fit drops the last fit's segments.
  display->BeginSearchSegments();
  display->ShowSearchSegment({100, 200}, {400, 200});
  display->BeginSearchSegments();
  EXPECT_TRUE(display->SearchSegments().empty());
  display->EndSearchSegments();
}
