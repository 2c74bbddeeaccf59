// The slice's internalObject element of the patients file.
#include <cctype>
#include <cmath>

#include "document/elements/xray_point.h"
#include "document/patient/file_encoding.h"
#include "document/patient/linked_object_xml.h"
#include "framework/graphics/colour_conversions.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"
#include "framework/xml/xml_escape.h"
#include "math/text/text_helpers.h"
#include "volume/slices/vol_slice.h"

namespace {

// The largest box side read from a file: sizes beyond it are refused before any image of
// that size is made.
constexpr int32_t MaxBoxPixels = 16384;

std::string Num(double v)
{
  return LinkedNumberText(v);
}

// True is written as -1. ReadBool takes any non-zero integer as true, so this form and a plain 1
// are both read back.
std::string Flag(bool b)
{
  return b ? "-1" : "0";
}

// Accepts true and false in any letter case, or an integer. On other text it returns false and
// leaves value alone, so the caller's earlier setting stands.
bool ReadBool(const std::string& text, bool& value)
{
  const std::string t = AsciiLower(Trim(text));
  if (t == "true") {
    value = true;
    return true;
  }
  if (t == "false") {
    value = false;
    return true;
  }
  int32_t i;
  if (!TryStrToInt(t, i)) return false;
  value = i != 0;
  return true;
}

// A missing or unreadable attribute leaves value unchanged, so callers set their default first.
// FileFormatSettings keeps the reading independent of the user's locale.
bool ReadFloat(const TAttributes* a, const char* name, float& value)
{
  double d;
  if (!a || a->IndexOfName(name) < 0 ||
      !TryStrToFloat(Trim(a->Values(name)), d, FileFormatSettings))
    return false;
  value = static_cast<float>(d);
  return true;
}

bool ReadInt(const TAttributes* a, const char* name, int32_t& value)
{
  // The order of the tests matters: a null attribute list or an absent name must end the
  // expression before Values is called.
  return a && a->IndexOfName(name) >= 0 && TryStrToInt(Trim(a->Values(name)), value);
}

bool ReadAttrBool(const TAttributes* a, const char* name, bool& value)
{
  return a && a->IndexOfName(name) >= 0 && ReadBool(a->Values(name), value);
}

// The element's own empty tags come as tagFull under their parent or as a start tag.
bool IsEmptyElement(const std::string& Path, const TqxSAXTag& Tag, const std::string& parent,
                    const std::string& element)
{
  // For an empty pixels element in object, tagFull comes with the path "object" and the name
  // "pixels", while a start tag already has the path "object pixels".
  return (Tag.TagType == tagFull && Path == parent && Tag.Name == element) ||
         (Tag.TagType == tagStart && Path == parent + " " + element);
}

}  // namespace

// Composes the whole element as text and encodes it once at the end, appending to whatever aStream
// already holds. Names are escaped, since they may contain markup characters.
void TVolSlice::WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                               int32_t indent)
{
  // A negative indent counts as none; cast directly to size_t it would ask for an enormous string.
  const std::string P(static_cast<size_t>(indent < 0 ? 0 : indent), '\t');
  std::string t = P + "<internalObject type=\"VolumeSlice\">\n";
  t += P + "\t<name>" + XMLEscape(name) + "</name>\n";
  t += P + "\t<visible>" + (FVisible ? "1" : "0") + "</visible>\n";
  t += P + "\t<transformMatrix>" + LinkedMatrixText(theMatrix) + "</transformMatrix>\n";
  t += P + "\t<color>" + IntToStr(RGBTripleToColor(FColor)) + "</color>\n";
  t += P + "\t<backColor>" + IntToStr(RGBTripleToColor(backColor)) + "</backColor>\n";
  t += P + "\t<objectColors>" + Flag(objectColors) + "</objectColors>\n";
  t += P + "\t<grouping>" + IntToStr(lockGroup) + "</grouping>\n";
  t += P + "\t<attached>\n";
  // The file finds attached records by name among the slice's own patient's records: a
  // record of another open patient is attached for this session only.
  for (TRadChild* a : theAttachedAr())
    if (a->parent == parent) t += P + "\t\t<object>" + XMLEscape(a->name) + "</object>\n";
  t += P + "\t</attached>\n";
  t += P + "\t<pixelDims x=\"" + Num(pixelDims[0]) + "\" y=\"" + Num(pixelDims[1]) + "\" z=\"" +
       Num(pixelDims[2]) + "\"/>\n";
  t += P + "\t<pixels x=\"" + IntToStr(width) + "\" y=\"" + IntToStr(height) + "\" z=\"" +
       IntToStr(depth) + "\"/>\n";
  t += P + "\t<globalAngle>" + Num(globalAngle) + "</globalAngle>\n";
  t += P + "\t<pathPosition>" + Num(pathPosition) + "</pathPosition>\n";
  t += P + "\t<pathPoints>\n";
  for (size_t i = 0; i < pathPts.size(); ++i) {
    TXRPoint& p = *pathPts[i];
    // pathUps runs parallel to pathPts by index. A point without an entry there is written with
    // angle 0.
    t += P + "\t\t<point x=\"" + Num(p.StoredX()) + "\" y=\"" + Num(p.StoredY()) + "\" z=\"" +
         Num(p.StoredZ()) + "\" angle=\"" + Num(i < pathUps.size() ? pathUps[i] : 0.0f) + "\"/>\n";
  }
  t += P + "\t</pathPoints>\n";
  t += P + "\t<planes>\n";
  // Ids 0 to 2 are the flat planes and 3 is the panoramic strip, the same numbering that
  // GetBitsFromVolume uses.
  for (int id = 0; id < 4; ++id)
    t += P + "\t\t<plane id=\"" + IntToStr(id) + "\" visible=\"" + Flag(sliceVisibility[id]) +
         "\" active=\"" + Flag(activeSlice[id]) + "\" pos=\"" + Num(sliceOffsets[id]) + "\"/>\n";
  t += P + "\t</planes>\n";
  t += P + "</internalObject>\n";
  aStream += EncodeText(t, theEncoding);
}

