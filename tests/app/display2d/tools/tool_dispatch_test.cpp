/*
 * Checks which tool, cursor and help text TToolSelection yields, then how TTools2D routes mouse
 * events to tools, menus and the status bar. The selection tests run tables of cases through one
 * TToolSelection. Each dispatch test puts a TTools2D on a fresh TFakeToolHost, sends it events
 * built by Press and Drag, and compares what the host recorded. State carries over between the
 * steps of a test, so their order matters.
 */
#include <gtest/gtest.h>

#include "app/display2d/tools/tool_selection.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "tools_fixture.h"

// Choosing the tool already in use gives toolOrbit, except that toolNone over toolNone stays
// toolNone. In the last case isAction is false, and the differing tag still ends in toolOrbit.
TEST(ToolSelection, SelectingTheCurrentToolAgainReturnsToOrbit)
{
  TToolSelection s;
  struct Case {
    uint8_t current;
    int32_t tag;
    bool isAction;
    uint8_t chosen;
  };
  const Case cases[] = {
      {toolOrbit, toolRuler, true, toolRuler},
      {toolRuler, toolRuler, true, toolOrbit},
      {toolNone, toolNone, true, toolNone},
      {toolRuler, toolTranslate, false, toolOrbit},
  };
  for (const Case& c : cases) {
    s.Tool2D = c.current;
    // The cast to int makes the tool print as a number; a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(s.ToolFor(c.tag, c.isAction), c.chosen) << int(c.current) << " " << c.tag;
  }
}

TEST(ToolSelection, CursorsHelpTextsAndTheRuler)
{
  TToolSelection s;
  struct Case {
    uint8_t tool;
    int32_t cursor2D, cursor3D;
  };
  const Case cases[] = {
      {toolZoom, crZoom, crZoomGL},
      {toolRotate, crRotate, crRotate},
      {toolRotCenter, crRotationPt, 0},
      {toolRuler, crRuler, crRuler},
      {toolAngle, crAngle, 0},
      {toolDig, crDigitizer, crDigitizer},
      {toolMagn, crRuler, 0},
      {toolPageT, crHand, 0},
      {toolOrbit, crHand, crOrbit3D},
      {toolTarget3D, 0, crRotationPt},
      {toolVolAreaSelect, 0, crAreaOutline},
      {toolCutLine, 0, crKnife},
  };
  for (const Case& c : cases) {
    const TToolLook look = s.Select(c.tool);
    EXPECT_EQ(look.cursor2D, c.cursor2D) << int(c.tool);
    EXPECT_EQ(look.cursor3D, c.cursor3D) << int(c.tool);
    EXPECT_EQ(s.Cursor2D(), c.cursor2D) << int(c.tool);
  }
  for (int32_t constraint : {0, 1, 2, 3}) {
    s.TranslateConstraint = constraint;
    const int32_t expected[] = {crMover, crMoverH, crMoverV, crMoverZ};
    EXPECT_EQ(s.Select(toolTranslate).cursor2D, expected[constraint]);
  }
  // The loop leaves toolTranslate selected, and Cursor2D reads the constraint anew at this call. A
  // value outside 0 to 3 gives crRotate without another Select.
  s.TranslateConstraint = 7;
  EXPECT_EQ(s.Cursor2D(), crRotate);

  EXPECT_EQ(s.Select(toolRuler).help2D, "|[Right-click]: Change measurement label position.");
  EXPECT_TRUE(s.Select(toolVolAdaptiveThreshold).help2D.empty());
  EXPECT_NE(s.Select(toolLabelBrush, true).help3D, s.Select(toolLabelBrush, false).help3D);
}

