/*
 * Does the reference bookkeeping of elements from one source, the list a kind returns from
 * Links(); queries, copying, rewiring, reading and writing walk it and pick links by role or key.
 * XML reading takes two steps: ReadXmlLinks stores raw numbers in rawLinks_, which needs no target
 * to exist yet, and UpdateXMLPointers later turns them into pointers. The text format has no such
 * delay and resolves numbers against the element list at once. Rewiring, copying and XML
 * resolution end in LinksChanged, so a kind can react to its new references.
 */
#include "document/elements/xray_element.h"

#include <algorithm>
#include <unordered_set>

#include "document/elements/element_io.h"
#include "document/elements/xray_point.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"
#include "framework/xml/xml_lists.h"

void TXRayElement::DrawHighlight(TShapeCanvas*, TElementHost*, bool, const vector3&) {}
void TXRayElement::WriteToFile(std::string&, const TElementList&) {}
void TXRayElement::WriteToStream(Stream&, const TElementList&, int) {}
void TXRayElement::ReadDataFromQXRX(const std::string&, const TqxSAXTag&) {}
void TXRayElement::ReadFromFile(TTextLineReader&, const TElementList&, const std::string&) {}
void TXRayElement::CopyFrom(TXRayElement*) {}

void TXRayElement::ReadCoordsFromFile(TTextLineReader& file, TPointList& aList)
{
  std::vector<std::string> values;
  // Fields of all lines are pooled before pairing, so an x and its y may stand on different lines,
  // and fields on the closing line count too.
  for (;;) {
    TBlockLine line = ReadBlockLine(file);
    values.insert(values.end(), line.fields.begin(), line.fields.end());
    if (line.hasEnd) break;
  }
  // Five values give points from k = 0 and k = 2; the unpaired fifth is dropped.
  for (size_t k = 0; k + 1 < values.size(); k += 2)
    aList.push_back(TXRPoint::Build(StrToFloat(values[k]), StrToFloat(values[k + 1])));
}

void TXRayElement::ReadCoordsFromString(const std::string& coordStr, TPointList& aList)
{
  const T1DRealVector v = ReadFloatsFromString(coordStr);
  for (size_t k = 0; k < v.size(); k += 3) {
    // With 7 values the check fails at k = 6, after two points were appended; those stay in aList
    // when this throws.
    if (k + 2 >= v.size()) throw std::out_of_range("Coordinate list ends inside a triple.");
    aList.push_back(TXRPoint::Build3D(v[k], v[k + 1], v[k + 2]));
  }
}

namespace {

// The references followed from elem, appended to targets.
void AppendFollowed(const TElementLinks& links, std::vector<const TXRayElement*>& targets)
{
  for (const TElementLink& l : links)
    if (l.Has(lrFollowed)) l.AppendTargets(targets);
}

bool KeyIs(const TElementLink& l, std::string_view key)
{
  // Links not read from XML have a null key, and comparing a string_view with a null pointer is
  // undefined, so the null test must come first.
  return l.XmlKey() && key == l.XmlKey();
}

}  // namespace

bool TXRayElement::ContainsElem(const TXRayElement* aElem) const
{
  for (const TElementLink& l : DeclaredLinks())
    if (l.Has(lrContained) && l.Holds(aElem)) return true;
  return false;
}

TXRayElemArray TXRayElement::ChildElements() const
{
  TXRayElemArray result;
  for (const TElementLink& l : DeclaredLinks())
    if (l.Has(lrChild)) l.AppendChildren(result);
  return result;
}

void TXRayElement::ToChildElements(const TXRayElemArray& theChildren)
{
  const TElementLinks links = Links();
  // Counting comes before any rewiring, so a short array throws with all links still intact. A
  // longer one is accepted and its surplus ignored.
  size_t needed = 0;
  for (const TElementLink& l : links)
    if (l.Has(lrChild)) needed += l.ChildCount();
  if (theChildren.size() < needed)
    throw std::out_of_range(
        Format("\"%s\" refers to %d elements, not %d.",
               {name, static_cast<int>(needed), static_cast<int>(theChildren.size())}));
  // k carries the position from link to link: each takes its entries starting at k and returns
  // where the next begins.
  size_t k = 0;
  for (const TElementLink& l : links)
    if (l.Has(lrChild)) k = l.TakeChildren(theChildren, k);
  LinksChanged();
}

