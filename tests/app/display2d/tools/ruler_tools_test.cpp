/*
 * Covers the texts and geometry of the measuring tools first, then the tools themselves through
 * simulated mouse events. The readout tests call plain functions with lengths in data units, ten
 * to the millimetre, and compare finished strings. The tool tests run press, move and release
 * against a fake host, which records status, console, hint, cursor and scrolling. View settings,
 * translations and the installed main services are shared by the whole program, so tests that
 * change them put them back.
 */
#include <map>

#include <gtest/gtest.h>

#include "app/display2d/tools/ruler_readouts.h"
#include "app/settings/settings_values.h"
#include "document/tracing/xray.h"
#include "framework/program/services.h"
#include "framework/translation/resource_string.h"
#include "math/geometry/angles.h"
#include "render/shapes2d/my_shape.h"
#include "render/shapes2d/shape_canvas.h"
#include "tools_fixture.h"

namespace {

// Default format settings; the expected texts rely on their decimal point.
const TFormatSettings Dot{};

// Puts the label side back to 1 when the test ends, also when a fatal check returns early.
struct SideGuard {
  ~SideGuard() { ViewSettings.rulerSide = 1; }
};

}  // namespace

// Labels worked by hand: 523 data units are 52.3 mm, the nominal length below it 50 mm
// and the excess (52.3 - 50) / 50 = 4.6 %; one wheel notch up makes the nominal 55 mm and
// (52.3 - 55) / 55 = -4.9 %.
TEST(RulerReadouts, LabelsOfRulerAndMagnification)
{
  struct Case {
    double length;
    bool magnify;
    double offset;
    const char* label;
  };
  // With 49 units the nominal length is 0 and a percentage would divide by zero; an offset of 5
  // makes it 5 mm, and (4.9 - 5) / 5 = -2.0 %.
  const Case cases[] = {
      {0, false, 0, "0.00 mm"},
      {1000, false, 0, "100.00 mm"},
      {523, true, 0, "52.30 mm (/50.0 = 4.6%)"},
      {523, true, 5, "52.30 mm (/55.0 = -4.9%)"},
      {49, true, 0, "4.90 mm"},  // nominal 0: no percentage
      {49, true, 5, "4.90 mm (/5.0 = -2.0%)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RulerLabel(c.length, c.magnify, c.offset, Dot), c.label) << c.length;
  // The parts keep their signs while the distance is the root of 9 + 16, so 5 mm.
  EXPECT_EQ(DistanceReadout(30, -40, Dot), "dx: 3.000 dy: -4.000 dist: 5.000 (mm)");
}

TEST(RulerReadouts, LabelAnchorsGoRoundTheRulerEnds)
{
  // A ruler from (0, 0) to (100, 0), 30 design pixels being 30 units.
  const TFloatPoint a{0, 0}, b{100, 0}, o{30, 30};
  // Sides 1 and 2 lie 30 beyond and 30 before the end b, at 130 and 70; sides 3 and 4 lie 30
  // inside and 30 outside the start a, at 30 and -30.
  for (auto [side, x] : {std::pair{1, 130.0}, {2, 70.0}, {3, 30.0}, {4, -30.0}}) {
    const TFloatPoint p = LabelAnchor(a, b, o, side);
    EXPECT_EQ(p.x, x) << side;
    EXPECT_EQ(p.y, 0) << side;
  }
  // Both ends coincide, so the direction is (0, 0) divided by 1: the offset vanishes and the
  // anchor is the point itself, where dividing by the real length would give no number.
  const TFloatPoint zero = LabelAnchor(a, a, o, 1);  // length 0 counts as 1
  EXPECT_EQ(zero.x, 0);
  EXPECT_EQ(zero.y, 0);
  int side = 1;
  std::vector<int> order;
  // Each result is fed back in, which shows the step from 4 round to 1.
  for (int i = 0; i < 4; ++i) order.push_back(side = NextRulerSide(side));
  EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 1}));
}

