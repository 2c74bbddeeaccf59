/*
 * Turns a shape model into two texts: lines for display, and a results file with a specimen table.
 * Both take their variance percentages from Percents and write numbers through the same
 * fixed-width format, but they differ in extent and in how they treat gaps. The display lists at
 * most as many components as there are samples and turns an exception into a closing message,
 * while the file writes all components and bounds its loops by the data at hand.
 */
#include "stats/shape/pca_results_text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "document/elements/value_text.h"
#include "document/measure/shape_model.h"
#include "document/measure/shape_results_headings.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "stats/shape/specimen_table.h"

namespace {

const ResourceString SCurrentDataset{"pca_results_text.SCurrentDataset",
                                     "------- Current Dataset: %s -------"};
const ResourceString SCentroidSize{"pca_results_text.SCentroidSize", "Centroid size:"};
const ResourceString SNormalizedSize{"pca_results_text.SNormalizedSize",
                                     "Normalized centroid size:"};
const ResourceString SProcrustesDistance{"pca_results_text.SProcrustesDistance",
                                         "Procrustes distance:"};
const ResourceString SScoresAbsolute{"pca_results_text.SScoresAbsolute",
                                     "Scores (absolute, z-value):"};
const ResourceString SPCALine{"pca_results_text.SPCALine", "------------ PCA ------------"};
const ResourceString SDataFrom{"pca_results_text.SDataFrom", "Data from %d samples."};
const ResourceString SPoints{"pca_results_text.SPoints", "Points:"};
const ResourceString SVarianceBrokenStick{
    "pca_results_text.SVarianceBrokenStick",
    "Variance, %variance, %cumulative variance, broken-stick:"};
const ResourceString SRMSProcDist{"pca_results_text.SRMSProcDist", "RMS of Procrustes distances:"};
const ResourceString SDataInvalid{"pca_results_text.SDataInvalid", "Data is missing or invalid."};
const ResourceString STotalPoints{"pca_results_text.STotalPoints", "Total points:"};

std::string PointName(const TXRayElement* e)
{
  return e ? e->name : std::string();
}

// Percentages of the sum of all variances, cumulated.
struct TVariancePercents {
  std::vector<double> percent, cumulative;
};

// Works in two passes, since the total must be known before the first percentage. Variances 6, 3
// and 1 give 60, 30 and 10 percent, cumulated to 60, 90 and 100. Both results have one entry per
// variance, in the same order, which lets callers index them with k - 1.
TVariancePercents Percents(const T1DRealVector& variances)
{
  double total = 0;
  for (double v : variances) total += v;
  TVariancePercents p;
  double sum = 0;
  for (double v : variances) {
    p.percent.push_back(v / total * 100);
    sum += p.percent.back();
    p.cumulative.push_back(sum);
  }
  return p;
}

// The expected percentage of component k (from 1) of L under the broken-stick model,
// summed in single precision.
float BrokenStick(size_t k, size_t L)
{
  float sum = 0;
  for (size_t j = k; j <= L; ++j) sum += 1.0f / static_cast<float>(j);
  return 100.0f / static_cast<float>(L) * sum;
}

}  // namespace

std::vector<std::string> PCAResultsLines(TXRPCA& m, const std::string& title,
                                         const TFormatSettings& fs, bool& valid)
{
  std::vector<std::string> lines;
  const auto value = [&](double v) { return Format("%16.8e", {v}, fs); };
  // A value text of the model, read back as a number.
  const auto valueLine = [&](bool ok, const std::string& text) {
    double v = 0;
    if (ok && TryTextToValue(text, v)) lines.push_back(value(v));
  };
  valid = true;
  try {
    lines.push_back(Format(SCurrentDataset.str(), {title}, fs));
    std::string text;
    lines.push_back(SCentroidSize.str());
    valueLine(m.CentroidSize(0, text, true), text);
    lines.push_back(SNormalizedSize.str());
    valueLine(m.CentroidSize(1, text, true), text);
    lines.push_back(SProcrustesDistance.str());
    valueLine(m.PCscore(2, 0, text), text);
    lines.push_back(SScoresAbsolute.str());
    // A negative sample count is taken as 0 before the cast, which would otherwise make it a huge
    // unsigned number. N limits the score, variance and loading columns below.
    const size_t N =
        std::min(static_cast<size_t>(std::max(0, m.Samples)), m.Variances.size());
    for (size_t k = 1; k <= N; ++k) {
      std::string absText, zText;
      double a = 0, z = 0;
      // A component is listed only when both its absolute score and its z-value can be read;
      // otherwise its line is left out and the next keeps its own number.
      if (m.PCscore(3, int(k), absText) && m.PCscore(4, int(k), zText) &&
          TryTextToValue(absText, a) && TryTextToValue(zText, z))
        lines.push_back(Format("PC %d", {int(k)}, fs) + Format(":  %16.8e  %7.3f", {a, z}, fs));
    }
    lines.push_back(SPCALine.str());
    lines.push_back(Format(SDataFrom.str(), {m.Samples}, fs));
    lines.push_back(SPoints.str());
    for (size_t i = 0; i < m.points.size(); ++i)
      lines.push_back(Format("%2u", {unsigned(i + 1)}, fs) + ":  " + PointName(m.points[i]));
    lines.push_back(SVarianceBrokenStick.str());
    // Percentages and the broken-stick length L cover all variances, although only N rows are
    // shown. With 10 variances and 4 samples the last cumulative value can therefore stay below
    // 100.
    const TVariancePercents p = Percents(m.Variances);
    const size_t L = m.Variances.size();
    for (size_t k = 1; k <= N; ++k)
      lines.push_back(Format("PC %d", {int(k)}, fs) + ":  " +
                      Format("%16.8e  %5.1f", {m.Variances.at(k - 1), p.percent.at(k - 1)}, fs) +
                      "%" + Format("  %5.1f", {p.cumulative.at(k - 1)}, fs) + "%" +
                      Format("  %5.1f", {double(BrokenStick(k, L))}, fs) + "%");
    lines.push_back(SLnCSHeading.str());
    lines.push_back(value(m.ConsensusLnCS));
    const size_t dim = static_cast<size_t>(m.Dimensions());
    lines.push_back(dim == 3 ? SConsensus3DHeading.str() : SConsensus2DHeading.str());
    for (size_t i = 0; i < m.Consensus.size() / dim; ++i) {
      std::string line;
      for (size_t k = 0; k < dim; ++k) line += (k ? " " : "") + value(m.Consensus.at(i * dim + k));
      lines.push_back(line);
    }
    lines.push_back(SSumProcDistHeading.str());
    lines.push_back(value(m.SumProcDist));
    lines.push_back(SSumSqProcDistHeading.str());
    lines.push_back(value(m.SumSqProcDist));
    // Guards the division: without samples both the heading and the value are left out.
    if (m.Samples > 0) {
      lines.push_back(SRMSProcDist.str());
      lines.push_back(value(std::sqrt(m.SumSqProcDist / m.Samples)));
    }
    lines.push_back(SLoadingsHeading.str());
    for (const T1DRealVector& row : m.PCs) {
      std::string line;
      // The checked access throws when a loading row has fewer than N columns, which ends the text
      // with the invalid-data line. Lines pushed before that remain.
      for (size_t c = 0; c < N; ++c) line += value(row.at(c));
      lines.push_back(line);
    }
  } catch (const std::exception&) {
    // Only the checked indexing above raises: its text names library internals, not the data,
    // so the user's line stands alone.
    lines.push_back(SDataInvalid.str());
    valid = false;
  }
  return lines;
}

