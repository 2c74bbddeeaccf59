/*
 * Stores a curve in two formats, the XML element and the older text lines, and reads both back.
 * Writers first derive is3D from the vertices, since it is written out and, in the text format,
 * decides whether a vertex takes two or three numbers. Readers collect new vertices in a temporary
 * list and then hand them to TakeReadVertices, which makes the curve their owner. In both formats
 * the old vertices are cleared before the new ones are taken.
 */
#include <exception>

#include "document/elements/element_io.h"
#include "document/traced/dig_snake.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"

namespace {

// The Boolean conversion of the text format: integers (non-zero is true) and the
// words true and false.
bool TryTextBool(const std::string& s, bool& value)
{
  // The value is written only on success, so a caller can set its default beforehand and ignore
  // the result.
  int32_t v = 0;
  if (TryStrToInt(s, v)) {
    value = v != 0;
    return true;
  }
  if (s == "true" || s == "True" || s == "TRUE" || s == "false" || s == "False" || s == "FALSE") {
    value = s[0] == 't' || s[0] == 'T';
    return true;
  }
  return false;
}

// A field past the end of the line and a field that is no number both count as 0.
double FloatOrZero(const std::vector<std::string>& f, size_t i)
{
  double v = 0;
  return i < f.size() && TryStrToFloat(f[i], v) ? v : 0.0;
}

}  // namespace

// A vertex without a stored valid z also makes the curve three-dimensional, not just one with a z
// other than 0. An empty curve is flat.
bool TDigSnake::HasDepth()
{
  for (TXROwnedPoint* p : activePoints)
    if (!p->StoredValidZ() || p->GetZ() != 0) return true;
  return false;
}

void TDigSnake::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  // Set before anything is written, because the d3 attribute below reports it.
  is3D = HasDepth();
  const std::string t = Tabs(indent);
  std::string s = XmlBlockStart(readList, indent);
  s += t + "\t<name>" + XMLEscape(name) + "</name>\n";
  if (!description.empty())
    s += t + "\t<description>" + XMLEscape(description) + "</description>\n";
  // A kind outside 0..2 would index past the names, so it is written as kind 0.
  const int k = relocateKind >= 0 && relocateKind < 3 ? relocateKind : 0;
  s += t + Format("\t<relocateType>%s</relocateType>\n", {kCurveRelocationNames[k]});
  // Number 0 stands for no partner in the list, and the tag is then left out.
  if (const int32_t n = ElementNumber(readList, symmetryPair))
    s += t + Format("\t<symmetryPair>%d</symmetryPair>\n", {n});
  s += t +
       Format("\t<params hotZone=\"%d\" transition=\"%d\" bias=\"%d\" closed=\"%d\" d3=\"%d\"/>\n",
              {hotZone, edgeTrans, lockBias, isClosed ? 1 : 0, is3D ? 1 : 0});
  s += FormatCoordsForStreamWrite(std::vector<TXRPoint*>(activePoints.begin(), activePoints.end()),
                                  "coords", indent + 1);
  s += t + "</element>\n";
  WriteText(aStream, s);
}

// Called once per tag, with the path of enclosing elements. The params arrive as attributes of a
// full tag, the other values as text, so the two tag types are told apart before the path is
// compared.
void TDigSnake::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  ReadXmlLinks(Path, Tag);
  if (Tag.TagType == tagFull && Path == "template element" && Tag.Name == "params" &&
      Tag.Attributes) {
    const TAttributes& a = *Tag.Attributes;
    hotZone = LeadingDigitsInt(a.Values("hotZone"));
    edgeTrans = LeadingDigitsInt(a.Values("transition"));
    lockBias = LeadingDigitsInt(a.Values("bias"));
    isClosed = a.Values("closed") == "1";
    is3D = a.Values("d3") == "1";
    return;
  }
  if (Tag.TagType != tagText) return;
  if (Path == "template element name")
    name = XMLUnescape(Tag.Name);
  else if (Path == "template element description")
    description = XMLUnescape(Tag.Name);
  else if (Path == "template element relocateType") {
    // An unknown name matches none of the three and leaves relocateKind as it was.
    for (int k = 0; k < 3; ++k)
      if (Tag.Name == kCurveRelocationNames[k]) relocateKind = k;
  } else if (Path == "template element coords") {
    ClearVertices();
    TPointList read;
    // A malformed list keeps the vertices of the complete triples before the error.
    try {
      ReadCoordsFromString(Tag.Name, read);
    } catch (const std::exception&) {}
    TakeReadVertices(read);
  }
}

// Moves the vertices from the list into the curve: allPoints takes ownership and activePoints gets
// the plain pointer in the same order. The release must come before the hand-over, or two owners
// would delete the same vertex. Entries of another type stay in the list and go with its clearing.
void TDigSnake::TakeReadVertices(TPointList& read)
{
  for (auto& p : read) {
    auto* v = dynamic_cast<TXROwnedPoint*>(p.get());
    if (!v) continue;
    p.release();
    allPoints.emplace_back(v);
    activePoints.push_back(v);
  }
  read.clear();
}

