// Isolines at 20 levels and the ambient-occlusion bake (4 and 70 directions, 1024 x 1024 frame)
// on a torus of 500 thousand vertices whose attribute is sin(3x) + cos(2y) + z (x, y, z
// scaled to the unit box). appearance_vs_vtk.py times VTK's contour filter on the same
// torus and attribute. Run the bake under xvfb-run -a -s "-screen 0 1280x1024x24"
// (llvmpipe through GLX).

#include <cmath>
#include <stdexcept>

#include <benchmark/benchmark.h>

#include "framework/program/long_process.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_surface.h"
#include "platform/gl/gl_surfaces.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"

namespace {

constexpr int Rings = 1000, Sides = 500;  // 500 000 vertices, a million triangles
constexpr int Frame = 1024;

// The torus of radii 0.6 and 0.25 (as appearance_vs_vtk.py builds it), connected, with
// exact normals and the attribute.
void BuildTorus(TMeshSurface& m)
{
  m.SetVerticesLength(Rings * Sides);
  for (int i = 0; i < Rings; ++i)
    for (int j = 0; j < Sides; ++j) {
      const double u = 2 * M_PI * i / Rings, v = 2 * M_PI * j / Sides;
      TMeshVertex& p = m.vertices[size_t(i * Sides + j)];
      p.nx = float(std::cos(v) * std::cos(u));
      p.ny = float(std::cos(v) * std::sin(u));
      p.nz = float(std::sin(v));
      p.x = float((0.6 + 0.25 * std::cos(v)) * std::cos(u));
      p.y = float((0.6 + 0.25 * std::cos(v)) * std::sin(u));
      p.z = float(0.25 * std::sin(v));
      p.attr = float(std::sin(3.0 * p.x) + std::cos(2.0 * p.y) + p.z);
    }
  m.SetEdgesLength(6 * Rings * Sides);
  size_t h = 0;
  for (int i = 0; i < Rings; ++i)
    for (int j = 0; j < Sides; ++j) {
      const int a = i * Sides + j, b = ((i + 1) % Rings) * Sides + j;
      const int c = ((i + 1) % Rings) * Sides + (j + 1) % Sides, d = i * Sides + (j + 1) % Sides;
      for (int v : {a, b, c, a, c, d}) m.edges[h++] = {v, -1, 0};
    }
  TMeshHelperArray helpers;
  m.Consolidate(helpers);
  m.CalculateBoundingCoords();
}

TMeshSurface& Torus()
{
  static TMeshSurface m;
  if (m.vertices.empty()) BuildTorus(m);
  return m;
}

void Isolines20(benchmark::State& state)
{
  TMeshSurface& m = Torus();
  float lo = m.vertices[0].attr, hi = lo;
  for (const TMeshVertex& v : m.vertices) lo = std::min(lo, v.attr), hi = std::max(hi, v.attr);
  T1DDoubleVector levels;
  for (int k = 1; k <= 20; ++k) levels.push_back(lo + (hi - lo) * k / 21.0);
  for (auto _ : state) {
    m.IsolineSegmentsFromAttributes(levels);
    benchmark::DoNotOptimize(m.isoLinePoints.data());
  }
  state.counters["points"] = double(m.isoLinePoints.size());
  state.counters["polylines"] = double(m.isoLineSegments.size());
}
BENCHMARK(Isolines20)->Unit(benchmark::kMillisecond);

void AmbientBake(benchmark::State& state)
{
  InitRenderFoundation();
  if (!GLLoadLibrary()) throw std::runtime_error("no OpenGL library");
  HDC dc = GLCreateOffscreenSurface(Frame, Frame);
  std::string error;
  HGLRC rc = dc ? GLCreateContext(dc, TGLContextRequest{}, nullptr, error) : nullptr;
  if (!rc) {
    state.SkipWithError(("no OpenGL context (run under xvfb-run -a): " + error).c_str());
    return;
  }
  GLActivateContext(dc, rc);
  if (const std::string errors = BuildShaderPrograms(); !errors.empty()) throw std::runtime_error(errors);
  OpenGLReady = true;
  glViewport(0, 0, Frame, Frame);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  TMeshSurface& m = Torus();
  AmbientOcclusionViews = int32_t(state.range(0));
  for (auto _ : state) {
    TLongProcessStruct job;
    m.BakeAmbient(job);
    glFinish();
  }
  state.counters["views"] = AmbientOcclusionViews;
  OpenGLReady = false;
  DeleteShaderPrograms();
  GLDeactivateContext();
  GLDestroyContext(rc);
  GLFreeSurface(dc);
  FinalizeRenderFoundation();
}
BENCHMARK(AmbientBake)->Arg(4)->Arg(70)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
