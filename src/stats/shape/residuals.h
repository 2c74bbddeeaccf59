#pragma once
// Residuals of the PC scores after a regression on X: overall by a straight line or per
// group by the group's curve, written over the scores or appended as new specimens.

#include <cstdint>
#include <string>

#include "stats/shape/regressions.h"

enum class TResidualMode {
  OverallReplace = 0,
  OverallAdd = 1,
  ByGroupReplace = 2,
  ByGroupAdd = 3,
};

// Runs the mode on the table; K is the shape model's number of PCs (the length of new
// rows is K + 2). Answers "" on success, else the message for the user with the table
// untouched: no specimens, no X values, X values not matching the specimens, no overall
// line in any mode (fewer than two specimens, equal X values), or a group of non-zero kind whose
// curve cannot be fitted. Specimens of a group outside 0..9 keep their scores. On
// success XMin and XMax are 0 and PlotDataChanged is set; the caller recomputes the
// regressions.
std::string CalcResiduals(TSpecimenTable& table, TResidualMode mode, const TRegressionKinds& kinds,
                          int32_t K);
