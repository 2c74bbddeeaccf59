#include "document/elements/element_types.h"

#include <algorithm>

#include "document/elements/xray_element.h"

namespace {

struct TXmlNameRow {
  TElementType type;
  const char* name;
};

constexpr TXmlNameRow kXmlNames[] = {
    {xrDigPoint, "DigPoint"},  {xrDigSnake, "DigSnake"},        {xrDerPoint, "DerPoint"},
    {xrArea, "Area"},          {xrDrawing, "Drawing"},          {xrVariable, "Variable"},
    {xrAnalysis, "Analysis"},  {xrProtocol, "Protocol"},        {xrSupImp, "Superimposition"},
    {xrOrient, "Orientation"}, {xrHardSoft, "Relationship"},    {xrView, "View"},
    {xrPCA, "Shape"},          {xrSlidingGroup, "SlidingGroup"}};

}  // namespace

std::string XmlTypeName(TElementType type)
{
  for (const auto& row : kXmlNames)
    if (row.type == type) return row.name;
  return {};
}

TElementType TypeOfXmlName(const std::string& name)
{
  for (const auto& row : kXmlNames)
    if (name == row.name) return row.type;
  return xrNone;
}

bool FitsSlotType(const TXRayElement* elem, TElementType slotType)
{
  if (!elem) return true;
  const TElementType kind = elem->ElementType();
  switch (slotType) {
    case xrDigPoint:
    case xrDerPoint:
    case xrAllPoints: return kind == xrDigPoint || kind == xrDerPoint;
    case xrDrawingSnake: return kind == xrDigSnake || kind == xrDrawing;
    case xrNone:
    case xrDigPointTemplate:
    case xrDigSnakeTemplate: return false;
    default: return kind == slotType;
  }
}

int32_t ElementNumber(const TElementList& list, const TXRayElement* elem)
{
  if (!elem) return 0;
  const auto it = std::find(list.begin(), list.end(), elem);
  return it == list.end() ? 0 : static_cast<int32_t>(it - list.begin()) + 1;
}

std::string ElementListName(TElementType aElemType)
{
  static const char* const names[] = {
      "Point",    "Curve",    "Point",    "Area",         "Graphic",
      "Variable", "Analysis", "Protocol", "Superimp.",    "Orientation",
      "Relation", "View",     "Shape",    "Point",        "Sliding Group",
      "",         "",         "",         "Graphic/Curve"};
  if (aElemType > xrDrawingSnake) throw std::out_of_range("Range check error");
  return names[aElemType];
}
