/*
 * Fits least-squares polynomials to table columns and words the equations for the user. Every fit
 * goes through FitPolynomial, which refuses point sets that do not fix a single curve, reduces the
 * rest to power sums and solves for the coefficients. The per-group path collects a group's own X
 * and score pairs for each column, while the overall path reuses one X vector for all score
 * columns. Both table-wide calculations equalize the table's vectors before they read its rows.
 */
#include "stats/shape/regressions.h"

#include <algorithm>
#include <cmath>

#include "framework/text/format_settings.h"
#include "math/linalg/dense_solve.h"

namespace {

// Sums of x^0..x^6 and of y x^0..x^3.
struct TPowerSums {
  std::array<double, 7> x{};
  std::array<double, 4> xy{};
};

// One pass over the points; p climbs through the powers of x[i], so x[0] ends up as the number of
// points. y must be at least as long as x.
TPowerSums SumsOf(std::span<const double> x, std::span<const double> y)
{
  TPowerSums s;
  for (size_t i = 0; i < x.size(); ++i) {
    double p = 1;
    for (size_t k = 0; k < 7; ++k) {
      s.x[k] += p;
      if (k < 4) s.xy[k] += p * y[i];
      p *= x[i];
    }
  }
  return s;
}

size_t DistinctValues(std::span<const double> x)
{
  // Works on a sorted copy, since unique only drops equal neighbours and the caller's order pairs
  // x with y. Values are compared exactly, so nearly equal ones count as different.
  std::vector<double> v(x.begin(), x.end());
  std::sort(v.begin(), v.end());
  return static_cast<size_t>(std::unique(v.begin(), v.end()) - v.begin());
}

// Solves the normal equations of degree d (d + 1 unknowns, highest power first) into c.
void SolveNormalEquations(const TPowerSums& s, int32_t d, bool scaleRows, TRegressionCoefs& c)
{
  const size_t m = static_cast<size_t>(d) + 1;
  T2DRealArray A(m, T1DRealVector(m + 1));
  for (size_t r = 0; r < m; ++r) {
    // Powers fall along rows and columns because the highest power comes first: for d = 2 (m = 3)
    // the first row holds the sums of x^4, x^3, x^2 and the last those of x^2, x, 1. The
    // right-hand sides run from y x^2 down to y in step with them.
    for (size_t k = 0; k < m; ++k) A[r][k] = s.x[2 * m - 2 - r - k];
    A[r][m] = s.xy[m - 1 - r];
    // Dividing a row by its right-hand side leaves the solution as it is; a zero one is
    // left unscaled.
    if (scaleRows && A[r][m] != 0) {
      const double rhs = A[r][m];
      for (double& v : A[r]) v /= rhs;
    }
  }
  std::array<double, 4> u{};
  // When the solver gives up, c keeps the zeros it came with.
  if (!SolveLinearSystem(A, std::span<double>(u.data(), m))) return;
  // The unknowns come highest power first, while c is indexed by power, hence the reversal.
  for (size_t k = 0; k < m; ++k) c[k] = u[m - 1 - k];
}

std::string CoefText(double v, const TFormatSettings& settings) { return Format("%g", {v}, settings); }

}  // namespace

std::string FitProblemText(TFitProblem problem)
{
  switch (problem) {
    case TFitProblem::NoSpecimens: return "There are no specimens in this group";
    case TFitProblem::TooFewSpecimens: return "There are fewer specimens than coefficients";
    case TFitProblem::TooFewXValues: return "There are fewer different X values than coefficients";
    case TFitProblem::None: break;
  }
  return {};
}

TPolynomialFit FitPolynomial(std::span<const double> x, std::span<const double> y, int32_t kind)
{
  TPolynomialFit fit;
  if (kind < 1 || kind > 3) return fit;
  // A curve of degree kind has kind + 1 coefficients and needs as many distinct X values: a cubic
  // on X = 1, 1, 2, 3 has enough specimens (4) but only 3 different values, so it is refused. The
  // tests go from the plainest reason to the subtlest, and the first that applies is reported.
  const size_t params = static_cast<size_t>(kind) + 1;
  if (x.empty()) fit.problem = TFitProblem::NoSpecimens;
  else if (x.size() < params) fit.problem = TFitProblem::TooFewSpecimens;
  else if (DistinctValues(x) < params) fit.problem = TFitProblem::TooFewXValues;
  if (fit.problem != TFitProblem::None) return fit;

  const TPowerSums s = SumsOf(x, y);
  const double n = s.x[0];
  if (kind == 1) {
    // The line has a closed form; its denominator is positive in exact arithmetic because two
    // distinct X values are already assured. For x = 0, 1, 2 and y = 1, 3, 5 the slope is (3*13 -
    // 3*9) / (3*5 - 3*3) = 2 and the intercept (9 - 2*3) / 3 = 1.
    fit.c[1] = (n * s.xy[1] - s.x[1] * s.xy[0]) / (n * s.x[2] - s.x[1] * s.x[1]);
    fit.c[0] = (s.xy[0] - fit.c[1] * s.x[1]) / n;
  } else {
    SolveNormalEquations(s, kind, kind == 3, fit.c);
  }
  return fit;
}

