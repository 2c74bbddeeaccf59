// The 2D picture checked on its pixels: tracings at true millimetre scale, the order of
// patients and datasets, the rotation centre, the grid and the page outlines. The
// fixture's monitor has 4 pixels per millimetre, so 1 mm is 4 pixels at 100 %.

#include "app/display2d/display_painting.h"

#include <QApplication>

#include "app/display2d/display_canvas.h"
#include "app/display2d/page_layout.h"
#include "app/settings/settings_values.h"
#include "display_fixture.h"
#include "document/patient/patient.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

// The pure colour a pixel is nearest to, each channel 0 or 255 (anti-aliasing leaves a
// few levels off), or 1 when some channel lies midway.
uint32_t Pure(uint32_t px)
{
  uint32_t pure = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t v = (px >> shift) & 0xFF;
    if (v > 0xE0)
      pure |= 0xFFu << shift;
    else if (v >= 0x20)
      return 1;
  }
  return pure;
}

// Runs of columns with ink anywhere in rows y0..y1 of the picture.
int ColumnRuns(const Bitmap& picture, int y0, int y1)
{
  int runs = 0;
  bool inRun = false;
  for (int x = 0; x < picture.Width(); ++x) {
    bool ink = false;
    for (int y = y0; y <= y1 && !ink; ++y) ink = picture.Pixel(x, y) != 0xFFFFFFFFu;
    runs += ink && !inRun;
    inRun = ink;
  }
  return runs;
}

TEST_F(DisplayTest, TracingIsDrawnAtTrueMillimetreScale)
{
  // A landmark line from 10 mm to 110 mm: 100 mm, 400 pixels at 100 %.
  const std::vector<vectord3> line{{100, 100, 0}, {1100, 100, 0}};
  TQXPatient& patient = Patient();
  TXRay& dataset = Dataset(patient, LineTemplate(line, 0x0000FF), line);
  patients.SetSelected(&patient, &dataset);
  struct Case {
    int32_t zoom;
    int row, first, last;
  };
  for (const Case& c : {Case{1000, 40, 40, 440}, Case{500, 20, 20, 220}}) {
    display->ZoomCenterInDisplay(c.zoom, 0, 0);
    display->Draw2DDisplay();
    EXPECT_EQ(Pure(Px((c.first + c.last) / 2, c.row)), kRed) << c.zoom;
    const auto [first, last] = RunAround((c.first + c.last) / 2, c.row);
    EXPECT_NEAR(first, c.first, 1) << c.zoom;
    EXPECT_NEAR(last, c.last, 1) << c.zoom;
  }
}

TEST_F(DisplayTest, ScreenPensKeepTheirPixelWidthAtEveryZoom)
{
  // A pen of 40 screen units is 40 / 4 ppmm = 10 data units at 100 %: 4 pixels; at any
  // other zoom it keeps those 4 pixels.
  const std::vector<vectord3> line{{100, 200, 0}, {1100, 200, 0}};
  TQXPatient& patient = Patient();
  TXRay& dataset = Dataset(patient, LineTemplate(line, 0x0000FF, 40), line);
  patients.SetSelected(&patient, &dataset);
  for (const int32_t zoom : {1000, 2000, 500}) {
    display->ZoomCenterInDisplay(zoom, 0, 0);
    display->Draw2DDisplay();
    const int column = 300 * zoom / 1000 / 2, row = 80 * zoom / 1000;
    int thick = 0;
    for (int y = row - 10; y <= row + 10; ++y) thick += Pure(Px(column, y)) == kRed;
    EXPECT_NEAR(thick, 4, 1) << zoom;
  }
}

