/*
 * Generates table rows from a shape model and turns rows or viewer settings back into coordinates
 * in dataset units. FillRandom writes rows of size, ln(size) and scores, the layout
 * SpecimenCoordinates reads. PCValueShapes builds three shapes from one displacement, and
 * PCValueComments gives their texts in the same order. Both coordinate routines accumulate
 * loadings through AddLoadings, one component at a time for each point.
 */
#include "stats/shape/synthetic_specimens.h"

#include <cmath>
#include <numbers>

#include "document/measure/shape_model.h"
#include "framework/text/format_settings.h"
#include "stats/pca/stopping_criteria.h"
#include "stats/shape/shape_setting.h"

namespace {

// Sums of the loadings of point j weighted by w(L), in Single like the shape model's
// own reconstruction: coordinates in xyz, the ln(CS) component in s.
template <typename Weight>
void AddLoadings(const TXRPCA& pca, size_t j, size_t L, Weight w, float xyz[3], float& s)
{
  // In form space row 0 holds the ln(CS) loadings, so the coordinate rows move down by one. The
  // caller's xyz has three entries, which limits the model to three dimensions.
  const size_t d = static_cast<size_t>(pca.Dimensions()), offset = pca.formSpace ? 1 : 0;
  for (size_t k = 0; k < d; ++k)
    xyz[k] = static_cast<float>(xyz[k] + LoadingOf(pca, j * d + k + offset, L) * w);
  if (pca.formSpace) s = static_cast<float>(s + LoadingOf(pca, 0, L) * w);
}

}  // namespace

std::string SpecimenNumber(size_t i, size_t count)
{
  // For example, 7 of 250 becomes "007". A number with more digits than count is returned
  // unpadded, and the comparison keeps the unsigned subtraction from wrapping.
  const std::string digits = std::to_string(count), text = std::to_string(i);
  return std::string(digits.size() > text.size() ? digits.size() - text.size() : 0, '0') + text;
}

bool FillRandom(TSpecimenTable& table, const TXRPCA& pca, int32_t count, uint32_t seed)
{
  const size_t P = pca.Variances.size();
  // Checked before anything is assigned, so a refused call leaves the old table intact.
  if (P == 0 || count < 1 || count > 100000) return false;
  const size_t N = static_cast<size_t>(count);
  const float size = static_cast<float>(std::exp(pca.ConsensusLnCS));
  // Taken from the rounded Single size, so that both size columns describe the same number.
  const float lnsize = std::log(size);
  TShuffleRandom random(seed);
  // Uniform in (0, 1]: never 0, so the logarithm is defined.
  const auto uniform = [&] { return (random.Below(0xFFFFFFFFu) + 1.0) / 4294967295.0; };
  table.PCScoresData.assign(N, T1DRealVector(P + 2, 0.0));
  table.GroupsData.assign(N, 0);
  table.XData.assign(N, 0.0f);
  table.NamesData.resize(N);
  for (size_t i = 0; i < N; ++i) {
    T1DRealVector& row = table.PCScoresData[i];
    row[0] = size;
    row[1] = lnsize;
    for (size_t L = 0; L < P; ++L) {
      // Two draws are used per score, u1 before u2, so a given seed repeats the same table;
      // reordering the draws or the loops would change it. As an example, u1 = 0.1353 and u2 = 1
      // give 2 standard deviations, which is a score of 0.04 for a variance of 0.0004.
      const double u1 = uniform(), u2 = uniform();
      row[L + 2] = std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2) * std::sqrt(pca.Variances[L]);
    }
    table.NamesData[i] = SpecimenNumber(i + 1, N);
  }
  // All X values were just set to 0, so the range is known without a scan.
  table.XMin = table.XMax = 0;
  table.PlotDataChanged = true;
  return true;
}

// The row must hold at least its two size columns, because ln(CS) is read without a check. Missing
// scores count as 0 and surplus ones are ignored.
T1DRealVector SpecimenCoordinates(const TXRPCA& pca, const T1DRealVector& scoreRow)
{
  const size_t d = static_cast<size_t>(pca.Dimensions()), points = pca.Consensus.size() / d;
  T1DRealVector out(points * d);
  for (size_t j = 0; j < points; ++j) {
    float xyz[3] = {0, 0, 0}, s = 0;
    for (size_t L = 0; L < pca.Variances.size() && L + 2 < scoreRow.size(); ++L)
      AddLoadings(pca, j, L, scoreRow[L + 2], xyz, s);
    // Rebuilds the size from its logarithm and converts millimetres to tenths. With ln(CS) =
    // ln(50) and s = 0 the factor is 500, so a consensus coordinate of 0.2 becomes 100.
    const float f = static_cast<float>(std::exp(s + scoreRow[1]) * 10);
    for (size_t k = 0; k < d; ++k) out[j * d + k] = (pca.Consensus[j * d + k] + xyz[k]) * f;
  }
  return out;
}

