#pragma once
// A dataset reshaped until measurements of its template approach target values: a
// randomized search that moves one landmark per pass, or the whole shape along the
// principal components of a shape model. Every value is read as its display text shows
// it, so the fit is measured at each measurement's own precision.

#include <cstdint>
#include <functional>
#include <vector>

class TUniformRandom;
class TXRay;
class TXRayElement;
class TXRPCA;
class TXRVariable;

// A measurement taking part in the fit, with its target.
struct TMeasureTarget {
  TXRVariable* variable = nullptr;
  float target = 0;
};

// The value of variable for dataset as its text shows it (numFormat), read in the user's
// number format; false when the text is no finite number ("N/A" for an invalid value).
// The template must hold dataset's coordinates.
bool ShownValue(TXRVariable& variable, TXRay& dataset, double& value);

// The sum of squared differences between the shown values, rounded to single
// precision, and the targets, summed in single precision; false when a value is not a
// number.
bool SumOfSquares(TXRay& dataset, const std::vector<TMeasureTarget>& targets, float& sum);

// One search over a dataset whose coordinates its template holds. Trials change the
// template's points; an accepted step is copied into the dataset and its markers are
// rebuilt before stepTaken. A search ends when a pass finds no trial strictly better
// than the best fit so far, when goOn answers false, or at once when a value stops being
// a number (the trial under way is undone; the steps taken stay).
class TShapeSearch {
public:
  // moved collects the points moved by accepted steps, each once, in the order of its
  // first move; it may hold points of earlier searches.
  TShapeSearch(TXRay& dataset, std::vector<TMeasureTarget> targets, TUniformRandom& random,
               std::vector<TXRayElement*>& moved);

  // Asked before each landmark's or component's trials and after every accepted step,
  // with the dataset as it was before the trials: false ends the search.
  std::function<bool()> goOn;
  // Called after every accepted step, the dataset holding it (to redraw).
  std::function<void()> stepTaken;

  // Each pass tries 20 random positions within 10 units per coordinate for every valid
  // landmark of candidates (a 2D landmark keeps its z) and moves the single best one.
  void MoveIndividualPoints(const std::vector<TXRayElement*>& candidates);
  // Each pass tries 21 random steps within half a standard deviation along each of the
  // first `components` components of model, skipping steps that would take the
  // component's z-score at the start of the pass beyond maxZ, and takes the single best.
  void MoveInShapeSpace(TXRPCA& model, double maxZ, int32_t components);

  // Accepted steps of this search.
  int32_t Steps() const { return steps_; }

private:
  bool Fit(float& sum);
  void Recalculate();
  void Accepted();
  void Remember(TXRayElement* point);

  TXRay& dataset_;
  std::vector<TMeasureTarget> targets_;
  TUniformRandom& random_;
  std::vector<TXRayElement*>& moved_;
  int32_t steps_ = 0;
};
