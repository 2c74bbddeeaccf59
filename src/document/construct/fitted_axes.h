#pragma once
// Centroids, best-fit lines and best-fit planes of an outline element (a curve or a
// drawing) or of a point list. Point lists may hold null entries; only present points
// that read valid take part. A point P is usable when present and valid. Outputs are
// undefined when the answer is false; nothing raises.

#include <vector>

#include "framework/vector_types.h"

class TXRayElement;
class TXRPoint;

// Mean x, y, z of the outline's points (CurvePointsOfElement).
bool AverageOfCurvePoints(TXRayElement* element, double& x, double& y, double& z);
// Centroid of the area the outline encloses, its last point joined to its first: a
// drawing needs more than two valid points (spline-sampled for the spline kinds, else
// taken in the x-y plane); a curve's spline samples. False when the enclosed area is 0,
// for an untraced curve, a drawing on a shape model and other elements.
bool AreaCentroid2D(TXRayElement* element, double& x, double& y);

// Foot of P on the best-fit line (first principal axis through the mean, by PCANipals)
// of the list's valid points. False when P is not usable, fewer than max(2, minCount)
// points are valid, or the points coincide.
bool ProjectOnBestFitLine(const std::vector<TXRPoint*>& list, TXRPoint* P, int minCount, double& x,
                          double& y, double& z);
// The same on the outline's points as AreaCentroid2D takes them (without its minimum).
bool ProjectOnBestFitLineOfElement(TXRayElement* element, TXRPoint* P, int minCount, double& x,
                                   double& y, double& z);

// Best-fit plane of the list's valid points (more than two needed), through their mean
// m with the unit normal n = PC1 x PC2 of their principal axes. By mode:
// 0 - n, turned towards P when P is usable;
// 1 - the projection of P onto the plane (false without a usable P);
// 2 - the foot of P on the normal axis through m (false without a usable P).
// False for another mode or when the points are collinear (no plane).
bool BestFitPlaneOfPoints(const std::vector<TXRPoint*>& list, TXRPoint* P, int mode,
                          vector3& result);
// The same on the outline's points (CurvePointsOfElement).
bool BestFitPlaneOfElement(TXRayElement* element, TXRPoint* P, int mode, vector3& result);
