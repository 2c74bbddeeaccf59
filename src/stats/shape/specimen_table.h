#pragma once
// The specimen table of one shape model in the shape-statistics viewer: per specimen a
// row of scores (centroid size, ln(centroid size), the scores on PC 1..n), a group
// number, a name and an X value, the independent variable of the regressions.

#include <cstddef>
#include <cstdint>

#include "framework/vector_types.h"

// Groups 0..kGroupCount-1 have regression kinds and coefficients.
constexpr int32_t kGroupCount = 10;

struct TSpecimenTable {
  T2DRealArray PCScoresData;  // row: CS, ln(CS), PC 1 .. PC n
  T1DIntegerArray GroupsData;
  T1DStringVector NamesData;
  T1DSingleVector XData;
  double XMin = 0;
  double XMax = 0;
  bool PlotDataChanged = true;

  size_t Count() const { return PCScoresData.size(); }
  // Length of the score rows (n + 2), 0 for an empty table.
  size_t RowLength() const { return PCScoresData.empty() ? 0 : PCScoresData[0].size(); }
  // Gives GroupsData and XData the length of PCScoresData (new entries 0).
  void EqualizeLengths();
  // XMin and XMax over the X values; both 0 when there are none.
  void RecomputeXRange();
  // Appends k specimens with rows of rowLength zeros, X 0, group 0 and empty names;
  // answers the index of the first new one.
  size_t AppendRows(size_t k, size_t rowLength);
  // Removes specimens first..last (inclusive) from the four arrays.
  void DeleteRows(size_t first, size_t last);
  // Number of specimens of group g.
  size_t GroupCount(int32_t g) const;
};
