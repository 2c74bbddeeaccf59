// The image layer on the display's pixels (needs OpenGL: run under xvfb-run -a): images
// at true scale from their resolution, mirrored placement, flicker, hidden patients,
// and the reuse of the rendered layer during a drag.

#include "app/display2d/image_layer.h"

#include <cmath>
#include <numbers>

#include "app/settings/settings_values.h"
#include "display_fixture.h"
#include "document/patient/patient.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "platform/gl/gl_surfaces.h"
#include "render/gl_contexts.h"
#include "support/box_soup.h"
#include "ui/digitize/edge_search.h"
#include "volume/slices/vol_slice.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
// 300 dots per inch: 25.4 / 300 mm, in data units of 0.1 mm.
constexpr double k300Dpi = 254.0 / 300.0;

class ImageDisplay : public DisplayTest {
protected:
  void SetUp() override
  {
    DisplayTest::SetUp();
    dc_ = GLCreateOffscreenSurface(1, 1);
    ASSERT_NE(dc_, nullptr) << "run under xvfb-run -a";
    std::string error;
    rc_ = GLCreateContext(dc_, TGLContextRequest{3, 3, true}, nullptr, error);
    ASSERT_NE(rc_, nullptr) << error;
    display->SetRenderingContext(dc_, rc_);
  }
  void TearDown() override
  {
    DisplayTest::TearDown();  // the display frees its frame buffer in the context
    if (rc_) GLDestroyContext(rc_);
    GLFreeSurface(dc_);
  }
  // A white image of w x h pixels of the given size (data units) with its top-left
  // corner at (x, y) and black rows y0..y1 over columns x0..x1; mirrored left to right.
  TRawImage& Image(TQXPatient& patient, int w, int h, double pixelSize, double x, double y,
                   std::array<int, 4> black, bool mirrored = false)
  {
    auto image = std::make_unique<TRawImage>();
    image->RI_bitmap = Bitmap(w, h, 0xFFFFFFFFu);
    for (int r = black[1]; r <= black[3]; ++r)
      for (int c = black[0]; c <= black[2]; ++c) image->RI_bitmap.SetPixel(c, r, kBlack);
    image->PrepareTexture();
    image->CalculateBoundingCoords();
    image->theMatrix = MatrixIdentity4x4D();
    image->theMatrix[0] = mirrored ? -pixelSize : pixelSize;
    image->theMatrix[5] = pixelSize;
    image->theMatrix[12] = mirrored ? x + w * pixelSize : x;
    image->theMatrix[13] = y;
    TRawImage& result = *image;
    patient.InsertChildLastPos(std::move(image));
    return result;
  }

  HDC dc_ = nullptr;
  HGLRC rc_ = nullptr;
};

TEST_F(ImageDisplay, ALineOf1181PixelsAt300DpiIs100Millimetres)
{
  // Black rows 2..5 of the image: data 101.7 .. 105.1, pixel row 41 at 100 %.
  TQXPatient& patient = Patient();
  Image(patient, 1181, 40, k300Dpi, 100, 100, {0, 2, 1180, 5});
  patients.SetSelected(&patient, nullptr);
  struct Case {
    int32_t zoom;
    int row, first, length;
  };
  // 100 mm is 400 pixels at 100 % and 200 at 50 %.
  for (const Case& c : {Case{1000, 41, 40, 400}, Case{500, 20, 20, 200}}) {
    display->ZoomCenterInDisplay(c.zoom, 0, 0);
    display->Draw2DDisplay();
    const auto [first, last] = RunAround(c.first + c.length / 2, c.row);
    EXPECT_NEAR(first, c.first, 1) << c.zoom;
    EXPECT_NEAR(last - first + 1, c.length, 1) << c.zoom;
    EXPECT_EQ(Px(c.first + c.length / 2, c.row), kBlack) << c.zoom;
  }
  // Upright: the rows near the image's bottom edge stay white.
  display->ZoomCenterInDisplay(1000, 0, 0);
  display->Draw2DDisplay();
  EXPECT_EQ(InkInRow(52, 0, 600), 0);
}

