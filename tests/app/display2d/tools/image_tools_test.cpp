#include <gtest/gtest.h>

#include "app/display2d/tools/move_widget.h"
#include "app/settings/settings_values.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "tools_fixture.h"

namespace {

// A 200 x 100 pixel image at one data unit a pixel, selected, in the fake patient. The
// image frame of the 800 x 600 display runs from (100, 75) to (700, 525): its top-left
// scale handle sits at (105, 80), its top-right corner handle at (700, 75).
struct ImageFixture {
  ImageFixture()
  {
    auto i = std::make_unique<TRawImage>();
    i->RI_bitmap = Bitmap(200, 100);
    i->theMatrix = MatrixIdentity4x4D();
    image = i.get();
    host.patient->InsertChildToChildren(std::move(i), 1);
    host.patient->SelectedChild = image;
    tools.Selection.Select(toolOrbit);
    WidgetVisible = true;
  }
  ~ImageFixture() { WidgetVisible = false; }
  TFloatPoint Corner(double px, double py) const
  {
    const vectord3 p = MatrixTransformPoint3D({px, py, 0}, image->theMatrix);
    return {p[0], p[1]};
  }
  void Drag(TFloatPoint from, TFloatPoint to, TMouseShift keys = {})
  {
    tools.DisplayMouseDown(Press(mbLeft, from.x, from.y, keys));
    keys.left = true;
    tools.DisplayMouseMove(::Drag(to.x, to.y, keys));
  }

  TFakeToolHost host;
  TTools2D tools{host};
  TRawImage* image = nullptr;
};

void ExpectNearPoint(TFloatPoint p, double x, double y)
{
  EXPECT_NEAR(p.x, x, 1e-6);
  EXPECT_NEAR(p.y, y, 1e-6);
}

}  // namespace

TEST(ImageTools, TranslateMovesTheImageAndItsLockedRecordsUntilEscape)
{
  ImageFixture f;
  f.image->lockGroup = f.host.dataset->lockGroup = 2;
  f.Drag({50, 50}, {80, 70});
  ExpectNearPoint(f.Corner(0, 0), 30, 20);
  ExpectNearPoint(f.host.Point(0), 130, 120);
  EXPECT_EQ(f.host.status[0], "sx: 1.00 sy: 1.00 dx: 3.0 dy: 2.0 angle: 0.0");
  f.tools.ImageTransCancel();
  ExpectNearPoint(f.Corner(0, 0), 0, 0);
  ExpectNearPoint(f.host.Point(0), 100, 100);
  EXPECT_TRUE(f.image->TotalUndo.empty());
  EXPECT_EQ(f.host.status[0], "Movement cancelled");

  f.Drag({50, 50}, {80, 70});
  f.tools.DisplayMouseUp(Press(mbLeft, 80, 70));
  ExpectNearPoint(f.Corner(0, 0), 30, 20);
  ASSERT_EQ(f.image->TotalUndo.size(), 1u);
  EXPECT_EQ(f.image->TotalUndo[0]->moveType, mTransAll);
  f.image->TotalUndo.back()->Undo(*f.image);
  ExpectNearPoint(f.Corner(0, 0), 0, 0);
}

// The selection changing during a drag gives the drag up: the image goes back, takes no
// movement step, and the patient's records track their changes again.
TEST(ImageTools, AReleaseAfterTheSelectionChangedGivesTheDragUp)
{
  ImageFixture f;
  f.Drag({50, 50}, {80, 70});
  EXPECT_FALSE(f.image->DirtyEnabled) << "changes are held back while dragging";
  f.host.patient->SelectedChild = nullptr;
  f.tools.DisplayMouseUp(Press(mbLeft, 80, 70));
  ExpectNearPoint(f.Corner(0, 0), 0, 0);
  EXPECT_TRUE(f.image->TotalUndo.empty());
  EXPECT_TRUE(f.image->DirtyEnabled);
  EXPECT_EQ(f.host.status[0], "Movement cancelled");
}

