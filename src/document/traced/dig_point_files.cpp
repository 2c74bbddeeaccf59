/*
 * Stores a landmark in two template formats, an XML element and a text line of fields in fixed
 * order, and reads both back. Links to other elements are written as element numbers and resolved
 * through ReadXmlLinks or ReadTextLink. The kind and the relocation are stored by name, looked up
 * in tables that both formats share. In the text format the writer and the reader must agree field
 * by field, so a change to one needs the same change in the other.
 */
#include <cmath>

#include "document/elements/element_io.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_point_kinds.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"

namespace {

int KindRowOfName(const std::string& storedName)
{
  // The match is exact, including case. Callers treat -1 as an unknown kind and leave the present
  // kind alone.
  for (int row = 0; row < 17; ++row)
    if (storedName == kDigPointKinds[row].storedName) return row;
  return -1;
}

int RelocationOfName(const std::string& text)
{
  for (int k = 0; k < 6; ++k)
    if (text == kRelocationNames[k]) return k;
  return -1;
}

std::string Coord(bool valid, double v)
{
  // The word nil does not parse as a number, which is how the readers know to invalidate the
  // coordinate.
  return valid ? Format("%g", {v}) : "nil";
}

}  // namespace

void TDigPoint::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  const std::string t = Tabs(indent + 1);
  std::string s = XmlBlockStart(readList, indent);
  s += t + "<name>" + XMLEscape(name) + "</name>\n";
  // One validity flag covers all coordinates, so an invalid landmark is written with nil in each
  // of them.
  const bool valid = GetValid();
  s += t + "<coords x=\"" + Coord(valid, GetX()) + "\" y=\"" + Coord(valid, GetY()) + "\"";
  if (is3D) s += " z=\"" + Coord(valid, GetZ()) + "\"";
  s += "/>\n";
  if (!description.empty()) s += t + "<description>" + XMLEscape(description) + "</description>\n";
  s += t + "<type>" + XMLEscape(kDigPointKinds[FKindIdx].storedName) + "</type>\n";
  s += t + (is3D ? Format("<typeParams d3=\"1\" aux1=\"%g\" aux2=\"%g\" aux3=\"%g\"",
                          {aux1, aux2, aux3})
                 : Format("<typeParams d3=\"0\" aux1=\"%g\" aux2=\"%g\"", {aux1, aux2}));
  s += XmlLinkAttributes("typeParams", readList) + "/>\n";
  // ElementNumber gives 0 when there is nothing to refer to, and then the tag is left out.
  if (const int32_t n = ElementNumber(readList, hintGraphic))
    s += t + Format("<hintGraphic>%d</hintGraphic>\n", {n});
  s += t + Format(
               "<edgeLock range=\"%g\" angle=\"%g\" transition=\"%d\" bias=\"%d\" dir1=\"%d\" "
               "dir2=\"%d\" orientCursor=\"%d\"/>\n",
               {edgeExtent, edgeAngle, edgeTrans, lockBias, ElementNumber(readList, auxP1),
                ElementNumber(readList, auxP2), orientOnly ? 1 : 0});
  // The range test drops kind 0, which needs no tag, and also keeps the index inside the six
  // relocation names.
  if (refineKind > 0 && refineKind < 6)
    s += t + Format("<relocate type=\"%s\" r1=\"%d\" r2=\"%d\"/>\n",
                    {kRelocationNames[refineKind], ElementNumber(readList, refineP1),
                     ElementNumber(readList, refineP2)});
  if (const int32_t n = ElementNumber(readList, symmetryPair))
    s += t + Format("<symmetryPair>%d</symmetryPair>\n", {n});
  // A direction needs two points, so one set alone is not written.
  if (surfDir1 && surfDir2)
    s += t + Format("<surfaceDir p1=\"%d\" p2=\"%d\"/>\n",
                    {ElementNumber(readList, surfDir1), ElementNumber(readList, surfDir2)});
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TDigPoint::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  // Links are offered every tag before the filters below can return. The numbers in edgeLock and
  // relocate are therefore not handled in the branches further down.
  ReadXmlLinks(Path, Tag);
  if (Tag.TagType == tagText) {
    const std::string text = XMLUnescape(Tag.Name);
    if (Path == "template element name")
      name = text;
    else if (Path == "template element description")
      description = text;
    else if (Path == "template element type") {
      // An unknown kind name leaves the kind as it was.
      if (const int row = KindRowOfName(text); row >= 0) SetKind(kDigPointKinds[row].kind);
      FDirty = !Updatable();
    }
    return;
  }
  if (Tag.TagType != tagFull || Path != "template element" || !Tag.Attributes) return;
  const TAttributes& a = *Tag.Attributes;
  double v = 0;
  if (Tag.Name == "coords") {
    // Validity is set first, so that a coordinate that fails to parse can withdraw it afterwards.
    // The other order would cover up a nil.
    SetValid(true);
    if (TryStrToFloat(a.Values("x"), v))
      SetX(v);
    else
      InvalidateX();
    if (TryStrToFloat(a.Values("y"), v))
      SetY(v);
    else
      InvalidateY();
    // A 2D landmark is written without z, so a missing attribute leaves z untouched instead of
    // invalidating it.
    if (a.IndexOfName("z") >= 0) {
      if (TryStrToFloat(a.Values("z"), v))
        SetZ(v);
      else
        InvalidateZ();
    }
  } else if (Tag.Name == "typeParams") {
    is3D = a.Values("d3") == "1";
    // Values go through v, so text that is not a number keeps the present setting.
    if (TryStrToFloat(a.Values("aux1"), v)) aux1 = v;
    if (TryStrToFloat(a.Values("aux2"), v)) aux2 = v;
    if (TryStrToFloat(a.Values("aux3"), v)) aux3 = v;
  } else if (Tag.Name == "edgeLock") {
    orientOnly = a.Values("orientCursor") == "1";
    if (TryStrToFloat(a.Values("range"), v)) edgeExtent = v;
    if (TryStrToFloat(a.Values("angle"), v)) edgeAngle = v;
    edgeTrans = StrToIntDef(a.Values("transition"), 0);
    lockBias = StrToIntDef(a.Values("bias"), 0);
  } else if (Tag.Name == "relocate") {
    if (const int k = RelocationOfName(a.Values("type")); k >= 0) refineKind = k;
  }
}

