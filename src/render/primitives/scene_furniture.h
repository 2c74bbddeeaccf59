#pragma once
// Pieces of the main 3D scene drawn with the primitives: the build volume of a
// 3D printer with a 10 mm floor grid, the squares of the axis planes, the
// orientation indicator (a small house with X, Y and Z arrows whose faces are
// picked by identifiers 90 to 95) and the blur pass of the shadow map.

#include <cstdint>

#include "framework/graphics/colour_conversions.h"
#include "framework/vector_types.h"

// Reads PrinterBoxSettings, PrinterBoxColor and SceneUnitsPerMM.
void GLDrawPrinterBox();
// The floor grid's line vertices (scene units).
TV3Array PrinterBoxGridVertices();
// A filled square of half size through the origin: axis 0 the plane x = 0,
// 1 the plane y = 0, any other the plane z = 0. Picking identifier 0.
void GLDrawAxisPlaneSquare(int32_t axis, double halfSize, TColor colour);
// The indicator at the model-view origin; arrows and letters (LabelFont3D)
// only outside the picking pass and for a non-zero view direction. The face
// whose identifier equals highlight is drawn grey.
void GLDrawOrientationAxes(const vector3& viewDirection, int32_t highlight);
// Renders source through the program (an entry of ShaderProgramTable) into
// target, re-created as a width x height two-channel float texture. Restores
// the frame buffer, program and depth function; the viewport stays at the
// target size. An incomplete frame buffer posts "Error" to the console.
// Raises std::out_of_range for a program index above 17.
void GLBlurTexturePass(uint32_t unused, uint32_t source, uint32_t target, int32_t width,
                       int32_t height, int32_t program);
