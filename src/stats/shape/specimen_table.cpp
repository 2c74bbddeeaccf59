/*
 * Keeps the parallel arrays of a specimen table in step, index i standing for the same specimen in
 * each. The score rows decide the count. Adding or deleting rows leaves XMin, XMax and
 * PlotDataChanged as they were, so RecomputeXRange has to follow when the range matters.
 */
#include "stats/shape/specimen_table.h"

#include <algorithm>

void TSpecimenTable::EqualizeLengths()
{
  GroupsData.resize(Count(), 0);
  XData.resize(Count(), 0.0f);
}

void TSpecimenTable::RecomputeXRange()
{
  XMin = XMax = 0;
  if (XData.empty()) return;
  XMin = XMax = XData[0];
  for (float x : XData) {
    XMin = std::min<double>(XMin, x);
    XMax = std::max<double>(XMax, x);
  }
}

size_t TSpecimenTable::AppendRows(size_t k, size_t rowLength)
{
  const size_t first = Count();
  EqualizeLengths();
  PCScoresData.resize(first + k, T1DRealVector(rowLength, 0.0));
  GroupsData.resize(first + k, 0);
  XData.resize(first + k, 0.0f);
  NamesData.resize(first + k);
  return first;
}

void TSpecimenTable::DeleteRows(size_t first, size_t last)
{
  const auto cut = [&](auto& v) {
    // Each array is checked against its own length, because one may be shorter than the score
    // rows.
    if (first >= v.size()) return;
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(first),
            v.begin() + static_cast<std::ptrdiff_t>(std::min(last + 1, v.size())));
  };
  cut(PCScoresData);
  cut(GroupsData);
  cut(XData);
  cut(NamesData);
}

size_t TSpecimenTable::GroupCount(int32_t g) const
{
  return static_cast<size_t>(std::count(GroupsData.begin(), GroupsData.end(), g));
}
