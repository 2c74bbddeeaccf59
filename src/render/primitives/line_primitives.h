#pragma once
// Line primitives of the 3D views in CurrentColor: box outlines, arrows with a
// head facing the viewer, and wide, round-capped, dashed polylines drawn with
// the pen of a drawing. eye is the viewing direction in model space ((0, 0, 1)
// when the model-view has no rotation).

#include <array>
#include <cstdint>

#include "framework/graphics/graphic_info.h"
#include "framework/vector_types.h"

// The 12 edges of the box centre +- half extents; recorded while vdRecording.
// Leaves no program current and face culling off.
void GLDrawWireBox(float x, float y, float z, float sx, float sy, float sz);
// Segment p1-p2 and, for headSize != 0, a swept-back head 1.0 * headSize long
// and 0.8 * headSize wide: its tip on p2, or (centredHead) its notch on p2.
// Equal points draw nothing.
void GLDrawArrowLine3D(float x1, float y1, float z1, float x2, float y2, float z2, float headSize,
                       const vector3& eye, bool centredHead);
// penWidth scene units wide (penUnits 1: penWidth / SceneUnitsPerMM pixels at
// any zoom); the dash pattern of penDashStyle (or penDashPattern for the
// custom style), one bit covering penDashFactor * width, continuous across
// vertices. Fewer than two points draw nothing.
void GLDrawStyledPolyline(const TV3Array& points, const TGraphicInfo& pen, const vector3& eye,
                          bool closed);

// The stipple of a pattern: 16 on/off values from the highest set bit down,
// and the number of bits used (2 with all off for an empty pattern).
void StipplePattern(uint16_t pattern, std::array<float, 16>& bits, int32_t& length);
