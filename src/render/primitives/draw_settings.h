#pragma once
// Program-wide values the drawing primitives read: the light settings of the 3D
// view and their defaults, the light directions, the shadow settings and the last
// shadow map, the 3D zoom, the printer box, the scene scale, the main view's
// camera, highlighted manipulator part and label font, and the dash patterns of pens.

#include <array>
#include <cstdint>

#include "framework/graphics/colour_conversions.h"
#include "framework/vector_types.h"
#include "render/gl_names.h"

class TOpenGlCamera;
class TOpenGLFont3D;

// Lights of the 3D view (section "3D View"): intensities in percent 0..100,
// angles in degrees.
struct TLightSettings {
  int32_t lightIntensity = 90;  // "Light Intensity"
  int32_t fillLightIntensity = 15;  // "Fill Light Intensity"
  int32_t skylightIntensity = 25;  // "Skylight Intensity"
  int32_t groundlightIntensity = 25;  // "Groundlight Intensity"
  float lightHorizontalAngle = 190;  // "Light Horizontal Angle"
  float lightVerticalAngle = 15;  // "Light Vertical Angle"
  float fillLightHorizontalAngle = 135;
  float fillLightVerticalAngle = -20;
  bool operator==(const TLightSettings&) const = default;
};

extern TLightSettings LightSettings;
extern TLightSettings DefaultLightSettings;
// "Specular": highlights of the lit programs.
extern bool SpecularLight;

// Sets SpecularLight off for a scope, however it ends.
class TSpecularOff {
public:
  TSpecularOff() : saved_(SpecularLight) { SpecularLight = false; }
  ~TSpecularOff() { SpecularLight = saved_; }
  TSpecularOff(const TSpecularOff&) = delete;
  TSpecularOff& operator=(const TSpecularOff&) = delete;

private:
  bool saved_;
};
// Directions of the key and fill lights (x, y, z, 1), set by the 3D scene pass.
extern vector4 KeyLightVector;
extern vector4 FillLightVector;

// Shadows of the 3D view (section "General"). shadowMethod: 0 "Basic", 1
// "Interpolate Linear", 2 "Percentage Closer Filtering (PCF)", 4 variance.
struct TShadowSettings {
  bool showShadows = true;  // "ShowShadows"
  int32_t shadowMethod = 0;  // "ShadowMethod"
  int32_t shadowMapSize = 1024;  // "ShadowMapSize", 512..4096 pixels
  int32_t shadowPCFfilterSize = 2;  // "ShadowPCFfilterSize", 1..5
};
extern TShadowSettings ShadowSettings;
// The shadow map of the last scene pass (empty: none), made once by the 3D view's
// set-up, whether that pass made one (the lit programs read shadows only then) and its
// light view times light projection (identity when the pass made none).
extern TGLTexture ShadowMapTexture;
extern bool ShadowMapMade;
extern TMatrix4f ShadowMatrix;
// World units the 3D view spans; sizes that stay fixed on screen scale with it.
extern double Zoom3D;

// "Draw Printer Box", "Printer Box Size" and "Printer Box Origin" (millimetres).
struct TPrinterBoxSettings {
  bool drawPrinterBox = false;
  vectord3 size{120, 150, 200};
  vectord3 origin{0, 0, 0};
};
extern TPrinterBoxSettings PrinterBoxSettings;
extern TColor PrinterBoxColor;

// Scene units per millimetre (10).
extern int32_t SceneUnitsPerMM;
// The main 3D view's camera (null before it exists), the picking identifier
// under its mouse, and its label font (null before it exists).
extern TOpenGlCamera* MainCamera;
extern int32_t ActiveGizmoPart;
extern TOpenGLFont3D* LabelFont3D;

// 16-bit dash patterns of the solid, dash, dot, dash-dot and dash-dot-dot pens.
extern const std::array<uint16_t, 5> DashStylePatterns;
// Corner tables of the flat square and triangle markers.
extern const std::array<vector3, 4> MarkerSquareCorners;
extern const std::array<vector3, 3> MarkerTriangleCorners;

// Sets every value above to its start value.
void InitDrawSettings();

// Puts DefaultLightSettings in place of LightSettings for a scope.
class TDefaultLightScope {
public:
  TDefaultLightScope() : saved_(LightSettings) { LightSettings = DefaultLightSettings; }
  ~TDefaultLightScope() { LightSettings = saved_; }
  TDefaultLightScope(const TDefaultLightScope&) = delete;
  TDefaultLightScope& operator=(const TDefaultLightScope&) = delete;

private:
  TLightSettings saved_;
};
