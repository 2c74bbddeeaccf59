#pragma once
// The renderers of the kinds of template drawings, called by TXRGraphic::Render with the
// drawing, the canvas (null for OpenGL), the prepared pen and brush, and the eye.

#include <vector>

#include "framework/graphics/graphic_info.h"
#include "framework/vector_types.h"

class TXRGraphic;
class TXRPoint;
struct TShapeCanvas;

// Runs of consecutive valid points (one run for gk_LineNoBreaks), the outer ends extended
// by aux1 as option1 says; runs under two points are dropped.
void RenderLines(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info,
                 const vector3& eye);
// Segments of the valid reference pairs (0, 1), (2, 3)..., each extended by aux1.
void RenderLinePairs(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info);
// The closed polygon of the valid references, filled first.
void RenderPolygon(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info,
                   const vector3& eye);
// An interpolating spline through the valid references.
void RenderSpline(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info,
                  const vector3& eye);
// A marker of the drawing's shape and size (aux1) on every valid point of pts.
void RenderMarkers(const TXRGraphic& g, const std::vector<TXRPoint*>& pts, TShapeCanvas* canvas,
                   const TGraphicInfo& info);
// Arc or pie kinds: from ray V-P2 to ray V-P0 about the vertex V, radius aux1 or the
// distance of the radius point; nothing unless every reference is valid.
void RenderArcOrPie(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info,
                    const vector3& eye);
// Circle sectors: per group of six slots (centre, start, end, two normal points, radius
// point) an arc, pie or chord by option1; a group with an invalid point it uses is skipped.
void RenderCircleSectors(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info,
                         const vector3& eye);
// Shape-model kinds: markers on the consensus of the first reference's shape model fitted
// onto its landmarks, or lines joining each fitted point to its valid landmark.
void RenderShapeModel(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info);
