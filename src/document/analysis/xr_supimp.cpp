/*
 * Defines the slot layout of the superimposition kinds, checks that the slots are usable on a
 * given radiograph, and stores the kind with its slots as XML or as one text line. The two tables
 * are indexed by the same kind number, and the inherited slot code reaches them through KindRows
 * and KindSlots. Slots hold elements of the template, so their validity depends on which
 * radiograph was transferred last.
 */
#include "document/analysis/xr_supimp.h"

#include "document/elements/element_io.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"

namespace {

// The stored name of kind 1 keeps its old spelling ("Centered").
constexpr TSlotKindRow kSupimpKinds[] = {
    {"Point to point"},
    {"Centered angle"},
    {"Point - Lines"},
    {"Best fit"},
    {"Best fit and scaling"},
    {"Procrustes"},
};
// Row i belongs to entry i of kSupimpKinds, so both tables must change together. Used slots stand
// first and xrNone fills the rest: kind 1 takes three points, kind 3 one drawing.
constexpr array4ElementType kSupimpSlots[] = {
    {xrAllPoints, xrAllPoints, xrNone, xrNone},
    {xrAllPoints, xrAllPoints, xrAllPoints, xrNone},
    {xrAllPoints, xrAllPoints, xrAllPoints, xrNone},
    {xrDrawing, xrNone, xrNone, xrNone},
    {xrDrawing, xrNone, xrNone, xrNone},
    {xrPCA, xrNone, xrNone, xrNone},
};

}  // namespace

std::span<const TSlotKindRow> TXRSupimp::KindRows() const
{
  return kSupimpKinds;
}
std::span<const array4ElementType> TXRSupimp::KindSlots() const
{
  return kSupimpSlots;
}

bool TXRSupimp::ValidPoints(TElementHost* aR)
{
  // The transfer must come first, because the checks below read coordinates held in the template.
  // With a null aR they judge whatever the template currently holds.
  if (aR) aR->TransferTo();
  const int n = NumberOfPoints();
  for (int i = 0; i < n; ++i) {
    TXRayElement* e = points[static_cast<size_t>(i)];
    if (!e) return false;
    // An element that is neither point, drawing nor shape model stays invalid, so a slot of
    // another type fails the check.
    bool valid = false;
    if (auto* p = dynamic_cast<TXRPoint*>(e))
      valid = p->GetValid();
    else if (auto* g = dynamic_cast<TXRGraphic*>(e))
      valid = g->AllPointsValidEx();
    else if (auto* s = dynamic_cast<TXRPCA*>(e))
      valid = s->AllPointsValid();
    if (!valid) return false;
  }
  return true;
}

void TXRSupimp::CopyFrom(TXRayElement* aElem)
{
  if (auto* src = dynamic_cast<TXRSupimp*>(aElem); src && src != this) CopySlotsFrom(*src);
}

void TXRSupimp::WriteToStream(Stream& aStream, const TElementList& readList, int indent)
{
  const std::string t = Tabs(indent + 1);
  std::string s = XmlBlockStart(readList, indent);
  s += t + "<name>" + XMLEscape(name) + "</name>\n";
  // The stored names hold no characters XML would have to escape.
  s += t + "<type>" + StoredKindName() + "</type>\n";
  s += t + "<typeParams" + XmlLinkAttributes("typeParams", readList) + "/>\n";
  s += Tabs(indent) + "</element>\n";
  WriteText(aStream, s);
}

void TXRSupimp::ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag)
{
  ReadXmlLinks(Path, Tag);
  if (Tag.TagType == tagText) {
    if (Path == "template element name") {
      name = XMLUnescape(Tag.Name);
    } else if (Path == "template element type") {
      // The name is compared without unescaping, which matches WriteToStream writing it unescaped.
      if (const int kind = KindOfStoredName(Tag.Name); kind >= 0) SetKind(kind);
    }
  }
}

void TXRSupimp::WriteToFile(std::string& file, const TElementList& all)
{
  file += " Superimposition " + QuoteField(name) + " " + QuoteField(StoredKindName()) +
          TextSlotNumbers(all) + "\r\n";
}

void TXRSupimp::ReadFromFile(TTextLineReader&, const TElementList& all, const std::string& line)
{
  const std::vector<std::string> f = SplitFields(line);
  name = LineField(f, 2, line);
  if (const int kind = KindOfStoredName(LineField(f, 3, line)); kind >= 0) SetKind(kind);
  // Slots start at field 4, directly after the kind, since this element has no numeric parameters.
  // Nothing follows them, so the returned position is not needed.
  ReadTextSlots(f, 4, all, line);
}
