// One fast sliding step of 500 semilandmarks on five curves against a reference dataset,
// with 12 fixed landmarks: the whole call (pairing, curve tangents, the spline's bending
// matrix, the Cholesky solve and the writing back), then its solving phases alone.

#include <cmath>
#include <string>

#include <benchmark/benchmark.h>

#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/sliding_semilandmarks.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

namespace {

// Points are indexed with the fixed ones first, then curve by curve: 12 + 5 * 100 = 512 in all.
// Point k of curve c has index kFixed + c * kPerCurve + k, so point 5 of curve 2 is 217.
constexpr int kCurves = 5, kPerCurve = 100, kFixed = 12, kVertices = 40;

// Position on curve c at parameter t (0..1): wavy arcs one above the other.
vectord3 OnCurve(int c, double t, double wobble)
{
  // x runs from 180 at t = 0 to 20 at t = 1. At t = 0.5 on curve 1, y is 40 + 30 = 70 without
  // wobble and 76 with a wobble of 6.
  const double a = M_PI * t;
  return {100 + 80 * std::cos(a), 40.0 * c + 30 * std::sin(a) + wobble * std::sin(5 * a), 0};
}

// The template is completed first, because both datasets are initialised from it; only then are
// coordinates set and points entered in the sliding group.
struct TBenchScene {
  TBenchScene()
  {
    type.name = "Bench";
    for (int i = 0; i < kFixed + kCurves * kPerCurve; ++i)
      type.AddElement("L" + std::to_string(i), xrDigPoint);
    for (int c = 0; c < kCurves; ++c) type.AddElement("C" + std::to_string(c), xrDigSnake);
    type.AddElement("G", xrSlidingGroup);
    type.RebuildWorkingCopies();
    auto& g = *static_cast<TXRSlidingGroup*>(type.FindElement("G", xrSlidingGroup));
    for (TXRay* d : {&reference, &dataset}) {
      d->xRType = &type;
      d->InitializeType();
    }
    for (int i = 0; i < kFixed; ++i) {
      const double a = 2 * M_PI * i / kFixed;
      // The two datasets differ in their fixed landmarks too: landmark 0 is at (250, 100) in the
      // reference and at (262, 98) in the dataset.
      reference.Points[size_t(i)]->SetXYZ(100 + 150 * std::cos(a), 100 + 150 * std::sin(a), 0);
      dataset.Points[size_t(i)]->SetXYZ(102 + 160 * std::cos(a), 98 + 150 * std::sin(a), 0);
      g.AddPoint(type.DigPointAt(size_t(i)));
    }
    for (int c = 0; c < kCurves; ++c) {
      TDigSnake& curve = *dataset.Snakes[size_t(c)];
      // Dividing by kVertices - 1 puts the first vertex at t = 0 and the last at t = 1, so the
      // drawn curve covers both ends. Only the dataset gets curves; the reference has points
      // alone.
      for (int v = 0; v < kVertices; ++v) {
        const vectord3 p = OnCurve(c, double(v) / (kVertices - 1), 6);
        curve.AddPoint(p[0], p[1], p[2], -1);
      }
      curve.isDirty = true;
      for (int k = 0; k < kPerCurve; ++k) {
        const size_t i = size_t(kFixed + c * kPerCurve + k);
        const double t = (k + 0.5) / kPerCurve;
        // The dataset's points lie on the same wobbled shape as its drawn curve, the reference's
        // on the plain arc. The shift along the curve is at most 0.003 against a spacing of 0.01,
        // so neighbours keep their order and t stays between 0 and 1.
        const vectord3 r = OnCurve(c, t, 0), s = OnCurve(c, t + 0.003 * std::sin(7.0 * k), 6);
        reference.Points[i]->SetXYZ(r[0], r[1], 0);
        dataset.Points[i]->SetXYZ(s[0], s[1], 0);
        // AddPoint returns the entry's index in the group, and mode and curve must be stored under
        // that same index. The fixed landmarks above get neither.
        const int entry = g.AddPoint(type.DigPointAt(i));
        g.slidingModes[size_t(entry)] = 1;
        g.slidingCurves[size_t(entry)] = type.DigSnakeAt(size_t(c));
      }
    }
    // Must come after the last AddPoint, so that the arrays include every point of the group.
    arrays = SlidingArraysOf(g, type);
  }

  // Declared before the datasets, which keep a pointer to it: members are destroyed in reverse
  // order, so the template outlives them.
  TXRayType type;
  TXRay reference, dataset;
  TSlidingArrays arrays;
};

void BM_FastSlide500OnCurves(benchmark::State& state)
{
  // Built once, outside the timed loop. The step writes its result back into the dataset, so each
  // pass starts from where the previous one left the points.
  TBenchScene scene;
  for (auto _ : state) {
    double e0 = 0, e1 = 0;
    const int32_t r = scene.dataset.RelaxSlide_Ref2Self_Fast(
        &scene.reference, scene.arrays.landmarks, scene.arrays.slidingAr, scene.arrays.slidingObjAr,
        nullptr, e0, e1, 0.5);
    if (r != 0) state.SkipWithError("the step failed");
    benchmark::DoNotOptimize(e1);
  }
}
BENCHMARK(BM_FastSlide500OnCurves)->Unit(benchmark::kMillisecond);

void BM_FastSlide500SolveOnly(benchmark::State& state)
{
  TBenchScene scene;
  TFastSlideJob job;
  // Prepared once and off the clock; the loop then repeats Solve on the same job, so its time
  // excludes the preparation that the benchmark above includes.
  job.Prepare(scene.dataset, &scene.reference, scene.arrays.landmarks, scene.arrays.slidingAr,
              scene.arrays.slidingObjAr, nullptr);
  for (auto _ : state)
    if (job.Solve(1, {}, nullptr) != 0) state.SkipWithError("the solve failed");
}
BENCHMARK(BM_FastSlide500SolveOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
