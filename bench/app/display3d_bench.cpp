// The 3D view at 1280 x 1024: orbiting a torus mesh of 250,000 and 2,000,000 triangles
// (each frame turns the camera, draws the scene, presents it and repaints the paint box),
// picking the record under the centre, and an off-screen picture of 4000 x 3000 pixels.
// Run under xvfb-run (display3d_bench.sh runs it beside VTK's rendering of the same mesh);
// the counter "fps" is the figure of the orbit, with the shadow map of every frame
// and without it.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "mesh/model/mesh_surface.h"
#include "platform/bitmap.h"
#include "render/primitives/draw_settings.h"
#include "support/fake_view3d_links.h"

namespace {

// A torus about the z axis, radii 600 and 200 model units, 2 nu nv triangles.
TVd3Array TorusSoup(int nu, int nv)
{
  auto at = [&](int i, int j) {
    const double u = 2 * M_PI * (i % nu) / nu, v = 2 * M_PI * (j % nv) / nv;
    return vectord3{(600 + 200 * std::cos(v)) * std::cos(u), (600 + 200 * std::cos(v)) * std::sin(u),
                    200 * std::sin(v)};
  };
  TVd3Array soup;
  soup.reserve(size_t(6) * nu * nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const vectord3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      soup.insert(soup.end(), {a, b, c, a, c, d});
    }
  return soup;
}

struct TScene {
  explicit TScene(int triangles)
  {
    const int nu = triangles == 250000 ? 500 : 2000, nv = triangles / (2 * nu);
    auto mesh = std::make_unique<TMeshSurface>();
    mesh->CreateFromTriSoup(TorusSoup(nu, nv));
    mesh->CalculateBoundingCoords();
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    TMeshSurface* m = mesh.get();
    p->InsertChildLastPos(std::move(mesh));
    patients.PlacePatient(0, patient);
    patients.SetSelected(p, m);
    panel.resize(1280, 1024);
    view = std::make_unique<TView3D>(patients, &panel, links.Links());
    panel.show();
    (void)QTest::qWaitForWindowExposed(&panel);
    OpenGLSetupPending = true;
    view->SetupOpenGL();
    view->RepaintOpenGL(0);
  }
  ~TScene()
  {
    view.reset();
    while (patients.Slot(0)) patients.RemovePatient(patients.Slot(0));
  }
  QWidget panel;
  TOpenPatients patients;
  TFakeView3DLinks links;
  std::unique_ptr<TView3D> view;
};

// The scene of the last size asked for; emptied before the application ends.
std::map<int, std::unique_ptr<TScene>> scenes;

TScene& Scene(int triangles)
{
  if (!scenes.count(triangles)) {
    scenes.clear();  // one context at a time
    scenes[triangles] = std::make_unique<TScene>(triangles);
  }
  return *scenes[triangles];
}

void BM_Orbit(benchmark::State& state)
{
  TScene& scene = Scene(int(state.range(0)));
  ShadowSettings.showShadows = state.range(1) != 0;
  for (auto _ : state) {
    scene.view->OrbitIn3DMode(4, 1, vector3{0, 0, 0}, false);
    scene.view->RepaintOpenGL(0);
    scene.view->PaintBox()->repaint();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Orbit)
    ->ArgsProduct({{250000, 2000000}, {1, 0}})
    ->ArgNames({"triangles", "shadows"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PickRecord(benchmark::State& state)
{
  TScene& scene = Scene(int(state.range(0)));
  ShadowSettings.showShadows = true;
  QWidget* box = scene.view->PaintBox();
  for (auto _ : state)
    benchmark::DoNotOptimize(scene.view->SelectChildPaint3D(box->width() / 2 + 300, box->height() / 2));
}
BENCHMARK(BM_PickRecord)->Arg(250000)->Arg(2000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Offscreen4000x3000(benchmark::State& state)
{
  TScene& scene = Scene(int(state.range(0)));
  Bitmap picture;
  for (auto _ : state) benchmark::DoNotOptimize(scene.view->GetOpenGL3D_OffScreen(picture, 4000, 3000));
}
BENCHMARK(BM_Offscreen4000x3000)->Arg(250000)->Arg(2000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  ShadowSettings.showShadows = true;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  scenes.clear();
  benchmark::Shutdown();
  return 0;
}
