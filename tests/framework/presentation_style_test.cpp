#include "framework/graphics/presentation_style.h"

#include <gtest/gtest.h>

#include "framework/graphics/drawing_defaults.h"

namespace {

// Sets the two scales to easy numbers and restores them.
class PresentationStyle : public ::testing::Test {
protected:
  void SetUp() override
  {
    savedScale_ = PenWidthScale;
    savedPPMM_ = MonitorPixelsPerMM;
    PenWidthScale = 0.5f;
    MonitorPixelsPerMM = 4.0;
  }
  void TearDown() override
  {
    PenWidthScale = savedScale_;
    MonitorPixelsPerMM = savedPPMM_;
  }
  float savedScale_ = 0;
  double savedPPMM_ = 0;
};

TEST_F(PresentationStyle, ColoursSwapRedAndBlueAndSetTheHighByte)
{
  EXPECT_EQ(PresentationColor(0x80112233u), 0xFF332211u);
  EXPECT_EQ(PresentationColor(0x00FF0000u), 0xFF0000FFu);  // pure red: red in the low byte
  EXPECT_EQ(PresentationColor(0xFFFFFFFFu), 0xFFFFFFFFu);
}

TEST_F(PresentationStyle, DashStylesAndHatchPatterns)
{
  const std::pair<DashStyle, int32_t> dashes[] = {{DashStyleSolid, 1},      {DashStyleDash, 4},
                                                  {DashStyleDot, 2},        {DashStyleDashDot, 5},
                                                  {DashStyleDashDotDot, 6}, {DashStyleCustom, 1}};
  for (const auto& [style, expected] : dashes)
    EXPECT_EQ(PresentationDashStyle(style), expected) << int(style);

  const std::pair<HatchStyle, int32_t> hatches[] = {
      {HatchStyleHorizontal, 49},       {HatchStyleVertical, 50},   {HatchStyleForwardDiagonal, 52},
      {HatchStyleBackwardDiagonal, 53}, {HatchStyleCross, 51},      {HatchStyleDiagonalCross, 54},
      {HatchStyle05Percent, 0},         {HatchStyleSolidDiamond, 0}};
  for (const auto& [style, expected] : hatches)
    EXPECT_EQ(PresentationPattern(style), expected) << int(style);
}

TEST_F(PresentationStyle, LineWeightInMillimetresAndPixels)
{
  TGraphicInfo info;
  info.penColor = 0xFF0000FF;  // blue
  info.penWidth = 2;
  info.penDashStyle = DashStyleDashDot;
  TSlideShape box(TSlideShape::skFreeForm);
  PPTApplyLineStyle(box, info);
  EXPECT_FLOAT_EQ(box.Line.Weight, 1.0f);  // 2 × 0.5
  EXPECT_EQ(box.Line.ForeColorRGB, 0xFFFF0000u);
  EXPECT_EQ(box.Line.DashStyle, 5);
  EXPECT_TRUE(box.Line.Visible);
  EXPECT_FALSE(box.Fill->Visible);

  info.penUnits = 1;  // pixels: further divided by the pixels per millimetre
  PPTApplyLineStyle(box, info);
  EXPECT_FLOAT_EQ(box.Line.Weight, 0.25f);
  info.penUnits = 7;  // any non-zero unit counts as pixels
  PPTApplyLineStyle(box, info);
  EXPECT_FLOAT_EQ(box.Line.Weight, 0.25f);

  TSlideShape line(TSlideShape::skLine);  // no fill to hide: the line is still styled
  PPTApplyLineStyle(line, info);
  EXPECT_EQ(line.Line.DashStyle, 5);
  EXPECT_FALSE(line.Fill.has_value());
}

TEST_F(PresentationStyle, FillsBySolidOrHatchBrushes)
{
  TGraphicInfo info;
  info.brushColor = 0xFF102030;
  info.brushBackColor = 0xFFFFFFFF;
  info.isFilled = true;

  info.brushType = BrushTypeHatchFill;
  info.hatchStyle = HatchStyleCross;
  TSlideShape shape(TSlideShape::skFreeForm);
  PPTApplyLineAndFill(shape, info);
  EXPECT_EQ(shape.Fill->Type, TSlideFillFormat::ftPatterned);
  EXPECT_EQ(shape.Fill->Pattern, 51);
  EXPECT_EQ(shape.Fill->ForeColorRGB, 0xFF302010u);
  EXPECT_TRUE(shape.Fill->Visible);

  info.hatchStyle = HatchStyle05Percent;  // no pattern of its own: solid
  PPTApplyLineAndFill(shape, info);
  EXPECT_EQ(shape.Fill->Type, TSlideFillFormat::ftSolid);

  // Not filled: the colours are still set, the fill is invisible.
  info.brushType = BrushTypeSolidColor;
  info.isFilled = false;
  info.brushColor = 0xFF00FF00;
  PPTApplyLineAndFill(shape, info);
  EXPECT_EQ(shape.Fill->ForeColorRGB, 0xFF00FF00u);
  EXPECT_FALSE(shape.Fill->Visible);

  // Gradient brushes set no fill type; a line shape skips the fill steps.
  TSlideShape gradient(TSlideShape::skFreeForm);
  gradient.Fill->Patterned(50);
  info.brushType = BrushTypeLinearGradient;
  info.isFilled = true;
  PPTApplyLineAndFill(gradient, info);
  EXPECT_EQ(gradient.Fill->Type, TSlideFillFormat::ftPatterned);
  TSlideShape line(TSlideShape::skLine);
  PPTApplyLineAndFill(line, info);
  EXPECT_FALSE(line.Fill.has_value());
}

TEST_F(PresentationStyle, TextFramesOfMeasurementLabels)
{
  TSlideShape label(TSlideShape::skTextBox);
  PPTSetTextFrame(label, {"Arial", 12, 0x0000FF, true, false}, "SNA 82.0°");
  const TSlideTextFrame& frame = *label.TextFrame;
  EXPECT_EQ(frame.MarginBottom + frame.MarginLeft + frame.MarginRight + frame.MarginTop, 0.0f);
  EXPECT_EQ(frame.Font.Name, "Arial");
  EXPECT_FLOAT_EQ(frame.Font.Size, 8.0f);  // 12 × 0.5 × 96 / 72
  EXPECT_EQ(frame.Font.ColorRGB, 0x0000FFu);  // the Windows colour value, unchanged
  EXPECT_TRUE(frame.Font.Italic);
  EXPECT_FALSE(frame.Font.Bold);
  EXPECT_FALSE(frame.WordWrap);
  EXPECT_EQ(frame.AutoSize, ppAutoSizeShapeToFitText);
  EXPECT_EQ(frame.Text, "SNA 82.0°");

  TSlideShape line(TSlideShape::skLine);
  EXPECT_THROW(PPTSetTextFrame(line, {"Arial", 12, 0, false, false}, "x"), EPresentationShape);
}

}  // namespace
