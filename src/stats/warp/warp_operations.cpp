/*
 * Runs the warping window's actions on one sliding group: matching, sliding, projecting,
 * randomizing and measuring. Each action checks the group and the current record, turns the
 * members into index arrays, calls the matching routine of the record and, in most cases, posts
 * the outcome to the console. Sliding by bending energy goes through a job in three stages, so
 * that the solving can be handed to a hook. The functions hold no state between calls.
 */
#include "stats/warp/warp_operations.h"

#include <limits>

#include "document/traced/sliding_group.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "stats/warp/warp_group.h"

namespace {

constexpr const char* kSlideFailed = "Error in sliding. No movement applied.";

// Results are posted here with priority 0 and failures with priority 2.
void Report(const std::string& text, uint8_t priority)
{
  MainServices().PostToConsole(text, priority, -1);
}

std::string Text(std::string_view format, std::initializer_list<TFormatArg> args)
{
  return Format(format, args, DefaultLocaleFormatSettings());
}

// Prepare reads the dataset, Solve computes and Publish writes the result back, in that order. A
// nonzero status from Prepare skips the other two stages, and the energies then stay 0 and are not
// reported.
int32_t SlideByBendingEnergy(TXRay& dataset, const TWarpTarget& target, const TSlidingArrays& a,
                             const std::string& groupName, double step, const TSlideHooks& hooks)
{
  TFastSlideJob job;
  double e0 = 0, e1 = 0;
  int32_t status = job.Prepare(dataset, target.reference, a.landmarks, a.slidingAr,
                               a.slidingObjAr, target.surface);
  if (status == 0) {
    // The callable refers to local variables, the job among them, so runSolve must not return
    // before the solve has finished.
    const auto solve = [&] { job.Solve(step, hooks.progress, hooks.cancel); };
    if (hooks.runSolve)
      hooks.runSolve(solve);
    else
      solve();
    // The dataset may have gone while runSolve was in control, so this test has to come before
    // Publish touches it. The step then ends with -1 and without a message.
    if (hooks.targetAlive && !hooks.targetAlive()) return -1;
    status = job.Publish(dataset, e0, e1, hooks.progress);
  }
  ReportSlideStep(status, 0, groupName, e0, e1);
  return status;
}

}  // namespace

void ReportSlideStep(int32_t status, int32_t minimize, const std::string& groupName, double before,
                     double after)
{
  // Only a value of 1 selects the Procrustes texts. The bending energy texts tell coincident
  // reference points (-2) from a general failure (-1), and any other nonzero status posts nothing.
  if (minimize == 1) {
    // A step that moved nothing has no distances to report.
    if (status == 0)
      Report(Text("Points relaxed. Procrustes distance changed from: %g to %g.", {before, after}),
             0);
    else
      Report(kSlideFailed, 2);
  } else if (status == -2) {
    Report("Error in sliding, some points of the reference dataset are coincident. No movement "
           "applied.",
           2);
  } else if (status == -1) {
    Report(kSlideFailed, 2);
  } else if (status == 0) {
    Report(Text("%s: Points relaxed. Bending Energy changed from: %g to %g.",
                {groupName, before, after}),
           0);
  }
}

// Answers 1 without calling ApplyTPS when there is no group, no member or no template to look
// members up in; otherwise the status is that of ApplyTPS.
int32_t MatchGroupTPS(const TWarpTarget& target, const TXRSlidingGroup* group, double amount,
                      T2DRealArray& Xinit, T2DRealArray& Wmatrix)
{
  if (!group || group->points.empty() || !target.current || !target.current->xRType) return 1;
  // A template as the current record needs an explicit reference, whereas a dataset is let through
  // without one.
  if (dynamic_cast<TXRayType*>(target.current) && !target.reference) return 1;
  T1DIntegerArray fixedPts, affectedPts;
  // The fixed members and the others go to ApplyTPS as separate lists of template indices.
  SplitFixedAffected(*group, *target.current->xRType, fixedPts, affectedPts);
  return target.current->ApplyTPS(target.reference, fixedPts, affectedPts, Xinit, Wmatrix, amount,
                                  false);
}