// Called tag by tag, with Path telling where the tag stands, so the lists grow over many calls.
// Scalar settings absent from the file keep the values they had. Paths begin with "object" here,
// although the element is written as internalObject.
void TVolSlice::ReadXMLStream(const std::string& Path, const TqxSAXTag& Tag)
{
  TRadChild::ReadXMLStream(Path, Tag);
  const TAttributes* a = Tag.Attributes;
  if (IsEmptyElement(Path, Tag, "object", "pixels")) {
    int32_t* fields[3] = {&width, &height, &depth};
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
      int32_t v;
      // Each side is judged by itself: with x="0" and y="300" the width stays as it was and the
      // height becomes 300.
      if (ReadInt(a, names[i], v) && v >= 1 && v <= MaxBoxPixels) *fields[i] = v;
    }
  }
  if (IsEmptyElement(Path, Tag, "object", "pixelDims")) {
    // Starts from the present sizes, so a missing or bad attribute keeps its old value and
    // SetPixelDims still receives three usable numbers.
    std::array<float, 3> d = pixelDims;
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
      float v;
      // The finite test is needed besides v > 0, because positive infinity would pass the
      // comparison.
      if (ReadFloat(a, names[i], v) && std::isfinite(v) && v > 0) d[static_cast<size_t>(i)] = v;
    }
    SetPixelDims(d[0], d[1], d[2]);
  }
  if (Tag.TagType == tagText) {
    // For a text tag the Name field carries the text itself.
    const std::string text = Trim(Tag.Name);
    int32_t c;
    double d;
    // An unreadable number makes the condition fail; the later branches want other paths, so the
    // colour simply stays unchanged.
    if (Path == "object color" && TryStrToInt(text, c)) {
      SetColor(ColorToRGBTriple(static_cast<TColor>(c)));
    } else if (Path == "object backColor" && TryStrToInt(text, c)) {
      backColor = ColorToRGBTriple(static_cast<TColor>(c));
    } else if (Path == "object objectColors") {
      ReadBool(text, objectColors);
    } else if (Path == "object attached object") {
      // Names are merely collected here, not looked up. Unescaping comes before trimming, so
      // blanks written as entities at the ends are removed as well.
      theAttachedNames.push_back(Trim(XMLUnescape(Tag.Name)));
    } else if (Path == "object globalAngle" && TryStrToFloat(text, d, FileFormatSettings) &&
               std::isfinite(d)) {
      globalAngle = static_cast<float>(d);
    } else if (Path == "object pathPosition" && TryStrToFloat(text, d, FileFormatSettings) &&
               std::isfinite(d)) {
      pathPosition = static_cast<float>(d);
    }
  }
  // Emptied when the list opens, so a second reading replaces the names instead of adding to them.
  if (Tag.TagType == tagStart && Path == "object attached") theAttachedNames.clear();
  // Points and angles are cleared together because they are paired by index.
  if (Tag.TagType == tagStart && Path == "object pathPoints") {
    pathPts.clear();
    pathUps.clear();
  }
  if (IsEmptyElement(Path, Tag, "object pathPoints", "point")) {
    // Declared anew for each point, so a missing attribute becomes 0 and does not inherit the
    // previous point's value.
    float x = 0, y = 0, z = 0, angle = 0;
    ReadFloat(a, "x", x);
    ReadFloat(a, "y", y);
    ReadFloat(a, "z", z);
    ReadFloat(a, "angle", angle);
    AppendPathPoint(x, y, z, angle);
  }
  // An end tag is matched by its parent's path plus its own name, whereas the start tag above has
  // the element in the path already.
  if (Tag.TagType == tagEnd && Tag.Name == "pathPoints" && Path == "object") {
    // A path gets at least two points. An empty list first receives (0, 0, 0), which makes the
    // next test true and adds (0, 0, 2000); a list of one point receives just the second.
    if (pathPts.empty()) AppendPathPoint(0, 0, 0, 0);
    if (pathPts.size() == 1) AppendPathPoint(0, 0, 2000, 0);
  }
  if (IsEmptyElement(Path, Tag, "object planes", "plane")) {
    int32_t id = 0;
    // These defaults are stored when an attribute is missing, so such a plane becomes hidden or
    // inactive, or its offset 0, instead of keeping its former state.
    bool visibleFlag = false, active = false;
    float pos = 0;
    ReadInt(a, "id", id);
    ReadAttrBool(a, "visible", visibleFlag);
    ReadAttrBool(a, "active", active);
    ReadFloat(a, "pos", pos);
    // The id comes from the file and indexes three arrays of four planes, so a value outside 0 to
    // 3 drops the whole element.
    if (id >= 0 && id <= 3) {
      sliceVisibility[static_cast<size_t>(id)] = visibleFlag;
      activeSlice[static_cast<size_t>(id)] = active;
      sliceOffsets[static_cast<size_t>(id)] = pos;
    }
  }
}
