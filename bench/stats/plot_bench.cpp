// Drawing and picking the scatter plot of 100,000 specimens in ten groups on an off-screen
// OpenGL 3.3 context of 800 x 600 pixels (run under xvfb-run -a). A frame is what a turn of
// the view does: the camera moves, the ticks follow it, the plot is drawn from its kept
// buffers and finished; a pick frame draws the identifier colours into the one pixel it reads; a
// rebuild frame builds and uploads the whole plot first, as a change of the data does.

#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <stdexcept>

#include "platform/gl/gl_surfaces.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"
#include "stats/plot/plot_eps.h"
#include "stats/plot/plot_scene.h"
#include "stats/widgets/plot/plot_gl_scene.h"

namespace {

constexpr int kW = 800, kH = 600;

class TPlotBench {
public:
  explicit TPlotBench(size_t specimens)
  {
    InitRenderFoundation();
    if (!GLLoadLibrary()) throw std::runtime_error("no OpenGL library");
    dc_ = GLCreateOffscreenSurface(kW, kH);
    std::string error;
    rc_ = dc_ ? GLCreateContext(dc_, TGLContextRequest{}, nullptr, error) : nullptr;
    if (!rc_) throw std::runtime_error("no OpenGL context (run under xvfb-run -a): " + error);
    GLActivateContext(dc_, rc_);
    if (const std::string errors = BuildShaderPrograms(); !errors.empty()) throw std::runtime_error(errors);
    // Flat markers, the point sprites drawn in one call; solid ones are one call each.
    settings_.groupFlat.fill(true);
    std::mt19937 gen(68);
    std::normal_distribution<double> n(0, 1);
    for (size_t r = 0; r < specimens; ++r) {
      table_.PCScoresData.push_back({1, 0, n(gen) * 2, n(gen), n(gen) * 0.5});
      table_.GroupsData.push_back(static_cast<int32_t>(r % 10));
      table_.XData.push_back(static_cast<float>(n(gen)));
    }
    table_.NamesData.resize(specimens);
    source_.table = &table_;
    source_.variances = {4, 1, 0.25};
    if (!PreparePlot(source_, settings_, layout_)) throw std::runtime_error("nothing to plot");
    glViewport(0, 0, kW, kH);
    Frame(false, true);
  }
  ~TPlotBench()
  {
    gl_ = {};
    DeleteShaderPrograms();
    GLDeactivateContext();
    GLDestroyContext(rc_);
    GLFreeSurface(dc_);
    FinalizeRenderFoundation();
  }

  void Frame(bool pick, bool rebuild)
  {
    camera_.Orbit(kW / 360.0f, 0, kW);
    TPlotSceneInput in;
    in.source = &source_;
    in.layout = &layout_;
    in.settings = &settings_;
    in.eye = camera_.cameraPos.eye;
    if (rebuild || !built_) gl_.SetScene(BuildPlotScene(in, TPlotScenePart::WithoutTicks));
    built_ = true;
    gl_.SetTicks(BuildPlotScene(in, TPlotScenePart::Ticks));
    ProjectionStack->LoadMatrix(PlotProjection(800, kW, kH));
    camera_.UpdateMatrix();
    std::optional<TPixelScissor> scissor;
    if (pick) scissor.emplace(kW / 2, kH / 2);
    glClearColor(pick ? 0 : 1, pick ? 0 : 1, pick ? 0 : 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    const float pixel = 2.0f * 800 / kH;
    gl_.Draw(camera_.cameraPos.side, camera_.cameraPos.up, pixel, pick);
    if (pick) {
      uint8_t rgba[4];
      glReadPixels(kW / 2, kH / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
      benchmark::DoNotOptimize(rgba);
    }
    glFinish();
  }

private:
  HDC dc_ = nullptr;
  HGLRC rc_ = nullptr;
  TOpenGlCamera camera_;
  TSpecimenTable table_;
  TPlotSource source_;
  TPlotSettings settings_;
  TPlotLayout layout_;
  TPlotGLScene gl_;
  bool built_ = false;
};

void BM_PlotFrame(benchmark::State& state)
{
  TPlotBench bench(static_cast<size_t>(state.range(0)));
  for (auto _ : state) bench.Frame(false, false);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlotFrame)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlotPickFrame(benchmark::State& state)
{
  TPlotBench bench(static_cast<size_t>(state.range(0)));
  for (auto _ : state) bench.Frame(true, false);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlotPickFrame)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlotRebuildFrame(benchmark::State& state)
{
  TPlotBench bench(static_cast<size_t>(state.range(0)));
  for (auto _ : state) bench.Frame(false, true);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlotRebuildFrame)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