// Needs a dataset as the current record; a template answers -1, as does an empty group. A minimize
// value other than 0 or 1 moves nothing and answers 0.
int32_t SlideGroupStep(const TWarpTarget& target, const TXRSlidingGroup& group, int32_t minimize,
                       double step, const TSlideHooks& hooks)
{
  auto* dataset = dynamic_cast<TXRay*>(target.current);
  if (group.points.empty() || !dataset || !dataset->xRType) return -1;
  const TSlidingArrays a = SlidingArraysOf(group, *dataset->xRType);
  int32_t status = 0;
  if (minimize == 0) {
    status = SlideByBendingEnergy(*dataset, target, a, group.name, step, hooks);
  } else if (minimize == 1) {
    double d0 = 0, d1 = 0;
    status = dataset->SlideByProcrustesDist(target.reference, a.landmarks, a.slidingAr,
                                            a.slidingObjAr, target.surface, d0, d1, step, nullptr);
    ReportSlideStep(status, 1, group.name, d0, d1);
  }
  // Reached after success and failure alike, so the progress hook gets this last call once a step
  // has passed the checks above.
  if (hooks.progress) hooks.progress(3, 0);
  return status;
}

void ProjectGroup(const TWarpTarget& target, const TXRSlidingGroup& group,
                  const TRadiograph::TProjectProgress& progress, std::stop_token stop)
{
  // No cast to a dataset is made, so any current record with a template in xRType is accepted.
  if (group.points.empty() || !target.current || !target.current->xRType) return;
  const TSlidingArrays a = GroupConfiguration(group, *target.current->xRType);
  target.current->ProjectPoints(a.landmarks, a.slidingAr, a.slidingObjAr, target.surface, progress,
                                stop);
  Report("Points projected on their sliding curves and surfaces.", 0);
}

void RandomizeGroup(const TWarpTarget& target, const TXRSlidingGroup& group,
                    std::optional<uint64_t> seed)
{
  if (group.points.empty() || !target.current || !target.current->xRType) return;
  const TSlidingArrays a = GroupConfiguration(group, *target.current->xRType);
  // The seed is handed on as given, empty included. Unlike the projection, this posts nothing to
  // the console.
  target.current->RandomizePoints(a.landmarks, a.slidingAr, a.slidingObjAr, target.surface,
                                  nullptr, seed);
}

// Two results mean that there is no number: -1 when the readout does not apply (no members, no
// dataset or an unknown option), which posts nothing, and NaN when the calculation failed, which
// posts an error. NaN compares unequal to everything, so a caller has to test for it with
// std::isnan.
double GroupReadout(const TWarpTarget& target, const TXRSlidingGroup* group, int32_t option)
{
  auto* dataset = dynamic_cast<TXRay*>(target.current);
  if (!group || group->points.empty() || !dataset || !dataset->xRType) return -1.0;
  const TSlidingArrays a = GroupConfiguration(*group, *dataset->xRType);
  double value = -1.0;
  if (option == 0 || option == 1) {
    // Options 0 and 1 share one calculation; the flag asks for the normalized energy, and value
    // receives the result.
    const int32_t status =
        dataset->CalculateBendingEnergy(target.reference, a.landmarks, option == 1, value);
    if (status == -2)
      Report("Could not calculate bending energy. Some points of the reference dataset are "
             "coincident.",
             2);
    else if (status != 0)
      Report("Could not calculate bending energy.", 2);
    else
      Report(Text(option == 0 ? "Bending Energy: %g." : "Normalized Bending Energy: %g.", {value}),
             0);
    return status == 0 ? value : std::numeric_limits<double>::quiet_NaN();
  }
  if (option != 2) return -1.0;
  if (dataset->CalculateProcrustesDistance(target.reference, a.landmarks, value) != 0) {
    Report("Could not calculate Procrustes distance.", 2);
    return std::numeric_limits<double>::quiet_NaN();
  }
  Report(Text("Procrustes Distance: %g.", {value}), 0);
  return value;
}
