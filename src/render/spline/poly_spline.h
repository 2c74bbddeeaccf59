#pragma once

#include <cstdint>
#include <vector>

#include "framework/vector_types.h"
#include "render/shapes2d/my_shape.h"

// End conditions of an interpolating spline: natural (zero curvature) ends, ends along
// the first and last chords, or a closed curve whose last vertex is the first node again.
enum TCubicSplineEndCondition : uint8_t { cbec_relax, cbec_clamped, cbec_cyclic };

// A control point of a spline. object identifies the point the coordinates were taken
// from: the same non-null object twice in a row switches between spline and straight
// runs in SplinePointsCombi.
struct TSplineVertex {
  double x = 0, y = 0, z = 0;
  const void* object = nullptr;
};

// A sample of a curve. The neighbours of a sample are the adjacent list entries
// (preIdx -1, postIdx 1), except that a run's first sample has preIdx 0 and its last
// postIdx 0. isSpline: a sample of a spline run, else of a straight run.
struct TSplinePoint {
  double x = 0, y = 0, z = 0;
  int32_t preIdx = -1;
  int32_t postIdx = 1;
  bool isSpline = true;
};
using TSplinePoints = std::vector<TSplinePoint>;

// Sampling step base of the spline drawings; other sampling reads it too.
inline constexpr int32_t SplineStepBase = 2;
// Zoom of the 2D display in per mille, kept by the display; 1000 at start. Pens whose
// width is in screen units keep that width at every zoom.
extern int32_t DisplayZoomPermille;
// Sampling step of every spline sampling of tracing curves and drawings.
inline constexpr int32_t SplineStep = 2;

// A shape drawn through a list of control points.
class TPolyShape : public TMyShape {
public:
  std::vector<TSplineVertex> vertices;
};

// An interpolating cubic spline in chord-length parameter through 3D vertices.
//
// step: -m divides every segment into m equal parameter intervals; a positive step is
// the sampling distance along the chord parameter (h/4 for a chord h shorter than four
// steps, at most 1001 samples a segment); 0 gives the vertices alone.
// segmentAr: when passed non-empty it is resized to the number of segments and entry i
// receives the index of the sample starting segment i; an empty array stays empty.
// Degenerate input (fewer than two distinct consecutive vertices, fewer than three
// for a cyclic spline, a singular system) gives an empty list.
class TPolySpline : public TPolyShape {
public:
  TSplinePoints SplinePointsSub3D(const std::vector<TSplineVertex>& vertexList, int32_t step,
                                  T1DIntegerArray& segmentAr) const;
  // The spline through vertices.
  TSplinePoints SplinePoints(int32_t step, T1DIntegerArray& segmentAr) const;
  // Spline and straight runs over vertices, switched by a vertex object listed twice in
  // a row. segmentAr ends up describing the last spline run, indexed within that run.
  TSplinePoints SplinePointsCombi(int32_t step, T1DIntegerArray& segmentAr) const;

  // Draws the curve (SplinePointsCombi at step 2 x SplineStepBase) on the canvas with
  // grInfo (penUnits 1: a width in screen pixels at every zoom); closed joins the last
  // sample to the first.
  void Draw(const TShapeCanvas& canvas) override;
  // Draws the curve in the current OpenGL view when canvas has no graphics.
  void Draw(const TShapeCanvas& canvas, const vector3& eye) override;

  TCubicSplineEndCondition endConditions = cbec_relax;
  bool closed = false;
};
