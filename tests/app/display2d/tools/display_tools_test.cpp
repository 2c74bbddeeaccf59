// The tools on the real 2D display: mouse events through the paint box, the picture
// composed with the image layer, the result read from the tools and from the pixels.

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include <gtest/gtest.h>

#include "app/commands/tracing/object_placement.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/image_layer.h"
#include "app/display2d/page_layout.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/flicker_control.h"
#include "app/display2d/tools/move_widget.h"
#include "app/display2d/tools/movement_commit.h"
#include "app/display2d/tools/ruler_readouts.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/measure/drawing.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/graphics/drawing_defaults.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "platform/gl/gl_surfaces.h"
#include "render/gl_entry_points.h"
#include "render/shapes2d/marker.h"
#include "support/quiet_display2d_links.h"

namespace {

// The fixture picture: 1281 x 101 pixels at 300 dpi with a black line over the columns
// 50 to 1230 and the rows 48 to 52 (tests/tools/make_ruler_line.sh).
const std::string RulerPicture =
    std::string(MORVANE_TEST_DATA) + "/app/display2d/ruler_line_300dpi.png";
// 300 dots per inch: 25.4 / 300 mm, in tenths of a millimetre, a pixel.
constexpr double PixelSize = 254.0 / 300.0;
constexpr double ImageLeft = 100, ImageTop = 200;

bool Dark(uint32_t argb)
{
  return (argb & 0xFF) < 64 && ((argb >> 8) & 0xFF) < 64 && ((argb >> 16) & 0xFF) < 64;
}

// The main window's part for the tools: console lines kept, movements committed for
// undo; the rest does nothing.
class TToolLinks : public TToolWindow, public TDigitizerWindows {
public:
  explicit TToolLinks(TOpenPatients& patients) : patients_(patients) {}
  TToolWindowLinks Links() { return {*this, *this}; }

  void ShowStatus(int32_t, const std::string&) override {}
  void PostToConsole(const std::string& text, uint8_t) override { console.push_back(text); }
  void DoTheMovement(TMovement& m, TRadChild& c) override
  {
    CommitMovement(m, c, patients_.CurrentRadiograph);
  }
  void MovementsChanged() override {}
  void UpdateActions() override {}
  void AddToolMenuItems(QMenu&) override {}
  TDigitizeForm* DigitizeWindow(TRadChild&) override { return nullptr; }
  void AlignmentPoint(TRadChild&, double, double) override {}

  std::vector<std::string> console;

private:
  TOpenPatients& patients_;
};

class DisplayTools : public ::testing::Test {
protected:
  void SetUp() override
  {
    savedPpmm_ = MonitorPixelsPerMM;
    MonitorPixelsPerMM = 10;  // at 100 % a pixel is a data unit (0.1 mm)
    WidgetVisible = true;  // "Object Widget": Orbit moves the selected image
    // One rendering context for all cases, as the program has one: the image layer
    // builds its shader programs once.
    static std::string error;
    static HDC dc = GLLoadLibrary() ? GLCreateOffscreenSurface(1, 1) : nullptr;
    static HGLRC rc =
        dc ? GLCreateContext(dc, TGLContextRequest{3, 3, true}, nullptr, error) : nullptr;
    if (!rc) GTEST_SKIP() << "no OpenGL 3.3 context (run under xvfb-run): " << error;
    dc_ = dc;
    rc_ = rc;

    window_ = std::make_unique<QWidget>();
    display_ = new TDisplay2D(patients_, window_.get());
    host_ = std::make_unique<TDisplayToolHost>(*display_, patients_, links_.Links());
    display_->InstallLinks({.layers = *host_, .zoomBox = zoomBox_});
    (new QVBoxLayout(window_.get()))->addWidget(display_);
    window_->resize(1240, 700);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    display_->SetRenderingContext(dc_, rc_);

    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    patients_.PlacePatient(0, patient);
    auto image = std::make_unique<TRawImage>();
    image->RI_bitmap.LoadFromFile(RulerPicture);
    image->theMatrix = MatrixIdentity4x4D();
    image->theMatrix[0] = image->theMatrix[5] = PixelSize;
    image->theMatrix[12] = ImageLeft;
    image->theMatrix[13] = ImageTop;
    image->PrepareTexture();
    image_ = image.get();
    p->InsertChildToChildren(std::move(image), 0);
    patients_.SetSelected(p, image_);

    display_->ZoomCBClick("100%");
    display_->Navigation().SetPosition(true, 0);
    display_->Navigation().SetPosition(false, 0);
    display_->Draw2DDisplay();
  }

