#pragma once
// The marker of one 3D point: flat figures facing the viewer or lit solids,
// styled by a drawing pen or, without one, by a pen made from CurrentColor
// (fill in the colour, a dark outline at 0.4 of it, dashed one unit on, one off).

#include <cstdint>

#include "framework/graphics/graphic_info.h"

enum TOGLMarkerType : uint8_t {
  oglmCross,
  oglmSquare,
  oglmCircle,
  oglmDiamond,
  oglmTriangle,
  oglmInvTriangle,
  oglmDot,
  oglmImage,
  oglFlag,
  oglmNone,
};

// size: half width of square and cross, radius of circle and sphere, in scene
// units; 96-DPI pixels for the flag. Size 0 draws nothing. Leaves CurrentColor
// black after a flag and at the pen colour after a dot; line width 1 after a
// flag or solid outline; point size 1 and CurrentPointSize after a dot; face
// culling off after a solid. The model-view stack and the specular switch are
// restored also when a primitive fails.
void GLDrawMarker(float x, float y, float z, float size, TOGLMarkerType markerType,
                  const TGraphicInfo* pen);

// The pen used when none is given, from CurrentColor and the picking pass.
TGraphicInfo DefaultMarkerPen();
