/*
 * Gathers the figures of a presentation export as entries in the slide's list and fills that list
 * from 2D drawing calls and from splines. Callers get a reference to the new entry and set its
 * formats and remaining fields afterwards. PresentationShape and DrawPPT read the slide from the
 * shared DrawPass and do nothing while it is null. Both step the progress bar last, so a stop
 * raised there leaves the shape just made on the slide.
 */
#include "document/elements/presentation_slide.h"

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "framework/shared_records.h"
#include "render/shapes2d/shape_canvas.h"
#include "render/spline/poly_spline.h"

TProgressGauge* PresentationProgressBar = nullptr;
// A length of 1000 units gives about 28.35 points.
float PresentationPointsPerUnit = 0.28346456692913385f / 10;

namespace {

// A refused step becomes an exception, which leaves the drawing code from any depth. Without a bar
// nothing is stepped, so no stop can be raised here.
void StepProgress()
{
  if (PresentationProgressBar &&
      !LongProcessStep(PresentationProgressBar, PresentationProgressBar->Position() + 1))
    throw EPresentationStopped();
}

}  // namespace

TSlideEntry& TPresentationSlide::AddLine(float x1, float y1, float x2, float y2)
{
  TSlideEntry& e = Shapes.emplace_back(TSlideShape::skLine);
  e.shape.Points = {MakeFloatPoint(x1, y1), MakeFloatPoint(x2, y2)};
  return e;
}

// The entry has the same kind as a polyline; a non-zero autoShapeType and the box tell it apart.
TSlideEntry& TPresentationSlide::AddShape(int32_t type, float left, float top, float width,
                                          float height)
{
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

// Points and nodes start with one item each and AddNodes extends both, so nodes_[i] always
// describes points_[i].
TFreeformBuilder::TFreeformBuilder(TPresentationSlide& slide, int32_t editingType, float x, float y)
    : slide_(slide), points_{MakeFloatPoint(x, y)}, nodes_{{msoSegmentLine, editingType}}
{}

void TFreeformBuilder::AddNodes(int32_t segmentType, int32_t editingType, float x, float y)
{
  points_.push_back(MakeFloatPoint(x, y));
  nodes_.push_back({segmentType, editingType});
}

// Copies the points and nodes, so the builder keeps its own and a second call would add a second
// entry.
TSlideEntry& TFreeformBuilder::ConvertToShape()
{
  TSlideEntry& e = slide_.AddPolyline(points_);
  e.nodes = nodes_;
  return e;
}

// The builder holds a reference to this slide, which must outlive it.
TFreeformBuilder TPresentationSlide::BuildFreeform(int32_t editingType, float x, float y)
{
  return TFreeformBuilder(*this, editingType, x, y);
}

TSlideEntry& TPresentationSlide::AddTextbox(int32_t, float left, float top, float width,
                                            float height)
{
  TSlideEntry& e = Shapes.emplace_back(TSlideShape::skTextBox);
  e.left = left;
  e.top = top;
  e.width = width;
  e.height = height;
  return e;
}

TSlideEntry& TPresentationSlide::AddPicture(std::string png, float left, float top, float width,
                                            float height, float rotation)
{
  TSlideEntry& e = Shapes.emplace_back(TSlideShape::skFreeForm);
  e.shape.Fill.reset();
  e.shape.Line.Visible = false;
  e.picture = std::move(png);
  e.left = left;
  e.top = top;
  e.width = width;
  e.height = height;
  e.rotation = rotation;
  return e;
}

// Both passes have to reach this call equally often for the count to match the steps. Any PassMode
// other than 0 and 1 does nothing.
void PresentationShape(const std::function<void(TPresentationSlide&)>& create)
{
  if (!DrawPass.PresentationSlide) return;
  if (DrawPass.PassMode == 0) {
    ++DrawPass.ShapeCount;
  } else if (DrawPass.PassMode == 1) {
    create(*DrawPass.PresentationSlide);
    StepProgress();
  }
}

void DrawPPT(const TPolySpline& spline)
{
  if (!DrawPass.PresentationSlide) return;
  T1DIntegerArray noSegments;
  const TSplinePoints samples = spline.SplinePointsCombi(-4, noSegments);
  if (samples.size() < 2) {
    // Counted as a shape all the same: the bar still reaches its end.
    StepProgress();
    return;
  }
  const double f = double(CanvasUnitScale) * PresentationPointsPerUnit;
  const auto X = [&](const TSplinePoint& s) { return float(s.x * f); };
  const auto Y = [&](const TSplinePoint& s) { return float(s.y * f); };
  const TSplinePoint& first = samples.front();
  TFreeformBuilder builder = DrawPass.PresentationSlide->BuildFreeform(
      first.isSpline ? msoEditingAuto : msoEditingCorner, X(first), Y(first));
  for (size_t i = 1; i < samples.size(); ++i) {
    const TSplinePoint& next = i + 1 < samples.size() ? samples[i + 1] : samples[i];
    // With spline flags yes, yes, no, yes, yes the segments ending at samples 1, 2 and 3 are
    // lines, since each has the straight sample as itself or a neighbour; only the one ending at
    // sample 4 is a curve.
    const bool curve = samples[i - 1].isSpline && samples[i].isSpline && next.isSpline;
    builder.AddNodes(curve ? msoSegmentCurve : msoSegmentLine, msoEditingAuto, X(samples[i]),
                     Y(samples[i]));
  }
  const TSplinePoint& last = samples.back();
  // Compared exactly and before scaling; a figure already back at its start gets no closing
  // segment of zero length.
  const bool endsAtStart = last.x == first.x && last.y == first.y;
  if (spline.closed && !endsAtStart)
    builder.AddNodes(msoSegmentLine, msoEditingAuto, X(first), Y(first));
  PPTApplyLineStyle(builder.ConvertToShape().shape, spline.grInfo);
  StepProgress();
}