  void TearDown() override
  {
    host_.reset();
    window_.reset();
    while (TQXPatient* p = patients_.Slot(0)) patients_.RemovePatient(p);
    MonitorPixelsPerMM = savedPpmm_;
    WidgetVisible = false;
  }

  QWidget* Box() const { return display_->PaintBox(); }
  // The paint box pixel of a data point, rounded.
  QPoint Device(double x, double y) const
  {
    const TFloatPoint d = display_->Mapping().DataToDevice(x, y);
    return {int(std::lround(d.x)), int(std::lround(d.y))};
  }
  // The first and last dark pixel of a row of the composed picture; -1 when none.
  std::pair<int, int> DarkSpan(const Bitmap& b, int row) const
  {
    int first = -1, last = -1;
    for (int x = 0; x < b.Width(); ++x)
      if (Dark(b.Pixel(x, row))) {
        if (first < 0) first = x;
        last = x;
      }
    return {first, last};
  }
  int LineRow() const { return Device(0, ImageTop + 50.5 * PixelSize).y(); }
  void Compose() { display_->Draw2DDisplay(); }

  TOpenPatients patients_;
  std::unique_ptr<QWidget> window_;
  TDisplay2D* display_ = nullptr;
  TToolLinks links_{patients_};
  TRecordingZoomBox zoomBox_;
  std::unique_ptr<TDisplayToolHost> host_;
  TRawImage* image_ = nullptr;
  std::unique_ptr<TXRayType> lineTemplate_;  // outlives the patients' datasets
  HDC dc_ = nullptr;
  HGLRC rc_ = nullptr;
  double savedPpmm_ = 0;
};

// 1181 pixels at 300 dpi are 99.99 mm: measured from the line's left edge to its right
// edge with whole-pixel mouse positions at 0.1 mm a pixel the ruler reads 100.00 mm.
TEST_F(DisplayTools, RulerMeasuresTheLineOfAKnownResolution)
{
  const auto [first, last] = DarkSpan(display_->DisplayBitmap(), LineRow());
  ASSERT_GE(first, 0) << "the image layer drew the line";
  EXPECT_NEAR(last - first + 1, 1181 * PixelSize, 1.5);

  host_->SelectTool(toolRuler);
  const QPoint a = Device(ImageLeft + 50 * PixelSize, ImageTop + 50.5 * PixelSize);
  const QPoint b = Device(ImageLeft + 1231 * PixelSize, ImageTop + 50.5 * PixelSize);
  EXPECT_NEAR(a.x(), first, 1);
  EXPECT_NEAR(b.x(), last + 1, 1);
  QTest::mousePress(Box(), Qt::LeftButton, {}, a);
  QTest::mouseMove(Box(), b);
  // The rubber ruler is drawn in the ruler colour (red) over the picture.
  const Bitmap& overlay = display_->OverlayBitmap();
  int red = 0;
  for (int x = a.x() + 20; x < b.x() - 20; ++x)
    for (int dy = -2; dy <= 2; ++dy)
      if ((overlay.Pixel(x, a.y() + dy) & 0xFFFFFF) == 0xFF0000) {
        ++red;
        break;
      }
  EXPECT_GT(red, (b.x() - a.x() - 40) * 9 / 10);
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, b);
  EXPECT_EQ(RulerLabel(host_->Tools().RulerLength, false, 0, TFormatSettings{}), "100.00 mm");
  EXPECT_EQ(links_.console, (std::vector<std::string>{"dx: 100.000 dy: 0.000 dist: 100.000 (mm)"}));
}

