#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/graphics/presentation_style.h"
#include "render/draw_pass.h"

class TPolySpline;
class TProgressGauge;

// Preset figures of the presentation program's AddShape.
enum : int32_t {
  msoShapeRectangle = 1,
  msoShapeDiamond = 4,
  msoShapeIsoscelesTriangle = 7,
  msoShapeOval = 9,
  msoShapeArc = 25,
  msoShapePie = 142,
  msoShapeChord = 161
};

// Segment types and editing types of the nodes of a free-form built node by node.
enum : int32_t { msoSegmentLine = 0, msoSegmentCurve = 1 };
enum : int32_t { msoEditingAuto = 0, msoEditingCorner = 1 };

// One node of a free-form: how the segment that ends at it is drawn and how the node
// is edited. The first node starts the figure; no segment ends there (msoSegmentLine).
struct TSlideNode {
  int32_t segmentType = msoSegmentLine;
  int32_t editingType = msoEditingAuto;
};

// One shape created on the slide: its line, fill and text formats and, for lines and
// polylines, its points (shape.Points); for preset figures and text boxes the type and box.
// A free-form built node by node also keeps its nodes, one per point. Coordinates in points.
struct TSlideEntry {
  explicit TSlideEntry(TSlideShape::TKind kind) : shape(kind) {}
  TSlideShape shape;
  std::vector<TSlideNode> nodes;
  int32_t autoShapeType = 0;  // preset figure of AddShape; 0 for other shapes
  float left = 0, top = 0, width = 0, height = 0;
  std::map<int32_t, double> adjustments;  // Adjustments items set, by 1-based index
  bool flippedVertically = false;
  std::string picture;  // a pasted picture's PNG file; empty for every other shape
  float rotation = 0;  // degrees clockwise about the shape's centre
};

class TPresentationSlide;

// A free-form being drawn node by node from its first node; ConvertToShape puts it on
// the slide it was started on.
class TFreeformBuilder {
public:
  TFreeformBuilder(TPresentationSlide& slide, int32_t editingType, float x, float y);
  void AddNodes(int32_t segmentType, int32_t editingType, float x, float y);
  TSlideEntry& ConvertToShape();

private:
  TPresentationSlide& slide_;
  std::vector<TFloatPoint> points_;
  std::vector<TSlideNode> nodes_;
};

// The slide that receives the shapes of a presentation export, in creation order.
class TPresentationSlide {
public:
  TFreeformBuilder BuildFreeform(int32_t editingType, float x, float y);
  TSlideEntry& AddLine(float x1, float y1, float x2, float y2);
  TSlideEntry& AddShape(int32_t type, float left, float top, float width, float height);
  // An open polyline of at least one point (freeform: line and fill formats).
  TSlideEntry& AddPolyline(const std::vector<TFloatPoint>& points);
  TSlideEntry& AddTextbox(int32_t orientation, float left, float top, float width, float height);
  // A picture of the given box, turned by rotation degrees about the box's centre.
  TSlideEntry& AddPicture(std::string png, float left, float top, float width, float height,
                          float rotation);

  std::deque<TSlideEntry> Shapes;  // a deque keeps references to earlier shapes valid
};

// Raised by a shape's step when Stop of the running presentation export was asked.
class EPresentationStopped : public std::runtime_error {
public:
  EPresentationStopped() : std::runtime_error("The presentation export was stopped.") {}
};

// Stepped once per shape created, which lets the window's events through and raises
// EPresentationStopped once Stop was asked; may be null.
extern TProgressGauge* PresentationProgressBar;
// Presentation points per logical canvas unit: 0.28346456692913385 / 10 at start.
extern float PresentationPointsPerUnit;

// One shape of a 2D drawing in the export: without an export nothing; in the counting
// pass DrawPass.ShapeCount grows by one; in the creating pass create builds it on the
// slide and the progress bar is stepped once. Exceptions of create pass to the caller.
void PresentationShape(const std::function<void(TPresentationSlide&)>& create);

// Creates the spline as a free-form of its samples at four intervals a segment: a node
// runs a curve segment where it and both its neighbours are spline samples (the last
// sample counts as its own next), else a line; the figure starts with a corner node at a
// sample of a straight run and an automatic one otherwise. A closed spline that does not
// end at its first sample gets a line back to it. Styles the line from grInfo and steps
// the progress bar once. Nothing without a slide; with fewer than two samples no shape,
// but the bar is stepped all the same.
void DrawPPT(const TPolySpline& spline);
