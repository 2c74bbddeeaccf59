/*
 * Defines the display settings with their start values; with colours as 0x00BBGGRR, the curve
 * marker fill 0xFF0000 is blue and the handle fill 0x00FFFF is yellow.
 */
#include "document/elements/element_view_settings.h"

TOGLMarkerType MarkerCurveShape = oglmCircle;
uint32_t MarkerCurveFill = 0xFF0000;
uint32_t MarkerCurveLine = 0x008000;
double MarkerCurveSize = 3.0;
TOGLMarkerType MarkerHandleShape = oglmDiamond;
uint32_t MarkerHandleLine = 0x0000FF;
uint32_t MarkerHandleFill = 0x00FFFF;
double MarkerHandleSize = 3.0;
bool CurveIconsIn2D = true;
float Default3DViewScale = 1000.0f;
bool AreaHandleNames = true;
bool FontTransparent = true;
bool FontOutline2D = true;
uint32_t FontOutlineColor2D = 0xFFFFFF;
