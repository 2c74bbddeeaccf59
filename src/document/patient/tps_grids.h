#pragma once
// Deformation grids: regular grids of lines laid out around a reference shape and bent
// by the thin-plate spline that maps the reference's landmarks onto a record's.

#include <array>
#include <cstdint>
#include <vector>

#include "framework/graphics/colour_conversions.h"
#include "framework/vector_types.h"

// The settings of one grid, as the grids window edits them.
struct TTPSGridRec {
  bool visible = true;
  bool squareLines = true;
  int32_t numOfLinesX = 10;  // lines of constant first plane coordinate
  int32_t numOfLinesY = 10;  // lines of constant second plane coordinate
  int32_t numOfPoints = 2;  // intermediate points on each cell side
  double position = 0.5;  // plane place along the third axis, 0..1 of the shape's extent
  TColor color = 0x800000;
  int32_t thickness = 1;
  int32_t axis = 0;  // 0 X-Y, 1 X-Z, 2 Y-Z
  double deform = 0;
};

// The lines [firstLine, endLine) of one grid of arrayTPSGrids (its index gridIndex).
struct TTPSGridSpan {
  int32_t gridIndex = 0;
  int32_t firstLine = 0;
  int32_t endLine = 0;
  TColor color = 0;
  int32_t thickness = 1;
};

// All grids of a record: points as rows (x, y, z), each line as its first and last
// point (inclusive), each grid with lines as a span of lines.
struct TTPSGridGeometry {
  T2DRealArray points;
  std::vector<std::array<int32_t, 2>> lines;
  std::vector<TTPSGridSpan> grids;
};

// Lays out the visible grids around the box of the reference landmarks (rows x, y, z),
// enlarged by margin times the geometric mean of the plane's two extents, the lines
// centred on the box. Empty when the reference has no points; a grid whose plane has a
// zero extent gets no lines, the others keep theirs.
TTPSGridGeometry BuildTPSGrids(const std::vector<TTPSGridRec>& grids, const T2DRealArray& reference,
                               double margin);

// True when the reference points (rows x, y, z) spread along both x and y: a tracing draws
// no grid over a shape without width or height.
bool TPSReferenceSpansXAndY(const T2DRealArray& reference);
