/*
 * Writes and reads a drawing in two forms, an XML element and a line of text fields followed by
 * its reference list. The XML reader is called once per tag, so the flags reset at the element's
 * start record what was given, and the element's end fills in the rest from the pen. The text form
 * has no fill colour or fill link, and its reader takes both from the pen as well. Both forms
 * store the kind by its storedName, and both readers keep the present kind when the name is
 * unknown.
 */
#include <cstdlib>

#include "document/elements/element_io.h"
#include "document/elements/tracing_units.h"
#include "document/measure/drawing.h"
#include "document/measure/drawing_kinds.h"
#include "document/measure/variable.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"
#include "render/primitives/draw_settings.h"

namespace {

int KindRowOfName(const std::string& storedName)
{
  for (int row = 0; row < 32; ++row)
    if (storedName == kGraphicKinds[row].storedName) return row;
  return -1;
}

DashStyle StyleOf(int32_t v)
{
  // Numbers outside 0 to 5 become solid, which also keeps the later lookup in DashStylePatterns
  // within the range of known styles.
  return v < 0 || v > 5 ? DashStyleSolid : static_cast<DashStyle>(v);
}

}  // namespace

void TXRGraphic::NormaliseAuxTxt()
{
  // Bit 16 of the kind's flags marks a kind with a text parameter.
  if (!(HasAux() & 16)) {
    auxTxt.clear();
    return;
  }
  std::string s;
  for (char c : auxTxt) {
    const char d = c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
    // Compares with the last character written, so a mixed run shrinks in one pass: a line break
    // and a tab between two words leave one blank. A run at the very start also leaves one blank,
    // as nothing is trimmed.
    if (!(d == ' ' && !s.empty() && s.back() == ' ')) s += d;
  }
  auxTxt = s;
}

void TXRGraphic::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  // Changes the drawing itself, not just the text written.
  NormaliseAuxTxt();
  const std::string t = Tabs(indent + 1);
  const int32_t link = ElementNumber(readList, linkVar);
  std::string s = XmlBlockStart(readList, indent);
  s += t + "<name>" + XMLEscape(name) + "</name>\n";
  s += t + "<type>" + XMLEscape(kGraphicKinds[FKind].storedName) + "</type>\n";
  s += t + Format(
               "<typeParams marker=\"%d\" aux1=\"%g\" aux2=\"%g\" auxTxt=\"%s\" opt1=\"%d\" "
               "morph=\"%d\"/>\n",
               {markerType, aux1, aux2, XMLEscapeAttribute(auxTxt), option1, morphing ? 1 : 0});
  s += t + Format("<display show=\"%d\" draw=\"%d\"/>\n", {drawOption, displayOption});
  s += t + Format("<colour link=\"%d\" rgb=\"%d\"/>\n", {link, color});
  // The dash factor is written with full precision so that a saved template keeps it.
  s += t + Format(
               "<pen rgb=\"%d\" style=\"%d\" width=\"%g\" units=\"%d\" dashfactor=\"%g\" "
               "dashpattern=\"%d\" link=\"%d\"/>\n",
               {color, static_cast<int>(style), static_cast<double>(penWidth), penUnits,
                penDashFactor, penDashPattern, link});
  s += t + Format("<fill rgb=\"%d\" style=\"%d\" transparent=\"%d\" link=\"%d\"/>\n",
                  {fillColor, static_cast<int>(fillStyle), fillMode ? 1 : 0,
                   ElementNumber(readList, fillLinkVar)});
  s += XmlLinkList("points", readList, indent + 1);
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TXRGraphic::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  if (Tag.TagType == tagStart && Path == "template element" && Tag.Name == "element") {
    fillColorRead_ = false;
    penUnitsRead_ = false;
    fillLinkRead_ = false;
    return;
  }
  if (Tag.TagType == tagEnd && Path == "template" && Tag.Name == "element") {
    // Decided only at the closing tag, because the pen and fill tags may come in either order and
    // the pen colour is final only here.
    if (!fillColorRead_) fillColor = color;
    // The pen's link numbers are handed on only if no fill tag gave an integer link. A given link
    // counts even if it is 0 or negative.
    if (const std::vector<int32_t>* link = KeptLinkNumbers("pen link"); link && !fillLinkRead_)
      KeepLinkNumbers("fill link", *link);
    if (!penUnitsRead_) {
      penUnits = 1;
      // A zero width becomes 1 only when no units were read. With units given, 0 stays 0.
      if (penWidth == 0) penWidth = 1;
    }
    return;
  }
  ReadXmlLinks(Path, Tag);
  if (Tag.TagType == tagText) {
    if (Path == "template element name") {
      name = XMLUnescape(Tag.Name);
    } else if (Path == "template element type") {
      if (const int row = KindRowOfName(XMLUnescape(Tag.Name)); row >= 0) SetKind(row);
    }
    return;
  }
  if (Tag.TagType != tagFull || Path != "template element" || !Tag.Attributes) return;
  const TAttributes& a = *Tag.Attributes;
  int32_t n = 0;
  double v = 0;
  if (Tag.Name == "typeParams") {
    markerType = LeadingDigitsInt(a.Values("marker"));
    option1 = LeadingDigitsInt(a.Values("opt1"));
    if (TryStrToFloat(a.Values("aux1"), v)) aux1 = v;
    if (TryStrToFloat(a.Values("aux2"), v)) aux2 = v;
    morphing = a.Values("morph") == "1";
    auxTxt = XMLUnescape(a.Values("auxTxt"));
    // Depends on the kind's flags, so the type tag has to come before this one, as WriteToStream
    // writes it. Otherwise the text is judged by the previous kind.
    NormaliseAuxTxt();
  } else if (Tag.Name == "display") {
    drawOption = LeadingDigitsInt(a.Values("show"));
    displayOption = LeadingDigitsInt(a.Values("draw"));
  } else if (Tag.Name == "colour" || Tag.Name == "color" || Tag.Name == "pen") {
    // Every integer counts: a later tag's 0 or negative number clears an earlier link.
    if (TryStrToInt(a.Values("link"), n)) KeepLinkNumbers("pen link", {n});
    if (TryStrToInt(a.Values("rgb"), n)) color = n;
    // The colour tags carry only the link and the colour. The attributes below belong to the pen
    // tag.
    if (Tag.Name != "pen") return;
    if (TryStrToInt(a.Values("style"), n)) {
      style = StyleOf(n);
      if (style != DashStyleCustom) penDashPattern = DashStylePatterns[style];
    }
    // Needs the style set just above: a named style keeps its table pattern and ignores the stored
    // one.
    if (TryStrToInt(a.Values("dashpattern"), n) && style == DashStyleCustom) penDashPattern = n;
    if (TryStrToFloat(a.Values("width"), v)) penWidth = static_cast<float>(v);
    if (TryStrToInt(a.Values("units"), n)) {
      // Values other than 0 and 1 become 0, so 2 gives 0, while an attribute that is absent ends
      // up as 1 at the closing tag.
      penUnits = n < 0 || n > 1 ? 0 : n;
      penUnitsRead_ = true;
    }
    if (TryStrToFloat(a.Values("dashfactor"), v)) penDashFactor = v;
  } else if (Tag.Name == "fill") {
    if (TryStrToInt(a.Values("link"), n)) {
      KeepLinkNumbers("fill link", {n});
      fillLinkRead_ = true;
    }
    if (TryStrToInt(a.Values("rgb"), n)) {
      fillColor = n;
      fillColorRead_ = true;
    }
    // Only the low byte is kept, so 300 becomes 44. That is beyond the hatches, and GraphicInfo
    // then draws no fill.
    if (TryStrToInt(a.Values("style"), n)) fillStyle = static_cast<uint8_t>(n & 0xFF);
    fillMode = a.Values("transparent") == "1";
  }
}

