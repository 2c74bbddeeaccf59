/*
 * Computes centroids and fits lines and planes to the points of an outline or a list. Both fits
 * take the mean from ArrayCentroid3D and the directions from PrincipalAxes: one axis for a line,
 * two for a plane. The element versions only fetch points and then join the path of the list
 * versions, LineFoot for lines and BestFitPlaneOfPoints for planes.
 */
#include "document/construct/fitted_axes.h"

#include "document/construct/curve_points.h"
#include "document/construct/point_constructions.h"
#include "document/construct/point_sets.h"
#include "document/elements/xray_point.h"
#include "math/geometry/vector_ops.h"
#include "math/linalg/pca_nipals.h"

namespace {

TVd3Array ValidCoords(const std::vector<TXRPoint*>& list)
{
  TVd3Array coords;
  for (TXRPoint* p : list)
    if (UsablePoint(p)) coords.push_back({p->GetX(), p->GetY(), p->GetZ()});
  return coords;
}

// The first `count` principal axes (unit loadings, largest variance first) of points.
std::vector<vectord3> PrincipalAxes(const TVd3Array& points, int count)
{
  T2DRealArray table;
  table.reserve(points.size());
  for (const vectord3& p : points) table.push_back({p[0], p[1], p[2]});
  // Both outputs are sized before the call, with one column per wanted axis; scores has a row per
  // point, loadings a row per coordinate. An axis is therefore read back below as a column of
  // loadings.
  T2DRealArray scores(points.size(), T1DRealVector(static_cast<size_t>(count), 0.0));
  T2DRealArray loadings(3, T1DRealVector(static_cast<size_t>(count), 0.0));
  PCANipals(3 - count, table, scores, loadings);
  std::vector<vectord3> axes;
  for (size_t j = 0; j < static_cast<size_t>(count); ++j)
    axes.push_back({loadings[0][j], loadings[1][j], loadings[2][j]});
  return axes;
}

TValidPoint3D AsValid(const vectord3& v)
{
  return MakeValidPoint3D(v[0], v[1], v[2]);
}

// Reads the coordinates without a check, so LineFoot tests UsablePoint before it gets here.
TValidPoint3D AsValid(TXRPoint* p)
{
  return AsValid(PointCoords(p));
}

bool LineFoot(const TVd3Array& points, TXRPoint* P, int minCount, double& x, double& y, double& z)
{
  if (!UsablePoint(P)) return false;
  const int count = static_cast<int>(points.size());
  // minCount can raise the limit but not lower it below 2, since one point gives no direction.
  if (count < minCount || count < 2) return false;
  vectord3 mean{};
  ArrayCentroid3D(points, mean);
  const vectord3 axis = PrincipalAxes(points, 1)[0];
  // The line is handed on as two points, the mean and the mean plus the axis. A zero axis would
  // make them equal, which the projection answers with false.
  return ProjectPointOnLineRec(AsValid(P), AsValid(mean), AsValid(VectorAdd3D(mean, axis)), x, y,
                               z);
}

}  // namespace

bool AverageOfCurvePoints(TXRayElement* element, double& x, double& y, double& z)
{
  TElementPoints outline;
  if (!CurvePointsOfElement(element, outline, true)) return false;
  return AverageOfValidPoints(outline.list, x, y, z);
}

bool AreaCentroid2D(TXRayElement* element, double& x, double& y)
{
  TVd3Array p;
  if (!OutlineCoords(element, 3, p)) return false;
  // Repeating the first point lets the loop cover the closing edge. If the outline already ends
  // where it starts, the extra edge has a cross product of 0 and changes nothing.
  p.push_back(p.front());
  double area = 0, cx = 0, cy = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    // The sign of cross follows the winding, but it divides out because area and the sums share
    // it. For the square (0,0), (2,0), (2,2), (0,2) the crosses are 0, 4, 4, 0, so area is 4, cx
    // is 24 and x = 24 / (6 * 4) = 1.
    const double cross = p[i][0] * p[i + 1][1] - p[i + 1][0] * p[i][1];
    area += cross;
    cx += (p[i][0] + p[i + 1][0]) * cross;
    cy += (p[i][1] + p[i + 1][1]) * cross;
  }
  area /= 2;
  if (area == 0) return false;
  x = cx / (6 * area);
  y = cy / (6 * area);
  return true;
}

bool ProjectOnBestFitLine(const std::vector<TXRPoint*>& list, TXRPoint* P, int minCount, double& x,
                          double& y, double& z)
{
  if (!UsablePoint(P)) return false;
  return LineFoot(ValidCoords(list), P, minCount, x, y, z);
}

bool ProjectOnBestFitLineOfElement(TXRayElement* element, TXRPoint* P, int minCount, double& x,
                                   double& y, double& z)
{
  TVd3Array points;
  if (!OutlineCoords(element, 0, points)) return false;
  return LineFoot(points, P, minCount, x, y, z);
}

bool BestFitPlaneOfPoints(const std::vector<TXRPoint*>& list, TXRPoint* P, int mode,
                          vector3& result)
{
  const TVd3Array points = ValidCoords(list);
  if (points.size() <= 2 || mode < 0 || mode > 2) return false;
  vectord3 mean{};
  ArrayCentroid3D(points, mean);
  // The normal is the cross product of the two main axes for any number of points:
  // the third axis of an exactly planar set (every 2D tracing) has no variance to find.
  const std::vector<vectord3> axes = PrincipalAxes(points, 2);
  const auto single = [](const vectord3& v) {
    return vector3{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
  };
  const vector3 n = VectorCross3S(single(axes[0]), single(axes[1]));
  // Parallel axes, or a second axis of 0, leave no normal, so collinear points end here.
  if (VectorLength3S(n) == 0) return false;
  const vectord3 nd{n[0], n[1], n[2]};
  if (mode == 0) {
    // A negative product means that P lies on the side n points away from. Without a usable P, or
    // with P in the plane, the normal keeps the sign that the axes gave it.
    const bool flip = UsablePoint(P) && VectorDot3D(nd, VectorSub3D(PointCoords(P), mean)) < 0;
    result = flip ? VectorScale3S(n, -1) : n;
    return true;
  }
  if (!UsablePoint(P)) return false;
  const vectord3 p = PointCoords(P);
  if (mode == 1) {
    // As n has unit length, k is the signed distance of P from the plane. With n = (0,0,1), a mean
    // at z = 2 and P = (3,4,7), k is 5 and the result is (3,4,2).
    const double k = VectorDot3D(nd, p) - VectorDot3D(nd, mean);
    result = single(VectorSub3D(p, VectorScale3D(nd, k)));
    return true;
  }
  double x, y, z;
  // Here P is projected onto the normal through the mean, so the result keeps P's height over the
  // plane but sits above or below the mean.
  if (!ProjectPointOnLineRec(AsValid(p), AsValid(mean), AsValid(VectorAdd3D(mean, nd)), x, y, z))
    return false;
  result = single({x, y, z});
  return true;
}

bool BestFitPlaneOfElement(TXRayElement* element, TXRPoint* P, int mode, vector3& result)
{
  TElementPoints outline;
  if (!CurvePointsOfElement(element, outline, true)) return false;
  return BestFitPlaneOfPoints(outline.list, P, mode, result);
}
