#pragma once

#include <cstdint>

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
