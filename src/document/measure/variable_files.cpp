/*
 * Saves and loads a variable in two forms, an XML element and a positional text line followed by
 * two blocks of norms. In both, linked elements are stored as their numbers in an element list,
 * and a minus sign marks a slot that is read from the reference dataset. The number of slots comes
 * from the kind, so the kind has to be read before the slots. Reader and writer of each form must
 * change together, above all in the text form, where the order of the fields is their only
 * identification.
 */
#include <cmath>
#include <cstdlib>
#include <limits>

#include "document/elements/element_io.h"
#include "document/elements/xray_point.h"
#include "document/measure/variable.h"
#include "document/measure/variable_kinds.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"

namespace {

std::string NormLine(const TNormalValue& n)
{
  return Format("<n startAge=\"%g\" endAge=\"%g\" mean=\"%g\" sd=\"%g\"/>\n",
                {n.StartAge, n.EndAge, n.Mean, n.StDev});
}

// Writes a header line, one row per norm and a closing "end" line. Norms of 8, 9, 80.5 and 3 give
// a tab followed by " 8 9 80.5 3". An empty list still gets its header and end, because the reader
// expects both blocks.
void WriteNormsText(std::string& file, const char* header,
                    const std::vector<std::unique_ptr<TNormalValue>>& norms)
{
  file += std::string("\t") + header + "\r\n";
  for (const auto& n : norms) {
    file += '\t';
    for (double v : {n->StartAge, n->EndAge, n->Mean, n->StDev})
      file += ' ' + FormatFloat("0.###", v);
    file += "\r\n";
  }
  file += "\tend\r\n";
}

// Skips the header without looking at it, so the order of the calls alone decides which sex a
// block belongs to. Rows are added until the line that is exactly a tab and "end".
void ReadNormsText(TTextLineReader& file, std::vector<std::unique_ptr<TNormalValue>>& norms)
{
  file.ReadLine();
  for (;;) {
    std::string line = file.ReadLine();
    if (line == "\tend") return;
    if (!line.empty()) line[0] = ' ';
    const std::vector<std::string> f = SplitFields(line);
    double v[4];
    // A row with fewer than four fields, or with one of the first four not a number, is skipped;
    // further fields are ignored.
    bool ok = f.size() >= 4;
    for (size_t k = 0; ok && k < 4; ++k) ok = TryStrToFloat(f[k], v[k]);
    if (ok) norms.push_back(std::make_unique<TNormalValue>(TNormalValue{v[0], v[1], v[2], v[3]}));
  }
}

}  // namespace

void TXRVariable::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  const std::string t = Tabs(indent + 1);
  std::string s = XmlBlockStart(readList, indent);
  s += t + "<name>" + XMLEscape(name) + "</name>\n";
  s += t + "<type>" + XMLEscape(StoredKindName()) + "</type>\n";
  s += t + Format("<typeParams aux1=\"%g\"", {aux1});
  const int n = NumberOfPoints();
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    // Number 0 means there is no element to refer to, and the attribute is left out. Element 7 in
    // the first slot gives ref1="7", or ref1="-7" when the slot is flagged.
    if (const int32_t r = ElementNumber(readList, points[k]))
      s += Format(" ref%d=\"%d\"", {i + 1, pointFlags[k] ? -r : r});
  }
  s += "/>\n";
  s += t + Format("<anchor pt=\"%d\" x=\"%d\" y=\"%d\" z=\"%d\" align=\"%d\"/>\n",
                  {ElementNumber(readList, anchor), anchorOffset.x, anchorOffset.y, anchorOffset.z,
                   align});
  s += t + Format("<display mode=\"%d\" showName=\"%d\"/>\n", {displayMode, showName ? 1 : 0});
  s += t + Format("<format txtBefore=\"%s\" numFormat=\"%s\" txtAfter=\"%s\" style=\"%d\"/>\n",
                  {XMLEscapeAttribute(textBefore), XMLEscapeAttribute(numFormat), XMLEscapeAttribute(textAfter), textStyle});
  for (auto [tag, norms] :
       {std::pair{"femaleNormals", &femaleNormals}, std::pair{"maleNormals", &maleNormals}}) {
    if (norms->empty()) continue;
    s += t + "<" + tag + ">\n";
    for (const auto& norm : *norms) s += t + "\t" + NormLine(*norm);
    s += t + "</" + tag + ">\n";
  }
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TXRVariable::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  // Runs for every tag, before the variable's own fields are handled.
  ReadXmlLinks(Path, Tag);
  if (Tag.TagType == tagText) {
    if (Path == "template element name") {
      name = XMLUnescape(Tag.Name);
    } else if (Path == "template element type") {
      // An unknown kind name leaves the current kind in place.
      if (const int row = VarKindOfName(XMLUnescape(Tag.Name)); row >= 0) SetKind(row);
    }
    return;
  }
  if (Tag.TagType != tagFull || !Tag.Attributes) return;
  const TAttributes& a = *Tag.Attributes;
  int32_t n = 0;
  double v = 0;
  if (Path == "template element femaleNormals" || Path == "template element maleNormals") {
    if (Tag.Name != "n") return;
    double x[4];
    const char* keys[] = {"startAge", "endAge", "mean", "sd"};
    // One missing or unreadable number drops the whole norm.
    for (size_t k = 0; k < 4; ++k)
      if (!TryStrToFloat(a.Values(keys[k]), x[k])) return;
    auto& list = Path == "template element femaleNormals" ? femaleNormals : maleNormals;
    list.push_back(std::make_unique<TNormalValue>(TNormalValue{x[0], x[1], x[2], x[3]}));
    return;
  }
  if (Path != "template element") return;
  if (Tag.Name == "typeParams") {
    if (TryStrToFloat(a.Values("aux1"), v)) aux1 = v;
    // A negative number refers to the slot's point in the reference dataset.
    const int count = NumberOfPoints();
    // For ref2="-7", link number 7 is kept under the second slot's key and that slot is flagged.
    // The smallest int32_t is excluded because negating it would overflow.
    for (int i = 0; i < count; ++i)
      if (TryStrToInt(a.Values("ref" + std::to_string(i + 1)), n) && n < 0 &&
          n != std::numeric_limits<int32_t>::min()) {
        KeepLinkNumbers(kSlotLinkKeys[i], {-n});
        pointFlags[static_cast<size_t>(i)] = 1;
      }
  } else if (Tag.Name == "anchor") {
    // An unreadable number leaves the field as it was, here and in the tags below.
    if (TryStrToInt(a.Values("x"), n)) anchorOffset.x = n;
    if (TryStrToInt(a.Values("y"), n)) anchorOffset.y = n;
    if (TryStrToInt(a.Values("z"), n)) anchorOffset.z = n;
    if (TryStrToInt(a.Values("align"), n)) align = n;
  } else if (Tag.Name == "display") {
    if (TryStrToInt(a.Values("mode"), n)) displayMode = n;
    // Unlike the numbers, this is always assigned: a missing attribute turns the name off.
    showName = a.Values("showName") == "1";
  } else if (Tag.Name == "format") {
    textBefore = XMLUnescape(a.Values("txtBefore"));
    numFormat = XMLUnescape(a.Values("numFormat"));
    textAfter = XMLUnescape(a.Values("txtAfter"));
    if (TryStrToInt(a.Values("style"), n)) textStyle = n;
  }
}