bool TXRayElement::CheckSelfReference(const TXRayElement* aElem) const
{
  std::unordered_set<const TXRayElement*> visited;
  std::vector<const TXRayElement*> stack;
  // The search starts from this element's targets, not from the element itself, so asking about
  // the element itself gives true only when a chain such as A to B to A leads back.
  AppendFollowed(DeclaredLinks(), stack);
  while (!stack.empty()) {
    const TXRayElement* e = stack.back();
    stack.pop_back();
    if (e == aElem) return true;
    if (visited.insert(e).second) AppendFollowed(e->DeclaredLinks(), stack);
  }
  return false;
}

void TXRayElement::CopyLinksFrom(TXRayElement& aSrc)
{
  // Links are matched by position, so both lists must describe the same slots. A kind whose slots
  // depend on its kind index has to take over that index before calling this.
  const TElementLinks mine = Links();
  const TElementLinks theirs = aSrc.Links();
  for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
    if (mine[i].Has(lrCopied)) mine[i].CopyFrom(theirs[i]);
  LinksChanged();
}

void TXRayElement::KeepLinkNumbers(const char* key, std::vector<int32_t> numbers)
{
  for (auto& [k, n] : rawLinks_)
    if (k == key) {
      n = std::move(numbers);
      return;
    }
  rawLinks_.emplace_back(key, std::move(numbers));
}

// The result points into rawLinks_; keeping numbers under a new key or clearing the list can leave
// it dangling.
const std::vector<int32_t>* TXRayElement::KeptLinkNumbers(const char* key) const
{
  for (const auto& [k, n] : rawLinks_)
    if (k == key) return &n;
  return nullptr;
}

void TXRayElement::ReadXmlLinks(const std::string& Path, const TqxSAXTag& Tag)
{
  constexpr std::string_view kChildPath = "template element ";
  if (Tag.TagType == tagText && Path.starts_with(kChildPath)) {
    const std::string_view child = std::string_view(Path).substr(kChildPath.size());
    for (const TElementLink& l : Links()) {
      if (!KeyIs(l, child)) continue;
      // For a text tag, Tag.Name holds the text itself, here one number or a whole list.
      int32_t n = 0;
      if (l.IsList()) {
        try {
          KeepLinkNumbers(l.XmlKey(), ReadPointsFromString(Tag.Name));
        } catch (const EConvertError&) {}
      } else if (TryStrToInt(Tag.Name, n) && n > 0) {
        KeepLinkNumbers(l.XmlKey(), {n});
      }
    }
    return;
  }
  if (Tag.TagType != tagFull || Path != "template element" || !Tag.Attributes) return;
  // For the tag "typeParams" the prefix is "typeParams " with its space, so the key "typeParams
  // refN" matches and the attribute looked up is "refN".
  const std::string prefix = Tag.Name + " ";
  for (const TElementLink& l : Links()) {
    if (!l.XmlKey() || l.IsList() || !std::string_view(l.XmlKey()).starts_with(prefix)) continue;
    int32_t n = 0;
    if (TryStrToInt(Tag.Attributes->Values(l.XmlKey() + prefix.size()), n) && n > 0)
      KeepLinkNumbers(l.XmlKey(), {n});
  }
}

void TXRayElement::UpdateXMLPointers(const TElementReadArray& readArray)
{
  // Without kept numbers the links stay as they are, so a second call does not wipe what the first
  // resolved.
  if (rawLinks_.empty()) return;
  auto resolve = [&](const TElementLink& l, int32_t n) {
    // The cast makes a negative number huge, so for a tolerant link -1 counts as beyond the array
    // and gives null.
    if (l.Has(lrTolerant) && static_cast<size_t>(n) >= readArray.Size())
      return static_cast<TXRayElement*>(nullptr);
    TXRayElement* e = readArray.Resolve(n);
    if (!e && l.Has(lrRequired))
      throw EElementRead(
          Format("\"%s\" refers to element %d, which the template does not hold.", {name, n}));
    RefuseUnless(l.Fits(e), e, n);
    return e;
  };
  for (const TElementLink& l : Links()) {
    const std::vector<int32_t>* raw = l.XmlKey() ? KeptLinkNumbers(l.XmlKey()) : nullptr;
    if (!raw || raw->empty()) continue;
    if (l.IsList()) {
      // The list is resolved in full before it replaces the old one, so a refused entry leaves
      // this list unchanged, though links handled earlier are already set.
      std::vector<TXRayElement*> resolved;
      for (int32_t n : *raw) resolved.push_back(resolve(l, n));
      l.List() = std::move(resolved);
    } else {
      l.SetElement(resolve(l, raw->front()));
    }
  }
  // Reached only when every number resolved; after an exception the raw numbers are still kept.
  rawLinks_.clear();
  LinksChanged();
}

