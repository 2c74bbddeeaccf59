#pragma once
// Pieces shared by the renderers of template drawings: the points of references, the
// canvas pen and brush of a drawing style, the 3D fill and the coordinate conversions.

#include <memory>
#include <vector>

#include "framework/graphics/graphic_info.h"
#include "framework/vector_types.h"
#include "platform/drawing_pen.h"
#include "platform/drawing_types.h"

class TGPBrush;
class TXRayElement;
class TXRPoint;

// The reference as a point when it is set, a point and valid; null otherwise.
TXRPoint* ValidPointRef(const TXRayElement* ref);

// The canvas pen: width in pixels (penUnits 1) kept at every zoom, otherwise the width as
// given; the dash style, and the custom pattern for DashStyleCustom; round joins on request.
TGPPen DrawingPen(const TGraphicInfo& info, bool roundJoins = false);
// The canvas brush when info is filled: solid or hatch by brushType; null otherwise.
std::unique_ptr<TGPBrush> DrawingBrush(const TGraphicInfo& info);

// Fills the outline as one triangle fan in the brush colour (solid, or hatched for
// brushType 1); the current OpenGL colour is restored afterwards, also on failure.
void FillOutline3D(const TV3Array& outline, const TGraphicInfo& info);

// Logical canvas coordinates of a tracing point.
TGPPointF LogicalPoint(double x, double y);
// Presentation points of a tracing coordinate.
double SlideCoord(double v);
TFloatPoint SlidePoint(double x, double y);
