/*
 * Writes a radiograph as a dataset element of the patient XML and rebuilds one from the events of
 * the SAX reader. Reading is one handler called per tag, which picks its step by tag type, name
 * and path, so what one tag learns reaches the next through members: the template type, the index
 * of the curve being filled and the text being kept. The dataset start tag must come first, since
 * points and curves are placed through its template; scaling to life size waits for the end tag.
 * What the template cannot place is held as raw XML and written back.
 */
#include <cmath>
#include <stdexcept>

#include "document/patient/file_encoding.h"
#include "document/patient/patient.h"
#include "document/patient/patient_file.h"
#include "document/patient/record_types.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"
#include "math/text/text_helpers.h"

namespace {

// Coordinates are stored with nine significant digits.
std::string Coord(double v)
{
  // Nine digits bring a single precision value back exactly; a longer double is rounded, so
  // 0.1234567891 is written as 0.123456789.
  return Format("%.9g", {v});
}

// A coordinate text read as the Double it says (not cut to single precision, which
// would change a value on every save and load); false when absent or not a number.
bool ReadCoord(const TAttributes* attrs, const char* name, double& value)
{
  if (!attrs || attrs->IndexOfName(name) < 0) return false;
  double v = 0;
  // On failure the caller's value stays untouched, so a default set beforehand survives.
  if (!TryStrToFloat(attrs->Values(name), v, FileFormatSettings)) return false;
  value = v;
  return true;
}

// The elements a dataset element holds, by path.
bool IsDatasetElementPath(const std::string& elementPath)
{
  // Paths are relative to the dataset, each with its leading space; the empty one is the dataset
  // itself. The rest must match in full, so "patients patient datasets" leaves "s" and is refused.
  static const char* const known[] = {"",
                                      " visible",
                                      " date",
                                      " magnification",
                                      " comments",
                                      " drawStyle",
                                      " grouping",
                                      " points",
                                      " points point",
                                      " curves",
                                      " curves curve",
                                      " curves curve point"};
  const std::string prefix = "patients patient dataset";
  if (elementPath.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rest = elementPath.substr(prefix.size());
  for (const char* k : known)
    if (rest == k) return true;
  return false;
}

std::string FileNamePart(const std::string& path)
{
  // Both separators count, whatever system wrote the path: "a/b\c.txt" gives "c.txt".
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name of the template's landmark or curve at position i, as an attribute; a dataset
// read later finds its coordinates by that name even when the template's order changed.
std::string NameAttribute(TXRayType* type, TElementType kind, size_t i)
{
  if (!type) return {};
  const TElementOwnList& list = type->ElementList(kind);
  // Beyond the template's list there is no name to write, and a reader then falls back on the id.
  if (i >= list.size()) return {};
  return " name=\"" + XMLEscapeAttribute(list[i]->name) + "\"";
}

// The position a stored landmark or curve takes in the template: by its name when it
// has one (-1 when the template no longer holds it), else by its stored number.
int32_t StoredPosition(TXRayType* type, TElementType kind, const std::string& name,
                       const std::string& id)
{
  if (!name.empty()) {
    // The type is used unchecked here, so callers must have ruled out null. A name outranks the
    // number: id 3 with the name of the element now at 5 gives 5. For equal names the first match
    // wins.
    const TElementOwnList& list = type->ElementList(kind);
    const std::string wanted = XMLUnescape(name);
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->name == wanted) return int32_t(i);
    return -1;
  }
  int32_t position = 0;
  // A negative number passes through as it is, so callers must check both ends of the range.
  return TryStrToInt(id, position) ? position : -1;
}

}  // namespace

void TXRay::WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding, int32_t indent)
{
  // A dataset read without its template goes back as the text that was read; the members are not
  // consulted at all.
  if (!keptElement.empty()) {
    aStream += EncodeText(KeptXMLLines(keptElement), theEncoding);
    return;
  }
  const std::string P(size_t(indent < 0 ? 0 : indent), '\t');
  std::string typeName = xRType ? xRType->name : std::string();
  if (!typeName.empty() && typeName[0] == ',') typeName.erase(0, 1);
  const std::string file = xRType ? FileNamePart(xRType->FileName) : std::string();
  // Undoes the life-size scaling made on reading, so the file holds the magnified coordinates:
  // with Magn 25 a length of 80 in memory is written as 100.
  const double factor = lifeSize ? double(float((Magn + 100) / 100)) : 1.0;
  std::string t =
      P + "<dataset type=\"" + XMLEscapeAttribute(typeName) + "\" file=\"" + XMLEscapeAttribute(file) + "\">\n";
  t += P + (visible() ? "\t<visible>1</visible>\n" : "\t<visible>0</visible>\n");
  t += P + "\t<date>" + FormatDateTime(FileFormatSettings.ShortDateFormat, DateTaken) + "</date>\n";
  t += P + "\t<magnification>" + FloatToStr(Magn) + "</magnification>\n";
  t += P + "\t<comments>" + XMLEscape(Comments) + "</comments>\n";
  t += P + "\t<drawStyle>" + IntToStr(DrawingStyle) + "</drawStyle>\n";
  t += P + "\t<grouping>" + IntToStr(lockGroup) + "</grouping>\n";
  t += P + "\t<points>\n";
  for (size_t i = 0; i < Points.size(); ++i) {
    TDigPoint& p = *Points[i];
    // Skipped points still count in i, so the id remains the position in the template and not a
    // running number of the written points.
    if (!p.GetValid()) continue;
    t += P + "\t\t<point id=\"" + std::to_string(i) + "\"" + NameAttribute(xRType, xrDigPoint, i) +
         " x=\"" + Coord(p.GetX() * factor) + "\" y=\"" + Coord(p.GetY() * factor) + "\"";
    if (xRType && i < xRType->DigPoints.size() && xRType->DigPointAt(i)->is3D)
      t += " z=\"" + Coord(p.GetZ() * factor) + "\"";
    // The record may have left the patient since the point was digitized on it.
    if (p.refObject && parent && parent->ContainsChild(p.refObject))
      t += " obj=\"" + XMLEscapeAttribute(p.refObject->name) + "\"";
    t += "/>\n";
  }
  // Blocks that found no place in the template rejoin the same parent element, so that the next
  // reading meets them at the same path.
  t += keptPoints;
  t += P + "\t</points>\n";
  t += P + "\t<curves>\n";
  for (size_t i = 0; i < Snakes.size(); ++i) {
    TDigSnake& c = *Snakes[i];
    // Only a curve marked dirty and holding points is written; reading sets that mark on each
    // curve it fills.
    if (!c.isDirty || c.activePoints.empty()) continue;
    t += P + "\t\t<curve id=\"" + std::to_string(i) + "\"" + NameAttribute(xRType, xrDigSnake, i) +
         ">\n";
    for (TXROwnedPoint* p : c.activePoints)
      t += P + "\t\t\t<point x=\"" + Coord(p->StoredX() * factor) + "\" y=\"" +
           Coord(p->StoredY() * factor) + "\" z=\"" + Coord(p->StoredZ() * factor) + "\"/>\n";
    t += P + "\t\t</curve>\n";
  }
  t += keptCurves;
  t += P + "\t</curves>\n";
  t += P + "</dataset>\n";
  aStream += EncodeText(t, theEncoding);
}