TElementLink TXRayElement::LinkOfKey(const char* key) const
{
  for (const TElementLink& l : DeclaredLinks())
    if (KeyIs(l, key)) return l;
  throw std::logic_error(Format("\"%s\" declares no reference \"%s\".", {name, std::string(key)}));
}

std::string TXRayElement::XmlLinkList(const char* key, const TElementList& readList,
                                      int indent) const
{
  return FormatPointsForStreamWrite(readList, LinkOfKey(key).List(), key, indent);
}

std::string TXRayElement::XmlLinkAttributes(std::string_view tag,
                                            const TElementList& readList) const
{
  const std::string prefix = std::string(tag) + " ";
  std::string s;
  for (const TElementLink& l : DeclaredLinks())
    if (l.XmlKey() && !l.IsList() && std::string_view(l.XmlKey()).starts_with(prefix))
      if (const int32_t n = ElementNumber(readList, l.Element()))
        s += Format(" %s=\"%d\"", {std::string(l.XmlKey() + prefix.size()), n});
  return s;
}

void TXRayElement::ReadTextLink(const char* key, const TElementList& all, int32_t n)
{
  const TElementLink l = LinkOfKey(key);
  TXRayElement* e = ElementFromNumber(all, n);
  // The check precedes the assignment, so a refused element leaves the old reference in place.
  RefuseUnless(l.Fits(e), e, n);
  l.SetElement(e);
}

void TXRayElement::WriteTextLinkList(const char* key, std::string& file,
                                     const TElementList& all) const
{
  WritePointsToFile(file, all, LinkOfKey(key).List());
}

void TXRayElement::ReadTextLinkList(const char* key, TTextLineReader& file, const TElementList& all)
{
  const TElementLink l = LinkOfKey(key);
  // The old entries go before reading starts, so they are lost even if the block then fails to
  // read.
  l.List().clear();
  ReadPointsFromFile(file, all, l.List(), [&l](const TXRayElement* e) { return l.Fits(e); });
}

std::string TXRayElement::XmlBlockStart(const TElementList& readList, int indent) const
{
  return Tabs(indent) +
         Format("<element type=\"%s\" idx=\"%d\">\n", {xmlName(), ElementNumber(readList, this)});
}

bool TXRPointKindElement::ValidPoints(TElementHost* aR)
{
  // The transfer must come first: the slots point at template elements, whose validity is that of
  // the record last transferred.
  if (aR) aR->TransferTo();
  const int n = NumberOfPoints();
  for (int i = 0; i < n; ++i) {
    auto* p = dynamic_cast<TXRPoint*>(points.at(static_cast<size_t>(i)));
    // An empty slot and an element that is not a point both give null from the cast and fail
    // alike. With no slots in use the answer is true.
    if (!p || !p->GetValid()) return false;
  }
  return true;
}

void TXRPointKindElement::AppendSlotLinks(TElementLinks& links,
                                          std::span<const TElementType> slotTypes,
                                          uint8_t extraRoles)
{
  // A negative count is raised to 0; cast directly, it would become huge and mark every slot as
  // used.
  const size_t used = static_cast<size_t>(std::max(NumberOfPoints(), 0));
  for (size_t i = 0; i < points.size(); ++i) {
    const TElementType type = i < slotTypes.size() ? slotTypes[i] : xrNone;
    // With NumberOfPoints 2 and four slots, slots 0 and 1 get a key and the usual roles, while 2
    // and 3 get no key and are only listed and copied.
    if (i < used && i < std::size(kSlotLinkKeys))
      links.emplace_back(points[i], type, kSlotLinkKeys[i], lrUsual | extraRoles);
    else
      links.emplace_back(points[i], type, nullptr, lrChild | lrCopied);
  }
}

void TXRPointElement::DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool,
                                    const vector3& eye)
{
  for (TXRayElement* e : points)
    if (e) e->DrawHighlight(aCanvas, aXR, false, eye);
}