// Without the move widget the Orbit tool pans: the grabbed point follows the mouse. Past
// the left end of the scroll range the grab moves with the mouse, so turning back pans at
// once instead of waiting for the mouse to come back to where the range stopped it.
TEST_F(DisplayTools, OrbitPanStopsAtTheRangeAndTurnsBackAtOnce)
{
  WidgetVisible = false;
  host_->SelectTool(toolOrbit);
  display_->ZoomCBClick("400%");  // a pixel is a quarter data unit
  const TDisplayNavigation& nav = display_->Navigation();
  display_->Navigation().SetPosition(true, 100);
  display_->Draw2DDisplay();
  const QPoint press(600, 300);
  QTest::mousePress(Box(), Qt::LeftButton, {}, press);
  QTest::mouseMove(Box(), press + QPoint(-200, 0));
  EXPECT_EQ(nav.Horz().position, 150);
  QTest::mouseMove(Box(), press + QPoint(600, 0));
  EXPECT_EQ(nav.Horz().position, 0);  // the range stops the pan 200 pixels early
  QTest::mouseMove(Box(), press + QPoint(520, 0));
  EXPECT_EQ(nav.Horz().position, 20);
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, press + QPoint(520, 0));
}

// While "Clip Object" shows the clip box, the Orbit tool on an edge of the selected image's
// box drags that edge: whole image pixels, never past the opposite edge, with the clip
// cursor over the edge and the hand elsewhere.
TEST_F(DisplayTools, OrbitDragsAnEdgeOfTheShownClipBox)
{
  WidgetVisible = false;
  host_->SelectTool(toolOrbit);
  ClipBoxVisible = true;
  const int w = image_->RI_bitmap.Width(), h = image_->RI_bitmap.Height();
  image_->clip = {{{0, 0, 0}, {double(w), double(h), 0}}};
  Compose();
  // A point on the maximum-x edge's handle, found from the right along the middle row.
  const double y = ImageTop + h / 2.0 * PixelSize;
  double right = ImageLeft + w * PixelSize + 50;
  while (right > ImageLeft && image_->PointInClippingBox(float(right), float(y)) != 21)
    right -= 0.25;
  ASSERT_GT(right, ImageLeft) << "the edge handle lies on the middle row";
  double left = right;
  while (image_->PointInClippingBox(float(left - 0.25), float(y)) == 21) left -= 0.25;
  const QPoint edge = Device((left + right) / 2, y);
  // Moves without a button, delivered at once.
  auto hover = [this](QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), Box()->mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(Box(), &move);
  };
  hover(edge);
  EXPECT_EQ(Box()->cursor().shape(), Qt::SizeFDiagCursor);
  const QPoint away(5, 5);
  const TFloatPoint awayData = display_->Mapping().DeviceToData(away.x(), away.y());
  ASSERT_EQ(image_->PointInClippingBox(float(awayData.x), float(awayData.y)), 0u);
  hover(away);
  EXPECT_EQ(Box()->cursor().shape(), Qt::OpenHandCursor);

  QTest::mousePress(Box(), Qt::LeftButton, {}, edge);
  QTest::mouseMove(Box(), edge - QPoint(200, 0));
  // 200 device pixels are 200 data units at 100 %, 200 / PixelSize image pixels.
  EXPECT_EQ(image_->clip[1][0], w - std::round(200 / PixelSize));
  EXPECT_EQ(image_->clip[0][0], 0);
  QTest::mouseMove(Box(), edge - QPoint(3000, 0));
  EXPECT_EQ(image_->clip[1][0], image_->clip[0][0]) << "stops at the minimum edge";
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, edge - QPoint(3000, 0));
  ClipBoxVisible = false;
}

