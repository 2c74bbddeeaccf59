#pragma once
// Moving, rotating, scaling and transforming lists of points, their bounding box,
// and the Delaunay triangulation of landmarks for image morphing.
//
// The list routines skip points that do not read valid; their lists hold points
// only, no null entries.

#include <array>
#include <memory>
#include <vector>

#include "framework/shared_records.h"
#include "framework/vector_types.h"

class TXRPoint;

// One triangle of a triangulation. endPoints are left null by the triangulation
// and filled by the morphing code with the matching target points.
struct TDelTriangle {
  std::array<TXRPoint*, 3> points{};
  std::array<TXRPoint*, 3> endPoints{};
};

// Box of the valid points of list1 and then list2 (either may be null); all zeros
// when list1 is null or no point is valid. enlarge widens each side by 10 % of the
// extent on its axis.
TRect3D PointsBoundingBox3D(const std::vector<TXRPoint*>* list1,
                            const std::vector<TXRPoint*>* list2, bool enlarge);
// (x, y, z, 1) as a row vector times M, each result rounded to Single; divided by w
// (in Single) when w is neither 1 nor 0.
vector3 MatrixTransformToSingle(double x, double y, double z, const TMatrix4d& M);
// The same in place.
void MatrixTransformCoordsS(float& x, float& y, float& z, const TMatrix4d& M);
// Turns the valid points by angle radians about (cx, cy) in the x-y plane; an angle
// of exactly 0 leaves them untouched.
void RotatePointList2D(const std::vector<TXRPoint*>& list, double angle, double cx, double cy);
void TranslatePointList2D(const std::vector<TXRPoint*>& list, double dx, double dy);
void ScalePointList2D(const std::vector<TXRPoint*>& list, double factor, double cx, double cy);
// True when D lies strictly inside the circle through A, B and C (x and y only,
// exact sign); also True when any point is invalid or A, B, C are collinear.
bool PointInCircumcircle(TXRPoint* A, TXRPoint* B, TXRPoint* C, TXRPoint* D);
// Delaunay triangles of the usable points: null entries, repeats of the same object,
// invalid points and points with the x and y of an earlier one (whatever its z) are
// left out. Corners run counter-clockwise with y up. Co-circular points get one
// triangulation without overlaps; collinear points give none.
std::vector<std::unique_ptr<TDelTriangle>> DelaunayTriangulate(const std::vector<TXRPoint*>& list);
