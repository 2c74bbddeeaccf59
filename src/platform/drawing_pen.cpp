/*
 * Keeps the settings of a pen and checks caps, joins and dashes before storing them. A refused
 * value is recorded as the last result and leaves the earlier setting in force. Both ways of
 * giving a dash pattern end in the same array check, and DashArray turns the current style into
 * lengths.
 */
#include "platform/drawing_pen.h"

namespace {

bool ValidCap(int32_t cap)
{
  return cap == LineCapFlat || cap == LineCapSquare || cap == LineCapRound;
}

}  // namespace

TGPPen::TGPPen(uint32_t color, float width) : color_(color), width_(width) {}

// Triangle caps and arrow anchors are not drawn by this layer.
Status TGPPen::SetStartCap(int32_t cap)
{
  // Negative values are invalid, while other values outside the three drawn caps count as not
  // implemented.
  if (cap < 0) return Record(InvalidParameter);
  if (!ValidCap(cap)) return Record(NotImplemented);
  startCap_ = cap;
  return Ok;
}

Status TGPPen::SetEndCap(int32_t cap)
{
  if (cap < 0) return Record(InvalidParameter);
  if (!ValidCap(cap)) return Record(NotImplemented);
  endCap_ = cap;
  return Ok;
}

Status TGPPen::SetDashStyle(DashStyle dashStyle)
{
  if (dashStyle > DashStyleCustom) return Record(InvalidParameter);
  dashStyle_ = dashStyle;
  return Ok;
}

Status TGPPen::SetDashPattern(const float* dashArray, int32_t count)
{
  if (!dashArray || count <= 0) return Record(InvalidParameter);
  // The whole array is checked before anything is stored, so a bad entry leaves dashes and style
  // as they were. The negated test also catches NaN.
  for (int32_t i = 0; i < count; ++i)
    if (!(dashArray[i] > 0)) return Record(InvalidParameter);
  customDashes_.assign(dashArray, dashArray + count);
  dashStyle_ = DashStyleCustom;
  return Ok;
}

Status TGPPen::SetDashPattern(float factor, uint16_t pattern)
{
  // Guarantees a set bit, without which the search below would not stop at bit 0.
  if (pattern == 0) pattern = 1;
  int bit = 15;
  while (!(pattern & (1u << bit))) --bit;
  std::vector<float> runs;
  bool current = true;
  float length = 0;
  // Pattern 0x0006 with factor 2 starts at bit 2: two set bits give 4, then one clear bit gives 2.
  for (; bit >= 0; --bit) {
    bool set = (pattern >> bit) & 1u;
    if (set != current) {
      runs.push_back(length * factor);
      current = set;
      length = 0;
    }
    ++length;
  }
  // The last run has no bit change after it to store it. A factor that is not positive is refused
  // by the array overload called next.
  runs.push_back(length * factor);
  return SetDashPattern(runs.data(), static_cast<int32_t>(runs.size()));
}

Status TGPPen::SetColor(uint32_t color)
{
  color_ = color;
  return Ok;
}

Status TGPPen::SetWidth(float width)
{
  width_ = width;
  return Ok;
}

Status TGPPen::SetLineJoin(LineJoin lineJoin)
{
  if (lineJoin < LineJoinMiter || lineJoin > LineJoinMiterClipped) return Record(InvalidParameter);
  lineJoin_ = lineJoin;
  return Ok;
}

std::vector<float> TGPPen::DashArray() const
{
  switch (dashStyle_) {
    case DashStyleSolid: return {};
    case DashStyleDash: return {3, 1};
    case DashStyleDot: return {1, 1};
    case DashStyleDashDot: return {3, 1, 1, 1};
    case DashStyleDashDotDot: return {3, 1, 1, 1, 1, 1};
    // Empty if the custom style was chosen before any pattern was set.
    case DashStyleCustom: return customDashes_;
  }
  return {};
}