TEST_F(ImageDisplay, MirroredImageShowsItsLeftColumnsOnTheRight)
{
  // 100 x 100 pixels of 1 mm at (10 mm, 10 mm): 400 x 400 display pixels at 40 .. 440;
  // its first ten columns black.
  TQXPatient& patient = Patient();
  for (const bool mirrored : {false, true}) {
    TRawImage& image = Image(patient, 100, 100, 10, 100, 100, {0, 0, 9, 99}, mirrored);
    patients.SetSelected(&patient, &image);
    display->Draw2DDisplay();
    EXPECT_EQ(Px(60, 240) == kBlack, !mirrored);
    EXPECT_EQ(Px(420, 240) == kBlack, mirrored);
    patient.DeleteChildbyRef(&image);
  }
}

TEST_F(ImageDisplay, FlickerAndHiddenPatientsRemoveImages)
{
  // Two black images, the selected one at 10 mm, the other at 60 mm.
  TQXPatient& patient = Patient();
  TRawImage& selected = Image(patient, 10, 10, 10, 100, 100, {0, 0, 9, 9});
  Image(patient, 10, 10, 10, 600, 100, {0, 0, 9, 9});
  patients.SetSelected(&patient, &selected);
  struct Case {
    const char* what;
    bool flicker, phase, visible;
    bool selectedShown, otherShown;
  };
  for (const Case& c : {Case{"no flicker", false, false, true, true, true},
                        Case{"flicker, phase off", true, false, true, false, true},
                        Case{"flicker, phase on", true, true, true, true, true},
                        Case{"patient hidden", false, false, false, false, false}}) {
    FlickerOn = c.flicker;
    FlickerPhase = c.phase;
    patient.Visible = c.visible;
    display->DrawDisplay();
    display->Draw2DDisplay();
    EXPECT_EQ(Px(60, 60) == kBlack, c.selectedShown) << c.what;
    EXPECT_EQ(Px(260, 60) == kBlack, c.otherShown) << c.what;
  }
  FlickerOn = FlickerPhase = false;
}

// The checkerboard leaves out every other cell of the selected image alone: ten periods
// across the viewport, so cells of a twentieth of its width, half of them shown.
TEST_F(ImageDisplay, CheckerboardShowsTheSelectedImageInSquares)
{
  TQXPatient& patient = Patient();
  TRawImage& selected = Image(patient, 200, 10, 10, 0, 0, {0, 0, 199, 9});
  Image(patient, 200, 10, 10, 0, 150, {0, 0, 199, 9});
  patients.SetSelected(&patient, &selected);
  CheckerOn = true;
  display->DrawDisplay();
  display->Draw2DDisplay();
  CheckerOn = false;
  const int w = display->DisplayBitmap().Width();
  const double period = w / 10.0;
  const auto at = [&](double periods) { return int(std::lround(periods * period)); };
  EXPECT_NEAR(InkInRow(20, 0, w - 1), w / 2, 2);
  EXPECT_NE(Px(at(0.25), 20), Px(at(0.75), 20));
  EXPECT_EQ(Px(at(0.25), 20), Px(at(1.25), 20));
  EXPECT_EQ(Px(at(0.75), 20), Px(at(9.75), 20));
  EXPECT_EQ(InkInRow(80, 0, w - 1), w) << "the other image stays whole";
}

TEST_F(ImageDisplay, DragReusesTheLayerUntilTheViewOrAnImageMoves)
{
  TQXPatient& patient = Patient();
  TRawImage& image = Image(patient, 10, 10, 10, 100, 100, {0, 0, 9, 9});
  patients.SetSelected(&patient, &image);
  TImageLayer& layer = display->ImageLayer();
  const auto frame = [&] {
    display->DrawDisplay();
    display->Draw2DDisplay();
    return layer.RenderCount();
  };
  const int32_t start = frame();
  EXPECT_EQ(frame(), start + 1);  // a redraw outside a drag renders the images again
  display->ToolState.toolDragging = true;
  EXPECT_EQ(frame(), start + 1);
  EXPECT_EQ(frame(), start + 1);
  EXPECT_EQ(Px(60, 60), kBlack);  // the copied layer
  image.theMatrix[12] = 200;  // the image moves with the drag
  EXPECT_EQ(frame(), start + 2);
  EXPECT_EQ(Px(60, 60), DisplayTest::kWhite);
  display->PanDisplay(-40, 0);  // so does the view
  EXPECT_EQ(frame(), start + 3);
  display->ToolState.toolDragging = false;
}

