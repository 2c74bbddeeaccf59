// Import of a shape model from the exported results text of the shape-statistics tools.

#include "document/measure/shape_model_import.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "document/measure/shape_model.h"
#include "document/measure/shape_results_headings.h"
#include "framework/files/file_io.h"
#include "framework/text/ansi_codepage.h"
#include "framework/text/format_settings.h"
#include "math/text/text_helpers.h"

namespace {

// The file as UTF-8 lines: UTF-8 or UTF-16 after a byte-order mark, else single-byte text.
std::vector<std::string> ReadResultsLines(const std::string& fileName)
{
  const std::string bytes = ReadWholeFile(fileName);
  const std::string_view b(bytes);
  std::string text;
  if (b.starts_with("\xEF\xBB\xBF"))
    text = b.substr(3);
  else if (b.starts_with("\xFF\xFE"))
    text = Utf16ToUtf8(b.substr(2), false);
  else if (b.starts_with("\xFE\xFF"))
    text = Utf16ToUtf8(b.substr(2), true);
  else
    text = AnsiToUtf8(b);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// A cursor over the lines; every section search starts again from the first line.
class TResultsText {
public:
  explicit TResultsText(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  // Places the cursor after the first line holding key or heading; false at the end.
  bool FindSection(std::string_view key, const std::string& heading)
  {
    for (pos_ = 0; pos_ < lines_.size();) {
      const std::string& line = lines_[pos_++];
      if (line.find(key) != std::string::npos ||
          (!heading.empty() && line.find(heading) != std::string::npos))
        return true;
    }
    return false;
  }

  // The next line holding more than blanks; an empty line at the end of the file.
  std::string NextNonBlankLine()
  {
    while (pos_ < lines_.size()) {
      const std::string& line = lines_[pos_++];
      if (!Trim(line).empty()) return line;
    }
    return {};
  }

  std::vector<std::string> NextFields() { return SplitQuoted(NextNonBlankLine(), ' '); }

private:
  std::vector<std::string> lines_;
  size_t pos_ = 0;
};

const std::string& Field(const std::vector<std::string>& fields, long i)
{
  if (i < 0 || size_t(i) >= fields.size()) throw std::out_of_range("Field index out of range.");
  return fields[size_t(i)];
}

const std::string& LastField(const std::vector<std::string>& fields)
{
  return Field(fields, long(fields.size()) - 1);
}

// The user's regional format when it reads sample, else that format with the decimal
// and thousands separators exchanged; EConvertError when neither does.
TFormatSettings DetectNumberFormat(const std::string& sample)
{
  TFormatSettings fmt = DefaultLocaleFormatSettings();
  double v = 0;
  if (TryStrToFloat(sample, v, fmt)) return fmt;
  fmt.DecimalSeparator = fmt.DecimalSeparator == '.' ? ',' : '.';
  fmt.ThousandSeparator = fmt.ThousandSeparator == '.' ? ',' : '.';
  if (TryStrToFloat(sample, v, fmt)) return fmt;
  throw EConvertError("'" + sample + "' is not a valid floating point value");
}

int32_t Components(const TXRPCA& pca)
{
  return pca.NumOfColumns() - pca.DegreesLost();
}

// Every component the model can have: a file lists as many as it holds (older files one
// per sample at most, the viewer's own all of them, whatever its specimen count), and the
// reading of each section stops at the end of its lines.
int32_t ComponentsInFile(const TXRPCA& pca)
{
  return std::max(0, Components(pca));
}

// The model part; any error is raised. v is set to the field count of the last loadings row.
void ReadModel(TXRPCA& pca, TResultsText& text, TFormatSettings& fmt, long& v)
{
  const size_t n = pca.points.size();
  const size_t d = size_t(pca.Dimensions());
  if (text.FindSection("Sum of Procrustes distances", SSumProcDistHeading))
    fmt = DetectNumberFormat(text.NextNonBlankLine());
  if (text.FindSection("Space", SSpaceHeading))
    pca.formSpace = StrToInt(text.NextNonBlankLine()) == 1;
  else
    pca.SetDataValid(false);
  if (text.FindSection("Total samples", SSamplesHeading)) {
    pca.Samples = StrToInt(text.NextNonBlankLine());
    if (pca.Samples < 0) throw EConvertError("Negative sample count.");
  } else {
    pca.SetDataValid(false);
  }
  if (text.FindSection("Sum of Procrustes distances", SSumProcDistHeading))
    pca.SumProcDist = StrToFloat(text.NextNonBlankLine(), fmt);
  else
    pca.SetDataValid(false);
  if (text.FindSection("Sum of Squared Procrustes distances", SSumSqProcDistHeading))
    pca.SumSqProcDist = StrToFloat(text.NextNonBlankLine(), fmt);
  else
    pca.SetDataValid(false);
  if (text.FindSection("Consensus ln(CS)", SLnCSHeading))
    pca.ConsensusLnCS = StrToFloat(text.NextNonBlankLine(), fmt);

  if (text.FindSection("Consensus (X, Y", pca.data3D ? SConsensus3DHeading : SConsensus2DHeading)) {
    pca.Consensus.assign(n * d, 0.0);
    for (size_t i = 0; i < n; ++i) {
      const std::vector<std::string> f = text.NextFields();
      for (size_t k = 0; k < d; ++k) pca.Consensus[i * d + k] = StrToFloat(Field(f, long(k)), fmt);
    }
  } else {
    pca.SetDataValid(false);
  }

  const size_t K = size_t(Components(pca));
  const long m = ComponentsInFile(pca);
  if (text.FindSection("Variance", SVarianceHeading)) {
    pca.Variances.assign(K, 0.0);
    for (long i = 0; i < m; ++i) {
      const std::vector<std::string> f = text.NextFields();
      double value = 0;
      if (f.size() < 3 || !TryStrToFloat(f[2], value, fmt)) break;
      pca.Variances[size_t(i)] = value;
    }
  } else {
    pca.SetDataValid(false);
  }

  if (text.FindSection("PC Loadings:", SLoadingsHeading)) {
    pca.PCs.assign(size_t(pca.NumOfColumns()), T1DRealVector(K, 0.0));
    for (auto& row : pca.PCs) {
      const std::vector<std::string> f = text.NextFields();
      v = long(f.size());
      for (long j = 0; j < m && j < v; ++j) row[size_t(j)] = StrToFloat(f[size_t(j)], fmt);
    }
  } else {
    pca.SetDataValid(false);
  }
}

// Reads one per-specimen section: prepare once it is found, then readOne for each
// specimen; an error ends that section only.
template <typename Prepare, typename ReadOne>
void ReadSpecimenSection(TResultsText& text, std::string_view key, const std::string& heading,
                         size_t S, Prepare&& prepare, ReadOne&& readOne)
{
  if (!text.FindSection(key, heading)) return;
  prepare();
  try {
    for (size_t s = 0; s < S; ++s) readOne(s, text.NextFields());
  } catch (const std::exception&) {}
}

void ReadSpecimens(const TXRPCA& pca, TResultsText& text, const TFormatSettings& fmt, long v,
                   T2DRealArray& PCScoresMat, T1DIntegerArray& GroupsVec, T1DStringVector& NamesAr,
                   T1DSingleVector& XVec)
{
  const size_t S = size_t(pca.Samples);
  const long m = ComponentsInFile(pca);
  PCScoresMat.clear();
  NamesAr.clear();
  if (S != 0) {
    PCScoresMat.assign(S, T1DRealVector(size_t(Components(pca)) + 2, 0.0));
    NamesAr.assign(S, std::string());
  }

  const auto nothing = [] {};
  ReadSpecimenSection(text, "Scores", SScoresHeading, S, nothing,
                      [&](size_t s, const std::vector<std::string>& f) {
                        const long h = long(f.size());
                        const long off = h - v;
                        for (long j = 0; j < m && j + off < h; ++j)
                          PCScoresMat[s][size_t(j) + 2] = StrToFloat(Field(f, j + off), fmt);
                        std::string name;
                        for (long i = 0; i < off; ++i) name += (i > 0 ? " " : "") + f[size_t(i)];
                        NamesAr[s] = name;
                      });
  ReadSpecimenSection(text, "Sizes", SSizesHeading, S, nothing,
                      [&](size_t s, const std::vector<std::string>& f) {
                        const double size = StrToFloat(LastField(f), fmt);
                        PCScoresMat[s][0] = size;
                        if (size != 0) PCScoresMat[s][1] = std::log(size);
                      });
  ReadSpecimenSection(
      text, "Groups", SGroupsHeading, S,
      [&] {
        if (S != 0) GroupsVec.assign(S, 0);
      },
      [&](size_t s, const std::vector<std::string>& f) {
        GroupsVec.at(s) = StrToInt(LastField(f));
      });
  ReadSpecimenSection(
      text, "X Regression", SXRegressionHeading, S,
      [&] {
        if (S != 0) XVec.assign(S, 0.0f);
      },
      [&](size_t s, const std::vector<std::string>& f) {
        XVec.at(s) = float(StrToFloat(LastField(f), fmt));
      });
}

}  // namespace

int32_t LoadDataFromFileExtended(TXRPCA& pca, const std::string& aFileName,
                                 T2DRealArray& PCScoresMat, T1DIntegerArray& GroupsVec,
                                 T1DStringVector& NamesAr, T1DSingleVector& XVec, bool readFull)
{
  if (pca.points.size() < 3) return kShapeImportTooFewLandmarks;
  // Read before the model is touched, so that an unreadable file leaves it as it was.
  TResultsText text(ReadResultsLines(aFileName));
  int32_t result = 0;
  TFormatSettings fmt = DefaultLocaleFormatSettings();
  long v = 0;
  pca.SetDataValid(true);
  try {
    ReadModel(pca, text, fmt, v);
  } catch (const std::exception&) {
    result |= kShapeImportModelFailed;
    pca.SetDataValid(false);
  }
  if (!readFull) return result;
  try {
    ReadSpecimens(pca, text, fmt, v, PCScoresMat, GroupsVec, NamesAr, XVec);
  } catch (const std::exception&) {
    result |= kShapeImportSpecimensFailed;
  }
  return result;
}