void TXRay::XMLElement_ReadRadiograph(TqxSAX& theSAX, const TqxSAXTag& Tag)
{
  const std::string& path = theSAX.XMLStack.DelimitedText();
  const TAttributes* attrs = Tag.Attributes;
  auto attr = [&](const char* n) { return attrs ? attrs->Values(n) : std::string(); };
  const bool text = Tag.TagType == tagText;
  // While a block is being kept, each tag goes to it unexamined, nested ones included. The end tag
  // whose parent path plus name equals keptPath_ closes it, and the block moves to its target in
  // one piece.
  if (keeping_) {
    keptBlock_ += Tag.XML;
    if (Tag.TagType == tagEnd && path + " " + Tag.Name == keptPath_) {
      *keeping_ += KeptXMLLines(keptBlock_);
      keeping_ = nullptr;
    }
    return;
  }
  const bool whole = !keptElement.empty();
  // Appending before the branches takes in the closing dataset tag too. The branches still run, so
  // visibility, date and the other simple values are set as usual.
  if (whole) keptElement += Tag.XML;
  // An unknown element stops the reading, because the writer could not put it back and the next
  // save would lose it. Inside a dataset kept whole it is allowed, as its text is preserved.
  if (!whole && (Tag.TagType == tagStart || Tag.TagType == tagFull)) {
    const std::string elementPath = Tag.TagType == tagStart ? path : path + " " + Tag.Name;
    if (!IsDatasetElementPath(elementPath))
      throw std::runtime_error("an element <" + Tag.Name + "> at \"" + elementPath +
                               "\", where a dataset holds none");
  }
  if (Tag.TagType == tagStart && Tag.Name == "dataset" && path == "patients patient dataset") {
    const std::string type = XMLUnescape(attr("type"));
    const std::string file = ResolveTemplateFile(XMLUnescape(attr("file")));
    xRType = GetOrLoadType(type, file, true);
    InitializeType();
    // Kept text of an earlier reading is dropped, otherwise new blocks would be added to the old
    // ones and written twice.
    keptElement.clear();
    keptPoints.clear();
    keptCurves.clear();
    if (xRType->fileMissing) {
      // Without its template the coordinates cannot be placed: the element is written
      // back as read, so that no tracing is lost while the template file is away.
      keptElement = Tag.XML;
      if (!xRType->missingReported) {
        // The flag sits on the type, so further datasets sharing this type object do not repeat
        // the message.
        xRType->missingReported = true;
        MainServices().PostToConsole("The dataset template \"" + type + "\" (file \"" +
                                         XMLUnescape(attr("file")) +
                                         "\") was not found: its datasets are kept as they are in "
                                         "the file and cannot be shown.",
                                     1, -1);
      }
    }
  } else if (Tag.TagType == tagEnd && Tag.Name == "dataset" && path == "patients patient") {
    // Scaling waits until here because it needs the magnification and all coordinates, in whatever
    // order they came.
    if (!ShowLifeSize) return;
    // With Magn 25 this is 100 / 125 = 0.8, the inverse of the writer's 1.25.
    const double k = 100 / (Magn + 100);
    for (auto& p : Points)
      if (p->GetValid()) {
        p->SetX(p->GetX() * k);
        p->SetY(p->GetY() * k);
        p->SetZ(p->GetZ() * k);
      }
    for (auto& c : Snakes)
      if (c->isDirty)
        for (TXROwnedPoint* p : c->activePoints) {
          p->SetX(p->StoredX() * k);
          p->SetY(p->StoredY() * k);
          p->SetZ(p->StoredZ() * k);
        }
    // Tells the writer that the coordinates in memory are scaled and must be multiplied back.
    lifeSize = true;
  } else if (text && path == "patients patient dataset visible") {
    // Any text other than exactly "0" makes the dataset visible.
    SetVisible(Tag.Name != "0");
  } else if (text && path == "patients patient dataset comments") {
    Comments = Trim(XMLUnescape(Tag.Name));
  } else if (text && path == "patients patient dataset date") {
    TDateTime d = 0;
    if (TryStrToDateTime(Trim(Tag.Name), d, FileFormatSettings)) DateTaken = d;
  } else if (text && path == "patients patient dataset magnification") {
    double m = 0;
    // -100 would make the divisor Magn + 100 zero at the end tag, so it is read as no
    // magnification. Unreadable text leaves Magn as it was.
    if (TryStrToFloat(Trim(Tag.Name), m, FileFormatSettings)) Magn = m == -100 ? 0 : m;
  } else if (text && path == "patients patient dataset drawStyle") {
    int32_t v = 0;
    // Styles outside -1 to 9 fall back to -1; 12, for example, becomes -1.
    if (TryStrToInt(Trim(Tag.Name), v)) DrawingStyle = v < -1 || v > 9 ? -1 : v;
  } else if (text && path == "patients patient dataset grouping") {
    int32_t v = 0;
    if (TryStrToInt(Trim(Tag.Name), v)) lockGroup = v;
  } else if (Tag.Name == "point" &&
             ((Tag.TagType == tagFull && path == "patients patient dataset points") ||
              (Tag.TagType == tagStart && path == "patients patient dataset points point"))) {
    if (!xRType) return;
    const int32_t id = StoredPosition(xRType, xrDigPoint, attr("name"), attr("id"));
    if (id < 0 || id >= int32_t(Points.size())) {
      // When the whole element is being kept, its text already holds this point, and a second copy
      // would be superfluous.
      if (!whole) KeepBlock(keptPoints, "patients patient dataset points point", Tag);
      return;
    }
    TDigPoint& p = *Points[size_t(id)];
    const bool is3D = size_t(id) < xRType->DigPoints.size() && xRType->DigPointAt(size_t(id))->is3D;
    double x = 0, y = 0, z = 0;
    bool readable = ReadCoord(attrs, "x", x) && ReadCoord(attrs, "y", y);
    // Only a landmark that the template calls 3D needs z; for others z stays 0 and a missing one
    // does no harm.
    if (is3D) readable = readable && ReadCoord(attrs, "z", z);
    // Only the name is stored here; ResolveObjectReferences turns it into a pointer.
    p.refObjectName = XMLUnescape(attr("obj"));
    if (!readable) {
      // A missing or unreadable coordinate makes the point invalid instead of placing it at 0.
      p.SetValid(false);
      return;
    }
    p.SetXYZ(x, y, z);
    p.MakeClean();
  } else if (Tag.TagType == tagStart && Tag.Name == "curve" &&
             path == "patients patient dataset curves curve") {
    if (!xRType) return;
    // Reset before the lookup: if this curve finds no place, its points must not land in the curve
    // read before it.
    loadingSnakeIdx = -1;
    const int32_t id = StoredPosition(xRType, xrDigSnake, attr("name"), attr("id"));
    if (id < 0 || id >= int32_t(Snakes.size())) {
      if (!whole) KeepBlock(keptCurves, path, Tag);
      return;
    }
    loadingSnakeIdx = id;
    Snakes[size_t(id)]->isDirty = true;
    // Emptied first, so the curve ends up with the points of this element alone.
    Snakes[size_t(id)]->SetNumberOfPoints(0);
  } else if (Tag.Name == "point" &&
             ((Tag.TagType == tagFull && path == "patients patient dataset curves curve") ||
              (Tag.TagType == tagStart && path == "patients patient dataset curves curve point"))) {
    if (!xRType || loadingSnakeIdx < 0) return;
    double x = 0, y = 0, z = 0;
    // The results are ignored on purpose of the defaults: a coordinate that is absent or
    // unreadable counts as 0.
    ReadCoord(attrs, "x", x);
    ReadCoord(attrs, "y", y);
    ReadCoord(attrs, "z", z);
    Snakes[size_t(loadingSnakeIdx)]->AddPoint(x, y, z, -1);
  }
}

// Keeps an element as raw text. A self-closed tag is complete and is added at once; a start tag
// only opens the block, and the reader collects the rest on the following calls.
void TXRay::KeepBlock(std::string& target, const std::string& elementPath, const TqxSAXTag& Tag)
{
  if (Tag.TagType == tagFull) {
    target += KeptXMLLines(Tag.XML);
    return;
  }
  // The address is held across calls, so the target must outlive the reading of the block, as the
  // member strings do.
  keeping_ = &target;
  keptPath_ = elementPath;
  keptBlock_ = Tag.XML;
}

void TXRay::ResolveObjectReferences()
{
  // Needs the parent's children to be loaded already. Each pointer is cleared first, so a name
  // without a matching record leaves none; the pointers do not own the records.
  for (auto& p : Points) {
    p->refObject = nullptr;
    if (p->refObjectName.empty() || !parent) continue;
    // Names need not be unique in a file: the last record of the name wins.
    for (const auto& c : parent->Children)
      if (c->name == p->refObjectName) p->refObject = c.get();
  }
}

void RegisterDatasetRecordKind()
{
  PatientDatasetClass = &NewRecord<TXRay>;
}
