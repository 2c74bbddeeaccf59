// Widget defaults, control-point editing, cursors and the drag rules.
#include "volume/render/transfer_widget.h"

#include <gtest/gtest.h>

#include "transfer_widget_of_kind.h"

namespace {

// One complete mouse drag: the subpart under the cursor chooses the drag mode, then the widget
// moves by dx, dy table cells. Successive calls on the same widget add up, since each starts from
// where the last one left it.
void Drag(TTransferWidget& w, int32_t subpart, int32_t dx, int32_t dy)
{
  w.SetDragMode(subpart);
  w.Drag(dx, dy);
}

}  // namespace

TEST(TransferWidget, NewWidgetIsTheDefaultBox)
{
  const TTransferWidget w;
  EXPECT_EQ(w.kind, twtBoxHorz);
  EXPECT_EQ(w.origin.x, 87);
  EXPECT_EQ(w.origin.y, 0);
  EXPECT_EQ(w.width, 80);
  EXPECT_EQ(w.height, 100);
  EXPECT_FLOAT_EQ(w.transparency, 0.5f);
  EXPECT_FLOAT_EQ(w.aux[0], 0.2f);
  EXPECT_FLOAT_EQ(w.aux[1], 0.8f);
  EXPECT_EQ(w.secondColor.rgbtBlue, 0);
  EXPECT_EQ(w.secondColor.rgbtRed, 255);
  ASSERT_EQ(w.numColors, 2);
  ASSERT_EQ(w.numAlphas, 4);
  EXPECT_EQ(w.colors.size(), 2u);
  EXPECT_EQ(w.alphaPos.size(), 4u);
  EXPECT_FLOAT_EQ(w.alphaPos[3], 0.0f);
}

TEST(TransferWidget, ControlPointsOfTheMultiPointKind)
{
  TTransferWidget w = OfKind(twtOneD);
  EXPECT_FLOAT_EQ(w.transparency, 1.0f);
  // The new point lands halfway between positions 0 and 1 and copies the yellow of the first,
  // hence green 255.
  w.AddColor(1);  // after the last: between the last two, with the first one's colour
  ASSERT_EQ(w.numColors, 3);
  EXPECT_FLOAT_EQ(w.colorPos[1], 0.5f);
  EXPECT_EQ(w.colors[1].rgbtGreen, 255);
  EXPECT_EQ(w.colors.size(), 3u);
  w.DeleteColor(0);
  w.DeleteColor(2);
  EXPECT_EQ(w.numColors, 3) << "end points cannot be deleted";
  w.DeleteColor(1);
  EXPECT_EQ(w.numColors, 2);
  // With two points left, index 1 is an end point again, so the call changes nothing.
  w.DeleteColor(1);
  EXPECT_EQ(w.numColors, 2);
  // The widget starts with 4 opacity points, so 46 calls reach the limit of 50 and the other 14 do
  // nothing.
  for (int i = 0; i < 60; ++i) w.AddTrans(0);
  EXPECT_EQ(w.numAlphas, TTransferWidget::MaxControlPoints);
  EXPECT_EQ(w.alphas.size(), 50u);
  for (TTransferWidgType kind : {twtBoxHorz, twtBoxVert, twtCircularSlice}) {
    TTransferWidget other = OfKind(kind);
    other.AddColor(0);
    other.AddTrans(0);
    other.DeleteTrans(1);
    EXPECT_EQ(other.numColors, 2);
    EXPECT_EQ(other.numAlphas, 4);
  }
}

TEST(TransferWidget, CursorsAndDragModes)
{
  struct Case {
    int32_t subpart, cursor, mode;
  };
  // Subparts 1 to 14 translate to modes by a table in which 3 and 4 are crossed. Control points,
  // from 100 to 199, keep their identifier as the mode. Anything else gives mode 0, which also
  // clears the mode left by the case before it.
  const Case cases[] = {{1, crHSplit, 2},        {2, crHSplit, 3},      {3, crVSplit, 5},
                        {4, crVSplit, 4},        {5, crHandPoint, 6},   {6, crHSplit, 7},
                        {7, crSizeWE, 11},       {8, crSizeWE, 12},     {9, crSmallMover, 13},
                        {10, crSmallMover, 14},  {11, crMover, 1},      {12, crSizeWE, 15},
                        {13, crSizeWE, 16},      {14, crHandPoint, 17}, {120, crHandPoint, 120},
                        {199, crHandPoint, 199}, {0, crDefault, 0},     {15, crDefault, 0},
                        {200, crDefault, 0}};
  TTransferWidget w;
  for (const Case& c : cases) {
    EXPECT_EQ(w.Cursor(c.subpart), c.cursor) << c.subpart;
    w.SetDragMode(c.subpart);
    EXPECT_EQ(w.dragMode, c.mode) << c.subpart;
  }
  EXPECT_EQ(OfKind(twtBoxVert).Cursor(7), crSizeNS);
}

