/*
 * Formats a finished analysis as one text and writes it to a file. ResultsText decides which
 * sections appear and in what order; TResultsWriter holds the shared counts and appends each
 * section to its out string, with PerDataset serving those that have one line per specimen.
 * Numbers go through ScientificText, so they look alike throughout. Table row 0 is the consensus
 * and datasets start at row 1, whereas the score arrays start at 0, hence the r - 1 in their
 * lookups.
 */
#include "stats/report/results_file.h"

#include <cmath>
#include <charconv>
#include <functional>

#include "framework/files/file_io.h"
#include "framework/text/format_settings.h"

namespace {

// Eight decimals right-aligned in 16 characters: a positive value gets one leading
// blank, a negative one none.
std::string Scientific(double v)
{
  const std::string s = ScientificText(v, 8);
  return s.size() < 16 ? std::string(16 - s.size(), ' ') + s : s;
}

// Adds a value to a line, one blank after what is there: a negative value fills its 16
// characters and would otherwise run into the one before, which no reader splits apart.
void Append(std::string& line, double v)
{
  if (!line.empty()) line += ' ';
  line += Scientific(v);
}

// Keeps references to the table, the components and the section flags, so all three must outlive
// the writer.
class TResultsWriter {
public:
  // shift_ is the numeric value of the space and serves as the number of variables ahead of the
  // first coordinate, so the formulas below depend on the values of TShapeSpace.
  TResultsWriter(const TDatasetTable& table, const TShapePCA& pca, const TResultsSections& s)
      : t_(table), pca_(pca), s_(s), d_(static_cast<size_t>(table.Dims)),
        n_(static_cast<size_t>(table.PointCount)), N_(static_cast<size_t>(table.Count())),
        m_(static_cast<size_t>(pca.Variables())), K_(static_cast<size_t>(pca.PCCount)),
        shift_(static_cast<size_t>(pca.space))
  {
  }

  void Line(const std::string& text) { out += text + "\r\n"; }
  static std::string E(double v) { return Scientific(v); }
  // A point's d values joined by single blanks.
  std::string Point(const double* v) const
  {
    std::string s;
    for (size_t c = 0; c < d_; ++c) Append(s, v[c]);
    return s;
  }
  // Yields an empty string when labels are switched off, which PerDataset takes as a sign to leave
  // out the separating blank too.
  std::string Label(size_t r) const { return s_.labels ? "\"" + t_.labels[r] + "\"" : ""; }
  // Here j counts variables, not coordinates: in form space the coordinates start after
  // ln(centroid size), so callers wanting a point add shift_.
  double Residual(size_t r, size_t j) const
  {
    return TableVariable(t_, r, static_cast<int32_t>(j), pca_.space) -
           TableVariable(t_, 0, static_cast<int32_t>(j), pca_.space);
  }

  void Head()
  {
    Line("Space:");
    Line(std::to_string(shift_));
    Line("Total samples:");
    Line(std::to_string(N_));
    Line("Total points:");
    // Integer division drops the extra variable of form space: 10 points in 2D make 21 variables,
    // and 21 / 2 is still 10.
    Line(std::to_string(m_ / d_));
    Line("Sum of Procrustes distances:");
    Line(E(pca_.SumProcDistances));
    Line("Sum of Squared Procrustes distances:");
    Line(E(pca_.SumSqProcDistances));
  }

  void Consensus()
  {
    Line("Consensus ln(CS):");
    Line(E(pca_.MeanLnCentroidSize));
    Line(d_ == 3 ? "Consensus (X, Y, Z):" : "Consensus (X, Y):");
    // Coordinates start at column 1, since column 0 of a row holds ln(centroid size).
    for (size_t i = 0; i < n_; ++i) Line(Point(&t_.rows[0][1 + i * d_]));
  }

  void Variances()
  {
    Line("Variance, %variance, %cumulative variance:");
    double cumulative = 0;
    for (size_t k = 0; k < K_; ++k) {
      const auto& v = pca_.VarianceTable[k];
      // Sums the unrounded percentages, so the printed column can differ from a sum of the printed
      // values: 40.04 and 30.04 show as 40.0 and 30.0 but add up to 70.1.
      cumulative += v[vcPercent];
      Line(Format("PC %3u: ", {unsigned(k + 1)}) +
           E(v[vcVariance]) + Format("  %5.1f", {v[vcPercent]}) + "%" +
           Format("  %5.1f", {cumulative}) + "%");
    }
  }

