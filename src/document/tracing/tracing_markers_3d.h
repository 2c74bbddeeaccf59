#pragma once

#include <cstdint>

#include "framework/graphic_info.h"
#include "framework/vector_types.h"
#include "render/primitives/point_markers.h"

// Settings of the "View" section for how point markers are drawn in 3D views: flat, in
// front of everything, half transparent.
extern bool Marker3DFlat;
extern bool Marker3DInFront;
extern bool Marker3DTransparent;

// A tracing's point marker in the current OpenGL view under the settings above: half
// transparent (blended, back faces culled unless flat) and moved to the front of the
// scene along the line of sight when those settings are on.
void DrawTracingMarker3D(vectord3 at, float size, TOGLMarkerType shape, TGraphicInfo& info);