TEST(RulerReadouts, ProtractorAnglesAndLabels)
{
  struct Case {
    TFloatPoint a1, a2, b1, b2;
    double degrees;
  };
  // Only the directions of the arms count, not where they lie: the shifted parallel arm gives 0,
  // the same arm drawn backwards 180. The angle has no sign, so the arm to (10, -10) gives 45.
  const Case cases[] = {
      {{0, 0}, {10, 0}, {0, 0}, {0, 10}, 90},
      {{0, 0}, {10, 0}, {5, 5}, {15, 5}, 0},
      {{0, 0}, {10, 0}, {15, 5}, {5, 5}, 180},
      {{0, 0}, {10, 0}, {0, 0}, {10, -10}, 45},
  };
  for (const Case& c : cases) EXPECT_NEAR(ProtractorAngle(c.a1, c.a2, c.b1, c.b2), c.degrees, 1e-9);
  EXPECT_EQ(ProtractorLabel(90, Dot), "90.0\u00b0 (90.0\u00b0)");
  // The supplement is what is missing to 180 degrees: 180 - 30 = 150.
  EXPECT_EQ(ProtractorReadout(30, Dot), " angle: 30.0\u00b0 supplemental: 150.0\u00b0");
}

TEST(RulerReadouts, UnitAndAngleWordsFollowTheTranslation)
{
  const std::map<std::string, std::string> words{
      {"ruler_readouts.SMM", "Millimeter"},
      {"ruler_readouts.SAngle", "Winkel"},
      {"ruler_readouts.SSupplemental", "Ergaenzung"},
      {"ruler_readouts.SDegree", " Grad"},
      {"ruler_readouts.SX", "X"},
      {"ruler_readouts.SY", "Y"},
      {"ruler_readouts.SDistance", "Dx %.3f Dy %.3f Abstand %.3f (mm)"}};
  std::vector<const ResourceString*> set;
  for (const ResourceString* text : ResourceString::All())
    if (const auto it = words.find(text->Name()); it != words.end()) {
      // The pointer leads to the map's own string, which lives until the end of the test.
      text->SetTranslated(&it->second);
      set.push_back(text);
    }
  // Proves that every name in the map was found among the resource strings; a renamed one would
  // otherwise just keep its own text.
  ASSERT_EQ(set.size(), words.size());
  const std::string ruler = RulerLabel(523, false, 0, Dot);
  const std::string label = ProtractorLabel(90, Dot);
  const std::string readout = ProtractorReadout(30, Dot);
  // The angle goes in as radians and comes out as degrees.
  const std::string turned = RotateReadout(DegreesToRadians(12.5), Dot);
  const std::string position = PositionReadout(125, -40, Dot);
  const std::string distance = DistanceReadout(30, 40, Dot);
  const std::string cursor = CursorReadout(125, -40, Dot);
  // All texts are built by now, so the translations are taken back before the comparisons and do
  // not reach later tests.
  for (const ResourceString* text : set) text->SetTranslated(nullptr);
  EXPECT_EQ(ruler, "52.30 Millimeter");
  EXPECT_EQ(label, "90.0 Grad (90.0 Grad)");
  EXPECT_EQ(readout, " Winkel: 30.0 Grad Ergaenzung: 150.0 Grad");
  EXPECT_EQ(turned, " Winkel: 12.5 Grad");
  // This readout drops trailing zeros, giving -4 for -40 units, while the cursor readout below
  // keeps one decimal, -4.0.
  EXPECT_EQ(position, " X: 12.5 Y: -4");
  EXPECT_EQ(distance, "Dx 3.000 Dy 4.000 Abstand 5.000 (mm)");
  EXPECT_EQ(cursor, " X: 12.5  Y: -4.0");
}

