/*
 * Searches by random trials for a shape whose measurements come close to given target numbers.
 * Both searches are greedy: each round tries many small moves from the same starting shape, undoes
 * them, and then applies only the one that lowers the sum of squares most. One moves single points
 * freely, the other moves the whole shape along the components of a model within a z-score limit.
 * A search ends when a round finds nothing better, a measurement cannot be read, or goOn answers
 * false.
 */
#include "stats/derived/shape_from_numbers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "document/elements/movement.h"
#include "document/elements/value_text.h"
#include "document/measure/shape_model.h"
#include "document/measure/variable.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "stats/derived/random_datasets.h"

namespace {

constexpr int32_t PointTrials = 20;
constexpr int32_t ComponentTrials = 21;
constexpr double PointReach = 20;  // a trial moves a coordinate by up to half of it

// The dataset's z-score on component (from 1), 0 when it cannot be read.
double ZScore(TXRPCA& model, TXRay& dataset, int32_t component)
{
  dataset.TransferTo();
  std::string text;
  double z = 0;
  // An unreadable score counts as 0, so the limit in MoveInShapeSpace then applies to the step
  // alone.
  if (!model.PCscore(4, component, text) || !TryTextToValue(text, z) || !std::isfinite(z)) return 0;
  return z;
}

// Moves the dataset by step standard deviations along component; false when the model
// gives no movement.
bool MoveAlong(TXRPCA& model, TXRay& dataset, int32_t component, double step)
{
  auto movements = model.Movements(&dataset, component, step);
  if (movements.empty()) return false;
  for (auto& m : movements) m->Redo(dataset);
  return true;
}

}  // namespace

bool ShownValue(TXRVariable& variable, TXRay& dataset, double& value)
{
  // The number is parsed back from the variable's text, so the search compares the value as
  // formatted, with whatever rounding that text has.
  return TryStrToFloat(variable.Text(&dataset, -1), value, ValueFormatSettings) &&
         std::isfinite(value);
}

// Values 3 and 5 against targets 1 and 4 give 4 + 1 = 5. One unreadable value or missing variable
// fails the whole sum and leaves sum unchanged; an empty target list gives 0.
bool SumOfSquares(TXRay& dataset, const std::vector<TMeasureTarget>& targets, float& sum)
{
  float total = 0;
  for (const TMeasureTarget& t : targets) {
    double value = 0;
    if (!t.variable || !ShownValue(*t.variable, dataset, value)) return false;
    const float d = float(value) - t.target;
    total += d * d;
  }
  sum = total;
  return true;
}

// The dataset, generator and list of moved points belong to the caller and must outlive the
// search.
TShapeSearch::TShapeSearch(TXRay& dataset, std::vector<TMeasureTarget> targets,
                           TUniformRandom& random, std::vector<TXRayElement*>& moved)
    : dataset_(dataset), targets_(std::move(targets)), random_(random), moved_(moved)
{
}

bool TShapeSearch::Fit(float& sum)
{
  return SumOfSquares(dataset_, targets_, sum);
}

// Needed after every change of coordinates, before Fit reads the variables again. The template
// must exist, which both searches check first.
void TShapeSearch::Recalculate()
{
  dataset_.xRType->ResetDerPoints();
  dataset_.xRType->ResetVariables();
}

void TShapeSearch::Remember(TXRayElement* point)
{
  // Keeps each point once, also when it moves in several rounds or the caller's list already holds
  // it.
  if (std::find(moved_.begin(), moved_.end(), point) == moved_.end()) moved_.push_back(point);
}

void TShapeSearch::Accepted()
{
  ++steps_;
  if (stepTaken) stepTaken();
}

