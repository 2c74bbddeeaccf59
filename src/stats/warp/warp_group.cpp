/*
 * Translates a sliding group and the window's choices into the plain arguments that dataset
 * routines take. Group members are held as pointers, so GroupConfiguration looks each one up in
 * the template's point list, and SplitFixedAffected sorts the result by sliding type. The
 * remaining functions pick the surface, the reference, the step fraction and the best trial. Apart
 * from WarpAmount no state is kept here.
 */
#include "stats/warp/warp_group.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/patient/patient.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_point.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

float WarpAmount = 1.0f;

namespace {

int32_t IndexInTemplate(const TXRayType& aTemplate, const TXRayElement* point)
{
  const auto& list = aTemplate.DigPoints;
  const auto at =
      std::find_if(list.begin(), list.end(), [point](const auto& p) { return p.get() == point; });
  return at == list.end() ? -1 : static_cast<int32_t>(at - list.begin());
}

}  // namespace

TSlidingArrays GroupConfiguration(const TXRSlidingGroup& group, const TXRayType& aTemplate)
{
  TSlidingArrays out;
  for (size_t i = 0; i < group.points.size(); ++i) {
    const int32_t index = IndexInTemplate(aTemplate, group.points[i]);
    // A skipped member is left out of all three arrays, which keeps their indices matching.
    if (index < 0) continue;
    out.landmarks.push_back(index);
    out.slidingAr.push_back(group.slidingModes.at(i));
    out.slidingObjAr.push_back(group.slidingCurves.at(i));
  }
  return out;
}

void SplitFixedAffected(const TXRSlidingGroup& group, const TXRayType& aTemplate,
                        T1DIntegerArray& fixedPts, T1DIntegerArray& affectedPts)
{
  const TSlidingArrays all = GroupConfiguration(group, aTemplate);
  fixedPts.clear();
  affectedPts.clear();
  for (size_t i = 0; i < all.landmarks.size(); ++i)
    (all.slidingAr[i] == skFixed ? fixedPts : affectedPts).push_back(all.landmarks[i]);
}

// Schedules 3 and 4 use integer division, so n = 5 gives two full steps under 3, and n = 10 gives
// three under 4. Schedule 5 falls linearly, for n = 5 from 1.0 through 0.525 at j = 3 to 0.05.
// Schedule 6 decays exponentially from 1.0 to about 0.067. The n < 2 tests avoid dividing by zero.
double SlidingStepFraction(int32_t schedule, int32_t j, int32_t n)
{
  switch (schedule) {
    case 0: return 1.0;
    case 1: return 0.1;
    case 2: return 0.05;
    case 3: return j <= n / 2 ? 1.0 : 0.1;
    case 4: return j <= n / 3 ? 1.0 : 0.1;
    case 5: return n < 2 ? 1.0 : 1.0 - 0.95 * (j - 1) / double(n - 1);
    case 6: return n < 2 ? 1.0 : 0.95 * std::exp(-4.0 * (j - 1) / double(n - 1)) + 0.05;
    default: return 1.0;
  }
}

TRadChild* SlidingSurfaceOf(int32_t choice, TRadChild* referenceObject, const TQXPatient* patient)
{
  if (choice == 0) return referenceObject;
  if (choice != 1 || !patient) return nullptr;
  for (const auto& child : patient->Children)
    if (MeshProjectorOf(child.get()) || IsosurfaceProjectorOf(child.get()))
      return child.get();
  return nullptr;
}

TRadiograph* WarpReferenceOf(TRadiograph* referenceDataset, TRadiograph* current)
{
  // A template given as the reference dataset is passed over, and the current dataset's own
  // template is used instead.
  if (referenceDataset && !dynamic_cast<TXRayType*>(referenceDataset)) return referenceDataset;
  if (auto* dataset = dynamic_cast<TXRay*>(current)) return dataset->xRType;
  return nullptr;
}

int32_t BestTrial(const std::vector<float>& minima)
{
  int32_t best = -1;
  float least = std::numeric_limits<float>::max();
  // The strict comparison keeps the earlier of equal values and is false for NaN.
  for (size_t i = 0; i < minima.size(); ++i)
    if (minima[i] < least) {
      least = minima[i];
      best = static_cast<int32_t>(i);
    }
  return best;
}