// Writes the sections one after another into a single string. Nothing is caught here, so the loops
// over loadings and specimens check lengths themselves: a short loading or score row gives a
// shorter line, and a missing name, group or size gets a default.
std::string PCAResultsFileText(const TXRPCA& m, const TSpecimenTable& table,
                               const TFormatSettings& fs)
{
  const auto value = [&](double v) { return Format("%16.8e", {v}, fs); };
  const size_t dim = static_cast<size_t>(m.Dimensions());
  const size_t np = m.Consensus.size() / dim;
  const size_t K = m.Variances.size();
  std::string out = "\xEF\xBB\xBF";
  const auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  // A specimen without an entry in NamesData is written as a pair of empty quotes, so its line
  // still starts with a quoted field.
  const auto quoted = [&table](size_t r) {
    return "\"" + (r < table.NamesData.size() ? table.NamesData[r] : std::string()) + "\"";
  };
  line(SSpaceHeading.str());
  line(m.formSpace ? "1" : "0");
  line(SSamplesHeading.str());
  // The count comes from the table, not from m.Samples, so it equals the number of lines in the
  // score, size and group sections below.
  line(std::to_string(table.Count()));
  line(STotalPoints.str());
  line(std::to_string(np));
  line(SSumProcDistHeading.str());
  line(value(m.SumProcDist));
  line(SSumSqProcDistHeading.str());
  line(value(m.SumSqProcDist));
  line(SLnCSHeading.str());
  line(value(m.ConsensusLnCS));
  line(dim == 3 ? SConsensus3DHeading.str() : SConsensus2DHeading.str());
  for (size_t i = 0; i < np; ++i) {
    std::string text;
    for (size_t k = 0; k < dim; ++k) text += (k ? " " : "") + value(m.Consensus[i * dim + k]);
    line(text);
  }
  line(SVarianceHeading.str());
  const TVariancePercents p = Percents(m.Variances);
  // Runs over all K variances, unlike the display, which stops at the number of samples.
  for (size_t k = 1; k <= K; ++k)
    line(Format("PC %d", {int(k)}, fs) + ":  " +
         Format("%16.8e  %5.1f", {m.Variances[k - 1], p.percent[k - 1]}, fs) + "%" +
         Format("  %5.1f", {p.cumulative[k - 1]}, fs) + "%");
  line(SLoadingsHeading.str());
  for (const T1DRealVector& row : m.PCs) {
    std::string text;
    for (size_t c = 0; c < K && c < row.size(); ++c) text += value(row[c]);
    line(text);
  }
  line(SScoresHeading.str());
  for (size_t r = 0; r < table.Count(); ++r) {
    std::string text = quoted(r);
    const T1DRealVector& row = table.PCScoresData[r];
    // Columns 0 and 1 of a score row hold the centroid size and its logarithm, so component j is
    // found at j + 2. A row of five values gives at most three scores.
    for (size_t j = 0; j < K && j + 2 < row.size(); ++j) text += value(row[j + 2]);
    line(text);
  }
  line(SSizesHeading.str());
  // Sizes come from column 0 of the same rows; an empty row is written as 0, which keeps one line
  // per specimen.
  for (size_t r = 0; r < table.Count(); ++r)
    line(quoted(r) + value(table.PCScoresData[r].empty() ? 0.0 : table.PCScoresData[r][0]));
  line(SGroupsHeading.str());
  // Specimens past the end of GroupsData are written with group 0.
  for (size_t r = 0; r < table.Count(); ++r)
    line(quoted(r) + " " +
         std::to_string(r < table.GroupsData.size() ? table.GroupsData[r] : 0));
  return out;
}
