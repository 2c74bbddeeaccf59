/*
 * Applies the user's changes to a relationship and marks the template as edited after each one
 * that is carried out. IncludeHardSoftPoint and SetHardSoftMaster together keep the master out of
 * its own followers, each checking against what the other has set.
 */
#include "document/elements/hard_soft_edits.h"

#include <algorithm>

#include "document/elements/edited_template.h"
#include "document/elements/xray_point.h"

namespace {

void HardSoftChanged(TEditedTemplate& t, const TXRHardSoft& h)
{
  t.MarkEdited(d_ChangedVTO, h.name);
}

}  // namespace

bool IncludeHardSoftPoint(TEditedTemplate& t, TXRHardSoft& h, TXRayElement* point, int row)
{
  if (point && point == h.Master) return false;
  // With three followers, row 1 inserts before the second, while row 3 or -1 appends. The sign is
  // tested first because a negative row cast to size_t would become huge.
  if (row >= 0 && size_t(row) < h.points.size())
    h.points.insert(h.points.begin() + row, point);
  else
    h.points.push_back(point);
  HardSoftChanged(t, h);
  return true;
}

void RemoveHardSoftPoint(TEditedTemplate& t, TXRHardSoft& h, int row)
{
  if (row < 0 || size_t(row) >= h.points.size()) return;
  h.points.erase(h.points.begin() + row);
  HardSoftChanged(t, h);
}

bool SetHardSoftMaster(TEditedTemplate& t, TXRHardSoft& h, TXRPoint* point)
{
  const TXRayElement* element = point;
  // Null skips the search, so clearing the master always succeeds.
  if (point && std::find(h.points.begin(), h.points.end(), element) != h.points.end()) return false;
  h.Master = point;
  HardSoftChanged(t, h);
  return true;
}

// Zero picks X1Point; any other value of which picks X2Point.
void SetHardSoftDirectionPoint(TEditedTemplate& t, TXRHardSoft& h, int which, TXRPoint* point)
{
  (which == 0 ? h.X1Point : h.X2Point) = point;
  HardSoftChanged(t, h);
}

// The percentage is stored as given, without limits; MovementFor divides it by 100.
void SetHardSoftShare(TEditedTemplate& t, TXRHardSoft& h, THardSoftShare share, double percent)
{
  switch (share) {
    case THardSoftShare::XMinus: h.XMinus = percent; break;
    case THardSoftShare::XPlus: h.XPlus = percent; break;
    case THardSoftShare::YMinus: h.YMinus = percent; break;
    case THardSoftShare::YPlus: h.YPlus = percent; break;
    case THardSoftShare::Rotation: h.Rotation = percent; break;
  }
  HardSoftChanged(t, h);
}

void SetHardSoftRotationAsTranslation(TEditedTemplate& t, TXRHardSoft& h, bool asTranslation)
{
  h.RotAsTrans = asTranslation;
  HardSoftChanged(t, h);
}
