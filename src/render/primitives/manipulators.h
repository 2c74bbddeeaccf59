#pragma once
// On-screen manipulators of the 3D views, drawn at the model-view origin with
// the default light settings: every part carries its picking identifier, and
// the part whose identifier equals active is highlighted. The light settings,
// sphere level, ShadingMode and matrix stacks are restored, also on failure;
// CurrentColor stays at the last part's colour and blending is left off.

#include <cstdint>

#include "framework/shared_records.h"

// Axis lines and arrowheads (ids 1-3), plane handles (4-6), screen handles
// (7), rings (8-10), centre sphere (11) and screen ring (12) at size S.
void GLDrawTransformGizmo(float dx, float dy, float dz, float S, int32_t active);
// Rings (13-15), two diamonds (7) and a centre sphere (16).
void GLDrawRotationGizmo(float size, int32_t active);
// A white sphere never hidden by other geometry; leaves depth test less-or-equal.
void GLDrawSphereOnTop(float x, float y, float z, float r);
// Dashed grid lines spacing apart over -2500..2500 in plane 0 (x-y), 1 (x-z)
// or any other (y-z). Raises std::out_of_range for a spacing that gives no
// finite line count.
void GLDrawPlaneGrid(float spacing, const tagRGBTRIPLE& colour, int32_t plane);
// The grid's line vertices (4 per index from -n to n).
TV3Array PlaneGridVertices(float spacing, int32_t plane);
// Style 0 fills the view with colour1; style 1 blends colour2 and colour3 by
// gradientStyle 0..7; anything else fills black.
void GLDrawBackground(int32_t style, int32_t gradientStyle, const tagRGBTRIPLE& colour1,
                      const tagRGBTRIPLE& colour2, const tagRGBTRIPLE& colour3);
