#pragma once
// One sliding step of semilandmarks computed on copied coordinates. Nothing here reads
// or writes a record, so the solves may run on any thread.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "framework/vector_types.h"

class TProgressGauge;
// Steps the gauge (may be null) one position on.
void StepSlideGauge(TProgressGauge* gauge);


// How a semilandmark may slide; any other value counts as fixed.
enum TSlidingKind : int32_t { skFixed = 0, skCurve = 1, skSurface = 2, skFree = 3, skIgnored = 4 };

// Progress of the fast step: (1, phase count) before its first phase, (2, k) after
// phase k, (3, 0) once the points have moved.
using TSlidingProgress = std::function<void(int32_t stage, int32_t value)>;

// The landmark pairs of one step in the order of the landmark list: reference and
// dataset coordinates (dims columns, all finite), the dataset point each pair came from,
// its sliding kind and its directions (a curve's unit tangent in [0], a surface's two
// tangent-plane vectors; zero where none was found).
struct TSlidingPairs {
  int32_t dims = 2;
  T2DRealArray reference, dataset;
  T1DIntegerArray pointIndex, kinds;
  std::vector<std::array<vectord3, 2>> directions;
  bool directionsMissing = false;  // some curve or surface pair found no directions
};

// What a relaxation computed: the reference's bending matrix, the energy before the
// step (once hasEnergy) and each pair's displacement (dims columns, all finite).
struct TSlideSolution {
  T2DRealArray B;
  bool hasEnergy = false;
  double bendingE0 = 0;
  T2DRealArray moves;
};

// The step that minimises the bending energy over the sliding directions, one sparse
// column per degree of freedom, solved by Cholesky and scaled by slidingStep. A missing
// direction, no column, a singular system, non-finite displacements or cancel (polled
// after phases 1 to 7) give -1; coincident reference points -2. The energy is kept
// once computed, also when a later phase fails.
int32_t SolveFastSlide(const TSlidingPairs& pairs, double slidingStep,
                       const TSlidingProgress& progress, const std::atomic<bool>* cancel,
                       TSlideSolution& out);

// The same minimum with a dense direction matrix and a pseudo-inverse; pairs without
// directions do not move. Steps gauge (may be null) nine times. -1 without any sliding
// pair, for coincident reference points or non-finite displacements.
int32_t SolveDenseSlide(const TSlidingPairs& pairs, TProgressGauge* gauge, TSlideSolution& out);

// Centres S and fits R onto it (centred, scaled to S's centroid size, rotated), both in
// place; distance = the root summed squared difference over S's centroid size. False,
// with distance untouched, when either configuration has no size or the distance is
// not finite.
bool FitReferenceOnto(T2DRealArray& S, T2DRealArray& R, double& distance);

// Moves towards the reference after FitReferenceOnto, each pair along its own
// directions only, by slidingStep of its residual: displacements in moves, the fitted
// reference in fittedRef. False when the fit fails or a displacement is not finite.
bool SolveProcrustesSlide(const TSlidingPairs& pairs, double slidingStep, T2DRealArray& moves,
                          T2DRealArray& fittedRef, double& PDistance0);
