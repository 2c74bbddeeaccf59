// Transfer widgets drawn over a 256 x 256 histogram pane: in the picking pass the colour
// under a point names the widget and the part there, later parts and widgets win, and
// the outline-only fill keeps its pick code while it hardly shows.
#include <gtest/gtest.h>

#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "volume/render/transfer_widget.h"
#include "volume/render_gl/volume_gl_fixture.h"

namespace {

void PaneView()
{
  ModelViewStack->LoadIdentity();
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(0, 256, 0, 256, -1000, 1000);
  glDisable(GL_DEPTH_TEST);
}

int32_t PickAt(const std::vector<TRGBAPixel>& pixels, int x, int y)
{
  const TRGBAPixel& p = pixels[size_t(y) * 256 + size_t(x)];
  return p[0] + 256 * p[1] + 65536 * p[2];
}

TTransferWidget Box(int32_t index)
{
  TTransferWidget w;
  w.index = index;
  w.origin = {50, 60};
  w.width = 100;
  w.height = 80;
  w.aux[0] = 0.25f;
  w.aux[1] = 0.75f;
  w.transparency = 0.5f;
  w.selected = true;  // lines 3 cells wide: the pixel on a line's centre is inside it
  return w;
}

}  // namespace

TEST_F(VolumeGLTest, PickingNamesTheWidgetAndItsPart)
{
  MakeTarget(256, 256);
  PaneView();
  TDrawPassScope pass;
  pass->PickingPass = true;
  const TTransferWidget box = Box(1);
  box.Draw();
  auto pixels = ReadTarget();
  struct Case {
    const char* what;
    int x, y, code;
  };
  const Case cases[] = {
      {"nothing", 10, 10, 0},
      {"body", 100, 100, 256 + 11},
      {"first ramp line at x = 75", 75, 100, 256 + 7},
      {"second ramp line at x = 125", 125, 100, 256 + 8},
      {"left edge", 50, 100, 256 + 1},
      {"right edge", 150, 100, 256 + 2},
      {"upper edge", 100, 140, 256 + 3},
      {"lower edge", 70, 60, 256 + 4},
      {"first colour swatch, upper left", 51, 141, 256 + 5},
      {"second colour swatch, upper right", 149, 141, 256 + 14},
      {"transparency handle at half the width", 100, 61, 256 + 6},
  };
  for (const Case& c : cases) EXPECT_EQ(PickAt(pixels, c.x, c.y), c.code) << c.what;

  // A later widget covers the earlier one where they overlap.
  TTransferWidget later = Box(2);
  later.origin = {90, 20};
  later.Draw();
  pixels = ReadTarget();
  EXPECT_EQ(PickAt(pixels, 110, 90), 512 + 11);
  EXPECT_EQ(PickAt(pixels, 60, 90), 256 + 11);

  // Circular slice about (128, 30): inner radius 50, outer 70, from -80 to +80 degrees.
  glClear(GL_COLOR_BUFFER_BIT);
  TTransferWidget slice;
  slice.kind = twtCircularSlice;
  slice.IniToDefaults();
  slice.index = 3;
  slice.origin = {128, 30};
  slice.transparency = 0.5f;
  slice.Draw();
  pixels = ReadTarget();
  EXPECT_EQ(PickAt(pixels, 128, 30 + 60), 3 * 256 + 11) << "inside the sector";
  EXPECT_EQ(PickAt(pixels, 128, 30 + 20), 0) << "inside the inner radius";
  EXPECT_EQ(PickAt(pixels, 128, 30 + 50), 3 * 256 + 6) << "transparency handle halfway on the inner arc";
}

