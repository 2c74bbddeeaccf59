#pragma once
// Sliding semilandmarks of a dataset: the lists the sliding operations of TXRay take,
// built from a sliding group, and the fast step split so that its solve can run on a
// worker thread.

#include <atomic>
#include <cstdint>
#include <vector>

#include "document/tracing/sliding_solve.h"
#include "framework/vector_types.h"

class TRadChild;
class TRadiograph;
class TXRay;
class TXRayElement;
class TXRayType;
class TXRSlidingGroup;

// One entry per landmark that takes part: its index in the template's point list (also
// its index in a dataset's Points and in a reference's points), its sliding kind and
// its curve (the template's; null for other kinds).
struct TSlidingArrays {
  T1DIntegerArray landmarks;
  T1DIntegerArray slidingAr;
  std::vector<TXRayElement*> slidingObjAr;
};

// The lists of a sliding group of aTemplate: fixed points first, then curve, surface and
// free points, each kind in the group's order; ignored points (kind 4), any other kind
// outside 0 to 3 and points that are not the template's are left out.
TSlidingArrays SlidingArraysOf(const TXRSlidingGroup& group, const TXRayType& aTemplate);

// The fast relaxation in three stages: Prepare and Publish on the user-interface thread,
// Solve on any thread. Solve touches only the job, so the records may be read meanwhile;
// TXRay::RelaxSlide_Ref2Self_Fast runs the three in a row.
class TFastSlideJob {
public:
  // Checks the preconditions (reference of the dataset's template, landmarks, at least
  // three valid pairs), copying the dataset into its template after the first two, and
  // copies the pairs with their directions. -1 when a precondition fails; the job is
  // then not to be solved.
  int32_t Prepare(TXRay& dataset, TRadiograph* aRefRad, const T1DIntegerArray& landmarks,
                  const T1DIntegerArray& slidingAr, const std::vector<TXRayElement*>& slidingObjAr,
                  TRadChild* aSurface);
  // The solving phases 1 to 7 (see SolveFastSlide); their result.
  int32_t Solve(double slidingStep, const TSlidingProgress& progress,
                const std::atomic<bool>* cancel);
  // After a solve: moves the dataset's points (phase 8), then the energy after the step,
  // the dirty mark and the copies through the template, and reports (3, 0). Returns 0,
  // or 1 when an energy is not a number; a failed solve's result, or -1 when the dataset
  // no longer holds the points, with no point moved. bendingE0 is written once computed,
  // bendingE1 only when the points moved.
  int32_t Publish(TXRay& dataset, double& bendingE0, double& bendingE1,
                  const TSlidingProgress& progress);

private:
  TSlidingPairs pairs_;
  TSlideSolution solution_;
  int32_t solved_ = -1;
};
