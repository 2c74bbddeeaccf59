/*
 * Turns the program's pens, brushes and label fonts into the properties of slide shapes. A
 * TSlideShape is built with the parts its kind has, then one of the PPTApply functions or
 * PPTSetTextFrame fills them in, using the colour, dash and pattern translations. Widths and font
 * sizes are multiplied by the global PenWidthScale, so it must be set before styling: while it is
 * 0 they come out as 0.
 */
#include "framework/graphics/presentation_style.h"

#include "framework/graphics/drawing_defaults.h"

void TSlideFillFormat::Solid()
{
  Type = ftSolid;
  Visible = true;
}

void TSlideFillFormat::Patterned(int32_t pattern)
{
  Type = ftPatterned;
  Pattern = pattern;
  Visible = true;
}

TSlideShape::TSlideShape(TKind kind) : Kind(kind)
{
  // A text box gets a fill here too, which the Fill-> access further down relies on.
  if (kind != skLine) Fill.emplace();
  if (kind != skTextBox) return;
  // A new text box has neither outline nor fill, as the presentation program makes it.
  TextFrame.emplace();
  Line.Visible = false;
  Fill->Visible = false;
}

uint32_t PresentationColor(uint32_t argb)
{
  const uint32_t red = (argb >> 16) & 0xFF, green = (argb >> 8) & 0xFF, blue = argb & 0xFF;
  // Red and blue trade places: ARGB 0xFF102030 becomes 0xFF302010. The top byte is set whatever
  // the alpha was.
  return red | (green << 8) | (blue << 16) | 0xFF000000u;
}

int32_t PresentationDashStyle(DashStyle style)
{
  switch (style) {
    case DashStyleDash: return msoLineDash;
    case DashStyleDot: return msoLineSquareDot;
    case DashStyleDashDot: return msoLineDashDot;
    case DashStyleDashDotDot: return msoLineDashDotDot;
    case DashStyleSolid:
    case DashStyleCustom: break;
  }
  return msoLineSolid;
}

int32_t PresentationPattern(HatchStyle style)
{
  switch (style) {
    case HatchStyleHorizontal: return msoPatternHorizontal;
    case HatchStyleVertical: return msoPatternVertical;
    case HatchStyleForwardDiagonal: return msoPatternDownwardDiagonal;
    case HatchStyleBackwardDiagonal: return msoPatternUpwardDiagonal;
    case HatchStyleCross: return msoPatternCross;
    case HatchStyleDiagonalCross: return msoPatternDiagonalCross;
    // 0 is none of the msoPattern values, so PPTApplyLineAndFill can test it as "no pattern".
    default: return 0;
  }
}

namespace {

void ApplyLine(TSlideShape& shape, const TGraphicInfo& info)
{
  shape.Line.ForeColorRGB = PresentationColor(info.penColor);
  float weight = info.penWidth * PenWidthScale;
  // With PenWidthScale 1 and 2.8346 pixels per millimetre, a pen 2 pixels wide gets a weight of
  // about 0.71.
  if (info.penUnits != 0) weight = static_cast<float>(weight / MonitorPixelsPerMM);
  shape.Line.Weight = weight;
  shape.Line.DashStyle = PresentationDashStyle(info.penDashStyle);
  shape.Line.Visible = true;
}

}  // namespace

void PPTApplyLineStyle(TSlideShape& shape, const TGraphicInfo& info)
{
  ApplyLine(shape, info);
  if (shape.Fill) shape.Fill->Visible = false;
}

void PPTApplyLineAndFill(TSlideShape& shape, const TGraphicInfo& info)
{
  ApplyLine(shape, info);
  if (!shape.Fill) return;
  TSlideFillFormat& fill = *shape.Fill;
  // Gradient and texture brushes match neither branch: the fill keeps its type and visibility and
  // only takes the colours below.
  if (info.brushType == BrushTypeSolidColor) {
    fill.Solid();
  } else if (info.brushType == BrushTypeHatchFill) {
    const int32_t pattern = PresentationPattern(info.hatchStyle);
    if (pattern)
      fill.Patterned(pattern);
    else
      fill.Solid();
  }
  fill.ForeColorRGB = PresentationColor(info.brushColor);
  fill.BackColorRGB = PresentationColor(info.brushBackColor);
  // Has to come after Solid and Patterned, since both make the fill visible again.
  if (!info.isFilled) fill.Visible = false;
}

void PPTSetTextFrame(TSlideShape& shape, const TLabelFont& canvasFont, const std::string& text)
{
  if (!shape.TextFrame) throw EPresentationShape("The shape has no text frame.");
  TSlideTextFrame& frame = *shape.TextFrame;
  frame.MarginBottom = 0;
  frame.MarginLeft = 0;
  frame.MarginRight = 0;
  frame.MarginTop = 0;
  frame.Font.Name = canvasFont.Name;
  // A 10 point font at PenWidthScale 1 becomes 10 × 96 / 72, about 13.3.
  frame.Font.Size = static_cast<float>(canvasFont.Size * PenWidthScale * 96.0 / 72.0);
  frame.Font.ColorRGB = canvasFont.Color;
  if (canvasFont.Italic) frame.Font.Italic = true;
  if (canvasFont.Bold) frame.Font.Bold = true;
  frame.WordWrap = false;
  frame.AutoSize = ppAutoSizeShapeToFitText;
  frame.Text = text;
}