// Every slot of the kind gets a field, with 0 for an empty one, so that the fields after it keep
// their positions.
void TXRVariable::WriteToFile(std::string& file, const TElementList& all)
{
  std::string s = " Variable " + QuoteField(name) + " " + QuoteField(StoredKindName());
  const int n = NumberOfPoints();
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    const int32_t r = ElementNumber(all, points[k]);
    s += " " + std::to_string(pointFlags[k] ? -r : r);
  }
  // Reduces the mode to three codes: 0 to 3 give 0, 4 gives 1 and higher values give 2. The full
  // mode follows as the last field of the line.
  const int code = displayMode < 4 ? 0 : displayMode == 4 ? 1 : 2;
  s += Format(" %d %d %d %d %d %d ", {ElementNumber(all, anchor), anchorOffset.x, anchorOffset.y,
                                      align, code, showName ? 1 : 0});
  s += QuoteField(textBefore) + " " + QuoteField(numFormat) + " " + QuoteField(textAfter);
  // aux1 is rounded to a whole number, halves to even.
  s += Format(" %d ", {textStyle}) + FormatFloat("0", std::nearbyint(aux1)) +
       Format(" %d\r\n", {displayMode});
  file += s;
  WriteNormsText(file, "female normals", femaleNormals);
  WriteNormsText(file, "male normals", maleNormals);
}

void TXRVariable::ReadFromFile(TTextLineReader& file, const TElementList& all,
                               const std::string& line)
{
  const std::vector<std::string> f = SplitFields(line);
  // Guards the required fields: a line that is too short raises an error naming the missing index.
  auto field = [&](size_t i) -> const std::string& {
    if (i >= f.size())
      throw EElementRead(
          Format("Variable line \"%s\" lacks field %d.", {line, static_cast<int>(i)}));
    return f[i];
  };
  name = field(2);
  if (const int row = VarKindOfName(field(3)); row >= 0) SetKind(row);
  // Slots begin at field 4, so a kind with three slots has its anchor at field 7.
  size_t i = 4;
  const int n = NumberOfPoints();
  for (int k = 0; k < n; ++k, ++i) {
    const int32_t r = StrToInt(field(i));
    if (r != 0) {
      // The link uses the number without its sign; the sign only sets the flag.
      ReadTextLink(kSlotLinkKeys[k], all, std::abs(r));
      if (r < 0) pointFlags[static_cast<size_t>(k)] = 1;
    }
  }
  if (const int32_t a = StrToInt(field(i++)); a - 1 >= 0) ReadTextLink("anchor pt", all, a);
  anchorOffset.x = StrToInt(field(i++));
  anchorOffset.y = StrToInt(field(i++));
  align = StrToInt(field(i++));
  // Holds the reduced code for now; the full mode replaces it when the line has that last field.
  displayMode = StrToInt(field(i++));
  showName = field(i++) == "1";
  textBefore = field(i++);
  numFormat = field(i++);
  textAfter = field(i++);
  int32_t v = 0;
  double d = 0;
  // The last three fields are optional. The index moves on even when one is unreadable, so the
  // next is still taken from its own position.
  if (i < f.size() && TryStrToInt(f[i], v)) textStyle = v;
  ++i;
  if (i < f.size() && TryStrToFloat(f[i], d)) aux1 = d;
  ++i;
  if (i < f.size() && TryStrToInt(f[i], v)) displayMode = v;
  // The blocks follow the variable's line directly and must be read in the order they were
  // written, female first.
  ReadNormsText(file, femaleNormals);
  ReadNormsText(file, maleNormals);
}