void TDigPoint::WriteToFile(std::string& file, const TElementList& all)
{
  std::string s = is3D ? " DigPoint3D " : " DigPoint ";
  s += QuoteField(name);
  const bool valid = GetValid();
  auto coord = [&](double v) { return valid ? FormatFloat("0.###", v) : std::string("nil"); };
  s += " " + coord(GetX()) + " " + coord(GetY());
  if (is3D) s += " " + coord(GetZ());
  s += " " + QuoteField(description);
  // The sign of the range carries orientOnly: a range of 30 with the cursor only is written as
  // -30. Subtracting from 0.0 gives a plain 0 for a zero range, where negation would give minus
  // zero.
  s += " " + FormatFloat("0.###", orientOnly ? 0.0 - edgeExtent : edgeExtent);
  s += " " + FormatFloat("0.######", edgeAngle);
  s += Format(" %d %d %d ", {edgeTrans, ElementNumber(all, auxP1), ElementNumber(all, auxP2)});
  s += QuoteField(kDigPointKinds[FKindIdx].storedName);
  s += " " + FormatFloat("0.######", aux1) + " " + FormatFloat("0.######", aux2);
  if (is3D) s += " " + FormatFloat("0.######", aux3);
  // All five slots are written whatever the kind uses, which keeps the later fields at fixed
  // positions.
  for (TXRayElement* p : points) s += " " + std::to_string(ElementNumber(all, p));
  s += Format(" %d %d ", {ElementNumber(all, hintGraphic), lockBias});
  s += QuoteField(kRelocationNames[refineKind >= 0 && refineKind < 6 ? refineKind : 0]);
  s += Format(" %d %d %d\r\n", {ElementNumber(all, refineP1), ElementNumber(all, refineP2),
                                ElementNumber(all, symmetryPair)});
  file += s;
}

