/*
 * Collects the shapes of a presentation export on a slide and drives the export's passes. Drawing
 * code hands PresentationShape a function that builds one shape; depending on the pass in
 * DrawPass, the shape is only counted or really built. Splines are added directly as polylines
 * from their samples. Each shape built through these two functions moves the shared progress bar
 * on by one, if there is one.
 */
#include "document/drawing/presentation_slide.h"

#include "framework/progress_bar_step.h"
#include "framework/progress_gauge.h"
#include "framework/shared_records.h"
#include "render/shapes2d/shape_canvas.h"
#include "render/spline/poly_spline.h"

TProgressGauge* PresentationProgressBar = nullptr;
float PresentationPointsPerUnit = 0.28346456692913385f / 10;

namespace {

void StepProgress()
{
  if (PresentationProgressBar)
    ProgressBarStep(PresentationProgressBar, PresentationProgressBar->Position() + 1);
}

}  // namespace

TSlideEntry& TPresentationSlide::AddLine(float x1, float y1, float x2, float y2)
{
  TSlideEntry& e = Shapes.emplace_back(TSlideShape::skLine);
  e.shape.Points = {MakeFloatPoint(x1, y1), MakeFloatPoint(x2, y2)};
  return e;
}

TSlideEntry& TPresentationSlide::AddShape(int32_t type, float left, float top, float width, float height)
{
  // Preset figures share the kind skFreeForm with polylines; a nonzero autoShapeType tells them
  // apart.
  TSlideEntry& e = Shapes.emplace_back(TSlideShape::skFreeForm);
  e.autoShapeType = type;
  e.left = left;
  e.top = top;
  e.width = width;
  e.height = height;
  return e;
}

TSlideEntry& TPresentationSlide::AddPolyline(const std::vector<TFloatPoint>& points)
{
  TSlideEntry& e = Shapes.emplace_back(TSlideShape::skFreeForm);
  e.shape.Points = points;
  return e;
}

TSlideEntry& TPresentationSlide::AddTextbox(int32_t, float left, float top, float width, float height)
{
  TSlideEntry& e = Shapes.emplace_back(TSlideShape::skTextBox);
  e.left = left;
  e.top = top;
  e.width = width;
  e.height = height;
  return e;
}

void PresentationShape(const std::function<void(TPresentationSlide&)>& create)
{
  if (!DrawPass.PresentationSlide)
    return;
  if (DrawPass.PassMode == 0) {
    ++DrawPass.ShapeCount;
  } else if (DrawPass.PassMode == 1) {
    // The step comes after create, so a shape whose creation throws isn't counted as progress.
    create(*DrawPass.PresentationSlide);
    StepProgress();
  }
}

void DrawPPT(const TPolySpline& spline)
{
  if (!DrawPass.PresentationSlide)
    return;
  T1DIntegerArray noSegments;
  const TSplinePoints samples = spline.SplinePointsCombi(2 * SplineStepBase, noSegments);
  if (samples.size() < 2)
    return;
  const double f = double(CanvasUnitScale) * PresentationPointsPerUnit;
  std::vector<TFloatPoint> points;
  for (const TSplinePoint& s : samples)
    points.push_back(MakeFloatPoint(s.x * f, s.y * f));
  // Repeating the first point closes the curve, as the polyline itself is open: samples A, B, C
  // become A, B, C, A.
  if (spline.closed)
    points.push_back(points.front());
  PPTApplyLineStyle(DrawPass.PresentationSlide->AddPolyline(points).shape, spline.grInfo);
  StepProgress();
}
