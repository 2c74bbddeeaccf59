// Orbiting a mesh of 250 thousand and 2 million triangles in an off-screen frame of
// 1280 x 1024 pixels: each frame turns the camera by a degree, clears, draws the mesh
// shaded (or, in OrbitFlat, in one flat colour as picking draws it) and waits for the
// frame (glFinish). The counter "fps" is the figure. FirstFrame
// times the first draw of a new mesh (draw arrays and buffer upload). Run under
// xvfb-run -a -s "-screen 0 1280x1024x24" (llvmpipe through GLX).

#include <cmath>
#include <memory>
#include <stdexcept>

#include <benchmark/benchmark.h>

#include "mesh/model/mesh_surface.h"
#include "platform/gl/gl_surfaces.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/gl_names.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"

namespace {

constexpr int Width = 1280, Height = 1024;

// A torus of radii 40 and 15 with rings x sides quads, two triangles each, and its
// exact normals.
void BuildTorus(TMeshSurface& m, int rings, int sides)
{
  m.SetVerticesLength(rings * sides);
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < sides; ++j) {
      const double u = 2 * M_PI * i / rings, v = 2 * M_PI * j / sides;
      TMeshVertex& p = m.vertices[size_t(i * sides + j)];
      p.nx = float(std::cos(v) * std::cos(u));
      p.ny = float(std::cos(v) * std::sin(u));
      p.nz = float(std::sin(v));
      p.x = float((40 + 15 * std::cos(v)) * std::cos(u));
      p.y = float((40 + 15 * std::cos(v)) * std::sin(u));
      p.z = float(15 * std::sin(v));
      p.r = p.g = p.b = 200;
    }
  m.SetEdgesLength(6 * rings * sides);
  size_t h = 0;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < sides; ++j) {
      const int a = i * sides + j, b = ((i + 1) % rings) * sides + j;
      const int c = ((i + 1) % rings) * sides + (j + 1) % sides, d = i * sides + (j + 1) % sides;
      for (int v : {a, b, c, a, c, d}) m.edges[h++] = {v, -1, 0};
    }
  m.CalculateBoundingCoords();
}

class TOffscreenView {
public:
  TOffscreenView()
  {
    InitRenderFoundation();
    if (!GLLoadLibrary()) throw std::runtime_error("no OpenGL library");
    dc_ = GLCreateOffscreenSurface(Width, Height);
    std::string error;
    rc_ = dc_ ? GLCreateContext(dc_, TGLContextRequest{}, nullptr, error) : nullptr;
    if (!rc_) throw std::runtime_error("no OpenGL context (run under xvfb-run -a): " + error);
    GLActivateContext(dc_, rc_);
    if (const std::string errors = BuildShaderPrograms(); !errors.empty()) throw std::runtime_error(errors);
    OpenGLReady = true;
    ShadowSettings.showShadows = false;
    camera_.cameraPos.dist = 300.0f;
    ProjectionStack->Ortho(-80.0 * Width / Height, 80.0 * Width / Height, -80, 80, 1, 600);
    glViewport(0, 0, Width, Height);
    glEnable(GL_DEPTH_TEST);
  }
  ~TOffscreenView()
  {
    OpenGLReady = false;
    DeleteShaderPrograms();
    GLDeactivateContext();
    GLDestroyContext(rc_);
    GLFreeSurface(dc_);
    FinalizeRenderFoundation();
  }
  TOffscreenView(const TOffscreenView&) = delete;
  TOffscreenView& operator=(const TOffscreenView&) = delete;

  // One frame turned a degree further: shaded, or flat in one picking colour.
  void Frame(TMeshSurface& m, bool picking = false)
  {
    camera_.Orbit(Width / 360.0f, 0.0f, Width);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (picking)
      m.DrawOglSelection(0x123456);
    else
      m.DrawOgl();
    glFinish();
  }

  // The names of a dropped mesh wait in the context's release queue until emptied.
  void ReleaseDroppedNames() { GLReleaseQueuedNames(); }

private:
  HDC dc_ = nullptr;
  HGLRC rc_ = nullptr;
  TOpenGlCamera camera_;
};

// Rings and sides for about n thousand triangles.
void TorusFor(int thousands, int& rings, int& sides)
{
  sides = thousands >= 1000 ? 1000 : 500;
  rings = thousands * 1000 / (2 * sides);
}

void BM_Orbit(benchmark::State& state)
{
  TOffscreenView view;
  TMeshSurface mesh;
  int rings, sides;
  TorusFor(int(state.range(0)), rings, sides);
  BuildTorus(mesh, rings, sides);
  view.Frame(mesh);
  for (auto _ : state) view.Frame(mesh);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = double(mesh.TriangleCount());
}
BENCHMARK(BM_Orbit)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same orbit drawn in one flat colour (the picking form): the cost of the geometry
// without the mesh program's lighting.
void BM_OrbitFlat(benchmark::State& state)
{
  TOffscreenView view;
  TMeshSurface mesh;
  int rings, sides;
  TorusFor(int(state.range(0)), rings, sides);
  BuildTorus(mesh, rings, sides);
  view.Frame(mesh, true);
  for (auto _ : state) view.Frame(mesh, true);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OrbitFlat)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstFrame(benchmark::State& state)
{
  TOffscreenView view;
  int rings, sides;
  TorusFor(int(state.range(0)), rings, sides);
  for (auto _ : state) {
    state.PauseTiming();
    auto mesh = std::make_unique<TMeshSurface>();
    BuildTorus(*mesh, rings, sides);
    state.ResumeTiming();
    view.Frame(*mesh);
    state.PauseTiming();
    mesh.reset();
    view.ReleaseDroppedNames();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFrame)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
