/*
 * Saves and restores a shape model in two forms: an XML element and a tab-indented text block.
 * Both writers leave out a table whose size does not fit the linked points, and drop trailing
 * zeros from the variances and from the rows of loadings. The readers therefore size a table with
 * zeros first and then fill in what the file holds. In the XML the sizes come from tag attributes,
 * so a start tag has to arrive before its text. In the text block they follow from the linked
 * points, and the sections must stand in the order written.
 */
#include <cmath>

#include "document/elements/element_io.h"
#include "document/elements/xray_point.h"
#include "document/measure/shape_model.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"

namespace {

// Largest table a file may ask for; larger sizes are ignored rather than allocated.
constexpr int64_t kMaxTableEntries = 10000000;

// Scientific notation with 8 significant digits, right-aligned in 16 characters, so a
// field always starts with a blank.
std::string E16(double v)
{
  return Format("%16.8e", {v});
}

// The values up to and including the last one that is not exactly 0.
size_t LengthWithoutTrailingZeros(const std::vector<double>& v)
{
  // Only the end is cut: {3, 0, 2, 0, 0} gives 3, so the inner 0 keeps its place, and a list of
  // zeros gives 0.
  size_t n = v.size();
  while (n > 0 && v[n - 1] == 0) --n;
  return n;
}

bool SizeOk(int32_t a, int32_t b)
{
  // The product is taken in 64 bits, since 100000 * 100000 would overflow int32_t. The signs are
  // tested first because two negative sizes would give a positive product.
  return a >= 0 && b >= 0 && static_cast<int64_t>(a) * b <= kMaxTableEntries;
}

// Gives at least one line, even for empty text, so a caller may use back(). A final line break
// yields an empty last line: "a\nb\n" gives "a", "b" and "". A '\r' stays at the end of its line.
std::vector<std::string> SplitLines(const std::string& text)
{
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

// Builds the whole element in one string before writing it. The name, the flags and the point
// links are written in any case, the statistics and tables only when FDataValid is set.
void TXRPCA::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  const std::string t = Tabs(indent + 1), tt = Tabs(indent + 2);
  const size_t n = points.size();
  const size_t d = static_cast<size_t>(Dimensions());
  std::string s = XmlBlockStart(readList, indent);
  s += t + "<name>" + XMLEscape(name) + "</name>\n";
  s += t + Format("<params d3=\"%d\" formSpace=\"%d\"/>\n", {data3D ? 1 : 0, formSpace ? 1 : 0});
  s += XmlLinkList("points", readList, indent + 1);
  if (FDataValid) {
    s += t + Format("<sampleSize>%d</sampleSize>\n", {Samples});
    s += t + Format("<consensusLnCS>%g</consensusLnCS>\n", {ConsensusLnCS});
    s += t + Format("<sumProcDist>%g</sumProcDist>\n", {SumProcDist});
    s += t + Format("<sumSqProcDist>%g</sumSqProcDist>\n", {SumSqProcDist});
    // Keeps the indices below inside Consensus: 10 points in 3D need 30 values, and 30 / 3 = 10.
    if (n == Consensus.size() / d) {
      s +=
          t + Format("<consensus n=\"%d\" d=\"%d\">\n", {static_cast<int>(n), static_cast<int>(d)});
      for (size_t i = 0; i < n; ++i) {
        s += tt + Format("%g %g", {Consensus[i * d], Consensus[i * d + 1]});
        if (d == 3) s += Format(" %g", {Consensus[i * d + 2]});
        s += "\n";
      }
      s += t + "</consensus>\n";
    }
    // DegreesLost() is added back because there are that many fewer variances than coordinates. If
    // it were 4, 10 points in 2D would go with 16 variances: (16 + 4) / 2 = 10.
    if (n == (Variances.size() + static_cast<size_t>(DegreesLost())) / d) {
      // The attribute holds the full count although the lines stop at the last value that is not
      // 0; the reader sizes the table from it and so gets the zeros back.
      s += t + Format("<variances n=\"%d\">\n", {static_cast<int>(Variances.size())});
      for (size_t k = 0; k < LengthWithoutTrailingZeros(Variances); ++k)
        s += tt + Format("%g\n", {Variances[k]});
      s += t + "</variances>\n";
    }
    const size_t cols = PCs.empty() ? 0 : PCs[0].size();
    if (!PCs.empty() && n == PCs.size() / d &&
        n == (cols + static_cast<size_t>(DegreesLost())) / d) {
      s += t + Format("<loadings rows=\"%d\" cols=\"%d\">\n",
                      {static_cast<int>(PCs.size()), static_cast<int>(cols)});
      for (const auto& row : PCs) {
        s += tt;
        for (size_t c = 0; c < LengthWithoutTrailingZeros(row); ++c) s += Format(" %g", {row[c]});
        s += "\n";
      }
      s += t + "</loadings>\n";
    }
  }
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

// Fills the table that the start tag has sized. One line per row is tried first; text that does
// not fit this layout is taken as a single run of numbers, shared evenly among the rows.
void TXRPCA::ReadLoadingsText(const std::string& text)
{
  const size_t rows = PCs.size();
  if (rows == 0) return;
  // The writer puts one row per line, the last line holding the end tag's indentation.
  // The parser drops the white space before the text, so leading rows of zeros have no
  // line: the lines fill the last rows. Rows shortened by different numbers of trailing
  // zeros thus stay apart.
  std::vector<std::string> lines = SplitLines(text);
  const bool endLine = lines.back().find_first_not_of(" \t\r") == std::string::npos;
  if (endLine && lines.size() - 1 <= rows) {
    lines.pop_back();
    // The lines are all parsed before PCs is changed, so one that is too long for a row leads to
    // the second layout with the table still untouched.
    std::vector<T1DRealVector> values;
    bool fits = true;
    for (size_t i = 0; i < lines.size() && fits; ++i) {
      values.push_back(ReadFloatsFromString(lines[i]));
      fits = values.back().size() <= PCs[0].size();
    }
    if (fits) {
      // With 4 rows of which the first is all zeros, 3 lines are left, first is 1, and the lines
      // fill rows 1 to 3.
      const size_t first = rows - lines.size();
      for (size_t i = 0; i < values.size(); ++i)
        std::copy(values[i].begin(), values[i].end(), PCs[first + i].begin());
      return;
    }
  }
  const T1DRealVector v = ReadFloatsFromString(text);
  // 12 numbers for 4 rows give 3 to each; with 14 it is still 3, and the last two are not used.
  const size_t per = v.size() / rows;
  for (size_t r = 0; r < rows; ++r) {
    if (per > PCs[r].size()) return;
    std::copy(v.begin() + static_cast<ptrdiff_t>(r * per),
              v.begin() + static_cast<ptrdiff_t>((r + 1) * per), PCs[r].begin());
  }
}

// Handles one tag per call, so the tables themselves carry the state from a start tag, which sizes
// them, to the text that fills them.
void TXRPCA::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  ReadXmlLinks(Path, Tag);
  int32_t a = 0, b = 0;
  double v = 0;
  // A full tag is matched by its parent's path and its own name, whereas the path of the start
  // tags below already ends in their name.
  if (Tag.TagType == tagFull && Path == "template element" && Tag.Name == "params" &&
      Tag.Attributes) {
    data3D = Tag.Attributes->Values("d3") == "1";
    formSpace = Tag.Attributes->Values("formSpace") == "1";
  } else if (Tag.TagType == tagStart && Tag.Attributes) {
    const TAttributes& at = *Tag.Attributes;
    if (Path == "template element consensus" && TryStrToInt(at.Values("n"), a) &&
        TryStrToInt(at.Values("d"), b) && SizeOk(a, b))
      Consensus.assign(static_cast<size_t>(a) * static_cast<size_t>(b), 0.0);
    else if (Path == "template element variances" && TryStrToInt(at.Values("n"), a) && SizeOk(a, 1))
      Variances.assign(static_cast<size_t>(a), 0.0);
    else if (Path == "template element loadings" && TryStrToInt(at.Values("rows"), a) &&
             TryStrToInt(at.Values("cols"), b) && SizeOk(a, b))
      PCs.assign(static_cast<size_t>(a), std::vector<double>(static_cast<size_t>(b), 0.0));
  } else if (Tag.TagType == tagText) {
    // A conversion error ends the handling of this tag only; what has not been assigned yet keeps
    // its value.
    try {
      if (Path == "template element name")
        name = XMLUnescape(Tag.Name);
      else if (Path == "template element sampleSize")
        Samples = LeadingDigitsInt(Tag.Name);
      else if (Path == "template element consensusLnCS" && TryStrToFloat(Tag.Name, v))
        ConsensusLnCS = v;
      else if (Path == "template element sumProcDist" && TryStrToFloat(Tag.Name, v))
        SumProcDist = v;
      else if (Path == "template element sumSqProcDist" && TryStrToFloat(Tag.Name, v))
        SumSqProcDist = v;
      else if (Path == "template element consensus") {
        const T1DRealVector c = ReadFloatsFromString(Tag.Name);
        // The consensus is written without shortening, so the count must match exactly; otherwise
        // the zeros set by the start tag stay.
        if (c.size() == Consensus.size()) Consensus = c;
      } else if (Path == "template element variances") {
        const T1DRealVector c = ReadFloatsFromString(Tag.Name);
        // Fewer values than the table holds are normal, as trailing zeros are not written. More
        // would run past its end, so such a list is ignored as a whole.
        if (c.size() <= Variances.size()) std::copy(c.begin(), c.end(), Variances.begin());
      } else if (Path == "template element loadings") {
        ReadLoadingsText(Tag.Name);
      }
    } catch (const EConvertError&) {}
  }
}

// Headings and end lines are written even without valid data, because ReadFromFile skips most
// headings by position instead of searching for them.
void TXRPCA::WriteToFile(std::string& file, const TElementList& all)
{
  const size_t n = points.size();
  const size_t d = static_cast<size_t>(Dimensions());
  file += " PCA " + QuoteField(name) + (data3D ? " 1" : " 0") + (formSpace ? " 1" : " 0") + "\r\n";
  WriteTextLinkList("points", file, all);
  file += "\tConsensus\r\n";
  if (FDataValid && n == Consensus.size() / d)
    for (size_t i = 0; i < n; ++i) {
      file += "\t" + E16(Consensus[i * d]) + " " + E16(Consensus[i * d + 1]);
      if (d == 3) file += " " + E16(Consensus[i * d + 2]);
      file += "\r\n";
    }
  file += "\tend\r\n\tConsensusLnCS\r\n\t" + E16(ConsensusLnCS) + "\r\n\tend\r\n";
  // Nothing is put between the sample count and the next number: the padding of E16 supplies the
  // blank. The loadings below rely on the same.
  file += "\tSample data\r\n\t " + std::to_string(Samples) + E16(SumProcDist) + " " +
          E16(SumSqProcDist) +
          "\r\n\tend\r\n";
  file += "\tVariances\r\n";
  if (FDataValid && n == (Variances.size() + static_cast<size_t>(DegreesLost())) / d)
    for (size_t k = 0; k < LengthWithoutTrailingZeros(Variances); ++k)
      file += "\t" + E16(Variances[k]) + "\r\n";
  file += "\tend\r\n\tLoadings\r\n";
  const size_t cols = PCs.empty() ? 0 : PCs[0].size();
  if (FDataValid && !PCs.empty() && n == PCs.size() / d &&
      n == (cols + static_cast<size_t>(DegreesLost())) / d)
    for (const auto& row : PCs) {
      file += "\t";
      for (size_t c = 0; c < LengthWithoutTrailingZeros(row); ++c) file += E16(row[c]);
      file += "\r\n";
    }
  file += "\tend\r\n";
}

// Reads the block of WriteToFile. The links come before the tables because the number of points
// sets the table sizes; with two points or fewer, nothing after the links is read.
void TXRPCA::ReadFromFile(TTextLineReader& file, const TElementList& all, const std::string& line)
{
  const std::vector<std::string> f = SplitFields(line);
  if (f.size() < 3) throw EElementRead("A shape model line lacks its name.");
  name = f[2];
  int32_t v = 0;
  // A flag that is absent or not a number keeps its present value.
  if (f.size() > 3 && TryStrToInt(f[3], v)) data3D = v == 1;
  if (f.size() > 4 && TryStrToInt(f[4], v)) formSpace = v == 1;
  ReadTextLinkList("points", file, all);
  const size_t n = points.size();
  if (n <= 2) return;
  const size_t d = static_cast<size_t>(Dimensions());
  SetDataValid(true);
  Consensus.assign(n * d, 0.0);
  file.ReadLine();
  size_t rows = 0;
  for (std::string s = file.ReadLine(); s != "\tend"; s = file.ReadLine(), ++rows) {
    const std::vector<std::string> fields = SplitFields(s);
    // Field 0 is what stands before the leading tab, so a 2D row needs 3 fields. Testing the row
    // count here keeps a surplus row from being written past the end of Consensus.
    if (rows >= n || fields.size() < d + 1)
      throw EElementRead(Format("Shape model \"%s\" has a malformed consensus row.", {name}));
    for (size_t k = 0; k < d; ++k) Consensus[rows * d + k] = StrToFloat(fields[k + 1]);
  }
  // Too few rows, as in the empty section written for a model without valid data, make the model
  // invalid, and the remaining sections are not read.
  if (rows * d != Consensus.size()) {
    SetDataValid(false);
    return;
  }
  std::string s = file.ReadLine();
  // This section may be absent; s is then already the sample heading. When it is present, the two
  // bare reads skip its end line and that heading.
  if (s == "\tConsensusLnCS") {
    double lnCS = 0;
    std::string value = file.ReadLine();
    const size_t b = value.find_first_not_of(" \t");
    if (b != std::string::npos && TryStrToFloat(value.substr(b), lnCS)) ConsensusLnCS = lnCS;
    file.ReadLine();
    file.ReadLine();
  }
  for (s = file.ReadLine(); s != "\tend"; s = file.ReadLine()) {
    const std::vector<std::string> fields = SplitFields(s);
    double x = 0;
    if (fields.size() > 1) Samples = LeadingDigitsInt(fields[1]);
    if (fields.size() > 2 && TryStrToFloat(fields[2], x)) SumProcDist = x;
    if (fields.size() > 3 && TryStrToFloat(fields[3], x)) SumSqProcDist = x;
  }
  const size_t cols = static_cast<size_t>(NumOfColumns() - DegreesLost());
  Variances.assign(cols, 0.0);
  file.ReadLine();
  size_t i = 0;
  for (s = file.ReadLine(); s != "\tend"; s = file.ReadLine(), ++i) {
    if (i >= cols) throw EElementRead(Format("Shape model \"%s\" has too many variances.", {name}));
    // Drops the leading tab. An empty line is passed as it is, since substr(1) would throw on it,
    // and an unreadable value counts as 0.
    Variances[i] = StrToFloatDef(s.empty() ? s : s.substr(1), 0.0);
  }
  PCs.assign(static_cast<size_t>(NumOfColumns()), std::vector<double>(cols, 0.0));
  file.ReadLine();
  size_t r = 0;
  for (s = file.ReadLine(); s != "\tend"; s = file.ReadLine(), ++r) {
    const std::vector<std::string> fields = SplitFields(s);
    // The test for no fields keeps the unsigned subtraction from wrapping round. A row of zeros
    // still takes up a line here, so r stays in step with the rows of PCs.
    if (r >= PCs.size() || (fields.empty() ? 0 : fields.size() - 1) > cols)
      throw EElementRead(Format("Shape model \"%s\" has too many loadings.", {name}));
    for (size_t c = 1; c < fields.size(); ++c) PCs[r][c - 1] = StrToFloatDef(fields[c], 0.0);
  }
}
