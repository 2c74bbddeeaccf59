/*
 * Keeps a group of landmarks with a sliding mode and an optional curve for each. The three lists
 * are parallel: index i in points, slidingModes and slidingCurves belongs to the same landmark, so
 * members are added and removed in all three together. Files store the lists one after another,
 * and the readers check that their lengths agree once all of them are filled.
 */
#include "document/traced/sliding_group.h"

#include <algorithm>
#include <cmath>

#include "document/elements/element_io.h"
#include "document/traced/dig_point.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"

namespace {

// Throws when the lists differ in length, because indexing one by a position in another would then
// go astray. Three landmarks with two modes are refused, for example.
void RequireAligned(size_t points, size_t modes, size_t curves, const std::string& name)
{
  if (modes != points || curves != points)
    throw EElementRead(Format(
        "Sliding group \"%s\" lists %d landmarks, %d modes and %d curves.",
        {name, static_cast<int>(points), static_cast<int>(modes), static_cast<int>(curves)}));
}

}  // namespace

int TXRSlidingGroup::AddPoint(TDigPoint* aPt)
{
  const auto it = std::find(points.begin(), points.end(), aPt);
  // A landmark is held once: adding it again returns its present index and keeps its mode and
  // curve.
  if (it != points.end()) return static_cast<int>(it - points.begin());
  points.push_back(aPt);
  // A new landmark starts with mode 0 and no curve, which keeps the lists parallel.
  slidingCurves.push_back(nullptr);
  slidingModes.push_back(0);
  return static_cast<int>(points.size()) - 1;
}

void TXRSlidingGroup::DeletePoint(TDigPoint* aPt)
{
  const auto it = std::find(points.begin(), points.end(), aPt);
  if (it == points.end()) return;
  // The index is taken before the erase, which invalidates the iterator, and then serves for the
  // other two lists.
  const auto i = it - points.begin();
  points.erase(it);
  slidingCurves.erase(slidingCurves.begin() + i);
  slidingModes.erase(slidingModes.begin() + i);
}

void TXRSlidingGroup::Clear()
{
  points.clear();
  slidingCurves.clear();
  slidingModes.clear();
}

// The square root of the summed squared distances of the landmarks from their mean. For (0,0,0)
// and (2,0,0) the mean is (1,0,0), the sum is 2 and the result about 1.414. An empty group gives
// 0, which also avoids dividing by the count.
double TXRSlidingGroup::CentroidSize() const
{
  if (points.empty()) return 0;
  std::vector<vectord3> pos;
  vectord3 mean = {0, 0, 0};
  for (TXRayElement* e : points) {
    auto* p = dynamic_cast<TXRPoint*>(e);
    // A null entry or one that is no point counts as lying at the origin; it is not left out of
    // the mean.
    const vectord3 v = p ? vectord3{p->GetX(), p->GetY(), p->GetZ()} : vectord3{0, 0, 0};
    pos.push_back(v);
    for (size_t k = 0; k < 3; ++k) mean[k] += v[k] / static_cast<double>(points.size());
  }
  double sum = 0;
  for (const vectord3& v : pos)
    for (size_t k = 0; k < 3; ++k) sum += (v[k] - mean[k]) * (v[k] - mean[k]);
  return std::sqrt(sum);
}

// The names given here are the keys by which the XML and text methods below write and read the two
// lists.
TElementLinks TXRSlidingGroup::Links()
{
  return {{points, xrDigPoint, "points", lrUsual}, {slidingCurves, xrDigSnake, "curves", lrUsual}};
}

void TXRSlidingGroup::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TXRSlidingGroup*>(aElem);
  if (!src) return;
  CopyLinksFrom(*src);
  // The modes are plain numbers and not part of the links, so they are copied separately.
  slidingModes = src->slidingModes;
}

void TXRSlidingGroup::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  std::string s = XmlBlockStart(readList, indent);
  s += Tabs(indent + 1) + "<name>" + XMLEscape(name) + "</name>\n";
  s += XmlLinkList("points", readList, indent + 1);
  s += FormatIntArrayForStreamWrite(slidingModes, "modes", indent + 1);
  s += XmlLinkList("curves", readList, indent + 1);
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TXRSlidingGroup::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  ReadXmlLinks(Path, Tag);
  if (Tag.TagType != tagText) return;
  // If the modes do not convert, the assignment never happens and the old list remains; a wrong
  // length is then caught in UpdateXMLPointers.
  try {
    if (Path == "template element name")
      name = XMLUnescape(Tag.Name);
    else if (Path == "template element modes")
      slidingModes = ReadPointsFromString(Tag.Name);
  } catch (const EConvertError&) {}
}

// The lengths can be compared only here, after the base class has turned the links that were read
// into pointers.
void TXRSlidingGroup::UpdateXMLPointers(const TElementReadArray& readArray)
{
  TXRPointElement::UpdateXMLPointers(readArray);
  RequireAligned(points.size(), slidingModes.size(), slidingCurves.size(), name);
}

void TXRSlidingGroup::WriteToFile(std::string& file, const TElementList& all)
{
  file += " SlidingGroup " + QuoteField(name) + "\r\n";
  file += "\tpoints\r\n";
  WriteTextLinkList("points", file, all);
  file += "\tmodes\r\n";
  WriteIntArrayToFile(file, slidingModes);
  file += "\tcurves\r\n";
  WriteTextLinkList("curves", file, all);
}

void TXRSlidingGroup::ReadFromFile(TTextLineReader& file, const TElementList& all,
                                   const std::string& line)
{
  const std::vector<std::string> f = SplitFields(line);
  if (f.size() < 3) throw EElementRead("A sliding group line lacks its name.");
  name = f[2];
  Clear();
  // Skips the heading line "points"; the two later calls of this kind skip "modes" and "curves".
  // The order must match WriteToFile.
  file.ReadLine();
  ReadTextLinkList("points", file, all);
  // The landmarks have to be read first, since their number sizes the modes.
  slidingModes.assign(points.size(), 0);
  file.ReadLine();
  ReadIntArrayFromFile(file, slidingModes);
  file.ReadLine();
  ReadTextLinkList("curves", file, all);
  RequireAligned(points.size(), slidingModes.size(), slidingCurves.size(), name);
}

void TXRSlidingGroup::DrawHighlight(TShapeCanvas* aCanvas, TElementHost*, bool, const vector3&)
{
  // 0x00BBGGRR colours of the modes.
  static constexpr uint32_t kModeColors[4] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFB48C};
  for (size_t i = 0; i < points.size(); ++i) {
    auto* p = dynamic_cast<TXRPoint*>(points[i]);
    if (!p) continue;
    // A landmark without a mode gets -1 and so takes the same branch as a mode outside 0..3, which
    // keeps the index inside the colour table. Mode 0 is drawn red, mode 1 yellow.
    const int32_t mode = i < slidingModes.size() ? slidingModes[i] : -1;
    if (mode >= 0 && mode < 4)
      p->DrawHighlightColor(aCanvas, kModeColors[mode], false);
    else
      p->DrawHighlightColor(aCanvas, 0, true);
  }
}
