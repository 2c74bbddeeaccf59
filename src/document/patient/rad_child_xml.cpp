/*
 * Writes the shared part of a record's element and reads it back. The writer builds the element as
 * one text, lets the kind add children, then encodes it. The reader is called tag by tag with a
 * path that begins at "object" and applies what that tag holds. A number or date it cannot parse
 * leaves the field as it was, apart from the grouping, which becomes 0.
 */
#include <cmath>
#include <string_view>

#include "document/patient/linked_object_xml.h"
#include "document/patient/rad_child.h"
#include "framework/text/date_time.h"
#include "framework/xml/qx_sax.h"
#include "math/text/text_helpers.h"
#include "platform/string_list.h"

namespace {

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to)
{
  // Searching resumes after the inserted text, so a replacement is not scanned again. from must
  // not be empty, as the loop would not end.
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

// Digits with an optional sign ("$", "x" or "0x" for hexadecimal); the value of the digits
// before any other character; 0 without digits.
int32_t LeadingInteger(std::string_view s)
{
  // For example, "-0x1F" gives -31 and "12abc" gives 12.
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    int d;
    const char c = s[i];
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      break;
    value = value * base + d;
    // Stops before more digits could overflow 64 bits. 2147483648 is still let through because
    // with a minus sign it is the smallest int32_t; a larger value ends as 0 below.
    if (value > 0x7FFFFFFFLL + 1) break;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return 0;
  return static_cast<int32_t>(value);
}

bool ReadFiniteDouble(std::string_view text, double& value)
{
  double v;
  if (!TryStrToFloat(text, v, FileFormatSettings) || !std::isfinite(v)) return false;
  // Written just on success, which lets callers preset a default.
  value = v;
  return true;
}

}  // namespace

void TRadChild::WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                               int32_t indent)
{
  const std::string in(static_cast<size_t>(indent < 0 ? 0 : indent), '\t');
  const std::string element = XMLElementName();
  std::string text = in + "<" + element + " type=\"" + XMLEscapeAttribute(XMLTypeName()) + "\">\n";
  text += in + "\t<link>" + XMLEscape(fileName) + "</link>\n";
  text += in + "\t<name>" + XMLEscape(name) + "</name>\n";
  text +=
      in + "\t<date>" + FormatDateTime(FileFormatSettings.ShortDateFormat, DateTaken) + "</date>\n";
  text += in + "\t<opacity>" + LinkedNumberText(FOpacity) + "</opacity>\n";
  text += in + "\t<grouping>" + IntToStr(lockGroup) + "</grouping>\n";
  text += in + "\t<transformMatrix>" + LinkedMatrixText(theMatrix) + "</transformMatrix>\n";
  text += WriteXMLExtraChildren(in + "\t");
  text += in + "</" + element + ">\n";
  // Encoding comes before appending, so an exception from it leaves aStream unchanged.
  aStream += EncodeText(text, theEncoding);
}

void TRadChild::ReadXMLStream(const std::string& Path, const TqxSAXTag& Tag)
{
  // An empty-element tag arrives with the parent's path and its own name, a start tag with its
  // name already in the path.
  const bool pixelDims = (Path == "object" && Tag.TagType == tagFull && Tag.Name == "pixelDims") ||
                         (Path == "object pixelDims" && Tag.TagType == tagStart);
  if (pixelDims) {
    if (!IsImageRecord() || !Tag.Attributes) return;
    double s[3] = {1, 1, 1};
    const char* names[3] = {"x", "y", "z"};
    for (int k = 0; k < 3; ++k) {
      const std::string v = Tag.Attributes->Values(names[k]);
      if (!v.empty()) ReadFiniteDouble(Trim(v), s[k]);
    }
    TMatrix4d scaled = theMatrix;
    // Scales rows 0 to 2 and keeps elements 12 to 15: an x of 2 doubles elements 0 to 3. A
    // transformMatrix text read later overwrites the result.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) scaled[4 * row + col] = s[row] * theMatrix[4 * row + col];
    theMatrix = scaled;
    return;
  }
  if (Tag.TagType != tagText) return;
  if (Path == "object link") {
    fileName = ReplaceAll(Trim(XMLUnescape(Tag.Name)), "%20", " ");
  } else if (Path == "object name") {
    name = Trim(XMLUnescape(Tag.Name));
  } else if (Path == "object visible") {
    if (Tag.Name == "0") SetVisible(false);
  } else if (Path == "object date") {
    const std::string text = Trim(Tag.Name);
    TDateTime d;
    // Only the leading date counts; a time or other text after it is ignored.
    const std::string datePart = text.substr(0, text.find_first_of(" T"));
    if (TryStrToDate(datePart, d, FileFormatSettings)) DateTaken = d;
  } else if (Path == "object opacity") {
    double v;
    // The virtual setter lets a kind's override take part.
    if (ReadFiniteDouble(Trim(Tag.Name), v)) SetOpacity(v);
  } else if (Path == "object grouping") {
    lockGroup = LeadingInteger(Trim(Tag.Name));
  } else if (Path == "object transformMatrix") {
    // Each comma ends an item (an empty one too); blanks between items only separate.
    StringList items;
    items.SetCommaText(Trim(Tag.Name));
    // A list of another length is ignored as a whole; among 16 items, one that is no finite number
    // leaves its element unchanged.
    if (items.Count() != 16) return;
    // Read in double precision: the writer keeps 15 significant digits.
    for (int i = 0; i < 16; ++i) {
      double v;
      if (ReadFiniteDouble(items[i], v)) theMatrix[i] = v;
    }
  }
}