// The Orbit tool moves the selected image: dragged by (50, 30) pixels, undone; dragged
// again and cancelled with Escape; scaled by its right handle.
TEST_F(DisplayTools, ImageIsDraggedUndoneCancelledAndScaled)
{
  host_->SelectTool(toolOrbit);
  const int row = LineRow();
  const int first = DarkSpan(display_->DisplayBitmap(), row).first;
  const QPoint on = Device(ImageLeft + 600 * PixelSize, ImageTop + 20 * PixelSize);
  QTest::mousePress(Box(), Qt::LeftButton, {}, on);
  QTest::mouseMove(Box(), on + QPoint(50, 30));
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, on + QPoint(50, 30));
  Compose();
  EXPECT_NEAR(image_->theMatrix[12], ImageLeft + 50, 1e-9);
  EXPECT_NEAR(image_->theMatrix[13], ImageTop + 30, 1e-9);
  EXPECT_EQ(DarkSpan(display_->DisplayBitmap(), row + 30).first, first + 50);
  ASSERT_EQ(image_->TotalUndo.size(), 1u);
  image_->TotalUndo.back()->Undo(*image_);
  Compose();
  EXPECT_EQ(DarkSpan(display_->DisplayBitmap(), row).first, first);

  QTest::mousePress(Box(), Qt::LeftButton, {}, on);
  QTest::mouseMove(Box(), on + QPoint(-40, 10));
  EXPECT_NEAR(image_->theMatrix[12], ImageLeft - 40, 1e-9);
  host_->Tools().ImageTransCancel();
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, on + QPoint(-40, 10));
  EXPECT_NEAR(image_->theMatrix[12], ImageLeft, 1e-9);
  EXPECT_EQ(image_->TotalUndo.size(), 1u) << "nothing recorded by the cancelled drag";

  // The right handle of the frame (marker 4) narrows the image from the right only.
  host_->Tools().PlaceImageTransMarkers();
  const TFloatPoint handle = host_->Tools().ImageTransMarkers[4]->origin;
  const QPoint h = Device(handle.x, handle.y);
  QTest::mousePress(Box(), Qt::LeftButton, {}, h);
  QTest::mouseMove(Box(), h + QPoint(-128, 0));
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, h + QPoint(-128, 0));
  const double sx = (PixelSize * 1281 - 128) / 1281;
  EXPECT_NEAR(image_->theMatrix[0], sx, 1e-6);
  EXPECT_NEAR(image_->theMatrix[12], ImageLeft, 1e-9);
  Compose();
  const auto [f, l] = DarkSpan(display_->DisplayBitmap(), row);
  EXPECT_NEAR(l - f + 1, 1181 * sx, 1.5);
}

// The frame of the image-transform handles: a rotate handle on each corner and the scale
// handles beside it, one handle's width further in, so that no handle covers another.
TEST_F(DisplayTools, ImageFrameHandlesLieBesideTheCornerHandles)
{
  host_->SelectTool(toolOrbit);
  const auto cursorAt = [this](QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), Box()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, {});
    QApplication::sendEvent(Box(), &move);
    return Box()->cursor().shape();
  };
  const QPoint corner(int(std::lround(Box()->width() / 8.0)),
                      int(std::lround(Box()->height() / 8.0)));
  const int extent = int(std::lround(2 * host_->DesignPixelsToData(HandlePixels).x));
  ASSERT_GE(extent, 6);
  EXPECT_EQ(cursorAt(corner), Qt::PointingHandCursor);
  // Within the corner handle, towards the frame's inside.
  EXPECT_EQ(cursorAt(corner + QPoint(extent / 2 - 2, extent / 2 - 2)), Qt::PointingHandCursor);
  EXPECT_EQ(cursorAt(corner + QPoint(extent, extent)), Qt::SizeFDiagCursor);
  const QPoint topRight(Box()->width() - corner.x(), corner.y());
  EXPECT_EQ(cursorAt(topRight + QPoint(-(extent / 2 - 2), extent / 2 - 2)), Qt::PointingHandCursor);
  EXPECT_EQ(cursorAt(topRight + QPoint(-extent, extent)), Qt::SizeBDiagCursor);
}