TEST_F(DisplayTest, CurrentDatasetAndCurrentPatientLieOnTop)
{
  // Three tracings over the same line in three colours: blue in another patient, red
  // and green in the current patient.
  const std::vector<vectord3> line{{100, 200, 0}, {1100, 200, 0}};
  TQXPatient& other = Patient();
  Dataset(other, LineTemplate(line, 0xFF0000), line);
  TQXPatient& current = Patient();
  TXRay& red = Dataset(current, LineTemplate(line, 0x0000FF), line);
  TXRay& green = Dataset(current, LineTemplate(line, 0x00FF00), line);
  struct Case {
    const char* what;
    TXRay* dataset;
    bool currentVisible, otherVisible;
    uint32_t seen;
  };
  for (const Case& c : {Case{"red current", &red, true, true, kRed},
                        Case{"green current", &green, true, true, kGreen},
                        Case{"current patient hidden", &green, false, true, kBlue},
                        Case{"both hidden", &green, false, false, kWhite}}) {
    patients.SetSelected(&current, c.dataset);
    current.Visible = c.currentVisible;
    other.Visible = c.otherVisible;
    display->Draw2DDisplay();
    EXPECT_EQ(Pure(Px(240, 80)), c.seen) << c.what;
  }
}

// Printed, the other patients' tracings come only with "All Tracings"; the current
// patient's always, and on the screen every visible patient's.
TEST_F(DisplayTest, PrintedTracingsOfOtherPatientsFollowAllTracings)
{
  const std::vector<vectord3> upper{{100, 100, 0}, {1100, 100, 0}};
  const std::vector<vectord3> lower{{100, 400, 0}, {1100, 400, 0}};
  TQXPatient& other = Patient();
  Dataset(other, LineTemplate(upper, 0xFF0000), upper);
  TQXPatient& current = Patient();
  TXRay& dataset = Dataset(current, LineTemplate(lower, 0x0000FF), lower);
  patients.SetSelected(&current, &dataset);
  display->Draw2DDisplay();  // sizes the display and sets its mapping
  const TPrintSettings saved = PrintSettings;
  struct Case {
    bool printed, allTracings, otherSeen;
  };
  for (const Case& c :
       {Case{false, false, true}, Case{true, true, true}, Case{true, false, false}}) {
    PrintSettings.allTracings = c.allTracings;
    Bitmap picture(display->DisplayBitmap().Width(), display->DisplayBitmap().Height(),
                   0xFFFFFFFFu);
    {
      TDisplayCanvas canvas(picture, display->Mapping());
      DrawLoaded(patients, canvas.Canvas(), c.printed, nullptr);
    }
    EXPECT_EQ(Pure(picture.Pixel(240, 40)) == kBlue, c.otherSeen)
        << "printed " << c.printed << ", all tracings " << c.allTracings;
    EXPECT_EQ(Pure(picture.Pixel(240, 160)), kRed);
  }
  PrintSettings = saved;
}

TEST_F(DisplayTest, RotationCentreIsAnEightMillimetreCross)
{
  display->ToolState.rotationPt = {500, 500};
  display->Draw2DDisplay();
  const auto [left, right] = RunAround(190, 200);
  EXPECT_NEAR(left, 200 - 16, 1);
  EXPECT_NEAR(right, 200 + 16, 1);
  const uint32_t grey = Px(190, 200);
  EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
  EXPECT_LT(grey & 0xFF, 0xFFu);
}

TEST_F(DisplayTest, GridLinesAreCountedOnThePicture)
{
  ViewSettings.viewGrid = true;
  display->ToolState.rotationPt = {1505, 2990};  // away from the rows counted
  const int width = display->PaintBox()->width();
  struct Case {
    const char* what;
    int32_t density;
    bool fitAll;
    int lines;
  };
  // 5 mm at 4 px/mm: a line every 20 pixels from the left edge. Fitted, the whole work
  // area shows its 61 lines from 0 to 300 mm; a density above 300 mm leaves the one
  // through the origin.
  for (const Case& c : {Case{"5 mm at 100 %", 5, false, (width - 1) / 20 + 1},
                        Case{"5 mm, whole area", 5, true, 61}, Case{"301 mm", 301, true, 1},
                        Case{"none", 0, true, 0}}) {
    ViewSettings.gridDensity = c.density;
    if (c.fitAll)
      display->FitAll();
    else
      display->ZoomCenterInDisplay(1000, 0, 0);
    display->Draw2DDisplay();
    EXPECT_EQ(ColumnRuns(display->DisplayBitmap(), 3, 6), c.lines) << c.what;
  }
  ViewSettings = TViewSettings();
}