void TDigPoint::ResetEdgeSettings()
{
  // These are the values a text line leaves in force when it ends before its edge fields, since
  // ReadFromFile calls this ahead of them.
  edgeExtent = 0;
  orientOnly = true;
  edgeAngle = 0;
  edgeTrans = 1;
  lockBias = 0;
  auxP1 = auxP2 = nullptr;
}

void TDigPoint::ReadFromFile(TTextLineReader&, const TElementList& all, const std::string& line)
{
  const std::vector<std::string> f = SplitFields(line);
  if (f.size() < 2) throw EElementRead("A landmark line lacks its keyword.");
  // Any keyword other than DigPoint is taken as 3D, which adds a z field and a third auxiliary
  // number.
  is3D = f[1] != "DigPoint";
  const size_t nCoords = is3D ? 3 : 2;
  if (f.size() < 3 + nCoords) throw EElementRead("A landmark line lacks its name or coordinates.");
  name = f[2];
  SetValid(true);
  double v = 0;
  if (TryStrToFloat(f[3], v))
    SetX(v);
  else
    InvalidateX();
  if (TryStrToFloat(f[4], v))
    SetY(v);
  else
    InvalidateY();
  if (is3D) {
    if (TryStrToFloat(f[5], v))
      SetZ(v);
    else
      InvalidateZ();
  }
  ResetEdgeSettings();
  // The index now stands on the description, field 5 in 2D and 6 in 3D. From here a line may end
  // early, so each group of fields first asks has().
  size_t i = 3 + nCoords;
  auto has = [&] { return i < f.size(); };
  auto link = [&](const char* key) { ReadTextLink(key, all, StrToInt(f[i++])); };
  if (has()) description = f[i++];
  if (has()) {
    if (TryStrToFloat(f[i], v)) edgeExtent = v;
    // Undoes the sign coding of WriteToFile: -30 becomes range 30 with orientOnly set. A range of
    // 0 also counts as cursor only.
    orientOnly = edgeExtent <= 0;
    edgeExtent = std::fabs(edgeExtent);
    ++i;
  }
  // The index moves on inside the call, so an unreadable angle is still consumed and the following
  // fields stay aligned.
  if (has() && TryStrToFloat(f[i++], v)) edgeAngle = v;
  if (has()) edgeTrans = StrToInt(f[i++]);
  if (has()) link("edgeLock dir1");
  if (has()) link("edgeLock dir2");
  if (has()) {
    if (const int row = KindRowOfName(f[i]); row >= 0) SetKind(kDigPointKinds[row].kind);
    ++i;
    const size_t nAux = is3D ? 3 : 2;
    // Once a kind is given, its parameters and five references are no longer optional. In 2D the
    // kind is field 11, so i is 12 and the line needs at least 12 + 2 + 5 = 19 fields; in 3D it
    // needs 13 + 3 + 5 = 21.
    if (f.size() < i + nAux + 5)
      throw EElementRead(
          Format("Landmark \"%s\" lacks parameters or references of its kind.", {name}));
    double* aux[] = {&aux1, &aux2, &aux3};
    for (size_t k = 0; k < nAux; ++k, ++i)
      if (TryStrToFloat(f[i], v)) *aux[k] = v;
    for (size_t k = 0; k < points.size(); ++k) link(kSlotLinkKeys[k]);
  }
  if (has()) link("hintGraphic");
  if (has()) lockBias = StrToInt(f[i++]);
  if (has()) {
    if (const int k = RelocationOfName(f[i]); k >= 0) refineKind = k;
    ++i;
  }
  if (has()) link("relocate r1");
  if (has()) link("relocate r2");
  if (has()) link("symmetryPair");
  FDirty = !Updatable();
}