// The life size proposals and magnifications of the magnification dialog.
TEST(RulerReadouts, LifeSizeAndMagnification)
{
  struct Case {
    double measured, offset;
    int32_t lifeSize;
    const char* magnification;
  };
  // The percentage is rounded to two decimals without trailing zeros: -2.7 / 55 gives -4.91, and
  // equal lengths give 0. A life size of 0 gives an empty text.
  const Case cases[] = {
      {52.3, 0, 50, "4.6"},
      {52.3, 5, 55, "-4.91"},
      {4.9, 0, 0, ""},
      {100, 0, 100, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProposedLifeSize(c.measured, c.offset), c.lifeSize) << c.measured;
    EXPECT_EQ(MagnificationText(c.measured, c.lifeSize, Dot), c.magnification) << c.measured;
  }
}

TEST(RulerTools, RulerDragReadsLengthAndPostsIt)
{
  SideGuard guard;
  TFakeToolHost host;
  TTools2D tools(host);
  tools.Selection.Select(toolRuler);
  tools.DisplayMouseDown(Press(mbLeft, 100, 200));
  EXPECT_EQ(host.cursor, -1) << "the cursor hides during the drag";
  tools.DisplayMouseMove(Drag(400, 600));
  // The drag covers 300 by 400 units, so its length is 500 units or 50 mm.
  EXPECT_EQ(host.status[0], "dx: 30.000 dy: 40.000 dist: 50.000 (mm)");
  // A right click moves the label and its release is ignored.
  tools.DisplayMouseDown(Press(mbRight, 400, 600, {.left = true}));
  tools.DisplayMouseUp(Press(mbRight, 400, 600, {.left = true}));
  // The right press moved the label on from side 1, and the drag is still running because the left
  // button has not been released.
  EXPECT_EQ(ViewSettings.rulerSide, 2);
  EXPECT_TRUE(tools.ToolDragging);
  tools.DisplayMouseUp(Press(mbLeft, 400, 600));
  EXPECT_DOUBLE_EQ(tools.RulerLength, 500);
  // The left release ends the drag and posts the reading once, to the console and to the hint.
  EXPECT_EQ(host.console, (std::vector<std::string>{"dx: 30.000 dy: 40.000 dist: 50.000 (mm)"}));
  EXPECT_EQ(host.hint, "|dx: 30.000 dy: 40.000 dist: 50.000 (mm)");
  EXPECT_EQ(host.cursor, crRuler);
  EXPECT_FALSE(tools.ToolDragging);
}

TEST(RulerTools, DraggingOutsideThePaintBoxScrolls)
{
  TFakeToolHost host;  // 800 x 600 pixels
  TTools2D tools(host);
  tools.Selection.Select(toolRuler);
  tools.DisplayMouseDown(Press(mbLeft, 100, 100));
  tools.DisplayMouseMove(Drag(850, -20));
  ASSERT_EQ(host.pans.size(), 1u);
  // The pan is the overshoot with its sign turned: 850 is 50 past the right edge, -20 is 20 above
  // the top.
  EXPECT_EQ(host.pans[0].x, -50);
  EXPECT_EQ(host.pans[0].y, 20);
}

// Counts the refreshes of the action rules.
class TActionRefreshes : public TMainServices {
public:
  void UpdateActionsAndMenus() override { ++count; }
  int count = 0;
};