  void Criteria()
  {
    // The printed count is one above the rounds done: 100 rounds are reported as 101.
    Line(Format("Stopping Criteria based on %d permutations: Variance, %%variance, broken-stick "
                "(%%variance), Avg-Rnd (variance), Rnd-Lambda (P value):",
                {pca_.PermutationsDone + 1}));
    for (size_t k = 0; k < K_; ++k) {
      const auto& v = pca_.VarianceTable[k];
      std::string line = Format("PC %3u: ", {unsigned(k + 1)});
      line += E(v[vcVariance]) + Format("  %5.1f%%  %5.1f%%", {v[vcPercent], v[vcBrokenStick]});
      // A star marks a component that exceeds its criterion. The share must be strictly above the
      // broken stick, while equality is enough against the random average and for a P value of
      // 0.05. The blank in place of a missing star keeps the following columns aligned.
      line += v[vcPercent] > v[vcBrokenStick] ? "*" : " ";
      line += "  " + E(v[vcAverageRandom]);
      line += v[vcVariance] >= v[vcAverageRandom] ? "*" : " ";
      line += Format("  %1.5f", {v[vcPValue]});
      if (v[vcPValue] <= 0.05) line += "*";
      Line(line);
    }
  }

  void Loadings()
  {
    Line("PC Loadings:");
    for (size_t j = 0; j < m_; ++j) {
      std::string line;
      // One line per variable, one column per component; LoadingsByPC shows the same table turned
      // round.
      for (size_t k = 0; k < K_; ++k) Append(line, pca_.loadings[j][k]);
      Line(line);
    }
  }

  // Per component the loadings of each point's coordinates (ln(centroid size) of form
  // space has no point and is left out).
  void LoadingsByPC()
  {
    Line("Loadings by PC:");
    for (size_t k = 0; k < K_; ++k) {
      Line(Format("PC: %d", {int(k + 1)}));
      for (size_t i = 0; i < n_; ++i) {
        double v[3];
        // In 2D with shift_ 1, the second coordinate of point index 3 is variable 1 + 3 * 2 + 1 =
        // 8.
        for (size_t c = 0; c < d_; ++c) v[c] = pca_.loadings[shift_ + i * d_ + c][k];
        Line(Point(v));
      }
    }
  }

  // A label and the values after it are kept apart by a blank.
  void PerDataset(const std::string& header, const std::function<std::string(size_t)>& body)
  {
    Line(header);
    // The body receives the table row number, starting at 1 to pass over the consensus.
    for (size_t r = 1; r <= N_; ++r) {
      const std::string label = Label(r);
      Line(label.empty() ? body(r) : label + " " + body(r));
    }
  }

  void ResidualsByPoint()
  {
    Line("Residuals (array):");
    for (size_t r = 1; r <= N_; ++r) {
      // The label is the heading of the dataset's block, so it is written even when the labels
      // option is off.
      Line("\"" + t_.labels[r] + "\"");
      for (size_t i = 0; i < n_; ++i) {
        double v[3];
        for (size_t c = 0; c < d_; ++c) v[c] = Residual(r, shift_ + i * d_ + c);
        Line(Point(v));
      }
    }
  }

  void Bending(const TBendingWarps& w)
  {
    Line("Bending Energy Matrix:");
    for (const auto& row : w.InverseSplineMatrix) {
      std::string line;
      for (double v : row) Append(line, v);
      Line(line);
    }
    Line("Principal/Partial Warps (eigenvectors of Bending Energy Matrix):");
    for (size_t k = 0; k < n_; ++k) {
      std::string line;
      // Takes element k of every row, so each printed line is one column of PrincipalWarps.
      for (const auto& row : w.PrincipalWarps) Append(line, row[k]);
      Line(line);
    }
    Line("Eigenvalues of Bending Energy Matrix:");
    for (double v : w.BendingEigenvalues) Line(E(v));
  }

  void PartialWarps(const TBendingWarps& w)
  {
    // Scores are indexed by axis, dataset and warp. The axis varies fastest on the line, giving
    // x1, y1 before x2, y2; the number of warps is read from the first axis and dataset.
    PerDataset("Partial warp scores (x1, y1, z1, x2, y2, z2, ...):", [&](size_t r) {
      std::string line;
      const size_t kept = w.PartialWarpScores[0][0].size();
      for (size_t k = 0; k < kept; ++k)
        for (size_t c = 0; c < d_; ++c) Append(line, w.PartialWarpScores[c][r - 1][k]);
      return line;
    });
  }