TPolynomialFit CalcRegression(const TSpecimenTable& table, int32_t thePC, int32_t theGroup,
                              int32_t kind)
{
  std::vector<double> x, y;
  // The table is const here and cannot be equalized, so a specimen without a group or an X value
  // is skipped instead of read past the end.
  for (size_t i = 0; i < table.Count(); ++i)
    if (i < table.GroupsData.size() && table.GroupsData[i] == theGroup && i < table.XData.size()) {
      x.push_back(table.XData[i]);
      y.push_back(table.PCScoresData[i][static_cast<size_t>(thePC)]);
    }
  return FitPolynomial(x, y, kind);
}

void CalcRegressions(TSpecimenTable& table, const TRegressionKinds& kinds, const TPlotAxes& axes,
                     const TFormatSettings& settings, TGroupRegressions& out)
{
  if (table.Count() == 0 || table.XData.empty()) return;
  table.EqualizeLengths();
  const auto L = static_cast<int32_t>(table.RowLength());
  // All three axes are checked before out is touched, so a bad column cannot leave it half
  // rewritten.
  for (int32_t c : axes.columns)
    if (c < 0 || c >= L) return;

  out.MemoRegress.clear();
  for (int32_t g = 0; g < kGroupCount; ++g) {
    const int32_t kind = kinds[static_cast<size_t>(g)];
    auto& coefs = out.RegressionCoefs[static_cast<size_t>(g)];
    coefs = {};
    if (kind < 1 || kind > 3) continue;
    out.MemoRegress.push_back(Format("Group %d:", {g}, settings));
    TFitProblem problem = TFitProblem::None;
    for (size_t a = 0; a < 3; ++a) {
      const TPolynomialFit fit = CalcRegression(table, axes.columns[a], g, kind);
      coefs[a] = fit.c;
      // Keeping only the last axis's problem is enough: refusals depend on the X values alone,
      // which are the same for all three axes.
      problem = fit.problem;
    }
    if (problem != TFitProblem::None) {
      out.MemoRegress.push_back(FitProblemText(problem));
      continue;
    }
    for (size_t a = 0; a < 3; ++a) {
      const auto& c = coefs[a];
      const std::string& name = axes.names[a];
      if (kind == 1)
        out.MemoRegress.push_back(name + " = " + CoefText(c[1], settings) + " X  +  " +
                                  CoefText(c[0], settings));
      else if (kind == 2)
        out.MemoRegress.push_back(name + " = " + CoefText(c[2], settings) + " (X)^2  +  " +
                                  CoefText(c[1], settings) + " X  +  " + CoefText(c[0], settings));
      else
        out.MemoRegress.push_back(name + " = " + CoefText(c[3], settings) + " (X)^3  +  " +
                                  CoefText(c[2], settings) + " (X)^2  +  " +
                                  CoefText(c[1], settings) + " X  +  " + CoefText(c[0], settings));
    }
  }
}

void CalcLinearRegressions(TSpecimenTable& table, TLinearRegressions& out)
{
  // The flag goes up only at the very end, so every early return leaves the result marked not
  // valid; readers must check it before using the lines.
  out.LinearRegressionsValid = false;
  out.problem.clear();
  if (table.Count() == 0 || table.XData.empty()) return;
  table.EqualizeLengths();
  out.LinearRegressions.clear();
  const size_t S = table.Count(), L = table.RowLength();
  std::vector<double> x(table.XData.begin(), table.XData.end()), y(S);
  if (S < 2) {
    out.problem = "At least two specimens are needed for a regression on X";
    return;
  }
  if (DistinctValues(x) < 2) {
    out.problem = "All X values are equal: there is no regression on X";
    return;
  }
  // L - 2 is unsigned, so rows shorter than the two leading columns must be given 0 lines
  // explicitly. Entry q belongs to table column q + 2.
  out.LinearRegressions.resize(L >= 2 ? L - 2 : 0);
  for (size_t q = 0; q + 2 < L; ++q) {
    for (size_t i = 0; i < S; ++i) y[i] = table.PCScoresData[i][q + 2];
    // The problem needs no check, as both the specimen count and the distinct X values were tested
    // above.
    const TPolynomialFit fit = FitPolynomial(x, y, 1);
    out.LinearRegressions[q] = {fit.c[0], fit.c[1]};
  }
  double sum = 0;
  for (double v : x) sum += v;
  out.XMean = sum / static_cast<double>(S);
  double ss = 0;
  for (double v : x) ss += (v - out.XMean) * (v - out.XMean);
  // S - 1 cannot be 0, because fewer than two specimens returned earlier.
  out.XStdDev = std::sqrt(ss / static_cast<double>(S - 1));
  out.LinearRegressionsValid = true;
}