void TShapeSearch::MoveIndividualPoints(const std::vector<TXRayElement*>& candidates)
{
  if (!dataset_.xRType) return;
  dataset_.TransferTo();
  // Carried from round to round, so each accepted move must beat all earlier ones and the sum
  // strictly falls.
  float best = 0;
  if (!Fit(best)) return;
  for (;;) {
    TDigPoint* bestPoint = nullptr;
    float bx = 0, by = 0, bz = 0;
    for (TXRayElement* candidate : candidates) {
      auto* p = dynamic_cast<TDigPoint*>(candidate);
      if (!p || !p->GetValid()) continue;
      if (goOn && !goOn()) return;
      const float kx = float(p->GetX()), ky = float(p->GetY()), kz = float(p->GetZ());
      // Returns the point to its position at the start of the round, so that every candidate is
      // tried against the same shape.
      auto putBack = [&] {
        if (p->is3D)
          p->SetXYZ(kx, ky, kz);
        else
          p->SetXY(kx, ky);
        dataset_.TransferFrom();
        Recalculate();
      };
      for (int32_t trial = 0; trial < PointTrials; ++trial) {
        // A draw in [0, 1) becomes an offset from -10 up to but not including 10; 0.75 gives +5.
        // All trials start from the kept position, so offsets don't add up.
        const float x = kx + float((random_.Real() - 0.5) * PointReach);
        const float y = ky + float((random_.Real() - 0.5) * PointReach);
        // Drawn for flat points too, so each trial uses three numbers whatever the kind of point.
        const float z = kz + float((random_.Real() - 0.5) * PointReach);
        if (p->is3D)
          p->SetXYZ(x, y, z);
        else
          p->SetXY(x, y);
        dataset_.TransferFrom();
        Recalculate();
        float s = 0;
        // One unreadable measurement ends the entire search, with the point put back; moves
        // accepted in earlier rounds stay.
        if (!Fit(s)) {
          putBack();
          dataset_.TransferFrom();
          dataset_.UpdateMarkers();
          return;
        }
        if (best > s) {
          best = s;
          bestPoint = p;
          bx = x;
          by = y;
          bz = p->is3D ? z : kz;
        }
      }
      putBack();
    }
    // No trial of any candidate improved the fit, so the search is finished.
    if (!bestPoint) return;
    // The winning point was put back after its trials, so its best position has to be set again.
    if (bestPoint->is3D)
      bestPoint->SetXYZ(bx, by, bz);
    else
      bestPoint->SetXY(bx, by);
    Recalculate();
    dataset_.TransferFrom();
    dataset_.UpdateMarkers();
    Remember(bestPoint);
    Accepted();
    if (goOn && !goOn()) return;
  }
}

void TShapeSearch::MoveInShapeSpace(TXRPCA& model, double maxZ, int32_t components)
{
  if (!dataset_.xRType) return;
  dataset_.TransferTo();
  float best = 0;
  if (!Fit(best)) return;
  std::vector<std::unique_ptr<TXRPoint>> saved;
  for (;;) {
    int32_t bestPC = 0;
    double bestStep = 0;
    // Taken anew each round, so it includes the move accepted in the round before.
    dataset_.SaveTransformCoords(saved);
    for (int32_t j = 1; j <= components; ++j) {
      if (goOn && !goOn()) return;
      // Read while the shape is at the round's start, which the reload after each component
      // ensures.
      const double z = ZScore(model, dataset_, j);
      for (int32_t trial = 0; trial < ComponentTrials; ++trial) {
        const double step = random_.Real() - 0.5;
        // With z = 2.8 and a limit of 3, a step of 0.4 is skipped and one of 0.1 is tried. A
        // skipped step still counts as one of the trials.
        if (std::abs(z + step) > maxZ) continue;
        // MoveAlong shifts the current shape, so without this reload successive trials would add
        // up.
        dataset_.LoadTransformCoords(saved);
        MoveAlong(model, dataset_, j, step);
        Recalculate();
        float s = 0;
        if (!Fit(s)) {
          dataset_.LoadTransformCoords(saved);
          return;
        }
        if (best > s) {
          best = s;
          bestPC = j;
          bestStep = step;
        }
      }
      dataset_.LoadTransformCoords(saved);
      Recalculate();
    }
    // Components count from 1, so 0 means that no trial improved the fit.
    if (bestPC == 0) return;
    // The coordinates are back at the round's start, so repeating the best component and step
    // gives the winning shape.
    MoveAlong(model, dataset_, bestPC, bestStep);
    Recalculate();
    dataset_.TransferFrom();
    dataset_.UpdateMarkers();
    // A component can shift any of the model's points, so all of them are recorded, leaving out
    // null entries.
    for (TXRayElement* p : model.points)
      if (p) Remember(p);
    Accepted();
    if (goOn && !goOn()) return;
  }
}
