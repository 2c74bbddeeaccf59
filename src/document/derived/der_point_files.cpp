// The derived point's block in the XML and text template formats.

#include "document/derived/der_point.h"
#include "document/derived/der_point_kinds.h"
#include "document/elements/element_io.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"
#include "framework/xml/xml_escape.h"

void TDerPoint::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  const std::string t = Tabs(indent + 1);
  std::string s = XmlBlockStart(readList, indent);
  s += t + "<name>" + XMLEscape(name) + "</name>\n";
  s += t + "<type>" + XMLEscape(DerivedPointKinds[FKindIdx].storedName) + "</type>\n";
  s += t + Format("<typeParams aux1=\"%g\" aux2=\"%g\" aux3=\"%g\"", {aux1, aux2, aux3});
  // The typeParams tag is still open here, and the references below go into it as attributes
  // before "/>" closes it. A slot whose element number is 0 is left out, but the others keep their
  // slot's number: with only slots 0 and 2 filled, ref1 and ref3 are written.
  const int m = MaxNumberOfPoints();
  for (int i = 0; i < m; ++i)
    if (const int32_t n = ElementNumber(readList, points[static_cast<size_t>(i)]))
      s += Format(" ref%d=\"%d\"", {i + 1, n});
  s += "/>\n";
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TDerPoint::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  ReadXmlLinks(Path, Tag);
  if (Tag.TagType == tagText) {
    if (Path == "template element name")
      name = XMLUnescape(Tag.Name);
    else if (Path == "template element type") {
      // A name that isn't in the table gives -1 and leaves the current kind in place.
      if (const int row = DerPointKindRowOfName(XMLUnescape(Tag.Name)); row >= 0)
        SetKind(DerivedPointKinds[row].kind);
    }
    return;
  }
  if (Tag.TagType != tagFull || Path != "template element" || Tag.Name != "typeParams" ||
      !Tag.Attributes)
    return;
  const TAttributes& a = *Tag.Attributes;
  double v = 0;
  // Each parameter is parsed into v first, so a value that doesn't parse leaves the member as it
  // was.
  if (TryStrToFloat(a.Values("aux1"), v)) aux1 = v;
  if (TryStrToFloat(a.Values("aux2"), v)) aux2 = v;
  if (TryStrToFloat(a.Values("aux3"), v)) aux3 = v;
}

void TDerPoint::WriteToFile(std::string& file, const TElementList& all)
{
  std::string s =
      " DerPoint " + QuoteField(name) + " " + QuoteField(DerivedPointKinds[FKindIdx].storedName);
  s += " " + FormatFloat("0.###", aux1) + " " + FormatFloat("0.###", aux2);
  const int m = MaxNumberOfPoints();
  // Empty slots are written too, unlike in the XML format, because the reader finds the references
  // by position.
  for (int i = 0; i < m; ++i)
    s += " " + std::to_string(ElementNumber(all, points[static_cast<size_t>(i)]));
  s += " " + FormatFloat("0.###", aux3) + "\r\n";
  file += s;
}

void TDerPoint::ReadFromFile(TTextLineReader&, const TElementList& all, const std::string& line)
{
  const std::vector<std::string> f = SplitFields(line);
  if (f.size() < 6) throw EElementRead("A derived point line lacks its name, kind or parameters.");
  name = f[2];
  // The kind has to be set before MaxNumberOfPoints is asked below, since the number of references
  // expected on the line is that of the kind.
  if (const int row = DerPointKindRowOfName(f[3]); row >= 0) SetKind(DerivedPointKinds[row].kind);
  double v = 0;
  if (TryStrToFloat(f[4], v)) aux1 = v;
  if (TryStrToFloat(f[5], v)) aux2 = v;
  const size_t m = static_cast<size_t>(MaxNumberOfPoints());
  if (f.size() < 6 + m)
    throw EElementRead(Format("Derived point \"%s\" lacks references of its kind.", {name}));
  // References start at field 6. With m = 2 they are f[6] and f[7], the line needs at least 8
  // fields, and aux3 is f[8]. A line that ends after its references is accepted and keeps the
  // current aux3.
  for (size_t k = 0; k < m; ++k) ReadTextLink(kSlotLinkKeys[k], all, StrToInt(f[6 + k]));
  if (f.size() > 6 + m && TryStrToFloat(f[6 + m], v)) aux3 = v;
  FDirty = true;
}
