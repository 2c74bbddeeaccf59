#pragma once
// Least-squares polynomials of the columns of a specimen table on its X values: per
// group the curve chosen for it (none, linear, quadratic, cubic) of the three plotted
// columns, and the straight line of every PC score over all specimens.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "stats/shape/specimen_table.h"

struct TFormatSettings;

// Regression kind of a group: 0 none, 1 linear, 2 quadratic, 3 cubic.
using TRegressionKinds = std::array<int32_t, kGroupCount>;
// c0..c3 of y = c0 + c1 x + c2 x^2 + c3 x^3.
using TRegressionCoefs = std::array<double, 4>;

// Why a fit was not made; its coefficients are then all 0.
enum class TFitProblem { None, NoSpecimens, TooFewSpecimens, TooFewXValues };

struct TPolynomialFit {
  TRegressionCoefs c{};
  TFitProblem problem = TFitProblem::None;
};

// The user's words for a problem ("" for None).
std::string FitProblemText(TFitProblem problem);

// The fit of y on x of the given kind from the sums of powers (normal equations; the
// cubic's rows scaled to right-hand sides of 1). Refuses, with every coefficient 0,
// fewer points than coefficients and fewer distinct X values than coefficients (all X
// equal for a line), where the equations have no single solution. Kind 0 or another
// value gives zeros and no problem.
TPolynomialFit FitPolynomial(std::span<const double> x, std::span<const double> y, int32_t kind);

// The fit of table column thePC (2 is PC 1) on X over the specimens of theGroup.
TPolynomialFit CalcRegression(const TSpecimenTable& table, int32_t thePC, int32_t theGroup,
                              int32_t kind);

// Per group and plot axis (X, Y, Z item) the curve of the group's kind, and the text of
// the equations.
struct TGroupRegressions {
  std::array<std::array<TRegressionCoefs, 3>, kGroupCount> RegressionCoefs{};
  std::vector<std::string> MemoRegress;
};

// The three plotted columns and their names.
struct TPlotAxes {
  std::array<int32_t, 3> columns{2, 3, 4};
  std::array<std::string, 3> names{"PC 1", "PC 2", "PC 3"};
};

// Fits every group of a non-zero kind on the three axis columns and writes the memo
// lines ("Group %d:" and one equation per axis, or the reason the group has none). An
// empty table, no X values or an axis column outside the rows leave out unchanged.
// Gives GroupsData and XData the table's length.
void CalcRegressions(TSpecimenTable& table, const TRegressionKinds& kinds, const TPlotAxes& axes,
                     const TFormatSettings& settings, TGroupRegressions& out);

// The straight line of every PC score on X over all specimens, with the mean and sample
// standard deviation of X.
struct TLinearRegressions {
  std::vector<std::array<double, 2>> LinearRegressions;  // per PC: intercept, slope
  double XMean = 0;
  double XStdDev = 0;
  bool LinearRegressionsValid = false;
  std::string problem;  // why they are not valid, for the user; "" when valid or no data
};

// Fills out from the table; fewer than two specimens or equal X values leave it not
// valid with the reason in problem and LinearRegressions empty. Gives GroupsData and
// XData the table's length.
void CalcLinearRegressions(TSpecimenTable& table, TLinearRegressions& out);
