#pragma once
// The operations of the warping window on one sliding group of the current record: the
// thin-plate-spline match onto the reference, one sliding step, the projection onto the
// sliding curves and surfaces, the random redistribution along curves and the bending
// energy and Procrustes readouts. Reports go to the console (MainServices); the match's
// failure is for the caller to show.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "document/tracing/radiograph.h"
#include "document/tracing/sliding_solve.h"

class TXRSlidingGroup;

// The records an operation works on, read when it starts.
struct TWarpTarget {
  TRadiograph* current = nullptr;  // the current record (dataset or template)
  TRadiograph* reference = nullptr;  // WarpReferenceOf
  TRadChild* surface = nullptr;  // SlidingSurfaceOf
};

// Runs a solve that touches only its own copies; the window runs it on a worker thread
// while it keeps its events going, tests call it at once.
using TSolveRunner = std::function<void(const std::function<void()>& solve)>;

// How a sliding step reports and stops. runSolve empty: the solve runs at once.
struct TSlideHooks {
  TSolveRunner runSolve;
  TSlidingProgress progress;  // called on the thread of each phase
  const std::atomic<bool>* cancel = nullptr;
  // False once the current record is gone (closed while the solve ran): the step then
  // touches nothing and fails.
  std::function<bool()> targetAlive;
};

// The match: the spline carrying the reference's fixed members onto the current
// record's moves the other members by amount of their displacement (TRadiograph::ApplyTPS).
// 1 and nothing done without a group, members, or a reference for a template; else
// ApplyTPS's status, with Xinit and Wmatrix for warping the other records alike.
int32_t MatchGroupTPS(const TWarpTarget& target, const TXRSlidingGroup* group, double amount,
                      T2DRealArray& Xinit, T2DRealArray& Wmatrix);

// One sliding step of the group by step (a fraction of the computed displacement):
// minimize 0 lowers the bending energy against the reference, 1 the Procrustes distance,
// any other does nothing (0). -1 without members or for a template; else the routine's
// status (0 success). Reports the energies or distances, or the error.
int32_t SlideGroupStep(const TWarpTarget& target, const TXRSlidingGroup& group, int32_t minimize,
                       double step, const TSlideHooks& hooks);

// Reports a sliding step of the group on the console: after a step made, the energies
// (minimize 0) or the distances (1) before and after; else the error, naming coincident
// reference points when the relaxation found them. Nothing for a relaxation whose energy
// is not a number (status 1).
void ReportSlideStep(int32_t status, int32_t minimize, const std::string& groupName, double before,
                     double after);

// Moves the valid curve members to the closest point of their curve and the surface
// members onto the surface, in group order, stopping before the next member once stop is
// requested; reports "Points projected on their sliding curves and surfaces.". Nothing
// without members.
void ProjectGroup(const TWarpTarget& target, const TXRSlidingGroup& group,
                  const TRadiograph::TProjectProgress& progress = {}, std::stop_token stop = {});

// Places the curve members at random positions along their curves (seed for repeatable
// runs). Nothing without members.
void RandomizeGroup(const TWarpTarget& target, const TXRSlidingGroup& group,
                    std::optional<uint64_t> seed = std::nullopt);

// Option 0 bending energy, 1 normalized bending energy, 2 Procrustes distance of all
// members against the reference, reported to the console. -1.0 without a group or
// members or for a template; NaN, with the error reported, when the value cannot be
// computed (so that a failed trial is never the best).
double GroupReadout(const TWarpTarget& target, const TXRSlidingGroup* group, int32_t option);
