/*
 * Turns element references, integer lists and coordinates into the text of the two template
 * formats and back. References travel as numbers: writing asks ElementNumber for them, text
 * reading looks them up in the list of all elements, and XML reading goes through
 * TElementReadArray, where an element must be stored before its number can resolve to it. Text
 * blocks are written by WriteNumberBlock and read back line by line through ReadBlockLine until
 * the word end. Broken structure raises EElementRead, while the two Leading functions settle for
 * the readable front of a text.
 */
#include "document/elements/element_io.h"

#include <algorithm>
#include <cctype>

#include "document/elements/xray_point.h"
#include "framework/files/streams.h"
#include "framework/text/format_settings.h"
#include "framework/text/text_lines.h"

TTextLineReader::TTextLineReader(std::string_view text)
{
  // Each line is copied into a string of its own, so the reader does not depend on the caller's
  // text staying alive.
  for (std::string_view line : SplitLineViews(text)) lines_.emplace_back(line);
}

std::string TTextLineReader::ReadLine()
{
  if (Eof()) throw EElementRead("Unexpected end of file: an element block is not complete.");
  return lines_[pos_++];
}

void TElementReadArray::Store(int32_t idx, TXRayElement* elem)
{
  if (idx < 1 || idx > kMaxElementIdx)
    throw EElementRead(Format("Element index %d is outside 1..%d.", {idx, kMaxElementIdx}));
  // The extra room saves a resize per element and also widens what Resolve accepts. On an empty
  // array, storing at 5 makes 105 entries: numbers 6 to 104 then resolve to null, and 105 raises.
  if (static_cast<size_t>(idx) >= items_.size())
    items_.resize(static_cast<size_t>(idx) + 100, nullptr);
  // A second element with the same number would make references to it ambiguous.
  if (elem && items_[static_cast<size_t>(idx)])
    throw EElementRead(Format("Element index %d is used twice.", {idx}));
  items_[static_cast<size_t>(idx)] = elem;
}

TXRayElement* TElementReadArray::Resolve(int32_t n) const
{
  if (n <= 0) return nullptr;
  if (static_cast<size_t>(n) >= items_.size())
    throw EElementRead(Format("Reference to element %d, which the template does not hold.", {n}));
  return items_[static_cast<size_t>(n)];
}

