/*
 * Keeps a fill as plain values in the base class, which the derived constructors set. valid_ tells
 * whether there is a fill at all, and a constructor that fails leaves it false.
 */
#include "platform/drawing_brush.h"

TGPBrush::TGPBrush() : TGPLastStatus(NotImplemented) {}

std::unique_ptr<TGPBrush> TGPBrush::Clone() const
{
  // The copy is a plain TGPBrush even for a solid or hatch brush. The derived classes add no
  // fields, so the fill survives, but a cast of the copy to TGPSolidBrush fails.
  auto copy = std::make_unique<TGPBrush>();
  copy->valid_ = valid_;
  copy->type_ = type_;
  copy->foreColor_ = foreColor_;
  copy->backColor_ = backColor_;
  copy->hatchStyle_ = hatchStyle_;
  copy->lastResult_ = lastResult_;
  return copy;
}

int32_t TGPBrush::GetType() const
{
  return valid_ ? int32_t(type_) : 255;
}

TGPSolidBrush::TGPSolidBrush(uint32_t color)
{
  valid_ = true;
  type_ = BrushTypeSolidColor;
  foreColor_ = color;
  lastResult_ = Ok;
}

Status TGPSolidBrush::GetColor(uint32_t& color)
{
  if (valid_)
    color = foreColor_;
  else
    Record(InvalidParameter);
  return lastResult_;
}

Status TGPSolidBrush::SetColor(uint32_t color)
{
  if (!valid_) return Record(InvalidParameter);
  foreColor_ = color;
  return Ok;
}

TGPHatchBrush::TGPHatchBrush(HatchStyle hatchStyle, uint32_t foreColor, uint32_t backColor)
{
  if (hatchStyle >= HatchStyleTotal) {
    lastResult_ = InvalidParameter;
    return;
  }
  valid_ = true;
  type_ = BrushTypeHatchFill;
  hatchStyle_ = hatchStyle;
  foreColor_ = foreColor;
  backColor_ = backColor;
  lastResult_ = Ok;
}
