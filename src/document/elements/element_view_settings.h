#pragma once

#include <cstdint>

#include "render/primitives/point_markers.h"

// Settings of the "View" section for the vertex markers of curves: shape, fill and
// outline colours (0x00BBGGRR) and the size.
extern TOGLMarkerType MarkerCurveShape;
extern uint32_t MarkerCurveFill;
extern uint32_t MarkerCurveLine;
extern double MarkerCurveSize;
// Settings of the "View" section for area handles: shape, outline and fill colours
// (0x00BBGGRR) and the base size.
extern TOGLMarkerType MarkerHandleShape;
extern uint32_t MarkerHandleLine;
extern uint32_t MarkerHandleFill;
extern double MarkerHandleSize;
// The 2D display's switch "Curve Icons in 2D": curves offer their move, turn, scale and
// step handles. On at start, not stored.
extern bool CurveIconsIn2D;
// The zoom extent of the setting "Default3DView" (section "3D View"), in coordinate
// units; landmarks size their 3D direction arrows from it.
extern float Default3DViewScale;
// "Handle Names" (section "View"): areas write their names beside their handles.
extern bool AreaHandleNames;
// "Font Transparent" (section "View"): 2D texts are written without a background.
extern bool FontTransparent;
// "Font Outline" and "Font Outline Color" (section "View"): 2D value texts are first
// written in the outline colour (0x00BBGGRR) at the four diagonal neighbours. The keys of
// the same names in "3D View" are the 3D font's (render/opengl_font.h).
extern bool FontOutline2D;
extern uint32_t FontOutlineColor2D;
