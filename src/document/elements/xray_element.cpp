#include "document/elements/xray_element.h"

#include <algorithm>
#include <unordered_set>

#include "document/elements/element_io.h"
#include "document/elements/xray_point.h"
#include "framework/text/format_settings.h"

void TXRayElement::DrawHighlight(TShapeCanvas*, TElementHost*, bool, const vector3&) {}
void TXRayElement::WriteToFile(std::string&, const TElementList&) {}
void TXRayElement::WriteToStream(Stream&, const TElementList&, int) {}
void TXRayElement::ReadDataFromQXRX(const std::string&, const TqxSAXTag&) {}
void TXRayElement::UpdateXMLPointers(const TElementReadArray&) {}
void TXRayElement::ReadFromFile(TTextLineReader&, const TElementList&, const std::string&) {}
void TXRayElement::CopyFrom(TXRayElement*) {}
bool TXRayElement::ContainsElem(const TXRayElement*) const { return false; }
TXRayElemArray TXRayElement::ChildElements() const { return {}; }
void TXRayElement::ToChildElements(const TXRayElemArray&) {}
void TXRayElement::SelfReferenceTargets(std::vector<const TXRayElement*>&) const {}

void TXRayElement::ReadCoordsFromFile(TTextLineReader& file, TPointList& aList)
{
  std::vector<std::string> values;
  for (;;) {
    TBlockLine line = ReadBlockLine(file);
    values.insert(values.end(), line.fields.begin(), line.fields.end());
    if (line.hasEnd)
      break;
  }
  for (size_t k = 0; k + 1 < values.size(); k += 2)
    aList.push_back(TXRPoint::Build(StrToFloat(values[k]), StrToFloat(values[k + 1])));
}

void TXRayElement::ReadCoordsFromString(const std::string& coordStr, TPointList& aList)
{
  const T1DRealVector v = ReadFloatsFromString(coordStr);
  for (size_t k = 0; k < v.size(); k += 3) {
    if (k + 2 >= v.size())
      throw std::out_of_range("Coordinate list ends inside a triple.");
    aList.push_back(TXRPoint::Build3D(v[k], v[k + 1], v[k + 2]));
  }
}

bool TXRayElement::CheckSelfReference(const TXRayElement* aElem) const
{
  std::unordered_set<const TXRayElement*> visited;
  std::vector<const TXRayElement*> stack;
  SelfReferenceTargets(stack);
  while (!stack.empty()) {
    const TXRayElement* e = stack.back();
    stack.pop_back();
    if (!e)
      continue;
    if (e == aElem)
      return true;
    if (visited.insert(e).second)
      e->SelfReferenceTargets(stack);
  }
  return false;
}

std::string TXRayElement::XmlBlockStart(const TElementList& readList, int indent) const
{
  return Tabs(indent) + Format("<element type=\"%s\" idx=\"%d\">\n",
                               {xmlName(), ElementNumber(readList, this)});
}

void TXRPointElement::ResolvePoints(const TElementReadArray& readArray,
                                    const std::function<bool(const TXRayElement*)>& filter)
{
  if (rawPoints_.empty())
    return;
  std::vector<TXRayElement*> resolved;
  for (int32_t n : rawPoints_) {
    TXRayElement* e = readArray.Resolve(n);
    RefuseUnless(filter(e), e, n);
    resolved.push_back(e);
  }
  points = std::move(resolved);
  rawPoints_.clear();
}

bool TXRPointKindElement::ValidPoints(TElementHost* aR)
{
  if (aR)
    aR->TransferTo();
  const int n = NumberOfPoints();
  for (int i = 0; i < n; ++i) {
    auto* p = dynamic_cast<TXRPoint*>(points.at(static_cast<size_t>(i)));
    if (!p || !p->GetValid())
      return false;
  }
  return true;
}

bool TXRPointKindElement::ContainsElem(const TXRayElement* aElem) const
{
  if (!aElem)
    return false;
  const size_t n = std::min(points.size(), static_cast<size_t>(std::max(NumberOfPoints(), 0)));
  return std::find(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n), aElem) !=
         points.begin() + static_cast<std::ptrdiff_t>(n);
}

void TXRPointElement::DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool,
                                    const vector3& eye)
{
  for (TXRayElement* e : points)
    if (e)
      e->DrawHighlight(aCanvas, aXR, false, eye);
}
