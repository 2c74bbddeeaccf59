/*
 * Runs the slides, projections and randomizations of sliding groups on the target's current record
 * and decides after each one whether to go on. RunWarp sends Randomize & Repeat to
 * RandomizeAndRepeat and the other modes through Repetition, pass by pass. RandomizeAndRepeat
 * takes the record back to its saved starting coordinates after each trial, so that no trial
 * builds on another's result, and records its movements through hooks.keep. The other modes leave
 * the moved coordinates unrecorded. A solve may let the window's events run, so Stopped is asked
 * between operations.
 */
#include "stats/warp/warp_run.h"

#include <string>

#include "document/elements/movement.h"
#include "document/elements/xray_point.h"
#include "document/patient/rad_dirty.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/xray.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "stats/warp/warp_group.h"

namespace {

using TCoords = std::vector<std::unique_ptr<TXRPoint>>;

// A record that is gone counts as a stop, so callers ask this before they touch the target again.
// An empty targetAlive counts as alive.
bool Stopped(const TWarpRunHooks& hooks)
{
  return hooks.stop.stop_requested() || (hooks.slide.targetAlive && !hooks.slide.targetAlive());
}

void Redraw(const TWarpRunHooks& hooks)
{
  if (hooks.redraw) hooks.redraw();
}

// One repetition over the groups; true when the run goes on (some slide succeeded, or
// the mode does not slide).
bool Repetition(const TWarpTarget& target, const std::vector<TXRSlidingGroup*>& groups,
                const TWarpRunOptions& o, double step, const TWarpRunHooks& hooks)
{
  const bool slide = o.mode == wxmSlide || o.mode == wxmRepeat;
  const bool project = o.mode == wxmProject || o.mode == wxmRepeat;
  bool anySlid = false;
  for (TXRSlidingGroup* group : groups) {
    if (Stopped(hooks)) return false;
    // Stays 0 when the mode only projects, so such a pass counts as a success. With statuses -1
    // and 0 from two groups the run goes on; it ends when every slide fails or there is no group.
    int32_t status = 0;
    if (slide) status = SlideGroupStep(target, *group, o.minimize, step, hooks.slide);
    if (Stopped(hooks)) return false;
    if (project) ProjectGroup(target, *group, hooks.projectProgress, hooks.stop);
    anySlid = anySlid || status == 0;
    if (Stopped(hooks)) return false;
  }
  return anySlid;
}

std::unique_ptr<TMovement> StartMovement(TRadiograph& record)
{
  // Only the undo list is filled here, with the coordinates as they stand; the caller fills the
  // redo list once the change is made.
  auto mov = TMovement::BuildSnapshot(mSnapshot);
  record.SaveTransformCoords(mov->undoPList);
  return mov;
}

// Keeps the trial's result as a new dataset of the current patient, with the trial on its
// undo list.
void CreateTrialDataset(TXRay& current, TMovement& trial, int32_t number,
                        const TWarpRunHooks& hooks)
{
  TXRay* made = hooks.newDataset ? hooks.newDataset() : nullptr;
  if (!made) return;
  // The current record is back at its starting coordinates by now, so the copy has the starting
  // shape until the trial's redo coordinates are loaded into it.
  made->CopyXRay(current, true);
  made->Comments = "Randomized result " + std::to_string(number);
  made->LoadTransformCoords(trial.redoPList);
  made->TransferFrom();
  auto copy = TMovement::BuildCopy(trial);
  if (hooks.keep) hooks.keep(*copy, *made);
  made->SetDirty(true, d_XRay_XrayNew, "");
  if (hooks.shown) hooks.shown(*made);
}

void LoadCoords(TRadiograph& record, const TCoords& coords)
{
  record.LoadTransformCoords(coords);
  record.RefreshAfterChange();
}

// Slides the chosen group from several starts; a start after the first randomizes the
// groups Randomize would (every template group with applyToAll, else the chosen one).
void RandomizeAndRepeat(const TWarpTarget& target, const std::vector<TXRSlidingGroup*>& groups,
                        TXRSlidingGroup& group, const TWarpRunOptions& o,
                        const TWarpRunHooks& hooks)
{
  auto* current = dynamic_cast<TXRay*>(target.current);
  if (!current) return;
  current->TransferTo();
  const double c0 = group.CentroidSize();
  TCoords start;
  current->SaveTransformCoords(start);
  std::vector<std::unique_ptr<TMovement>> kept;
  std::vector<float> minima;
  const int32_t n = o.repetitions;
  for (int32_t k = 0; k < o.trials && !Stopped(hooks); ++k) {
    if (o.trials > 1 && hooks.trialCaption) hooks.trialCaption(k + 1);
    if (k > 0) {
      std::optional<uint64_t> seed;
      // Each trial gets its own repeatable seed: with 100, the second and third trials use 101 and
      // 102. Within a trial all groups share it.
      if (hooks.seed) seed = *hooks.seed + uint64_t(k);
      if (o.applyToAll)
        for (TXRSlidingGroup* each : groups) RandomizeGroup(target, *each, seed);
      else
        RandomizeGroup(target, group, seed);
      Redraw(hooks);
    }
    // Taken after the randomization, so the undo list holds this trial's random start and not the
    // original coordinates.
    auto trial = StartMovement(*current);
    for (int32_t j = 1; j <= n; ++j) {
      if (n > 1 && hooks.repeatCaption) hooks.repeatCaption(j);
      const double step = SlidingStepFraction(o.stepSchedule, j, n);
      // A failed slide ends only the repetitions; the trial is still measured with the coordinates
      // reached so far.
      if (SlideGroupStep(target, group, o.minimize, step, hooks.slide) != 0) break;
      if (Stopped(hooks)) break;
      ProjectGroup(target, group, hooks.projectProgress, hooks.stop);
      Redraw(hooks);
      if (Stopped(hooks)) break;
    }
    // Any other stop lets the trial be measured and the start restored; with the record gone there
    // is nothing left to read.
    if (hooks.slide.targetAlive && !hooks.slide.targetAlive()) return;
    if (o.minimize == 0 || o.minimize == 1)
      minima.push_back(float(GroupReadout(target, &group, o.minimize == 0 ? 1 : 2)));
    current->SaveTransformCoords(trial->redoPList);
    current->TransferTo();
    const double c1 = group.CentroidSize();
    LoadCoords(*current, start);
    // With a starting centroid size of 50, a trial that ends below 10 has collapsed.
    if (c1 < c0 / 5) {
      // A collapsed trial is not kept; its value gives way to the next trial's.
      if (!minima.empty() && minima.size() > kept.size()) minima.pop_back();
      continue;
    }
    if (o.createDatasets)
      CreateTrialDataset(*current, *trial, static_cast<int32_t>(kept.size()) + 1, hooks);
    // Entry i of minima and entry i of kept belong to the same trial, which is why best can index
    // kept below.
    kept.push_back(std::move(trial));
  }
  minima.resize(std::min(minima.size(), kept.size()));
  const int32_t best = BestTrial(minima);
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  for (size_t i = 0; i < minima.size(); ++i)
    MainServices().PostToConsole(
        Format("Result %d: %g", {int(i + 1), double(minima[i])}, locale), 0, -1);
  if (best < 0) return;
  MainServices().PostToConsole(Format("Best Result: %d", {best + 1}, locale), 0, -1);
  TMovement& winner = *kept[size_t(best)];
  if (best != 0) {
    // The randomization that started the best trial is a step of its own.
    auto randomized = TMovement::BuildSnapshot(mSnapshot);
    // The record stands at the original start here, so this step leads from there to the winner's
    // random start, and the winner's own step continues from it.
    current->SaveTransformCoords(randomized->undoPList);
    LoadCoords(*current, winner.undoPList);
    current->SaveTransformCoords(randomized->redoPList);
    if (hooks.keep) hooks.keep(*randomized, *current);
  }
  LoadCoords(*current, winner.redoPList);
  if (hooks.keep) hooks.keep(winner, *current);
  Redraw(hooks);
}

}  // namespace

void RunWarp(const TWarpTarget& target, const std::vector<TXRSlidingGroup*>& groups,
             TXRSlidingGroup* chosen, const TWarpRunOptions& o, const TWarpRunHooks& hooks)
{
  if (o.mode == wxmRndRepeat) {
    if (chosen) RandomizeAndRepeat(target, groups, *chosen, o, hooks);
    return;
  }
  // Only Repeat makes several passes; Slide and Project make one.
  const int32_t n = o.mode == wxmRepeat ? o.repetitions : 1;
  std::vector<TXRSlidingGroup*> order = o.applyToAll ? groups : std::vector<TXRSlidingGroup*>{};
  if (!o.applyToAll) {
    if (!chosen) return;
    order.push_back(chosen);
  }
  for (int32_t j = 1; j <= n; ++j) {
    if (n > 1 && hooks.repeatCaption) hooks.repeatCaption(j);
    const bool goOn =
        Repetition(target, order, o, SlidingStepFraction(o.stepSchedule, j, n), hooks);
    Redraw(hooks);
    if (!goOn || Stopped(hooks)) return;
  }
}