TEST_F(ImageDisplay, ChangedPixelsShowAtTheNextRedraw)
{
  // New pixels in the same texture stream (same size, same memory), then the program's
  // redraw: the kept texture must not be shown. A view change alone keeps it.
  TQXPatient& patient = Patient();
  TRawImage& image = Image(patient, 10, 10, 10, 100, 100, {0, 0, 9, 9});
  patients.SetSelected(&patient, &image);
  display->Draw2DDisplay();
  ASSERT_EQ(Px(60, 60), kBlack);
  const void* texels = image.aMS.Memory();
  image.RI_bitmap.Fill(0xFFFF0000u);
  image.PrepareTexture();
  ASSERT_EQ(image.aMS.Memory(), texels);
  display->DrawDisplay();
  display->Draw2DDisplay();
  EXPECT_EQ(Px(60, 60), 0xFFFF0000u);
  display->PanDisplay(0, 0);
  display->ZoomCenterInDisplay(1000, 0, 0);
  display->Draw2DDisplay();
  EXPECT_EQ(Px(60, 60), 0xFFFF0000u);
}

TEST_F(ImageDisplay, EdgeLockPictureAboutAPoint)
{
  // A 20 x 20 image of 1-unit pixels at the origin, its left half black; another, all
  // white, over it as the reference image.
  TQXPatient& patient = Patient();
  TRawImage& halves = Image(patient, 20, 20, 1, 0, 0, {0, 0, 9, 19});
  TRawImage& white = Image(patient, 20, 20, 1, 0, 0, {0, 0, -1, -1});
  patients.SetSelected(&patient, &halves);
  patients.ReferenceObject = &white;
  constexpr uint32_t kRed = 0xFFFF0000u;
  struct Case {
    const char* what;
    double angle;
    bool drawAll, withCurrent, visible;
    bool drawn;
    uint32_t left, right;
  };
  for (const Case& c : {Case{"upright", 0, false, true, true, true, kBlack, kWhite},
                        Case{"half a turn", 180, false, true, true, true, kWhite, kBlack},
                        Case{"reference only", 0, false, false, true, true, kWhite, kWhite},
                        Case{"patient hidden", 0, true, true, false, false, kRed, kRed}}) {
    patient.Visible = c.visible;
    white.SetVisible(c.what == std::string("reference only"));
    Bitmap target(20, 20, kRed);
    EXPECT_EQ(
        display->DrawBitmapsForEdgelock(target, 10, 10, 20, 20, c.angle, c.drawAll, c.withCurrent),
        c.drawn)
        << c.what;
    EXPECT_EQ(target.Pixel(4, 10), c.left) << c.what;
    EXPECT_EQ(target.Pixel(15, 10), c.right) << c.what;
  }
  // The comparison modes are for the eye: flicker in its hidden phase and the
  // checkerboard leave the picture the edge search samples whole.
  patient.Visible = true;
  white.SetVisible(false);
  FlickerOn = CheckerOn = true;
  FlickerPhase = false;
  Bitmap target(20, 20, kRed);
  const bool drawn = display->DrawBitmapsForEdgelock(target, 10, 10, 20, 20, 0, false, true);
  FlickerOn = CheckerOn = false;
  ASSERT_TRUE(drawn);
  int black = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 10; ++x) black += target.Pixel(x, y) == kBlack;
  EXPECT_EQ(black, 200);
}