void TDigSnake::ReadCoordsFromString(const std::string& coordStr, TPointList& aList)
{
  // The complete triples before a field that does not convert still become vertices.
  T1DRealVector v;
  // The error is kept until the vertices have been built from the numbers already in v, then
  // thrown again, so the caller gets both the list and the failure.
  std::exception_ptr badField;
  try {
    ReadFloatsFromString(coordStr, v);
  } catch (const std::exception&) {
    badField = std::current_exception();
  }
  // Takes whole triples only: seven numbers give vertices from 0..2 and 3..5, and the seventh
  // leads to the out_of_range below.
  for (size_t k = 0; k + 2 < v.size(); k += 3) {
    auto p = NewVertex();
    p->SetXYZ(v[k], v[k + 1], v[k + 2]);
    NameReadVertex(p.get());
    aList.push_back(std::move(p));
  }
  if (badField) std::rethrow_exception(badField);
  if (v.size() % 3 != 0) throw std::out_of_range("Coordinate list ends inside a triple.");
}

// Each line of coordinates begins with a tab, which the reader looks for, and holds up to 20
// vertices. A break falls between vertices, never inside one, and the word end closes the list.
void TDigSnake::WriteCoordsToFile(std::string& file, const std::vector<TXROwnedPoint*>& aList) const
{
  file += '\t';
  for (size_t k = 0; k < aList.size(); ++k) {
    TXROwnedPoint* p = aList[k];
    file += ' ' + FormatFloat("0.##", p->GetX()) + ' ' + FormatFloat("0.##", p->GetY());
    if (is3D) file += ' ' + FormatFloat("0.##", p->GetZ());
    if ((k + 1) % 20 == 0) file += "\r\n\t";
  }
  file += " end\r\n";
}

void TDigSnake::WriteToFile(std::string& file, const TElementList& all)
{
  is3D = HasDepth();
  file += " DigSnake " + QuoteField(name) + " " + QuoteField(description);
  // The order of these six numbers is the order in which ReadFromFile takes fields 4 to 9. The
  // relocation kind is not among them.
  file += Format(" %d %d %d %d %d %d\r\n", {hotZone, edgeTrans, lockBias, is3D ? 1 : 0,
                                            isClosed ? 1 : 0, ElementNumber(all, symmetryPair)});
  WriteCoordsToFile(file, activePoints);
}

void TDigSnake::ReadFromFile(TTextLineReader& file, const TElementList& all,
                             const std::string& line)
{
  const std::vector<std::string> f = SplitFields(line);
  if (f.size() < 6)
    throw EElementRead("A curve line lacks its name, description, hot zone or transition.");
  // The text line carries no relocation kind, so a curve read from it gets kind 1.
  relocateKind = 1;
  name = f[2];
  description = f[3];
  hotZone = StrToInt(f[4]);
  edgeTrans = StrToInt(f[5]);
  int32_t v = 0;
  // The fields from here on are optional: a line that stops after the transition still loads. A
  // missing or unreadable bias leaves lockBias alone, while the two flags fall back to false.
  if (f.size() > 6 && TryStrToInt(f[6], v)) lockBias = v;
  is3D = false;
  if (f.size() > 7) TryTextBool(f[7], is3D);
  isClosed = false;
  if (f.size() > 8) TryTextBool(f[8], isClosed);
  symmetryPair = nullptr;
  // Element numbers count from 1, so 0 and anything above the size of the list mean no partner.
  if (f.size() > 9 && TryStrToInt(f[9], v) && v >= 1 && static_cast<size_t>(v) <= all.size())
    ReadTextLink("symmetryPair", all, v);
  ClearVertices();
  TPointList read;
  // Needs is3D from the line above to know how many numbers make a vertex.
  ReadCoordsFromFile(file, read);
  TakeReadVertices(read);
}

void TDigSnake::ReadCoordsFromFile(TTextLineReader& file, TPointList& aList)
{
  for (;;) {
    std::string line = file.ReadLine();
    if (line.empty())
      throw EElementRead(Format("Empty line in the coordinates of curve \"%s\".", {name}));
    // Lines that do not start with a tab are skipped, but an empty line ends the reading with an
    // error.
    if (line[0] != '\t') continue;
    for (char& c : line)
      if (c == '\t') c = ' ';
    const std::vector<std::string> f = SplitFields(line);
    const size_t group = is3D ? 3 : 2;
    for (size_t i = 0; i < f.size(); i += group) {
      // The word is recognised only where a vertex would begin, so the group size must agree with
      // the way the list was written. In a flat curve "1 2 3 4 end" gives (1,2) and (3,4), then
      // returns.
      if (f[i] == "end") return;
      auto p = NewVertex();
      p->SetXYZ(FloatOrZero(f, i), FloatOrZero(f, i + 1), is3D ? FloatOrZero(f, i + 2) : 0.0);
      NameReadVertex(p.get());
      aList.push_back(std::move(p));
    }
  }
}
