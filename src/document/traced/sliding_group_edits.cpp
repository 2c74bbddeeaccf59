/*
 * Changes the modes and curves of landmarks in a sliding group and marks the template.
 * SetSlidingMode passes each landmark to SetLandmarkSlidingMode, gathers whether anything changed
 * and marks at most once. Curves are set separately, for landmarks already in the group.
 */
#include "document/traced/sliding_group_edits.h"

#include <algorithm>

#include "document/elements/edited_template.h"
#include "document/traced/dig_point.h"

namespace {

bool IsMember(const TXRSlidingGroup& g, const TDigPoint* point)
{
  const TXRayElement* element = point;
  return std::find(g.points.begin(), g.points.end(), element) != g.points.end();
}

}  // namespace

bool SetLandmarkSlidingMode(TXRSlidingGroup& g, TDigPoint* point, int mode)
{
  // Asked before AddPoint, which would make every landmark a member.
  const bool member = IsMember(g, point);
  if (mode == kNotSliding) {
    g.DeletePoint(point);
    return member;
  }
  const size_t i = size_t(g.AddPoint(point));
  // Besides a new member or another mode, dropping a curve that is still attached counts as a
  // change. Mode 1 keeps the curve it has.
  const bool changed =
      !member || g.slidingModes[i] != mode || (mode != 1 && g.slidingCurves[i] != nullptr);
  g.slidingModes[i] = mode;
  if (mode != 1) g.slidingCurves[i] = nullptr;
  return changed;
}

bool SetSlidingMode(TEditedTemplate& t, TXRSlidingGroup& g, const std::vector<TDigPoint*>& points,
                    int mode)
{
  bool changed = false;
  for (TDigPoint* point : points)
    if (SetLandmarkSlidingMode(g, point, mode)) changed = true;
  if (changed) t.MarkEdited(d_ChangedSliding, g.name);
  return changed;
}

void SetSlidingCurve(TEditedTemplate& t, TXRSlidingGroup& g, const std::vector<TDigPoint*>& points,
                     TXRayElement* curve)
{
  for (const TDigPoint* point : points) {
    // The list holds pointers to the base class, so the landmark is converted before comparing.
    const TXRayElement* element = point;
    const auto it = std::find(g.points.begin(), g.points.end(), element);
    if (it != g.points.end()) g.slidingCurves[size_t(it - g.points.begin())] = curve;
  }
  t.MarkEdited(d_ChangedSliding, g.name);
}