void TXRGraphic::WriteToFile(std::string& file, const TElementList& all)
{
  std::string s =
      " Drawing " + QuoteField(name) + " " + QuoteField(kGraphicKinds[FKind].storedName);
  s += Format(" %d $%.8x %d ", {drawOption, static_cast<uint32_t>(color), static_cast<int>(style)});
  // The width is kept exactly rather than rounded to whole length units.
  s += Format("%g", {static_cast<double>(penWidth) / CoordUnitsPerLengthUnit});
  // The sign carries fillMode: bsCross is written as 6 with it and as -6 without. bsSolid is 0 and
  // has no sign, but GraphicInfo looks at fillMode only for hatches.
  s += Format(" %d ", {fillMode ? static_cast<int>(fillStyle) : -static_cast<int>(fillStyle)});
  s += FormatFloat("0.###", aux1);
  s += Format(" %d %d %d %d\r\n",
              {ElementNumber(all, linkVar), morphing ? 1 : 0, markerType, displayOption});
  file += s;
  WriteTextLinkList("points", file, all);
}

void TXRGraphic::ReadFromFile(TTextLineReader& file, const TElementList& all,
                              const std::string& line)
{
  const std::vector<std::string> f = SplitFields(line);
  // Fields up to index 10 are required. The three after them are optional and leave the present
  // values when absent.
  if (f.size() < 11) throw EElementRead("A drawing line lacks some of its fields.");
  name = f[2];
  std::string kind = f[3];
  const char* const markerNames[] = {"Cross", "Square", "Circle"};
  for (int k = 0; k < 3; ++k)
    if (kind == markerNames[k]) {
      // The marker shape stands in place of the kind here, so Square is looked up as Markers with
      // markerType 1. A marker field at index 12 replaces that number afterwards.
      kind = "Markers";
      markerType = k;
    }
  if (const int row = KindRowOfName(kind); row >= 0) SetKind(row);
  drawOption = StrToInt(f[4]);
  color = StrToInt(f[5]);
  style = StyleOf(StrToInt(f[6]));
  penWidth = static_cast<float>(StrToFloat(f[7]));
  const int32_t fill = StrToInt(f[8]);
  fillMode = fill > 0;
  fillStyle = static_cast<uint8_t>(std::abs(fill) & 0xFF);
  aux1 = LeadingFloat(f[9]);
  ReadTextLink("pen link", all, StrToInt(f[10]));
  if (f.size() > 11) morphing = StrToInt(f[11]) == 1;
  if (f.size() > 12) markerType = StrToInt(f[12]);
  if (f.size() > 13) displayOption = StrToInt(f[13]);
  // Follows SetKind, since that can clear the references and decides which element type they have.
  ReadTextLinkList("points", file, all);
  fillColor = color;
  // Has to follow the reading of the pen link, whose variable it copies.
  fillLinkVar = linkVar;
  penUnits = 1;
  // Done before the scaling, so a zero width becomes one whole length unit. After it, the result
  // would be a single coordinate unit.
  if (penWidth == 0) penWidth = 1;
  // Reverses the division in WriteToFile, as the field holds length units and penWidth coordinate
  // units.
  penWidth = static_cast<float>(static_cast<double>(penWidth) * CoordUnitsPerLengthUnit);
}
