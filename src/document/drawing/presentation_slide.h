#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "framework/presentation_style.h"
#include "render/draw_pass.h"

class TPolySpline;
class TProgressGauge;

// Preset figures of the presentation program's AddShape.
enum : int32_t { msoShapeRectangle = 1, msoShapeDiamond = 4, msoShapeIsoscelesTriangle = 7,
                 msoShapeOval = 9, msoShapeArc = 25, msoShapePie = 142, msoShapeChord = 161 };

// One shape created on the slide: its line, fill and text formats and, for lines and
// polylines, its points (shape.Points); for preset figures and text boxes the type and box.
// Coordinates in points.
struct TSlideEntry {
  explicit TSlideEntry(TSlideShape::TKind kind) : shape(kind) {}
  TSlideShape shape;
  int32_t autoShapeType = 0;  // preset figure of AddShape; 0 for other shapes
  float left = 0, top = 0, width = 0, height = 0;
  std::map<int32_t, double> adjustments;  // Adjustments items set, by 1-based index
  bool flippedVertically = false;
};

// The slide that receives the shapes of a presentation export, in creation order.
class TPresentationSlide {
public:
  TSlideEntry& AddLine(float x1, float y1, float x2, float y2);
  TSlideEntry& AddShape(int32_t type, float left, float top, float width, float height);
  // An open polyline of at least one point (freeform: line and fill formats).
  TSlideEntry& AddPolyline(const std::vector<TFloatPoint>& points);
  TSlideEntry& AddTextbox(int32_t orientation, float left, float top, float width, float height);

  std::deque<TSlideEntry> Shapes;  // a deque keeps references to earlier shapes valid
};

// Stepped once per shape created; may be null.
extern TProgressGauge* PresentationProgressBar;
// Presentation points per logical canvas unit: 0.28346456692913385 / 10 at start.
extern float PresentationPointsPerUnit;

// One shape of a 2D drawing in the export: without an export nothing; in the counting
// pass DrawPass.ShapeCount grows by one; in the creating pass create builds it on the
// slide and the progress bar is stepped once. Exceptions of create pass to the caller.
void PresentationShape(const std::function<void(TPresentationSlide&)>& create);

// Creates the spline's drawn curve (the samples its canvas drawing uses; a closed spline
// ends on its first sample) as a polyline, styles its line from its grInfo and steps the
// progress bar once. Nothing without a slide or with fewer than two samples.
void DrawPPT(const TPolySpline& spline);