  // The text opens with the UTF-8 byte order mark, ahead of the first line from Head.
  std::string out = "\xEF\xBB\xBF";

  const TDatasetTable& t_;
  const TShapePCA& pca_;
  const TResultsSections& s_;
  size_t d_, n_, N_, m_, K_, shift_;
};

}  // namespace

// Uses to_chars, which ignores the locale, so the decimal point is a dot everywhere. The exponent
// is then widened to at least three digits: 1234.5 with 2 decimals goes from 1.23e+03 to
// 1.23E+003. The buffer has room for 56 decimals beside a sign and a three-digit exponent.
std::string ScientificText(double v, int decimals)
{
  char text[64];
  const auto end =
      std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, decimals).ptr;
  std::string s(text, end);  // "d.dddde+dd"
  const size_t e = s.find('e');
  if (e == std::string::npos) return s;  // inf, nan
  s[e] = 'E';
  // Counts what follows the E and the exponent's sign; the missing zeros go in right after that
  // sign.
  const size_t digits = s.size() - e - 2;
  if (digits < 3) s.insert(e + 2, 3 - digits, '0');
  return s;
}

// A flag alone does not bring up the criteria or the warps: their results must exist as well, so a
// run stopped after its components simply lacks those sections.
std::string ResultsText(const TDatasetTable& table, const TShapePCA& pca,
                        const TBendingWarps& warps, const TResultsSections& s)
{
  TResultsWriter w(table, pca, s);
  const size_t m = static_cast<size_t>(pca.Variables()), K = static_cast<size_t>(pca.PCCount);
  w.Head();
  if (s.consensus) w.Consensus();
  if (s.variances) w.Variances();
  if (s.stoppingCriteria && pca.criteriaDone) w.Criteria();
  if (s.loadings) w.Loadings();
  if (s.loadingsByPC) w.LoadingsByPC();
  if (s.scores)
    w.PerDataset("Scores:", [&](size_t r) {
      std::string line;
      for (size_t k = 0; k < K; ++k) Append(line, pca.scores[r - 1][k]);
      return line;
    });
  if (s.residuals)
    w.PerDataset("Residuals:", [&](size_t r) {
      std::string line;
      for (size_t j = 0; j < m; ++j) Append(line, w.Residual(r, j));
      return line;
    });
  if (s.residualsByPoint) w.ResidualsByPoint();
  if (s.sizes)
    w.PerDataset("Sizes:", [&](size_t r) {
      return TResultsWriter::E(table.rows[r][static_cast<size_t>(table.SizeColumn())]);
    });
  if (s.distances) {
    double meanSize = 0;
    for (size_t r = 1; r <= static_cast<size_t>(table.Count()); ++r)
      meanSize += table.rows[r][static_cast<size_t>(table.SizeColumn())];
    meanSize /= table.Count();
    // Straight-line distance between the dataset's superimposed coordinates and the consensus in
    // row 0, taken from the table as it stands after any projection.
    w.PerDataset("Procrustes Distances:", [&](size_t r) {
      double d2 = 0;
      for (int32_t j = 0; j < table.Width(); ++j) {
        const double diff = table.Coord(r, j) - table.Coord(0, j);
        d2 += diff * diff;
      }
      if (pca.space == TShapeSpace::Form) {
        // Form space adds size as one more squared term, relative to the arithmetic mean size: a
        // dataset twice the mean adds ln(2) squared, about 0.48, and one at the mean adds nothing.
        const double l = std::log(table.rows[r][static_cast<size_t>(table.SizeColumn())] / meanSize);
        d2 += l * l;
      }
      return TResultsWriter::E(std::sqrt(d2));
    });
  }
  if (s.groups) {
    // A blank before the code, with or without a label.
    w.Line("Groups:");
    for (size_t r = 1; r <= static_cast<size_t>(table.Count()); ++r)
      w.Line(w.Label(r) + " " + std::to_string(table.sexes[r]));
  }
  if (s.bendingMatrix && warps.Valid()) w.Bending(warps);
  if (s.partialWarps && !warps.PartialWarpScores.empty()) w.PartialWarps(warps);
  return w.out;
}

void WriteResultsFile(const std::string& fileName, const TDatasetTable& table,
                      const TShapePCA& pca, const TBendingWarps& warps,
                      const TResultsSections& sections)
{
  // The whole text is built before the file writer is called, so a failure while formatting never
  // reaches the file.
  WriteFileAtomically(fileName, ResultsText(table, pca, warps, sections));
}
