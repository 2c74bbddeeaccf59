/*
 * Saves an orientation as an XML template element or as one text line, and reads both forms back.
 * In either form the kind comes before the parameters and references, so a reader sets the kind
 * first. The area and slots are stored as numbers relative to the element list passed in, and the
 * readers hand those numbers to shared link helpers instead of assigning affectArea themselves.
 */
#include "document/analysis/xr_orient.h"
#include "document/elements/area_protocol.h"
#include "document/elements/element_io.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"

void TXROrient::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  const std::string t = Tabs(indent + 1);
  std::string s = XmlBlockStart(readList, indent);
  s += t + "<name>" + XMLEscape(name) + "</name>\n";
  s += t + "<type>" + XMLEscape(StoredKindName()) + "</type>\n";
  s += t + Format("<typeParams aux1=\"%g\" aux2=\"%g\"", {aux1, aux2}) +
       XmlLinkAttributes("typeParams", readList) + "/>\n";
  s += t + Format("<affect option=\"%d\" area=\"%d\"/>\n",
                  {affectFl, ElementNumber(readList, affectArea)});
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TXROrient::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  ReadXmlLinks(Path, Tag);
  if (Tag.TagType == tagText) {
    if (Path == "template element name") {
      name = XMLUnescape(Tag.Name);
    } else if (Path == "template element type") {
      // An unknown stored name yields a negative index and leaves the current kind in place.
      if (const int kind = KindOfStoredName(XMLUnescape(Tag.Name)); kind >= 0) SetKind(kind);
    }
    return;
  }
  if (Tag.TagType != tagFull || !Tag.Attributes || Path != "template element") return;
  const TAttributes& a = *Tag.Attributes;
  if (Tag.Name == "typeParams") {
    double v = 0;
    // v is copied only after a successful parse, so a missing or malformed attribute keeps the
    // earlier value.
    if (TryStrToFloat(a.Values("aux1"), v)) aux1 = v;
    if (TryStrToFloat(a.Values("aux2"), v)) aux2 = v;
  } else if (Tag.Name == "affect") {
    int32_t n = 0;
    if (TryStrToInt(a.Values("option"), n)) affectFl = n;
    // A negative area number designates nothing and fails the read.
    if (TryStrToInt(a.Values("area"), n) && n < 0) KeepLinkNumbers("affect area", {n});
  }
}

void TXROrient::WriteToFile(std::string& file, const TElementList& all)
{
  // The text form keeps at most three decimals: an aux1 of 12.3456 is stored as 12.346.
  file += " Orientation " + QuoteField(name) + " " + QuoteField(StoredKindName()) + " " +
          FormatFloat("0.###", aux1) + " " + FormatFloat("0.###", aux2) + TextSlotNumbers(all) +
          Format(" %d %d\r\n", {affectFl, ElementNumber(all, affectArea)});
}

void TXROrient::ReadFromFile(TTextLineReader&, const TElementList& all, const std::string& line)
{
  const std::vector<std::string> f = SplitFields(line);
  name = LineField(f, 2, line);
  if (const int kind = KindOfStoredName(LineField(f, 3, line)); kind >= 0) SetKind(kind);
  aux1 = StrToFloat(LineField(f, 4, line));
  aux2 = StrToFloat(LineField(f, 5, line));
  // next is the field after the last slot. If it is 10, the affect fields are 10 and 11, so the
  // line needs at least 12 fields.
  const size_t next = ReadTextSlots(f, 6, all, line);
  // Older files end the line after the references.
  if (f.size() < next + 2) return;
  affectFl = StrToInt(f[next]);
  ReadTextLink("affect area", all, StrToInt(f[next + 1]));
}
