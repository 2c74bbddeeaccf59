#pragma once

#include <cstdint>

#include "render/shapes2d/my_shape.h"

// The measuring ruler: a line from origin to corner with open arrowheads of size device
// pixels at both ends and, with ticks, millimetre ticks (longer every 5 and 10 mm). With
// magnify the ticks are spread so that the ruler shows its length in millimetres cut to
// a multiple of 5, plus RulerMagnifyExtra.
class TRulerDoubleArrow : public TMyShape {
public:
  void Draw(const TShapeCanvas& canvas) override;

  int32_t size = 12;
  bool magnify = false;
  bool ticks = false;
};
