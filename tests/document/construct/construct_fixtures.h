#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/traced/dig_snake.h"

// Rows of numbers of a reference file in tests/data/document/construct (lines starting
// with '#' skipped).
std::vector<std::vector<double>> ReadReferenceRows(const std::string& name);

// Owns the stand-alone points of a test and hands out raw pointers to them.
class TPointPool {
public:
  TXRPoint* Pt(double x, double y, double z = 0);
  // A point whose coordinates are set but which reads invalid.
  TXRPoint* Invalid(double x = 0, double y = 0);
  TXRPoint* Pt(const std::vector<double>& row, size_t first);

private:
  std::vector<std::unique_ptr<TXRPoint>> points_;
};

// Owns the drawings and curves of a test, and the points they reference.
class TOutlines {
public:
  // A drawing of that kind through new points at the coordinates; the points at the
  // positions listed in `skip` read invalid.
  TXRGraphic* Drawing(TGraphicKind kind, const std::vector<vectord3>& coords,
                      const std::vector<size_t>& skip = {});
  // A traced curve (isDirty set) through the vertices.
  TDigSnake* Curve(const std::vector<vectord3>& coords, bool closed = false);
  // A drawing of kind gk_SnakeCurve over the curves.
  TXRGraphic* CurveDrawing(const std::vector<TDigSnake*>& curves);

  TPointPool points;

private:
  std::vector<std::unique_ptr<TXRayElement>> elements_;
};
