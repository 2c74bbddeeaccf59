#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/elements/element_types.h"
#include "document/elements/xray_element.h"
#include "framework/vector_types.h"

// Shared encodings of element references, integer lists and coordinates in the two
// template formats.

// The lines of a text template being read. Lines end with CR LF or LF.
class TTextLineReader {
public:
  explicit TTextLineReader(std::string_view text);
  bool Eof() const { return pos_ >= lines_.size(); }
  // The next line without its line break. Raises EElementRead at the end of the file,
  // so loops that read until an end line stop there.
  std::string ReadLine();

private:
  std::vector<std::string> lines_;
  size_t pos_ = 0;
};

// Largest idx accepted from an XML template; larger ones are refused before anything
// is allocated for them.
inline constexpr int32_t kMaxElementIdx = 1000000;

// The elements of an XML template being read, indexed by their idx (entry 0 unused).
class TElementReadArray {
public:
  void Clear() { items_.clear(); }
  // Stores the element at idx, growing the array to idx + 100 entries when needed; a
  // null element clears the entry. Raises EElementRead for an idx below 1, above
  // kMaxElementIdx, or already holding an element when elem is not null.
  void Store(int32_t idx, TXRayElement* elem);
  // The element read with number n; null for an entry without one. Raises
  // EElementRead for n beyond the array; n <= 0 gives null.
  TXRayElement* Resolve(int32_t n) const;
  size_t Size() const { return items_.size(); }
  TXRayElement* At(size_t i) const { return items_[i]; }

private:
  std::vector<TXRayElement*> items_;
};

// Raises EElementRead naming element n unless fits.
void RefuseUnless(bool fits, const TXRayElement* elem, int32_t n);
// Element filters for reference checks; each accepts null.
using TElementFilter = std::function<bool(const TXRayElement*)>;
// A member of an area or protocol: a point or curve.
bool IsPointOrCurve(const TXRayElement* elem);
// A relocation or outline reference: a point, curve or drawing.
bool IsPointOrOutline(const TXRayElement* elem);

// Entry n - 1 of the list of all elements for n > 0, null for n <= 0; raises
// EElementRead for n beyond the list.
TXRayElement* ElementFromNumber(const TElementList& all, int32_t n);

// A field of the text format between double quotes; a double quote inside is doubled.
std::string QuoteField(std::string_view s);
// Splits a text-format line at blanks: runs of blanks separate, a field that begins with
// a double quote runs to the closing quote and loses its quotes, and two double quotes
// inside it stand for one. Files without doubled quotes split as before.
std::vector<std::string> SplitFields(std::string_view line);

// XML child lines: indent tabs, <header>, the entries separated by blanks with 21 on the
// first line and 20 on each further one, </header>, LF. Empty for an empty list.
std::string FormatPointsForStreamWrite(const TElementList& readList,
                                       const std::vector<TXRayElement*>& aList,
                                       std::string_view header, int indent);
std::string FormatIntArrayForStreamWrite(const T1DIntegerArray& anArray, std::string_view header,
                                         int indent);
// Coordinates "%g %g %g " per point, read through the virtual getters.
std::string FormatCoordsForStreamWrite(const std::vector<TXRPoint*>& aList, std::string_view header,
                                       int indent);

// Integers separated by blanks, tabs, CR or LF; raises EConvertError on a bad field.
T1DIntegerArray ReadPointsFromString(std::string_view coordStr);
// Reals separated by blanks, tabs, CR or LF; raises EConvertError on a bad field.
T1DRealVector ReadFloatsFromString(std::string_view coordStr);
// The same, appending to values as it goes: on a bad field values holds the reals before it.
void ReadFloatsFromString(std::string_view coordStr, T1DRealVector& values);

// Text-format blocks: a tab, " n" per entry, 20 per line, " end", CR LF.
void WritePointsToFile(std::string& file, const TElementList& all,
                       const std::vector<TXRayElement*>& aList);
// Reads such a block, appending the referenced elements (null for n <= 0), each of
// which must pass the filter.
void ReadPointsFromFile(TTextLineReader& file, const TElementList& all,
                        std::vector<TXRayElement*>& target, const TElementFilter& filter);
void WriteIntArrayToFile(std::string& file, const T1DIntegerArray& anArray);
// Reads an integer block into the array sized beforehand; a value beyond its length
// raises EElementRead.
void ReadIntArrayFromFile(TTextLineReader& file, T1DIntegerArray& anArray);

// The fields of one line of a text-format block (the leading tab as a separator), and
// whether the word "end" closed the block on it. A line that does not begin with a tab
// gives no fields; an empty line raises EElementRead.
struct TBlockLine {
  std::vector<std::string> fields;
  bool isBlockLine = false;
  bool hasEnd = false;
};
TBlockLine ReadBlockLine(TTextLineReader& file);

// Tabs for indentation.
inline std::string Tabs(int n)
{
  return std::string(static_cast<size_t>(n < 0 ? 0 : n), '\t');
}
// Writes text to the stream as it stands (UTF-8), in one piece.
void WriteText(Stream& aStream, const std::string& text);
// The integer of an attribute text as the classic Val reads it leniently: leading digits,
// 0 when none, sign dropped when bad.
int32_t LeadingDigitsInt(const std::string& text);
// The value of the longest leading part of the text that reads as a real number with
// FileFormatSettings (blanks, then "INF" or "NAN", or a sign, digits with one decimal
// point and an exponent), 0 when none; found in one scan.
double LeadingFloat(std::string_view text);