TEST(TransferWidget, DragsKeepTheBoxInside)
{
  TTransferWidget w;
  Drag(w, 11, 200, 200);  // body
  EXPECT_EQ(w.origin.x, 255 - w.width);
  EXPECT_EQ(w.origin.y, 255 - w.height);
  w = TTransferWidget();
  Drag(w, 11, -500, -3);
  EXPECT_EQ(w.origin.x, 0);
  EXPECT_EQ(w.origin.y, 0);

  w = TTransferWidget();
  // The right edge stays at 87 + 80 = 167 and the width stops at 2, so the left edge ends at 165.
  Drag(w, 1, 500, 0);  // left edge past the right one
  EXPECT_EQ(w.width, 2);
  EXPECT_EQ(w.origin.x + w.width, 167);
  w = TTransferWidget();
  Drag(w, 2, 500, 0);  // right edge
  EXPECT_EQ(w.origin.x + w.width, 255);
  Drag(w, 4, 0, 500);  // lower edge
  EXPECT_EQ(w.height, 2);
  Drag(w, 3, 0, 1000);  // upper edge
  EXPECT_EQ(w.origin.y + w.height, 255);

  w = TTransferWidget();
  // The width stands for the full opacity range: 20 of 80 cells add 0.25 to the default 0.5.
  Drag(w, 6, 20, 0);  // transparency slider along the width
  EXPECT_FLOAT_EQ(w.transparency, 0.75f);
  Drag(w, 6, 100, 0);
  EXPECT_FLOAT_EQ(w.transparency, 1.0f);
  // The second line lies at 0.8 * 80 = 64 cells, so the first stops at 63. The second is then held
  // one cell before the right edge, at 79.
  Drag(w, 7, 100, 0);  // first ramp line stops a cell before the second
  EXPECT_FLOAT_EQ(w.aux[0], 63.0f / 80);
  Drag(w, 8, 100, 0);
  EXPECT_FLOAT_EQ(w.aux[1], 79.0f / 80);
}

TEST(TransferWidget, CircularSliceDrags)
{
  TTransferWidget w = OfKind(twtCircularSlice);
  Drag(w, 11, -500, 0);
  EXPECT_EQ(w.origin.x, 69) << "outer arc's start reaches x = 0: 70 sin 80 rounded";
  // The end angle, -80 + 160 = 80, stays in place while the start moves, so the sweep shrinks to 0
  // and does not turn negative. Dragging the end afterwards stops at 90.
  Drag(w, 12, 500, 0);  // start angle past the end angle
  EXPECT_FLOAT_EQ(w.aux[2], 80);
  EXPECT_FLOAT_EQ(w.aux[3], 0);
  Drag(w, 13, 500, 0);
  EXPECT_FLOAT_EQ(w.aux[2] + w.aux[3], 90);
  Drag(w, 9, 0, 500);  // inner radius stays half a cell inside the outer
  EXPECT_FLOAT_EQ(w.aux[0], 69.5f);
  Drag(w, 10, -500, 0);
  EXPECT_GE(w.aux[1], w.aux[0] + 0.5f);
}

TEST(TransferWidget, ControlPointDrags)
{
  TTransferWidget w = OfKind(twtOneD);
  Drag(w, 100, 30, 0);  // first colour point: fixed
  EXPECT_FLOAT_EQ(w.colorPos[0], 0);
  // Colour points are numbered from 100 and opacity points from 150. For a height of 100, the full
  // opacity range is 80 cells, so 80 cells up takes the first point from 0 to 1.
  Drag(w, 150, 30, 80);  // first opacity point: value only, 0.8 * height cells is 0..1
  EXPECT_FLOAT_EQ(w.alphaPos[0], 0);
  EXPECT_FLOAT_EQ(w.alphas[0], 1);
  Drag(w, 151, 500, -1000);
  EXPECT_FLOAT_EQ(w.alphaPos[1], 63.0f / 80) << "one cell before its neighbour";
  EXPECT_FLOAT_EQ(w.alphas[1], 0);
}
