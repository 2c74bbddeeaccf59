/*
 * Maps element kinds to and from their names and turns references into file numbers. One fixed
 * table gives the XML type name of a kind and, searched the other way, the kind of a name; a
 * second gives the caption shown to the user. FitsSlotType decides which elements a reference may
 * hold, and ElementNumber yields the 1-based position by which files refer to an element, with 0
 * for none. Nothing here changes any state.
 */
#include "document/elements/element_types.h"

#include <algorithm>

#include "document/elements/xray_element.h"
#include "framework/translation/resource_string.h"

namespace {

// The names of the element lists shown to the user.
const ResourceString SListPoint{"element_types.SListPoint", "Point"};
const ResourceString SListCurve{"element_types.SListCurve", "Curve"};
const ResourceString SListArea{"element_types.SListArea", "Area"};
const ResourceString SListGraphic{"element_types.SListGraphic", "Graphic"};
const ResourceString SListVariable{"element_types.SListVariable", "Variable"};
const ResourceString SListAnalysis{"element_types.SListAnalysis", "Analysis"};
const ResourceString SListProtocol{"element_types.SListProtocol", "Protocol"};
const ResourceString SListSupImp{"element_types.SListSupImp", "Superimp."};
const ResourceString SListOrientation{"element_types.SListOrientation", "Orientation"};
const ResourceString SListRelation{"element_types.SListRelation", "Relation"};
const ResourceString SListView{"element_types.SListView", "View"};
const ResourceString SListShape{"element_types.SListShape", "Shape"};
const ResourceString SListSlidingGroup{"element_types.SListSlidingGroup", "Sliding Group"};
const ResourceString SListGraphicCurve{"element_types.SListGraphicCurve", "Graphic/Curve"};

struct TXmlNameRow {
  TElementType type;
  const char* name;
};

// XmlTypeName and TypeOfXmlName both scan this table, so a type's name reads back as the same type
// only while types and names stay unique in it.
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
  // An unset reference is accepted for every slot type, even xrNone; the test also keeps
  // ElementType from being called on null.
  if (!elem) return true;
  const TElementType kind = elem->ElementType();
  switch (slotType) {
    // The three point slots accept the same elements: a derived point fits xrDigPoint although the
    // kinds differ.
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
  // The third element gives 2 + 1 = 3, which leaves 0 free to mean null or absent.
  return it == list.end() ? 0 : static_cast<int32_t>(it - list.begin()) + 1;
}

std::string ElementListName(TElementType aElemType)
{
  // Indexed by the enum's numeric value, so the entries must follow the order of TElementType:
  // xrSupImp is 8 and picks the ninth. The null entries belong to xrNone and the two template
  // types, which yield an empty string.
  static const ResourceString* const names[] = {
      &SListPoint,    &SListCurve,    &SListPoint,    &SListArea,        &SListGraphic,
      &SListVariable, &SListAnalysis, &SListProtocol, &SListSupImp,      &SListOrientation,
      &SListRelation, &SListView,     &SListShape,    &SListPoint,       &SListSlidingGroup,
      nullptr,        nullptr,        nullptr,        &SListGraphicCurve};
  if (aElemType > xrDrawingSnake) throw std::out_of_range("Range check error");
  return names[aElemType] ? names[aElemType]->str() : std::string();
}
