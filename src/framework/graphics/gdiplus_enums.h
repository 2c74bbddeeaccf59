/*
 * Names the dash, brush and hatch choices held in TGraphicInfo, numbered implicitly from 0, so an
 * entry inserted or moved shifts the values of those after it.
 */
#pragma once

#include <cstdint>

// Pen and brush enumerations of the 2D drawing layer. Their order fixes the stored
// values (drawing styles in templates), so they stay plain one-byte enums.

enum DashStyle : uint8_t {
  DashStyleSolid,
  DashStyleDash,
  DashStyleDot,
  DashStyleDashDot,
  DashStyleDashDotDot,
  // The presentation export has no counterpart for a custom pattern and draws it solid.
  DashStyleCustom,
};

// PPTApplyLineAndFill picks a fill type for the solid and hatch kinds only; the other three leave
// the type the shape already has.
enum BrushType : uint8_t {
  BrushTypeSolidColor,
  BrushTypeHatchFill,
  BrushTypeTextureFill,
  BrushTypePathGradient,
  BrushTypeLinearGradient,
};

// The 53 hatch patterns in their published order, then the count.
enum HatchStyle : uint8_t {
  // The first six, values 0 to 5, are the ones PresentationPattern translates; from
  // HatchStyle05Percent (6) on it answers 0.
  HatchStyleHorizontal,
  HatchStyleVertical,
  HatchStyleForwardDiagonal,
  HatchStyleBackwardDiagonal,
  HatchStyleCross,
  HatchStyleDiagonalCross,
  HatchStyle05Percent,
  HatchStyle10Percent,
  HatchStyle20Percent,
  HatchStyle25Percent,
  HatchStyle30Percent,
  HatchStyle40Percent,
  HatchStyle50Percent,
  HatchStyle60Percent,
  HatchStyle70Percent,
  HatchStyle75Percent,
  HatchStyle80Percent,
  HatchStyle90Percent,
  HatchStyleLightDownwardDiagonal,
  HatchStyleLightUpwardDiagonal,
  HatchStyleDarkDownwardDiagonal,
  HatchStyleDarkUpwardDiagonal,
  HatchStyleWideDownwardDiagonal,
  HatchStyleWideUpwardDiagonal,
  HatchStyleLightVertical,
  HatchStyleLightHorizontal,
  HatchStyleNarrowVertical,
  HatchStyleNarrowHorizontal,
  HatchStyleDarkVertical,
  HatchStyleDarkHorizontal,
  HatchStyleDashedDownwardDiagonal,
  HatchStyleDashedUpwardDiagonal,
  HatchStyleDashedHorizontal,
  HatchStyleDashedVertical,
  HatchStyleSmallConfetti,
  HatchStyleLargeConfetti,
  HatchStyleZigZag,
  HatchStyleWave,
  HatchStyleDiagonalBrick,
  HatchStyleHorizontalBrick,
  HatchStyleWeave,
  HatchStylePlaid,
  HatchStyleDivot,
  HatchStyleDottedGrid,
  HatchStyleDottedDiamond,
  HatchStyleShingle,
  HatchStyleTrellis,
  HatchStyleSphere,
  HatchStyleSmallGrid,
  HatchStyleSmallCheckerBoard,
  HatchStyleLargeCheckerBoard,
  HatchStyleOutlinedDiamond,
  HatchStyleSolidDiamond,
  // Not a pattern: they run from 0 to 52, so this value equals their number.
  HatchStyleTotal,
};
// Stops the build when a pattern is added or dropped; swapping two would still pass.
static_assert(HatchStyleTotal == 53);
