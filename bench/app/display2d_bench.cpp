// Repainting the 2D display while a tracing is dragged over a radiograph: each frame
// moves the dataset's 200 landmarks by a tenth of a millimetre and repaints the paint
// box (compose, blit, flush to the X server). Run under xvfb-run -a; the counter "fps"
// is the figure. DragFrame reuses the image layer as the display does during a drag;
// Scroll moves the view by a pixel each frame (the image rendered again from its kept
// texture); FullRedraw renders it again with a fresh texture every frame, as a redraw
// after a command does.

#include <QApplication>
#include <QTest>
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "app/display2d/display_2d.h"
#include "app/display2d/image_layer.h"
#include "app/state/open_patients.h"
#include "document/measure/drawing.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/graphics/drawing_defaults.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "platform/gl/gl_surfaces.h"
#include "render/gl_contexts.h"
#include "support/quiet_display2d_links.h"

namespace {

constexpr int ImageWidth = 4000, ImageHeight = 3000, TracingPoints = 200;

// Counts the paint events of the paint box: every frame measured must have painted.
class TPaintCounter : public QObject {
public:
  bool eventFilter(QObject*, QEvent* event) override
  {
    count += event->type() == QEvent::Paint;
    return false;
  }
  int64_t count = 0;
};

struct TScene {
  TScene()
  {
    surface = GLCreateOffscreenSurface(1, 1);
    std::string error;
    if (surface) context = GLCreateContext(surface, TGLContextRequest{3, 3, true}, nullptr, error);

    // A radiograph of 300 x 225 mm with a grey gradient and a tracing of 200 landmarks on
    // an ellipse joined by 199 lines.
    auto image = std::make_unique<TRawImage>();
    image->RI_bitmap = Bitmap(ImageWidth, ImageHeight);
    for (int y = 0; y < ImageHeight; ++y) {
      uint32_t* row = image->RI_bitmap.ScanLine(y);
      for (int x = 0; x < ImageWidth; ++x) {
        const uint32_t g = uint32_t((x / 16 + y / 12) & 0xFF);
        row[x] = 0xFF000000u | (g << 16) | (g << 8) | g;
      }
    }
    image->PrepareTexture();
    image->CalculateBoundingCoords();
    image->theMatrix = MatrixIdentity4x4D();
    image->theMatrix[0] = image->theMatrix[5] = 0.75;
    tracingTemplate.name = "Bench";
    for (int i = 0; i < TracingPoints; ++i) {
      tracingTemplate.AddElement("P" + std::to_string(i), xrDigPoint);
      tracingTemplate.DigPointAt(i)->is3D = false;
    }
    for (int i = 0; i + 1 < TracingPoints; ++i) {
      tracingTemplate.AddElement("L" + std::to_string(i), xrDrawing);
      auto& g = static_cast<TXRGraphic&>(*tracingTemplate.Xgraphics.back());
      g.SetGraphicKind(gk_Line);
      g.points = {tracingTemplate.DigPointAt(i), tracingTemplate.DigPointAt(i + 1)};
      g.color = 0x00FFFF;
    }
    tracingTemplate.RebuildWorkingCopies();
    auto dataset = std::make_unique<TXRay>();
    dataset->xRType = &tracingTemplate;
    dataset->InitializeType();
    tracing = dataset.get();
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    p->InsertChildLastPos(std::move(image));
    p->InsertChildLastPos(std::move(dataset));
    patients.PlacePatient(0, patient);
    patients.SetSelected(p, tracing);
    PlaceTracing(0);

    display = std::make_unique<TDisplay2D>(patients);
    display->InstallLinks({.layers = noLayers, .zoomBox = zoomBox});
    display->resize(1200, 900);
    display->show();
    if (!QTest::qWaitForWindowExposed(display.get())) return;
    display->PaintBox()->installEventFilter(&paints);
    display->SetRenderingContext(surface, context);
    display->FitAll();
  }
  ~TScene()
  {
    display.reset();
    if (context) GLDestroyContext(context);
    GLFreeSurface(surface);
  }
  void PlaceTracing(double offset)
  {
    for (int i = 0; i < TracingPoints; ++i) {
      const double a = 2 * M_PI * i / TracingPoints;
      tracing->Points[i]->SetXYZ(1500 + offset + 900 * std::cos(a), 1100 + 700 * std::sin(a), 0);
    }
  }
  void Frame(int step, bool scroll)
  {
    PlaceTracing(step % 100);
    if (scroll)
      display->PanDisplay(step % 2 ? 1 : -1, step % 2 ? 1 : -1);
    else
      display->DrawDisplay();
    display->PaintBox()->repaint();
  }

  TNoToolLayers noLayers;
  TRecordingZoomBox zoomBox;
  TPaintCounter paints;
  HDC surface = nullptr;
  HGLRC context = nullptr;
  TXRayType tracingTemplate;
  TXRay* tracing = nullptr;
  TOpenPatients patients;
  std::unique_ptr<TDisplay2D> display;
};

std::unique_ptr<TScene> TheScene;

TScene& Scene()
{
  if (!TheScene) TheScene = std::make_unique<TScene>();
  return *TheScene;
}

void Run(benchmark::State& state, bool dragging, bool scroll = false)
{
  TScene& scene = Scene();
  if (!scene.context || !scene.display->isVisible()) {
    state.SkipWithError("no OpenGL context or window: run under xvfb-run -a");
    return;
  }
  const int64_t paintsBefore = scene.paints.count;
  scene.display->ToolState.toolDragging = dragging;
  if (scroll) scene.display->ZoomCenterInDisplay(2000, 1500, 1100);
  int step = 0;
  scene.Frame(step, scroll);  // the first frame of a drag renders the images
  const int32_t rendersBefore = scene.display->ImageLayer().RenderCount();
  for (auto _ : state) scene.Frame(++step, scroll);
  scene.display->ToolState.toolDragging = false;
  if (scene.paints.count - paintsBefore < state.iterations())
    state.SkipWithError("frames were not painted");
  const int32_t renders = scene.display->ImageLayer().RenderCount() - rendersBefore;
  if (renders != (dragging ? 0 : int32_t(state.iterations())))
    state.SkipWithError(
        ("the image layer was rendered " + std::to_string(renders) + " times").c_str());
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void DragFrame(benchmark::State& state)
{
  Run(state, true);
}
void Scroll(benchmark::State& state)
{
  Run(state, false, true);
}
void FullRedraw(benchmark::State& state)
{
  Run(state, false);
}
BENCHMARK(DragFrame)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(Scroll)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(FullRedraw)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv)
{
  MonitorPixelsPerMM = 96 / 25.4;
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TheScene.reset();
  return 0;
}
