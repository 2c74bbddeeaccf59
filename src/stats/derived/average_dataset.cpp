/*
 * Averages datasets point by point. TAverageBuilder copies the reference or the first usable
 * dataset as the fixed target, moves each added dataset onto it with SuperimposeOnto, and gathers
 * the valid points in sums_. Finish divides the sums, writes them into that same copy and hands it
 * over. The target's points therefore stay unchanged while datasets are being added, and the sums
 * alone carry the running result.
 */
#include "stats/derived/average_dataset.h"

#include <algorithm>

#include "document/analysis/xr_supimp.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/format_settings.h"

void AddToPointSums(TXRay& d, TMultiPtAr& sums)
{
  d.TransferTo();
  // Both bounds are needed because sums was sized from the first dataset: surplus points of d are
  // ignored, and missing ones leave their sums as they are.
  for (size_t i = 0; i < sums.size() && i < d.Points.size(); ++i) {
    TDigPoint& p = *d.Points[i];
    if (!p.GetValid()) continue;
    TmultiPt& s = sums[i];
    if (s.valid) {
      s.x += p.GetX();
      s.y += p.GetY();
      s.z += p.GetZ();
      ++s.count;
    } else {
      s = {p.GetX(), p.GetY(), p.GetZ(), true, 1};
    }
  }
}

int32_t AverageFromPointSums(TXRay& a, TMultiPtAr& sums)
{
  int32_t n = 0;
  for (TmultiPt& s : sums)
    if (s.valid) {
      // Each point is divided by its own count: x values 10 and 14 from two datasets give 12, even
      // if a third dataset lacks the point.
      n = std::max(n, s.count);
      s.x /= s.count;
      s.y /= s.count;
      s.z /= s.count;
    }
  for (size_t i = 0; i < sums.size() && i < a.Points.size(); ++i) {
    a.Points[i]->SetXYZ(sums[i].x, sums[i].y, sums[i].z);
    a.Points[i]->SetValid(sums[i].valid);
  }
  a.TransferTo();
  return n;
}

void AddToDateSum(double& sum, double value)
{
  sum = sum == -0.5 ? value : sum + value;
}

namespace {

// The superimposition named supimpName of d's template, d transferred into it; null when
// the name is empty or names none.
TXRSupimp* SupimpOf(TXRay& d, const std::string& supimpName)
{
  d.TransferTo();
  return d.xRType && !supimpName.empty()
             ? dynamic_cast<TXRSupimp*>(d.xRType->FindElement(supimpName, xrSupImp))
             : nullptr;
}

}  // namespace

bool SuperimposeOnto(TXRay& target, TXRay& d, const std::string& supimpName)
{
  TXRSupimp* supimp = SupimpOf(d, supimpName);
  if (!supimp) return true;
  if (!supimp->ValidPoints(&d)) return false;
  std::vector<std::unique_ptr<TMovement>> moves;
  if (!supimp->Movements(target, d, moves)) return false;
  // The movements are applied only after all of them have been computed, so the failures above
  // leave d where it was.
  for (auto& m : moves) m->Redo(d);
  return true;
}

TAverageBuilder::TAverageBuilder(std::string supimpName, TXRay* reference, bool meanDate)
    : supimpName_(std::move(supimpName)), reference_(reference), meanDate_(meanDate)
{}

TAverageBuilder::~TAverageBuilder() = default;

bool TAverageBuilder::Add(TXRay& d)
{
  if (!average_) {
    // Without a reference the first usable dataset becomes the target of the others: one
    // lacking the superimposition's points would leave them nothing to be fitted onto.
    if (!reference_) {
      TXRSupimp* supimp = SupimpOf(d, supimpName_);
      if (supimp && !supimp->ValidPoints(&d)) return false;
    }
    sums_.assign(d.Points.size(), TmultiPt{});
    average_ = std::make_unique<TXRay>();
    average_->CopyXRay(reference_ ? *reference_ : d, false);
    if (meanDate_) average_->DateTaken = -0.5;
  }
  // The first dataset takes this path too and is fitted onto its own copy when there is no
  // reference.
  if (!SuperimposeOnto(*average_, d, supimpName_)) return false;
  AddToPointSums(d, sums_);
  if (meanDate_) AddToDateSum(average_->DateTaken, d.DateTaken);
  return true;
}

std::unique_ptr<TXRay> TAverageBuilder::Finish(int32_t& count)
{
  count = 0;
  if (!average_) return nullptr;
  const double dates = average_->DateTaken;
  count = AverageFromPointSums(*average_, sums_);
  average_->name = "Average Dataset";
  average_->Comments = Format("Average of %d datasets", {count});
  if (meanDate_ && count != 0 && dates != -0.5) average_->DateTaken = dates / count;
  average_->Dirty = true;
  sums_.clear();
  // The move leaves average_ null, so Started() turns false and a further Add would begin a new
  // average.
  return std::move(average_);
}

TXRay* AppendNamed(TQXPatient& p, std::unique_ptr<TXRay> x)
{
  const std::string name = x->name;
  TXRay* added = x.get();
  p.InsertChildLastPos(std::move(x));
  auto taken = [&](const std::string& candidate) {
    return std::any_of(p.Children.begin(), p.Children.end(),
                       [&](const auto& c) { return c.get() != added && c->name == candidate; });
  };
  // The name is set again after the insertion, so the search for a free one starts from x's own.
  // With "A" and "A 2" taken, the loop ends at "A 3".
  added->name = name;
  for (int32_t i = 2; taken(added->name); ++i) added->name = name + " " + std::to_string(i);
  return added;
}