// While Translate drags a dataset's landmarks, the line drawn between them shows a dotted
// ghost where it started, under the line at its new place.
TEST_F(DisplayTools, TranslateShowsTheGhostOfTheMovedDrawing)
{
  lineTemplate_ = std::make_unique<TXRayType>();
  TXRayType& t = *lineTemplate_;
  t.name = "Line";
  const double ends[2][2] = {{400, 350}, {800, 350}};
  for (int i = 0; i < 2; ++i) {
    t.AddElement("P" + std::to_string(i), xrDigPoint);
    t.DigPointAt(i)->is3D = false;
    t.DigPointAt(i)->SetXYZ(ends[i][0], ends[i][1], 0);
  }
  t.AddElement("L", xrDrawing);
  auto& line = static_cast<TXRGraphic&>(*t.Xgraphics.back());
  line.SetGraphicKind(gk_Line);
  line.points = {t.DigPointAt(0), t.DigPointAt(1)};
  line.color = 0;
  t.RebuildWorkingCopies();
  auto dataset = std::make_unique<TXRay>();
  dataset->xRType = &t;
  dataset->InitializeType();
  for (int i = 0; i < 2; ++i) dataset->Points[i]->SetXYZ(ends[i][0], ends[i][1], 0);
  TXRay* d = dataset.get();
  TQXPatient* patient = patients_.Slot(0);
  patient->InsertChildLastPos(std::move(dataset));
  patients_.SetSelected(patient, d);
  d->currentArea = {t.DigPointAt(0), t.DigPointAt(1)};
  host_->SelectTool(toolTranslate);

  const auto darkIn = [this](int row) {
    int dark = 0;
    for (int x = Device(450, 0).x(); x <= Device(750, 0).x(); ++x)
      dark += Dark(display_->DisplayBitmap().Pixel(x, row)) ? 1 : 0;
    return dark;
  };
  const int start = Device(0, 350).y(), moved = Device(0, 500).y();
  Compose();
  ASSERT_GT(darkIn(start), 250) << "the line before the drag";
  const QPoint grab = Device(600, 600);
  QTest::mousePress(Box(), Qt::LeftButton, {}, grab);
  QTest::mouseMove(Box(), grab + QPoint(0, moved - start));
  Compose();
  EXPECT_GT(darkIn(moved), 250) << "the line at its new place";
  const int ghost = darkIn(start);
  EXPECT_GT(ghost, 50) << "the ghost at the start";
  EXPECT_LT(ghost, 250) << "dotted";
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, grab + QPoint(0, moved - start));
  Compose();
  EXPECT_EQ(darkIn(start), 0) << "no ghost after the drag";
  EXPECT_NEAR(d->Points[0]->GetY(), 500, 1e-9);
}