// The edge search along lines turned either way across a horizontal step edge: rows 0
// to 99 of an image of 1-unit pixels black, the rest white, so the edge is the line
// y = 100. A line through (x, y) at angle a meets it at t = (100 - y) / sin a; the point
// locked onto lies there within a sample (0.4 units for a half-length of 20).
TEST_F(ImageDisplay, EdgeSearchAlongATurnedLineLocksOntoTheEdge)
{
  TQXPatient& patient = Patient();
  TRawImage& step = Image(patient, 200, 200, 1, 0, 0, {0, 0, 199, 99});
  patients.SetSelected(&patient, &step);
  const TStripSampler sampler = [this](Bitmap& strip, double x, double y, double w, double h,
                                       double angle) {
    return display->DrawBitmapsForEdgelock(strip, x, y, w, h, angle, true, true);
  };
  constexpr double e = 20, sample = 2 * e / EdgeLockSamples;
  struct Case {
    double degrees, x, y;
  };
  for (const Case& c : {Case{30, 100, 97}, Case{135, 100, 97}, Case{30, 100, 104},
                        Case{-60, 90, 103}, Case{135, 80, 108}}) {
    const double a = c.degrees * std::numbers::pi / 180;
    const TLineEdge edge = SearchEdgeAlongLine(sampler, c.x, c.y, e, a, {});
    ASSERT_TRUE(edge.lock.found) << c.degrees;
    const double t = (100 - c.y) / std::sin(a);
    EXPECT_NEAR(edge.x, c.x + t * std::cos(a), sample) << c.degrees << " at " << c.x;
    EXPECT_NEAR(edge.y, 100, sample) << c.degrees << " at " << c.x;
  }
  // A line that stays on one side of the edge finds nothing and keeps its point.
  const TLineEdge none = SearchEdgeAlongLine(sampler, 100, 60, e, std::numbers::pi / 6, {});
  EXPECT_FALSE(none.lock.found);
  EXPECT_EQ(none.x, 100);
  EXPECT_EQ(none.y, 60);
}

TEST_F(DisplayTest, WithoutOpenGLTheImagesAreLeftOutAndTheRestIsDrawn)
{
  TQXPatient& patient = Patient();
  auto image = std::make_unique<TRawImage>();
  image->RI_bitmap = Bitmap(10, 10, kBlack);
  image->PrepareTexture();
  image->CalculateBoundingCoords();
  patient.InsertChildLastPos(std::move(image));
  ViewSettings.viewGrid = true;
  display->Draw2DDisplay();
  EXPECT_EQ(Px(2, 2), kWhite);
  EXPECT_GT(InkInRow(2, 0, 300), 0);  // the grid's vertical lines
  ViewSettings = TViewSettings();
}

}  // namespace

namespace {

// A visible slice draws its picture under the images, sampled at every frame: here the
// outline where its plane Z cuts an attached box (600 x 400 units about the path), in the
// box's red, hidden where an image covers it; a hidden slice draws nothing.
TEST_F(ImageDisplay, VisibleSlicesDrawTheirCutsUnderTheImagesAtEveryFrame)
{
  TQXPatient& patient = Patient();
  Image(patient, 100, 100, 1, 0, 0, {0, 0, -1, -1});
  auto mesh = std::make_unique<TMeshSurface>();
  ASSERT_TRUE(mesh->CreateFromTriSoup(BoxSoup({-300, -200, -100}, {300, 200, 100})));
  mesh->SetColor({0, 0, 255});
  auto slice = std::make_unique<TVolSlice>();
  slice->AddAttached(mesh.get());
  TVolSlice* s = slice.get();
  patient.InsertChildLastPos(std::move(mesh));
  patient.InsertChildLastPos(std::move(slice));
  patients.SetSelected(&patient, nullptr);
  auto reds = [this] {
    display->Draw2DDisplay();
    const Bitmap& b = display->DisplayBitmap();
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) n += (b.Pixel(x, y) & 0xFFFFFFu) == 0xFF0000u;
    return n;
  };
  display->ZoomCenterInDisplay(1000, 0, 0);
  EXPECT_GT(reds(), 100) << "the box's cut";
  const int32_t rendered = display->ImageLayer().RenderCount();
  reds();
  EXPECT_GT(display->ImageLayer().RenderCount(), rendered) << "a frame with a slice is drawn anew";
  Image(patient, 20, 20, 50, -500, -500, {0, 0, -1, -1});
  EXPECT_EQ(reds(), 0) << "an image covering the slice lies over it";
  s->SetVisible(false);
  EXPECT_EQ(reds(), 0);
}

}  // namespace
