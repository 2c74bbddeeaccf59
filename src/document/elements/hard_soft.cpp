/*
 * Copies, saves, loads and highlights a hard and soft tissue relationship. It is stored in two
 * forms, an XML element and a text line followed by its list of points, and both write references
 * as element numbers from ElementNumber. Readers therefore resolve them against the list of
 * elements, using the link names that Links declares.
 */
#include "document/elements/hard_soft.h"

#include "document/elements/element_io.h"
#include "document/elements/xray_point.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"

// ReadFromFile passes these same names to ReadTextLink and ReadTextLinkList, so a name changed
// here must change there too.
TElementLinks TXRHardSoft::Links()
{
  return {{points, xrAllPoints, "points", lrUsual},
          {Master, xrAllPoints, "params master", lrUsual},
          {X1Point, xrAllPoints, "params pt1", lrUsual},
          {X2Point, xrAllPoints, "params pt2", lrUsual}};
}

// An element of another class leaves this one untouched. The links and the percentages are taken
// over, but the name is not assigned here.
void TXRHardSoft::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TXRHardSoft*>(aElem);
  if (!src) return;
  CopyLinksFrom(*src);
  XPlus = src->XPlus;
  XMinus = src->XMinus;
  YPlus = src->YPlus;
  YMinus = src->YMinus;
  Rotation = src->Rotation;
  RotAsTrans = src->RotAsTrans;
}

void TXRHardSoft::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  std::string s = XmlBlockStart(readList, indent);
  s += Tabs(indent + 1) + "<name>" + XMLEscape(name) + "</name>\n";
  // The attributes x1 and x2 hold the shares for positive and other x movement, y1 and y2 likewise
  // for y; ReadDataFromQXRX maps them back by the same keys.
  s += Tabs(indent + 1) +
       Format(
           "<params master=\"%d\" pt1=\"%d\" pt2=\"%d\" x1=\"%g\" x2=\"%g\" y1=\"%g\" y2=\"%g\" "
           "rotOption=\"%d\" rotation=\"%g\"/>\n",
           {ElementNumber(readList, Master), ElementNumber(readList, X1Point),
            ElementNumber(readList, X2Point), XPlus, XMinus, YPlus, YMinus, RotAsTrans ? 1 : 0,
            Rotation});
  s += XmlLinkList("points", readList, indent + 1);
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TXRHardSoft::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  ReadXmlLinks(Path, Tag);
  if (Tag.TagType == tagText) {
    if (Path == "template element name") name = XMLUnescape(Tag.Name);
    return;
  }
  if (Tag.TagType != tagFull || Path != "template element" || Tag.Name != "params" ||
      !Tag.Attributes)
    return;
  const TAttributes& a = *Tag.Attributes;
  double v = 0;
  // A value that does not parse leaves its field as it was, whereas rotOption below becomes false
  // for anything but "1".
  for (auto [key, field] :
       {std::pair{"x1", &XPlus}, std::pair{"x2", &XMinus}, std::pair{"y1", &YPlus},
        std::pair{"y2", &YMinus}, std::pair{"rotation", &Rotation}})
    if (TryStrToFloat(a.Values(key), v)) *field = v;
  RotAsTrans = a.Values("rotOption") == "1";
}

void TXRHardSoft::WriteToFile(std::string& file, const TElementList& all)
{
  file += " Relationship " + QuoteField(name) +
          Format(" %d %d %d ", {ElementNumber(all, Master), ElementNumber(all, X1Point),
                                ElementNumber(all, X2Point)});
  // The text form keeps at most one decimal, so a share of 12.34 is written as 12.3, while the XML
  // form uses %g.
  for (double v : {XPlus, XMinus, YPlus, YMinus}) file += FormatFloat("0.#", v) + " ";
  file += std::to_string(RotAsTrans ? 1 : 0) + " " + FormatFloat("0.#", Rotation) + "\r\n";
  WriteTextLinkList("points", file, all);
}

void TXRHardSoft::ReadFromFile(TTextLineReader& file, const TElementList& all,
                               const std::string& line)
{
  const std::vector<std::string> f = SplitFields(line);
  // The highest index read below is 11, hence at least 12 fields. The order must match
  // WriteToFile: name, three element numbers, four shares, the rotation option and then the
  // rotation.
  if (f.size() < 12) throw EElementRead("A relationship line lacks some of its fields.");
  name = f[2];
  ReadTextLink("params master", all, StrToInt(f[3]));
  ReadTextLink("params pt1", all, StrToInt(f[4]));
  ReadTextLink("params pt2", all, StrToInt(f[5]));
  XPlus = StrToFloat(f[6]);
  XMinus = StrToFloat(f[7]);
  YPlus = StrToFloat(f[8]);
  YMinus = StrToFloat(f[9]);
  RotAsTrans = f[10] == "1";
  Rotation = StrToFloat(f[11]);
  ReadTextLinkList("points", file, all);
}

void TXRHardSoft::DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                                const vector3& eye)
{
  if (Master) Master->DrawHighlight(aCanvas, aXR, false, eye);
  TXRPointElement::DrawHighlight(aCanvas, aXR, deep, eye);
}