TEST(GridLines, EveryDensityMillimetresAcrossTheWorkArea)
{
  const std::vector<int32_t> five = GridLines(5);
  ASSERT_EQ(five.size(), 61u);
  EXPECT_EQ(five[1], 50);
  EXPECT_EQ(five.back(), 3000);
  EXPECT_EQ(GridLines(301), std::vector<int32_t>{0});
  EXPECT_TRUE(GridLines(0).empty());
  EXPECT_TRUE(GridLines(-5).empty());
}

TEST(PrinterLayout, LayoutSizesFromThePageAndThePrintSettings)
{
  const TPrintSettings savedPrint = PrintSettings;
  // Letter, 8.5 x 11 inches, half-inch margins: 7.5 x 10 inches of tracing print.
  struct Case {
    double zoom;
    int32_t width, height;
  };
  for (const Case& c : {Case{1, 1905, 2540}, Case{2, 952, 1270}}) {
    PrintSettings.tracingZoom = c.zoom;
    const TPrinterLayout layout = ComputePrinterLayout(TPrinterPage{8.5, 11});
    EXPECT_TRUE(layout.printerPresent);
    EXPECT_EQ(layout.pages[0].width, c.width) << c.zoom;
    EXPECT_EQ(layout.pages[0].height, c.height) << c.zoom;
    EXPECT_EQ(layout.pages[1].width, 1016);  // 4 inches
    EXPECT_EQ(layout.pages[2].width, 1801);  // 7.09 inches
    EXPECT_EQ(layout.pages[2].height, 1400);  // 5.51 inches
    EXPECT_EQ(layout.print3DWidth, 1905);
  }
  EXPECT_FALSE(ComputePrinterLayout(std::nullopt).printerPresent);
  PrintSettings = savedPrint;
}

TEST(PageOutlines, ShownOrMovedLayoutsWithAPrinterOnly)
{
  TDisplayMapping mapping;
  mapping.width = mapping.height = 300;
  mapping.ppmm = 4;
  std::array<TPageArea, 3> pages{};
  pages[0] = {100, 100, 500, 250};  // pixels 40..240 x 40..140
  struct Case {
    const char* what;
    bool printer, shown;
    int32_t moving;
    bool drawn, thick;
  };
  for (const Case& c : {Case{"shown", true, true, -1, true, false},
                        Case{"not shown", true, false, -1, false, false},
                        Case{"being moved", true, false, 0, true, true},
                        Case{"no printer", false, true, 0, false, false}}) {
    Bitmap picture(300, 300, 0xFFFFFFFFu);
    {
      TDisplayCanvas canvas(picture, mapping);
      DrawPage(canvas.Canvas(), c.printer, pages, {c.shown, false, false}, c.moving, 0x808080);
    }
    EXPECT_EQ(ColumnRuns(picture, 0, 299) > 0, c.drawn) << c.what;
    if (!c.drawn) continue;
    EXPECT_EQ(picture.Pixel(40, 90) != 0xFFFFFFFFu || picture.Pixel(40, 91) != 0xFFFFFFFFu, true)
        << c.what;
    EXPECT_EQ(picture.Pixel(42, 90) != 0xFFFFFFFFu || picture.Pixel(42, 91) != 0xFFFFFFFFu, c.thick)
        << c.what;
    EXPECT_EQ(picture.Pixel(140, 90), 0xFFFFFFFFu) << c.what;
  }
}

}  // namespace
