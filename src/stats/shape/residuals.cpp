/*
 * Subtracts the fitted regression value from each PC score and either overwrites the scores or
 * appends the residuals as new specimens. The differences are built in a separate copy, and the
 * table's scores are written only after every needed fit has succeeded. Finally the X range is
 * reset and the plot is marked as changed.
 */
#include "stats/shape/residuals.h"

#include "framework/text/format_settings.h"

namespace {

double Polynomial(const TRegressionCoefs& c, int32_t kind, double x)
{
  double y = c[0] + c[1] * x;
  if (kind >= 2) y += c[2] * x * x;
  if (kind >= 3) y += c[3] * x * x * x;
  return y;
}

}  // namespace

std::string CalcResiduals(TSpecimenTable& table, TResidualMode mode, const TRegressionKinds& kinds,
                          int32_t K)
{
  const size_t S = table.Count();
  if (S == 0) return "There are no valid specimens";
  if (table.XData.empty()) return "There are no assigned X values for computing the regression";
  // Tested before EqualizeLengths, which would give XData the table's length and hide the
  // mismatch.
  if (table.XData.size() != S)
    return "Caution: X values were not equal to the number of specimens.\nPlease make sure they "
           "are valid";
  table.EqualizeLengths();

  // The overall line is fitted in every mode; where it cannot be, nothing is computed.
  TLinearRegressions lines;
  CalcLinearRegressions(table, lines);
  if (!lines.LinearRegressionsValid) return lines.problem;

  const bool byGroup = mode == TResidualMode::ByGroupReplace || mode == TResidualMode::ByGroupAdd;
  // The fits below read the table's scores while this copy is reduced, so a group that fails
  // midway leaves the scores as they were.
  T2DRealArray residuals = table.PCScoresData;
  if (!byGroup) {
    for (size_t i = 0; i < S; ++i) {
      const double x = table.XData[i];
      // Columns 0 and 1 are no PC scores and stay. With intercept 1, slope 2 and X = 3, a score of
      // 8 becomes 8 - (1 + 6) = 1.
      for (size_t c = 2; c < residuals[i].size() && c - 2 < lines.LinearRegressions.size(); ++c)
        residuals[i][c] -= lines.LinearRegressions[c - 2][0] + lines.LinearRegressions[c - 2][1] * x;
    }
  } else {
    for (size_t c = 2; c < table.RowLength(); ++c) {
      std::array<TRegressionCoefs, kGroupCount> coefs{};
      for (int32_t g = 0; g < kGroupCount; ++g) {
        const int32_t kind = kinds[static_cast<size_t>(g)];
        // A group with no members is passed over here; fitting it would report a problem and abort
        // the whole run.
        if (kind < 1 || kind > 3 || table.GroupCount(g) == 0) continue;
        const TPolynomialFit fit = CalcRegression(table, static_cast<int32_t>(c), g, kind);
        if (fit.problem != TFitProblem::None)
          return Format("Group %d: ", {g}) + FitProblemText(fit.problem);
        coefs[static_cast<size_t>(g)] = fit.c;
      }
      for (size_t i = 0; i < S; ++i) {
        const int32_t g = table.GroupsData[i];
        if (g < 0 || g >= kGroupCount) continue;
        const int32_t kind = kinds[static_cast<size_t>(g)];
        if (kind < 1 || kind > 3) continue;
        residuals[i][c] -= Polynomial(coefs[static_cast<size_t>(g)], kind, table.XData[i]);
      }
    }
  }

  if (mode == TResidualMode::OverallReplace || mode == TResidualMode::ByGroupReplace) {
    table.PCScoresData = std::move(residuals);
  } else {
    // S is still the old count, so the residuals of specimen i go to row S + i. Copying stops at
    // the shorter of the two rows, as the new ones take their length from K.
    table.AppendRows(S, static_cast<size_t>(K) + 2);
    for (size_t i = 0; i < S; ++i) {
      T1DRealVector& row = table.PCScoresData[S + i];
      for (size_t c = 0; c < row.size() && c < residuals[i].size(); ++c) row[c] = residuals[i][c];
      table.NamesData[S + i] = table.NamesData[i] + "_r";
      table.GroupsData[S + i] = table.GroupsData[i];
    }
  }
  table.XMin = table.XMax = 0;
  table.PlotDataChanged = true;
  return {};
}
