/*
 * Implements areas and protocols, two elements built on the same list of members. Both store their
 * name and members in an XML block or in a text line followed by a link list, and a protocol adds
 * its options. The XML reader is called tag by tag, with the shared base taking the name and
 * members first. The text reader splits the header line it is given and then reads the member list
 * from the file. Areas also answer hit tests and compute the mean of their points, looking at
 * valid point members only.
 */
#include "document/elements/area_protocol.h"

#include <cmath>

#include "document/elements/element_io.h"
#include "document/elements/xray_point.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"
#include "render/shapes2d/shape_canvas.h"

TElementLinks TMemberListElement::Links()
{
  // The name "points" given here is the one the list readers and writers below pass, so it has to
  // change in all of them together.
  return {{points, IsPointOrCurve, "points", lrUsual}};
}

bool TMemberListElement::ReadNameOrMembers(const std::string& Path, const TqxSAXTag& Tag)
{
  // Links get to see every tag, also those for which this method returns false. The result tells a
  // derived class whether it still has to look at the tag.
  ReadXmlLinks(Path, Tag);
  if (Tag.TagType != tagText) return false;
  if (Path == "template element name") name = XMLUnescape(Tag.Name);
  return Path == "template element name" || Path == "template element points";
}

bool TArea::Contains(double ax, double ay, const TShapeCanvas& aCanvas) const
{
  // The division turns logical units into tracing units. A quotient of 1.5 gives r = 2, and 2.5
  // gives 2 as well.
  const double r = std::nearbyint(5 * aCanvas.logicalPerPixel / CanvasUnitScale);
  for (TXRayElement* e : points) {
    // The cast gives null for members that aren't points, such as curves, and these are passed
    // over. The test is on each axis alone, so the area hit around a point is a square: with r =
    // 2, an offset of (2, 2) is still a hit.
    auto* p = dynamic_cast<TXRPoint*>(e);
    if (p && p->GetValid() && std::fabs(p->GetX() - ax) <= r && std::fabs(p->GetY() - ay) <= r)
      return true;
  }
  return false;
}

bool TArea::Contains3D(double ax, double ay, double az, double markerNormalSize) const
{
  // Unlike r in Contains, this tolerance isn't rounded.
  const double t = 12 * markerNormalSize;
  for (TXRayElement* e : points) {
    auto* p = dynamic_cast<TXRPoint*>(e);
    if (p && p->GetValid() && std::fabs(p->GetX() - ax) <= t && std::fabs(p->GetY() - ay) <= t &&
        std::fabs(p->GetZ() - az) <= t)
      return true;
  }
  return false;
}

bool TArea::AverageOfPoints(double& x, double& y, double& z) const
{
  double sx = 0, sy = 0, sz = 0;
  int n = 0;
  for (TXRayElement* e : points) {
    auto* p = dynamic_cast<TXRPoint*>(e);
    if (p && p->GetValid()) {
      sx += p->GetX();
      sy += p->GetY();
      sz += p->GetZ();
      ++n;
    }
  }
  // Returning before the assignments avoids a division by zero and leaves x, y and z untouched.
  // Invalid members count neither in the sums nor in n: (0, 0, 0), (4, 2, 0) and an invalid point
  // give (2, 1, 0).
  if (n == 0) return false;
  x = sx / n;
  y = sy / n;
  z = sz / n;
  return true;
}

void TArea::CopyFrom(TXRayElement* aElem)
{
  // An element of another type, or null, is ignored.
  if (auto* src = dynamic_cast<TArea*>(aElem)) CopyLinksFrom(*src);
}

void TArea::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  std::string s = XmlBlockStart(readList, indent);
  s += Tabs(indent + 1) + "<name>" + XMLEscape(name) + "</name>\n";
  s += XmlLinkList("points", readList, indent + 1);
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TArea::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  ReadNameOrMembers(Path, Tag);
}

void TArea::WriteToFile(std::string& file, const TElementList& all)
{
  file += " Area " + QuoteField(name) + "\r\n";
  WriteTextLinkList("points", file, all);
}

void TArea::ReadFromFile(TTextLineReader& file, const TElementList& all, const std::string& line)
{
  const std::vector<std::string> f = SplitFields(line);
  if (f.size() < 3) throw EElementRead("An area line lacks its name.");
  name = f[2];
  ReadTextLinkList("points", file, all);
}

void TXRProtocol::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TXRProtocol*>(aElem);
  // Checked before anything is copied, so a source that isn't a protocol leaves the options alone
  // as well.
  if (!src) return;
  CopyLinksFrom(*src);
  AutoAdvance = src->AutoAdvance;
  Beep = src->Beep;
  ErrorMargin = src->ErrorMargin;
}

void TXRProtocol::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  std::string s = XmlBlockStart(readList, indent);
  s += Tabs(indent + 1) + "<name>" + XMLEscape(name) + "</name>\n";
  s += Tabs(indent + 1) + Format("<params autoAdvance=\"%d\" beep=\"%d\" errorMargin=\"%g\"/>\n",
                                 {AutoAdvance ? 1 : 0, Beep ? 1 : 0, ErrorMargin});
  s += XmlLinkList("points", readList, indent + 1);
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TXRProtocol::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  // Name and member text are finished here; what remains to look for is the params tag.
  if (ReadNameOrMembers(Path, Tag)) return;
  if (Tag.TagType == tagFull && Path == "template element" && Tag.Name == "params" &&
      Tag.Attributes) {
    double v = 0;
    if (TryStrToFloat(Tag.Attributes->Values("errorMargin"), v)) ErrorMargin = v;
    // Only "1" reads as true. The margin differs: text that doesn't parse keeps the current value.
    AutoAdvance = Tag.Attributes->Values("autoAdvance") == "1";
    Beep = Tag.Attributes->Values("beep") == "1";
  }
}

void TXRProtocol::WriteToFile(std::string& file, const TElementList& all)
{
  // The text format keeps one decimal of the margin, so 1.25 doesn't survive a round trip, while
  // %g in the XML keeps it.
  file += " Protocol " + QuoteField(name) + Format(" %d %d ", {AutoAdvance ? 1 : 0, Beep ? 1 : 0}) +
          FormatFloat("0.0", ErrorMargin) + "\r\n";
  WriteTextLinkList("points", file, all);
}

void TXRProtocol::ReadFromFile(TTextLineReader& file, const TElementList& all,
                               const std::string& line)
{
  const std::vector<std::string> f = SplitFields(line);
  // The highest index used below is f[5], so six fields are needed. The check comes before any
  // member is changed.
  if (f.size() < 6) throw EElementRead("A protocol line lacks its name or options.");
  name = f[2];
  AutoAdvance = f[3] == "1";
  Beep = f[4] == "1";
  ErrorMargin = StrToFloat(f[5]);
  ReadTextLinkList("points", file, all);
}