TEST(MouseDispatch, TheButtonThatStartsAGestureOwnsIt)
{
  TFakeToolHost host;
  TTools2D tools(host);
  tools.Selection.Select(toolZoom);
  // The middle button pans with every tool; the left button is ignored meanwhile.
  tools.DisplayMouseDown(Press(mbMiddle, 10, 10));
  tools.DisplayMouseDown(Press(mbLeft, 10, 10, {.middle = true}));
  tools.DisplayMouseUp(Press(mbLeft, 10, 10, {.middle = true}));
  tools.DisplayMouseUp(Press(mbMiddle, 10, 10));
  // Zoom is selected, yet both entries are orbit calls; the left press and release in between
  // added none.
  EXPECT_EQ(host.toolCalls, (std::vector<std::string>{"orbit0", "orbit2"}));
  // The Zoom tool receives the right button (it zooms out) and opens no menu.
  host.toolCalls.clear();
  tools.DisplayMouseDown(Press(mbRight, 10, 10));
  tools.DisplayMouseUp(Press(mbRight, 10, 10));
  EXPECT_EQ(host.toolCalls, (std::vector<std::string>{"zoom0", "zoom2"}));
  EXPECT_TRUE(host.menus.empty());
  EXPECT_EQ(tools.GestureButton, 0);

  // The ruler's right-button release is ignored: the gesture stays until the next
  // accepted release.
  tools.Selection.Select(toolRuler);
  tools.DisplayMouseDown(Press(mbRight, 10, 10));
  tools.DisplayMouseUp(Press(mbRight, 10, 10));
  // 3 marks a gesture begun by the right button, 0 means that none is running.
  EXPECT_EQ(tools.GestureButton, 3);
  tools.DisplayMouseUp(Press(mbLeft, 10, 10));
  EXPECT_EQ(tools.GestureButton, 0);

  // Page Translate takes no right click.
  tools.Selection.Select(toolPageT);
  const int32_t draws = host.draws;
  tools.DisplayMouseDown(Press(mbRight, 10, 10));
  EXPECT_EQ(host.draws, draws);
  EXPECT_TRUE(host.menus.empty());
}

TEST(MouseDispatch, RightClickMenuListsTheAreasUnderTheMouse)
{
  TFakeToolHost host;
  TTools2D tools(host);
  tools.Selection.Select(toolTranslate);
  tools.DisplayMouseDown(Press(mbRight, 100, 100, {.shift = true}));
  tools.DisplayMouseDown(Press(mbRight, 300, 100));
  // No area lies at (700, 500), and the menu still opens, with an empty list.
  tools.DisplayMouseDown(Press(mbRight, 700, 500));
  EXPECT_EQ(host.menus,
            (std::vector<std::string>{"100,100 shift Front", "300,100 Back", "700,500"}));

  // With false the clicked area replaces the current ones, with true it joins them: Back, then
  // Back and Front, then Front alone.
  tools.MenuRightToolAreaClick("Back", false);
  tools.MenuRightToolAreaClick("Front", true);
  EXPECT_EQ(host.dataset->currentArea.size(), 2u);
  EXPECT_EQ(host.status[1], host.dataset->CurrentAreaName());
  tools.MenuRightToolAreaClick("Front", false);
  EXPECT_EQ(host.dataset->currentArea,
            (std::vector<TXRayElement*>{host.type->FindElement("Front", xrArea)}));

  // A right click while the left button drags redraws and opens no menu.
  tools.Selection.Select(toolChooser);
  const int32_t draws = host.draws;
  tools.DisplayMouseDown(Press(mbRight, 100, 100, {.left = true}));
  EXPECT_EQ(host.menus.size(), 3u);
  EXPECT_EQ(host.draws, draws + 1);
}

TEST(MouseDispatch, StatusBarShowsThePositionInMillimetres)
{
  TFakeToolHost host;
  TTools2D tools(host);
  // Empty braces override Drag's default of a held left button, so this is a plain hover. Ten data
  // units make a millimetre: 123 becomes 12.3 and -40 becomes -4.0.
  tools.DisplayMouseMove(Drag(123, -40, {}));
  EXPECT_EQ(host.status[3], " x: 12.3  y: -4.0");
}

TEST(MouseDispatch, SelectMoveDragsAPointMarker)
{
  TFakeToolHost host;
  TTools2D tools(host);
  tools.Selection.Select(toolChooser);
  host.dataset->currentArea = {host.type->FindElement("Back", xrArea)};
  // currentArea was assigned directly, so the markers are brought up to date by hand before the
  // hover looks for one.
  host.dataset->UpdateMarkers();
  tools.DisplayMouseMove(Drag(300, 100, {}));
  EXPECT_EQ(tools.ChooserMode, 4);
  EXPECT_EQ(host.status[1], "B");
  tools.DisplayMouseDown(Press(mbLeft, 300, 100));
  tools.DisplayMouseMove(Drag(320, 130));
  tools.DisplayMouseUp(Press(mbLeft, 320, 130));
  EXPECT_DOUBLE_EQ(host.Point(1).x, 320);
  EXPECT_DOUBLE_EQ(host.Point(1).y, 130);
  // The press, move and release together leave one undo entry.
  EXPECT_EQ(host.dataset->TotalUndo.size(), 1u);
}