TEST_F(DisplayTools, FlickerHidesTheImageAndCheckerboardShowsItInSquares)
{
  const int row = LineRow();
  auto darkCount = [&] {
    Compose();
    const Bitmap& b = display_->DisplayBitmap();
    int n = 0;
    for (int x = 0; x < b.Width(); ++x) n += Dark(b.Pixel(x, row));
    return n;
  };
  const int full = darkCount();
  ASSERT_GT(full, 900);
  // Records the check marks shown and redraws the display.
  struct Marks final : TFlickerLinks {
    explicit Marks(TDisplay2D& display) : display(display) {}
    void ShowFlickerChecked(bool on) override { flicker = on; }
    void ShowCheckerChecked(bool on) override { checker = on; }
    void UpdateActions() override {}
    void DrawDisplay() override { display.DrawDisplay(); }
    TDisplay2D& display;
    bool flicker = false, checker = false;
  } marks(*display_);
  TFlickerControl flicker(patients_, marks, window_.get());
  flicker.ActionFlickerToggleExecute({0, 0});
  ASSERT_TRUE(flicker.Running());
  EXPECT_TRUE(marks.flicker);
  EXPECT_EQ(flicker.TimerFlicker->interval(), 500);
  ASSERT_NE(flicker.RateWindow, nullptr);
  flicker.RateWindow->TrackBar1->setValue(10);
  FlickerPhase = true;
  flicker.TimerFlickerTimer();  // phase off: the image is hidden
  EXPECT_EQ(flicker.TimerFlicker->interval(), 1);
  EXPECT_EQ(darkCount(), 0);
  flicker.TimerFlickerTimer();
  EXPECT_EQ(darkCount(), full);
  patients_.Slot(0)->SelectedChild = nullptr;  // nothing selected: it stops
  flicker.TimerFlickerTimer();
  EXPECT_FALSE(flicker.Running());
  EXPECT_EQ(flicker.RateWindow, nullptr);
  EXPECT_FALSE(marks.flicker);
  patients_.Slot(0)->SelectedChild = image_;

  flicker.ActionCheckerToggleExecute();
  EXPECT_TRUE(marks.checker);
  const int squares = darkCount();
  EXPECT_GT(squares, full / 4);
  EXPECT_LT(squares, full * 3 / 4);
  flicker.ActionCheckerToggleExecute();
  EXPECT_FALSE(marks.checker);
  EXPECT_EQ(darkCount(), full);
}

// Page Translate drags the layout's outline on the overlay only: the picture under it no
// longer shows the outline where the drag began, and afterwards the layout stays shown.
TEST_F(DisplayTools, PageTranslateDragsTheOutlineWithoutLeavingItBehind)
{
  const TPrintSettings savedPrint = PrintSettings;
  const TViewSettings savedView = ViewSettings;
  const TPrinterChoice savedPrinter = PrinterChoice;
  PrinterChoice.pdfFile = ::testing::TempDir() + "page_translate.pdf";
  PrintSettings.tracingPage = {100, 320};  // one pixel a data unit, below the image
  ViewSettings.viewPage = {false, false, false};
  display_->UpdatePrinterData();
  ASSERT_TRUE(display_->PrinterLayout().printerPresent);
  host_->SelectTool(toolPageT);
  // Pixels off white in a column over rows 420 .. 620, away from the image.
  const auto inkInColumn = [](const Bitmap& b, int x) {
    int n = 0;
    for (int y = 420; y <= 620; ++y) n += b.Pixel(x, y) != 0xFFFFFFFFu;
    return n;
  };
  Compose();
  ASSERT_GT(inkInColumn(display_->DisplayBitmap(), 100), 0) << "the layout being moved shows";

  const QPoint from(600, 500);
  QTest::mousePress(Box(), Qt::LeftButton, {}, from);
  QTest::mouseMove(Box(), from + QPoint(200, 30));
  EXPECT_EQ(inkInColumn(display_->DisplayBitmap(), 100), 0);
  EXPECT_EQ(inkInColumn(display_->OverlayBitmap(), 100), 0);
  EXPECT_GT(inkInColumn(display_->OverlayBitmap(), 300), 0);
  QTest::mouseRelease(Box(), Qt::LeftButton, {}, from + QPoint(200, 30));
  EXPECT_EQ(PrintSettings.tracingPage, (std::array<int32_t, 2>{300, 350}));
  EXPECT_TRUE(ViewSettings.viewPage[0]);
  Compose();
  EXPECT_EQ(inkInColumn(display_->DisplayBitmap(), 100), 0);
  EXPECT_GT(inkInColumn(display_->DisplayBitmap(), 300), 0);

  PrinterChoice = savedPrinter;
  PrintSettings = savedPrint;
  ViewSettings = savedView;
  display_->UpdatePrinterData();
}

}  // namespace
