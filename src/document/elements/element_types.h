#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class TXRayElement;

// The kinds of tracing elements. The first 13 values and xrSlidingGroup name the element
// lists of a template; xrAllPoints (any point) and xrDrawingSnake (a curve or a drawing)
// are used only as slot types; xrNone means no element.
enum TElementType : uint8_t {
  xrDigPoint,
  xrDigSnake,
  xrDerPoint,
  xrArea,
  xrDrawing,
  xrVariable,
  xrAnalysis,
  xrProtocol,
  xrSupImp,
  xrOrient,
  xrHardSoft,
  xrView,
  xrPCA,
  xrAllPoints,
  xrSlidingGroup,
  xrNone,
  xrDigPointTemplate,
  xrDigSnakeTemplate,
  xrDrawingSnake
};

using array5ElementType = std::array<TElementType, 5>;
using TXRayElemArray = std::vector<TXRayElement*>;
// The list of all elements of a template in file order; an element's number is its
// 1-based position in it.
using TElementList = std::vector<TXRayElement*>;

// A malformed element block. The template reader abandons the whole template with it.
class EElementRead : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The 14 element lists of a template in file order.
inline constexpr std::array<TElementType, 14> kElementListOrder = {
    xrDigPoint, xrDigSnake, xrDerPoint, xrArea,     xrDrawing, xrVariable, xrAnalysis,
    xrProtocol, xrSupImp,   xrOrient,   xrHardSoft, xrView,    xrPCA,      xrSlidingGroup};

// The XML type name of the elements of a list type ("DigPoint" ... "SlidingGroup");
// empty for the slot-only types.
std::string XmlTypeName(TElementType type);
// The caption of an element list type in messages ("Point", "Curve", ... "Graphic/Curve");
// raises std::out_of_range beyond xrDrawingSnake.
std::string ElementListName(TElementType aElemType);
// The list type of an XML type name; xrNone for an unknown name.
TElementType TypeOfXmlName(const std::string& name);

// Whether an element fits a reference slot of the given type: a point type takes a
// landmark or a derived point, xrDrawingSnake a curve or a drawing, each list type its
// own class exactly; nothing fits xrNone or the template types. A null element fits.
bool FitsSlotType(const TXRayElement* elem, TElementType slotType);

// The element's number in the list (position + 1), 0 when it is absent or null.
int32_t ElementNumber(const TElementList& list, const TXRayElement* elem);
