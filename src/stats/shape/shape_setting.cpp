/*
 * Turns weights on the components of a shape model into point coordinates for drawing.
 * ComponentWeights, RegressionWeights and SettingWeights convert viewer settings given in standard
 * deviations into raw scores, and EvaluateShape multiplies such scores by the loadings and adds
 * them to the consensus. SpecimenShapes feeds table rows through the same path, so specimens and
 * settings share one scale when given the same zoom. The functions keep no state and leave the
 * model unchanged.
 */
#include "stats/shape/shape_setting.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "document/measure/shape_model.h"
#include "stats/shape/regressions.h"

// Loadings are stored with a row per variable and a column per component. In form space row 0
// belongs to ln(centroid size), so the coordinate rows start at 1; in shape space they start at 0.
TShapePair EvaluateShape(const TXRPCA& m, const T1DRealVector& w, double zoom)
{
  const size_t dim = static_cast<size_t>(m.Dimensions());
  const size_t n = m.Consensus.size() / dim;
  const size_t first = m.formSpace ? 1 : 0;
  // A missing row raises std::out_of_range through at(), while a row shorter than w just ends the
  // sum early.
  const auto dot = [&](size_t row) {
    const T1DRealVector& loadings = m.PCs.at(row);
    double sum = 0;
    const size_t k = std::min(w.size(), loadings.size());
    for (size_t p = 0; p < k; ++p) sum += loadings[p] * w[p];
    return sum;
  };
  const double s = m.formSpace ? dot(0) : 0.0;
  // The size change is exponential because s is a logarithm: s = 0.1 at zoom 1 enlarges the plus
  // shape by 1.105 and shrinks the minus shape to 0.905. Without form space s is 0 and both
  // factors equal zoom.
  const double grow = std::exp(s) * zoom, shrink = std::exp(-s) * zoom;
  TShapePair shape;
  shape.plus.resize(n, vectord3{});
  shape.minus.resize(n, vectord3{});
  for (size_t i = 0; i < n; ++i)
    for (size_t k = 0; k < dim; ++k) {
      const double c = m.Consensus[i * dim + k];
      const double d = dot(i * dim + k + first);
      shape.plus[i][k] = (c + d) * grow;
      shape.minus[i][k] = (c - d) * shrink;
    }
  return shape;
}

std::vector<vectord3> ConsensusPoints(const TXRPCA& m, double zoom)
{
  const size_t dim = static_cast<size_t>(m.Dimensions());
  std::vector<vectord3> points(m.Consensus.size() / dim, vectord3{});
  for (size_t i = 0; i < points.size(); ++i)
    for (size_t k = 0; k < dim; ++k) points[i][k] = m.Consensus[i * dim + k] * zoom;
  return points;
}

std::vector<TShapePair> SpecimenShapes(const TXRPCA& m, const std::vector<T1DRealVector>& rows,
                                       double zoom)
{
  std::vector<TShapePair> shapes;
  const size_t components = static_cast<size_t>(m.NumOfPCs());
  for (const T1DRealVector& row : rows) {
    // Drops the two size columns, since the weights start at PC 1. The min keeps the iterator
    // inside a row of fewer than two values, which then has no scores and gives the consensus.
    const T1DRealVector scores(row.begin() + std::min<size_t>(2, row.size()), row.end());
    // Stopping instead of skipping keeps shape i paired with row i of the table.
    if (scores.size() > components) break;
    try {
      shapes.push_back(EvaluateShape(m, scores, zoom));
    } catch (const std::out_of_range&) {
      break;
    }
  }
  return shapes;
}

double LoadingOf(const TXRPCA& m, size_t row, size_t L)
{
  return row < m.PCs.size() && L < m.PCs[row].size() ? m.PCs[row][L] : 0.0;
}

T1DRealVector ComponentWeights(const TXRPCA& m, int32_t thePC, double v)
{
  T1DRealVector w(m.Variances.size(), 0.0);
  // An index outside the components leaves all weights 0, which evaluates to the consensus.
  // Otherwise a variance of 0.0004 and v = 3 give 0.02 * 3 = 0.06.
  if (thePC >= 0 && static_cast<size_t>(thePC) < w.size())
    w[static_cast<size_t>(thePC)] = std::sqrt(m.Variances[static_cast<size_t>(thePC)]) * v;
  return w;
}

T1DRealVector RegressionWeights(const TLinearRegressions& regress, double t)
{
  T1DRealVector w(regress.LinearRegressions.size(), 0.0);
  if (!regress.LinearRegressionsValid) return w;
  // The lines were fitted against X itself, so t is first turned back into an X value: mean 10,
  // deviation 2 and t = 1.5 give 13.
  const double x = regress.XMean + t * regress.XStdDev;
  for (size_t p = 0; p < w.size(); ++p)
    w[p] = regress.LinearRegressions[p][0] + regress.LinearRegressions[p][1] * x;
  return w;
}

T1DRealVector SettingWeights(const TXRPCA& m, int32_t thePC, double pcValue,
                             const T1DRealVector& pcValues, const TLinearRegressions& regress)
{
  if (thePC < 0) return RegressionWeights(regress, pcValue);
  T1DRealVector w(m.Variances.size(), 0.0);
  for (size_t c = 0; c < w.size(); ++c) {
    const double sd = std::sqrt(m.Variances[c]);
    // The chosen component follows pcValue even if pcValues holds another number for it. Held
    // values are shifted by one, so component 0 reads pcValues[1], and components beyond the end
    // of the list stay at 0.
    if (static_cast<int32_t>(c) == thePC)
      w[c] = sd * pcValue;
    else if (c + 1 < pcValues.size())
      w[c] = sd * pcValues[c + 1];
  }
  return w;
}

double DisplayZoom2D(const TXRPCA& m)
{
  const size_t dim = static_cast<size_t>(m.Dimensions());
  const size_t n = m.Consensus.size() / dim;
  const size_t first = m.formSpace ? 1 : 0;
  const size_t p = static_cast<size_t>(std::max(0, m.NumOfPCs()));
  double e = 0;
  // A form-space model's scale leaves its first component out.
  for (size_t c = first; c < p; ++c) {
    const double sd4 = 4 * std::sqrt(m.Variances[c]);
    for (size_t j = 0; j < n; ++j)
      for (size_t a = 0; a < dim; ++a) {
        const size_t r = j * dim + a;
        const double d = sd4 * m.PCs.at(r + first).at(c);
        e = std::max(e, std::abs(m.Consensus[r] + d));
      }
  }
  e *= 1.05;
  // Avoids a division by zero; the fallback extent of 100 gives a zoom of 10. An extent of 0.2, by
  // comparison, becomes 0.21 and gives about 4762.
  if (!(e > 0)) e = 100;
  return 1000 / e;
}
