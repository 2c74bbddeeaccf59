#pragma once
// A run of the warping window's worker: Slide, Project or Repeat (slide and project a
// number of times under a step schedule) on the chosen group or on every template group
// in turn, and Randomize & Repeat, which repeats from several random starting
// configurations and keeps the one that ends with the least energy or distance.

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

#include "stats/warp/warp_operations.h"

class TMovement;
class TXRay;
class TXRSlidingGroup;

enum warpExecMode : int32_t { wxmSlide = 0, wxmProject = 1, wxmRepeat = 2, wxmRndRepeat = 3 };

// The window's options of a run, read from its controls when it starts.
struct TWarpRunOptions {
  warpExecMode mode = wxmSlide;
  int32_t repetitions = 6;  // "Repetitio&ns:" (Repeat and Randomize & Repeat)
  int32_t trials = 10;  // trials of Randomize & Repeat, the first unrandomized
  int32_t minimize = 0;  // 0 bending energy, 1 Procrustes distance
  int32_t stepSchedule = 6;  // SlidingStepFraction
  bool applyToAll = false;  // every template group in turn (Randomize & Repeat: randomizes them)
  bool createDatasets = false;  // Randomize & Repeat keeps every trial as a new dataset
};

// What a run asks of its window.
struct TWarpRunHooks {
  TSlideHooks slide;
  TRadiograph::TProjectProgress projectProgress;
  std::stop_token stop;
  std::function<void(int32_t j)> repeatCaption;  // "Repeat: %d"
  std::function<void(int32_t k)> trialCaption;  // "Randomize && Repeat: %d"
  std::function<void()> redraw;
  // Records a movement already applied on the record's undo list.
  std::function<void(TMovement& aMov, TRadChild& aChild)> keep;
  // A new dataset record of the current patient (Randomize & Repeat with createDatasets),
  // null when none can be added; shown is called once it holds its trial.
  std::function<TXRay*()> newDataset;
  std::function<void(TXRay& dataset)> shown;
  std::optional<uint64_t> seed;  // for repeatable randomization in tests
};

// Runs the options' mode. groups are the template's sliding groups in list order (for
// applyToAll), chosen the chosen group (null: the run ends at once). Slide, Project and
// Repeat leave the coordinates for the caller to record as one step; Randomize & Repeat
// records its best trial itself (and its randomization when the best is not the first)
// and reports every kept trial's value.
void RunWarp(const TWarpTarget& target, const std::vector<TXRSlidingGroup*>& groups,
             TXRSlidingGroup* chosen, const TWarpRunOptions& options, const TWarpRunHooks& hooks);