// The top-left handle dragged by (20, 40): the left edge asks for 180 / 200 = 0.9 of the
// width, the top edge for 60 / 100 = 0.6 of the height. Without Ctrl both take the
// smaller factor; the bottom-right corner stays.
TEST(ImageTools, ScaleHandlesKeepTheOppositeCorner)
{
  struct Case {
    bool ctrl;
    TFloatPoint to;
    TFloatPoint topLeft;
  };
  const Case cases[] = {
      {false, {125, 120}, {80, 40}},
      {true, {125, 120}, {20, 40}},
      {true, {355, 80}, {0, 0}},  // through zero width: the start size stays
  };
  for (const Case& c : cases) {
    ImageFixture f;
    f.Drag({105, 80}, c.to, {.ctrl = c.ctrl});
    ExpectNearPoint(f.Corner(0, 0), c.topLeft.x, c.topLeft.y);
    ExpectNearPoint(f.Corner(200, 100), 200, 100);
    f.tools.DisplayMouseUp(Press(mbLeft, c.to.x, c.to.y));
    ExpectNearPoint(f.Corner(0, 0), c.topLeft.x, c.topLeft.y);
    ASSERT_EQ(f.image->TotalUndo.size(), 1u);
    EXPECT_EQ(f.image->TotalUndo[0]->moveType, mScale);
  }
}

// A corner handle turned by a quarter about the centre (400, 300): the mouse goes from
// (704, 71) to (629, 604), the image origin from (0, 0) to (700, -100).
TEST(ImageTools, CornerHandlesTurnAboutTheRotationCentre)
{
  ImageFixture f;
  f.tools.SetRotationPt(400, 300);
  f.Drag({704, 71}, {629, 604});
  ExpectNearPoint(f.Corner(0, 0), 700, -100);
  f.tools.DisplayMouseUp(Press(mbLeft, 629, 604));
  ExpectNearPoint(f.Corner(0, 0), 700, -100);
  ASSERT_EQ(f.image->TotalUndo.size(), 1u);
  EXPECT_EQ(f.image->TotalUndo[0]->moveType, mRotAll);
}

TEST(ImageTools, RotationCentreHandleAndDoubleClicks)
{
  ImageFixture f;
  f.tools.SetRotationPt(400, 300);
  f.Drag({402, 301}, {450, 320});
  f.tools.ImageTransCancel();
  ExpectNearPoint(f.tools.RotationPt, 400, 300);
  f.Drag({402, 301}, {450, 320});
  f.tools.DisplayMouseUp(Press(mbLeft, 450, 320));
  ExpectNearPoint(f.tools.RotationPt, 450, 320);
  EXPECT_TRUE(f.image->TotalUndo.empty());

  // Double clicks: the image's box to the origin, the rotation centre to the origin.
  f.image->theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), -30, 45, 0, true);
  f.tools.DisplayMouseDown(Press(mbLeft, 10, 60, {.doubleClick = true}));
  ExpectNearPoint(f.Corner(0, 0), 0, 0);
  f.tools.DisplayMouseDown(Press(mbLeft, 451, 321, {.doubleClick = true}));
  ExpectNearPoint(f.tools.RotationPt, 0, 0);
}

TEST(ImageTools, PageTranslateMovesTheChosenLayout)
{
  const TViewSettings savedView = ViewSettings;
  ViewSettings.viewPage = {false, false, false};
  TFakeToolHost host;
  TTools2D tools(host);
  tools.Selection.Select(toolPageT);
  tools.DisplayMouseDown(Press(mbLeft, 10, 10));
  tools.DisplayMouseMove(Drag(40.4, 29.6));
  tools.DisplayMouseUp(Press(mbLeft, 40, 30));
  ExpectNearPoint(host.pages[1], 30, 20);
  ExpectNearPoint(host.pages[0], 0, 0);
  EXPECT_TRUE(host.dataset->TotalUndo.empty());
  EXPECT_EQ(ViewSettings.viewPage, (std::array<bool, 3>{false, true, false}))
      << "the layout moved stays shown";
  tools.DisplayMouseDown(Press(mbLeft, 10, 10, {.doubleClick = true}));
  ExpectNearPoint(host.pages[1], 0, 0);
  ViewSettings = savedView;
}