TEST(RulerTools, MagnificationAsksAndSetsTheDatasetsMagnification)
{
  TActionRefreshes refreshes;
  // The counter has to be in place before the drag, as the refresh comes with the release.
  InstallMainServices(&refreshes);
  TFakeToolHost host;
  TTools2D tools(host);
  tools.Selection.Select(toolMagn);
  // The fake host answers the magnification question with this value.
  host.typedMagnification = 4.6;
  tools.DisplayMouseDown(Press(mbLeft, 0, 0));
  tools.DisplayMouseMove(Drag(523, 0));
  tools.MagnificationAdjust(5);
  EXPECT_DOUBLE_EQ(tools.RulerCalibrationOffset, 5);
  tools.DisplayMouseUp(Press(mbLeft, 523, 0));
  // The question carries the measured length in millimetres, 523 units as 52.3; the offset of 5 is
  // not mixed into it.
  EXPECT_EQ(host.asked, (std::vector<std::string>{"52.3"}));
  EXPECT_DOUBLE_EQ(host.dataset->Magn, 4.6);
  // The number of refreshes is left open, so the cancelled drag below is compared with this count
  // instead of a fixed one.
  const int refreshed = refreshes.count;
  EXPECT_GE(refreshed, 1) << "the changed dataset's actions follow";

  host.confirmMagnification = false;
  host.typedMagnification = 9;
  tools.DisplayMouseDown(Press(mbLeft, 0, 0));
  tools.DisplayMouseMove(Drag(100, 0));
  tools.DisplayMouseUp(Press(mbLeft, 100, 0));
  EXPECT_DOUBLE_EQ(host.dataset->Magn, 4.6) << "cancelled";
  EXPECT_EQ(refreshes.count, refreshed);
  // The counter is a local object, so the pointer to it must not stay installed after the test.
  InstallMainServices(nullptr);
}

TEST(RulerTools, ProtractorMeasuresBetweenTwoArms)
{
  TFakeToolHost host;
  TTools2D tools(host);
  tools.Selection.Select(toolAngle);
  tools.DisplayMouseDown(Press(mbLeft, 0, 0));
  tools.DisplayMouseMove(Drag(100, 0));
  tools.DisplayMouseUp(Press(mbLeft, 100, 0));
  // The first drag only lays down an arm and posts nothing; the second measures against it, posts
  // the angle and clears it.
  ASSERT_TRUE(tools.ProtractorArm1);
  EXPECT_TRUE(host.console.empty());
  tools.DisplayMouseDown(Press(mbLeft, 0, 0));
  tools.DisplayMouseMove(Drag(0, 100));
  EXPECT_EQ(host.status[0], " angle: 90.0\u00b0 supplemental: 90.0\u00b0");
  tools.DisplayMouseUp(Press(mbLeft, 0, 100));
  EXPECT_FALSE(tools.ProtractorArm1);
  EXPECT_EQ(host.console.size(), 1u);

  // A first arm left when another tool is chosen is freed.
  tools.DisplayMouseDown(Press(mbLeft, 0, 0));
  // A press and release without a move is enough to leave a first arm.
  tools.DisplayMouseUp(Press(mbLeft, 10, 0));
  ASSERT_TRUE(tools.ProtractorArm1);
  // Only the rule is asked here, no tool is switched: the ruler gives the arm up, while zooming
  // between the two drags keeps it.
  EXPECT_TRUE(TToolSelection::FreesProtractorArm(toolRuler));
  EXPECT_FALSE(TToolSelection::FreesProtractorArm(toolZoom));
}

TEST(RulerTools, ProtractorArmStaysHalfAMillimetreWideWhenTheZoomChanges)
{
  TFakeToolHost host;
  TTools2D tools(host);
  tools.Selection.Select(toolAngle);
  tools.DisplayMouseDown(Press(mbLeft, 0, 0));
  ASSERT_TRUE(tools.ProtractorArm1);
  // 5000 / zoom data units times the canvas scale: 0.5 mm at 100 %, 0.25 mm at 200 %.
  EXPECT_FLOAT_EQ(tools.ProtractorArm1->grInfo.penWidth, 5.0f * float(CanvasUnitScale));
  // 1000 stands for 100 %, so the width falls from 5000 / 1000 = 5 to 5000 / 2000 = 2.5 units. It
  // is checked after the next mouse move, which brings the arm up to date.
  host.zoom = 2000;
  tools.DisplayMouseMove(Drag(100, 0));
  EXPECT_FLOAT_EQ(tools.ProtractorArm1->grInfo.penWidth, 2.5f * float(CanvasUnitScale));
}
