#pragma once
// Points found on a traced outline - a curve or a drawing - between two landmarks:
// centres, walks, curvature extremes, decimation, extremes along a direction and the
// crossing of a ray.
//
// The outline's points come from CurvePointsOfElement (without separators); every
// function answers false when that fails (an untraced curve, a drawing on a shape
// model, no points). Start, end and direction points are optional: an absent or
// invalid one takes the default stated. A start or end point selects the outline
// vertex nearest to it. Unless stated otherwise, the stretch from the start vertex to
// the end vertex steps one vertex at a time forward, or backward with reverse, wrapping
// past either end of the outline (also on open outlines). Angles are in tenths of a
// degree, turning about the z axis. Outputs are undefined when the answer is false.

class TXRayElement;
class TXRPoint;

// Centre of the 3D bounding box of the stretch (start default vertex 0, end default
// the last vertex).
bool CenterOfCurveSegment(TXRayElement* element, TXRPoint* start, TXRPoint* end, bool reverse,
                          double& x, double& y, double& z);

// The point reached by walking |value| along the outline from the start vertex (value
// in tenths of a percent of the path's length with relative). Start defaults to the
// first vertex, or the last with reverse; end to the last, or the first with reverse.
// An outline is closed when its first and last points are equal: then the walk wraps
// and a start equal to the end walks the whole loop; an open outline's walk stops at
// the end vertex and does not move when the start lies beyond the end. A distance
// beyond the path extrapolates along its last segment.
bool WalkAlongCurve(TXRayElement* element, TXRPoint* start, TXRPoint* end, double value,
                    bool reverse, bool relative, double& x, double& y, double& z);

// The interior vertex of the stretch with the largest turning angle above 0 (highest),
// or the smallest below pi; the first of equals. Vertices next to a zero-length
// segment are skipped. The stretch's first vertex when none qualifies. Defaults as
// CenterOfCurveSegment.
bool CurvatureExtremeOnCurve(TXRayElement* element, TXRPoint* start, TXRPoint* end, bool reverse,
                             bool highest, double& x, double& y, double& z);

// Point number k (1..n) of the stretch decimated to n points (n >= 3) by repeatedly
// dropping the interior point that spans the smallest triangle with its neighbours
// (the first of equals); the ends stay. A stretch of fewer than n points gives its
// point number round(k / n * its count) (half to even); false when that is 0. Start
// and end default as in WalkAlongCurve.
bool DecimatedCurvePoint(TXRayElement* element, TXRPoint* start, TXRPoint* end, int k, int n,
                         bool reverse, double& x, double& y, double& z);

// Unit direction from dirA to dirB (or along +x when either is not usable) turned by
// angle about the z axis, in single precision. False when it has no length.
bool RotatedReferenceDirection(TXRPoint* dirA, TXRPoint* dirB, double angle, double& x, double& y,
                               double& z);

// What ExtremePointOnCurve looks for; absent points take their defaults.
struct TExtremeSearch {
  TXRPoint* start = nullptr;
  TXRPoint* end = nullptr;
  TXRPoint* dirA = nullptr;
  TXRPoint* dirB = nullptr;
  double angle = 0;
  bool reverse = false;
  bool global = false;
};
// The stretch vertex farthest along the direction of RotatedReferenceDirection(dirA,
// dirB, angle). The stretch runs from the start vertex (default the first) to the end
// vertex (default the last); reverse walks it backwards. global takes the largest
// projection (its first occurrence); otherwise the first peak: the walk stops where the
// projection first decreases.
bool ExtremePointOnCurve(TXRayElement* element, const TExtremeSearch& search, double& x, double& y,
                         double& z);
// As ExtremePointOnCurve along the outline's own principal axis: from the mean of all
// its points towards the foot of its first point on its best-fit line (turned by angle).
// False when the outline has fewer than three points for the axis.
bool SelfExtremePointOnCurve(TXRayElement* element, TXRPoint* start, TXRPoint* end, double angle,
                             bool reverse, bool global, double& x, double& y, double& z);

// The crossing of the outline nearest to P by the ray from P along dirB - dirA (+x when
// either is not usable or they nearly coincide) turned by angle in the x-y plane.
// Crossings behind P do not count; false when P is not usable or nothing is crossed.
bool CurveRayIntersection(TXRayElement* element, TXRPoint* P, TXRPoint* dirA, TXRPoint* dirB,
                          double angle, double& x, double& y, double& z);