TPCValueShapes PCValueShapes(const TXRPCA& pca, int32_t pcItem, double PCValue,
                             const T1DRealVector& PCValues, const TLinearRegressions& lines,
                             double size)
{
  const size_t d = static_cast<size_t>(pca.Dimensions()), points = pca.Consensus.size() / d;
  const size_t n = pca.Variances.size();
  // The list has the regression entry in front, so item 0 becomes -1 and item 1 becomes component
  // 0.
  const int32_t pc = pcItem - 1;
  const double scale = size * 10;
  TPCValueShapes shapes;
  shapes.MinusShape.resize(points * d);
  shapes.ConsensusShape.resize(points * d);
  shapes.PlusShape.resize(points * d);
  for (size_t j = 0; j < points; ++j) {
    // Both sums restart for each point; s comes out the same every time, as it does not depend on
    // the point.
    float xyz[3] = {0, 0, 0}, s = 0;
    if (pc >= 0) {
      for (size_t L = 0; L < n; ++L)
        if (static_cast<int32_t>(L) != pc)
          AddLoadings(pca, j, L, (L + 1 < PCValues.size() ? PCValues[L + 1] : 0.0) * std::sqrt(pca.Variances[L]), xyz, s);
      // The chosen PC was left out of the loop above, so its held value is replaced by PCValue and
      // not added to it.
      if (static_cast<size_t>(pc) < n)
        AddLoadings(pca, j, static_cast<size_t>(pc), PCValue * std::sqrt(pca.Variances[static_cast<size_t>(pc)]), xyz, s);
    } else if (lines.LinearRegressionsValid) {
      const double X = lines.XMean + lines.XStdDev * PCValue;
      for (size_t L = 0; L < lines.LinearRegressions.size() && L < n; ++L)
        AddLoadings(pca, j, L, lines.LinearRegressions[L][0] + lines.LinearRegressions[L][1] * X, xyz, s);
    }
    // The factors are reciprocal, and both are 1 outside form space. With size 50, C = 0.2 and a
    // displacement of 0.01, the three coordinates are then 95, 100 and 105.
    const float minus = std::exp(-s), plus = std::exp(s);
    for (size_t k = 0; k < d; ++k) {
      const double C = pca.Consensus[j * d + k];
      shapes.MinusShape[j * d + k] = (C - xyz[k]) * scale * minus;
      shapes.PlusShape[j * d + k] = (C + xyz[k]) * scale * plus;
      shapes.ConsensusShape[j * d + k] = C * scale;
    }
  }
  return shapes;
}

std::array<std::string, 3> PCValueComments(int32_t pcItem, double PCValue, const T1DRealVector& PCValues,
                                           const TFormatSettings& settings)
{
  const int32_t pc = pcItem - 1;
  const auto comment = [&](double value) {
    if (pc < 0) return Format("X set at %.1f", {value}, settings);
    // PC values a model with fewer than five PCs does not have are shown as 0.
    std::array<float, 5> held{};
    for (size_t i = 0; i < 5; ++i) held[i] = i + 1 < PCValues.size() ? static_cast<float>(PCValues[i + 1]) : 0.0f;
    // Only PC 1 to 5 have a place in the list; a higher PC appears just at the front of the text.
    // For item 2 at 3 the first comment shows PC2 as -3.0 in both places, while the other entries
    // keep their sign.
    if (pc <= 4) held[static_cast<size_t>(pc)] = static_cast<float>(value);
    return Format("PC%d set at %.1f (PC%d: %.1f, PC%d: %.1f, PC%d: %.1f, PC%d: %.1f, PC%d: %.1f)",
                  {pc + 1, value, 1, held[0], 2, held[1], 3, held[2], 4, held[3], 5, held[4]}, settings);
  };
  return {comment(-PCValue), "Consensus", comment(PCValue)};
}
