#pragma once

#include <cstdint>

#include "framework/graphics/graphic_info.h"
#include "framework/vector_types.h"
#include "render/primitives/point_markers.h"

// Settings of the "View" section for tracing markers in 3D views: area handles (fill
// colour 0x00BBGGRR, size, shape) and how point markers are drawn (flat, in front of
// everything, half transparent).
extern uint32_t MarkerHandleFill;
extern double MarkerHandleSize;
extern TOGLMarkerType MarkerHandleShape;
extern bool Marker3DFlat;
extern bool Marker3DInFront;
extern bool Marker3DTransparent;

// A tracing's point marker in the current OpenGL view under the settings above: half
// transparent (blended, back faces culled unless flat) and moved to the front of the
// scene along the line of sight when those settings are on.
void DrawTracingMarker3D(vectord3 at, float size, TOGLMarkerType shape, TGraphicInfo& info);
