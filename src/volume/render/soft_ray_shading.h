#pragma once
// Gradients, lighting, compositing and pixel output shared by the software
// transfer-function and isosurface modes.

#include "volume/render/soft_ray.h"

struct TSoftLighting {
  vec3f invPix{1, 1, 1};  // 1 / voxel size per axis
  float specExp = 0;
  vec3f L{0, 0, 1}, V{0, 0, 1}, H{0, 0, 1};  // light, view and half-way directions in voxel axes
  float lightIntensity = 0, skylightIntensity = 0;
};

// The accumulation of one ray, front to back.
struct TRayColor {
  float r = 0, g = 0, b = 0, w = 0;
};

TSoftLighting PrepareLighting(const TRawVolume& v);
// Gradient at q by central differences at the eight corners of its cell, blended
// trilinearly; windowed: of the windowed bytes, else of the raw values.
vec3f CellGradient(const TRawVolume& v, const vec3f& q, bool windowed);
// The unit normal of a gradient, scaled by the voxel size.
vec3f UnitNormal(const TSoftLighting& l, const vec3f& g);
// Lights a linear colour (bytes 0..255) with the normal and composites it with alpha a.
// flat: no ambient and no diffuse light (a sample of gradient class 0).
void ShadeAndComposite(const TSoftLighting& l, const vec3f& n, const std::array<uint8_t, 3>& linear,
                       float a, bool flat, TRayColor& c);
// Composites an unlit colour (channels 0..1).
void Composite(float r, float g, float b, float a, TRayColor& c);
// Writes the ray's pixel (encoded when the program does the gamma).
void WriteShadedPixel(TRawVolume& v, const TRayCast& r, const TRayColor& c);