TEST_F(VolumeGLTest, OutlineOnlyFillHardlyShows)
{
  MakeTarget(256, 256);
  PaneView();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  TTransferWidget box = Box(0);
  box.color = {255, 255, 255};
  box.secondColor = {255, 255, 255};
  box.transparency = 1;
  box.Draw();
  auto pixels = ReadTarget();
  const TRGBAPixel filled = pixels[size_t(100) * 256 + 100];
  EXPECT_GT(filled[0], 60) << "fill alpha 0.5 x 255";
  glClear(GL_COLOR_BUFFER_BIT);
  box.drawOutlineOnly = true;
  box.Draw();
  pixels = ReadTarget();
  EXPECT_LE(pixels[size_t(100) * 256 + 100][0], 20) << "alpha 1 of 255";
  EXPECT_EQ(pixels[size_t(100) * 256 + 50][2], 255) << "the blue left edge stays";
  glDisable(GL_BLEND);
}

// The other kinds' parts: a vertical box ramps along y, a multi-point widget picks its
// opacity and colour points but not its curve or guide lines, and a circular slice picks
// its radial edges and radius handles (the end edge wins when the extent is 0).
TEST_F(VolumeGLTest, EachKindPicksItsOwnParts)
{
  MakeTarget(256, 256);
  PaneView();
  TDrawPassScope pass;
  pass->PickingPass = true;
  struct Case {
    const char* what;
    int x, y, code;
  };
  auto check = [this](const TTransferWidget& widget, std::initializer_list<Case> cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    widget.Draw();
    const auto pixels = ReadTarget();
    for (const Case& c : cases) EXPECT_EQ(PickAt(pixels, c.x, c.y), c.code) << c.what;
  };

  TTransferWidget vertical = Box(1);
  vertical.kind = twtBoxVert;
  check(vertical, {{"first ramp line at y = 80", 100, 80, 256 + 7},
                   {"second ramp line at y = 120", 100, 120, 256 + 8},
                   {"body between them", 100, 100, 256 + 11},
                   {"transparency handle on the lower edge", 100, 61, 256 + 6}});

  // Opacity 0 lies at 10 % of the height, opacity 1 at 90 %: rows 48.5 and 212.5.
  TTransferWidget points;
  points.kind = twtOneD;
  points.IniToDefaults();
  points.index = 2;
  points.origin = {28, 28};
  points.width = 200;
  points.height = 205;
  points.selected = true;
  check(points, {{"first opacity point", 28, 48, 512 + 150},
                 {"second opacity point, 20 % along", 68, 212, 512 + 151},
                 {"third opacity point, 80 % along", 188, 212, 512 + 152},
                 {"last opacity point", 227, 48, 512 + 153},
                 {"first colour point on the upper edge", 28, 232, 512 + 100},
                 {"second colour point", 227, 232, 512 + 101},
                 {"the opacity curve hits nothing", 128, 212, 0},
                 {"body below the curve", 128, 150, 512 + 11},
                 {"left edge", 28, 150, 512 + 1}});
  glClear(GL_COLOR_BUFFER_BIT);
  points.Draw();
  const auto pixels = ReadTarget();
  int guide = 0;
  for (int x = 60; x < 200; ++x) guide += PickAt(pixels, x, 48) == 0;
  EXPECT_GT(guide, 0) << "the dashed guide line at opacity 0 carries a code";

  // About (128, 30), radii 50 and 70, from -80 to +80 degrees from the gradient axis.
  TTransferWidget slice;
  slice.kind = twtCircularSlice;
  slice.IniToDefaults();
  slice.index = 3;
  slice.origin = {128, 30};
  slice.selected = true;
  check(slice, {{"start edge at radius 60", 68, 40, 768 + 12},
                {"end edge at radius 60", 187, 40, 768 + 13},
                {"inner radius handle at the end angle", 177, 38, 768 + 9},
                {"outer radius handle at the end angle", 196, 42, 768 + 10},
                {"colour handle at the outer start", 59, 42, 768 + 5}});
  slice.aux[3] = 0;
  check(slice, {{"coinciding edges: the end edge", 68, 40, 768 + 13}});
}