namespace {

// Splits at blanks, tabs, CR and LF; runs of them give no empty fields.
std::vector<std::string_view> SplitWhite(std::string_view s)
{
  // The fields are views into s, so they must be used while the text behind s still exists.
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    const size_t start = i;
    while (i < s.size() && !(s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    // Blanks at the end of the text leave start equal to the size; this test keeps them from
    // adding an empty field.
    if (i > start) fields.push_back(s.substr(start, i - start));
  }
  return fields;
}

// Appends "entry " per entry with a line break and indent tabs after entries 20, 40, ...
// when more follow, then closes the child.
std::string ListChild(const std::vector<std::string>& texts, std::string_view header, int indent)
{
  // Without this return, the pop_back below would cut the closing bracket of the opening tag.
  if (texts.empty()) return {};
  std::string s = Tabs(indent) + "<" + std::string(header) + ">";
  for (size_t k = 0; k < texts.size(); ++k) {
    s += texts[k];
    // The index starts at 0, so the first break follows the 21st entry and the next one the 41st.
    // No break follows the last entry, which leaves its blank as the final character for pop_back
    // to remove.
    if (k > 0 && k % 20 == 0 && k + 1 != texts.size()) s += "\n" + Tabs(indent);
  }
  s.pop_back();
  s += "</" + std::string(header) + ">\n";
  return s;
}

void WriteNumberBlock(std::string& file, const std::vector<int32_t>& values)
{
  file += '\t';
  for (size_t k = 0; k < values.size(); ++k) {
    file += ' ' + std::to_string(values[k]);
    // The tab after the break is needed because ReadBlockLine takes fields only from lines that
    // begin with one. With exactly 20 values the break is still written, and the end word stands
    // alone on the second line.
    if ((k + 1) % 20 == 0) file += "\r\n\t";
  }
  file += " end\r\n";
}

}  // namespace

void RefuseUnless(bool fits, const TXRayElement* elem, int32_t n)
{
  if (!fits)
    throw EElementRead(Format("Reference to element %d (\"%s\"), which is of the wrong kind.",
                              {n, elem ? elem->name : std::string()}));
}

bool IsPointOrCurve(const TXRayElement* elem)
{
  return FitsSlotType(elem, xrAllPoints) || FitsSlotType(elem, xrDigSnake);
}

bool IsPointOrOutline(const TXRayElement* elem)
{
  return FitsSlotType(elem, xrAllPoints) || FitsSlotType(elem, xrDrawingSnake);
}

TXRayElement* ElementFromNumber(const TElementList& all, int32_t n)
{
  if (n <= 0) return nullptr;
  // Numbers start at 1, so n equal to the size is still valid and means the last entry.
  if (static_cast<size_t>(n) > all.size())
    throw EElementRead(Format("Reference to element %d, which the template does not hold.", {n}));
  return all[static_cast<size_t>(n) - 1];
}

std::string QuoteField(std::string_view s)
{
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// The line a "b ""c"" d" e gives three fields: a, then b "c" d, then e. A quoted field without a
// closing quote runs to the end of the line, and a pair of quotes alone gives an empty field.
std::vector<std::string> SplitFields(std::string_view S)
{
  std::vector<std::string> list;
  size_t i = 0;
  while (i < S.size()) {
    if (S[i] == ' ') {
      ++i;
      continue;
    }
    std::string field;
    if (S[i] != '"') {
      while (i < S.size() && S[i] != ' ') field += S[i++];
    } else {
      ++i;
      while (i < S.size()) {
        if (S[i] == '"') {
          // The doubled quote has to be tested before the closing one, since both begin with the
          // same character.
          if (i + 1 < S.size() && S[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += S[i++];
      }
    }
    list.push_back(std::move(field));
  }
  return list;
}

std::string FormatPointsForStreamWrite(const TElementList& readList,
                                       const std::vector<TXRayElement*>& aList,
                                       std::string_view header, int indent)
{
  std::vector<std::string> texts;
  for (TXRayElement* e : aList) texts.push_back(std::to_string(ElementNumber(readList, e)) + " ");
  return ListChild(texts, header, indent);
}

std::string FormatIntArrayForStreamWrite(const T1DIntegerArray& anArray, std::string_view header,
                                         int indent)
{
  std::vector<std::string> texts;
  for (int32_t v : anArray) texts.push_back(std::to_string(v) + " ");
  return ListChild(texts, header, indent);
}

std::string FormatCoordsForStreamWrite(const std::vector<TXRPoint*>& aList, std::string_view header,
                                       int indent)
{
  std::vector<std::string> texts;
  // One text holds all three numbers of a point, so the line breaks of ListChild count points and
  // do not split one.
  for (TXRPoint* p : aList) texts.push_back(Format("%g %g %g ", {p->GetX(), p->GetY(), p->GetZ()}));
  return ListChild(texts, header, indent);
}

T1DIntegerArray ReadPointsFromString(std::string_view coordStr)
{
  T1DIntegerArray result;
  for (std::string_view f : SplitWhite(coordStr)) result.push_back(StrToInt(f));
  return result;
}

T1DRealVector ReadFloatsFromString(std::string_view coordStr)
{
  T1DRealVector result;
  ReadFloatsFromString(coordStr, result);
  return result;
}

void ReadFloatsFromString(std::string_view coordStr, T1DRealVector& values)
{
  for (std::string_view f : SplitWhite(coordStr)) values.push_back(StrToFloat(f));
}

void WritePointsToFile(std::string& file, const TElementList& all,
                       const std::vector<TXRayElement*>& aList)
{
  std::vector<int32_t> numbers;
  for (TXRayElement* e : aList) numbers.push_back(ElementNumber(all, e));
  WriteNumberBlock(file, numbers);
}

TBlockLine ReadBlockLine(TTextLineReader& file)
{
  TBlockLine result;
  std::string line = file.ReadLine();
  if (line.empty()) throw EElementRead("Empty line inside an element block.");
  // The caller can tell such a line from an empty block line by isBlockLine, which is still false
  // here. The line has been consumed all the same.
  if (line[0] != '\t') return result;
  result.isBlockLine = true;
  // SplitFields separates at blanks only, so the leading tab and any later ones become blanks
  // first.
  line[0] = ' ';
  for (char& c : line)
    if (c == '\t') c = ' ';
  for (auto& f : SplitFields(line)) {
    // Whatever follows the end word on the same line is ignored.
    if (f == "end") {
      result.hasEnd = true;
      break;
    }
    result.fields.push_back(std::move(f));
  }
  return result;
}

void ReadPointsFromFile(TTextLineReader& file, const TElementList& all,
                        std::vector<TXRayElement*>& target, const TElementFilter& filter)
{
  for (;;) {
    // A line without a leading tab brings neither fields nor an end, so the loop passes over it.
    // If the end word never comes, ReadLine raises at the end of the file and stops the loop.
    const TBlockLine line = ReadBlockLine(file);
    for (const auto& f : line.fields) {
      const int32_t n = StrToInt(f);
      TXRayElement* e = ElementFromNumber(all, n);
      // The check comes before the append, so a refused element does not enter target; those
      // accepted before it stay there.
      RefuseUnless(filter(e), e, n);
      target.push_back(e);
    }
    if (line.hasEnd) return;
  }
}

void WriteIntArrayToFile(std::string& file, const T1DIntegerArray& anArray)
{
  WriteNumberBlock(file, anArray);
}

void ReadIntArrayFromFile(TTextLineReader& file, T1DIntegerArray& anArray)
{
  // The position runs on across lines. A block with fewer values than the array leaves the
  // remaining entries as they were.
  size_t k = 0;
  for (;;) {
    const TBlockLine line = ReadBlockLine(file);
    for (const auto& f : line.fields) {
      if (k >= anArray.size())
        throw EElementRead("An integer block holds more values than expected.");
      anArray[k++] = StrToInt(f);
    }
    if (line.hasEnd) return;
  }
}

void WriteText(Stream& aStream, const std::string& text)
{
  aStream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

// Text that TryStrToInt accepts keeps its sign. Otherwise only the leading digits count: "-12abc"
// gives 12 and "abc" gives 0.
int32_t LeadingDigitsInt(const std::string& text)
{
  int32_t v = 0;
  if (TryStrToInt(text, v)) return v;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  int64_t acc = 0;
  // Stopping once acc reaches INT32_MAX keeps the 64-bit sum from overflowing on long digit runs;
  // the return then clamps, so "99999999999x" gives 2147483647.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && acc < INT32_MAX)
    acc = acc * 10 + (text[i++] - '0');
  return static_cast<int32_t>(acc > INT32_MAX ? INT32_MAX : acc);
}

double LeadingFloat(std::string_view text)
{
  const auto upper = [](char c) {
    // The cast to unsigned char is required because toupper is undefined for negative values other
    // than EOF.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  };
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::string_view rest = text.substr(i);
  double v = 0;
  // Only the front of the text has to match, in either case, so text such as "info" is handled as
  // INF.
  for (const std::string_view word : {"INF", "+INF", "-INF", "NAN"})
    if (rest.size() >= word.size() && std::equal(word.begin(), word.end(), rest.begin(),
                                                 [&](char w, char c) { return w == upper(c); }))
      return TryStrToFloat(rest.substr(0, word.size()), v) ? v : 0;
  size_t k = 0;
  if (k < rest.size() && (rest[k] == '+' || rest[k] == '-')) ++k;
  bool digits = false, point = false;
  for (; k < rest.size(); ++k) {
    if (rest[k] >= '0' && rest[k] <= '9')
      digits = true;
    else if (rest[k] == FileFormatSettings.DecimalSeparator && !point)
      point = true;
    else
      break;
  }
  // A sign or a decimal point alone is not a number.
  if (!digits) return 0;
  // The end moves past the exponent only if the exponent has digits: "2e3mm" is read as 2e3, but
  // "2e+mm" as 2.
  size_t end = k;
  if (k < rest.size() && (rest[k] == 'e' || rest[k] == 'E')) {
    ++k;
    if (k < rest.size() && (rest[k] == '+' || rest[k] == '-')) ++k;
    const size_t exponentDigits = k;
    while (k < rest.size() && rest[k] >= '0' && rest[k] <= '9') ++k;
    if (k > exponentDigits) end = k;
  }
  return TryStrToFloat(rest.substr(0, end), v) ? v : 0;
}
