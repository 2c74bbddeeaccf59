#pragma once
// Helpers over lists and arrays of points: means, centroids, the principal axis, turning
// a 2D position and the handles of a bounding box.
//
// In the point lists an entry may be null; only present entries that read valid take
// part, read through their virtual getters (derived points compute on read).

#include <vector>

#include "framework/vector_types.h"

class TXRPoint;

// Mean x, y, z of the valid points; false (outputs 0) when there is none.
bool AverageOfValidPoints(const std::vector<TXRPoint*>& list, double& x, double& y, double& z);
// Mean of the array; false with the outputs untouched when it is empty.
bool ArrayCentroid2D(const TVd2Array& points, double& x, double& y);
bool ArrayCentroid3D(const TVd3Array& points, vectord3& centroid);
// Unit direction of the first principal axis (the direction of largest variance, by
// PCANipals; its sign is the routine's). False for fewer than 2 points, or when all
// points coincide and there is no axis.
bool PrincipalAxis3D(const TVd3Array& points, vectord3& axis);
// Turns (x, y) about centre by theta radians (clockwise on the screen, y running down);
// nothing for theta exactly 0.
void RotatePoint2D(double& x, double& y, double theta, const TFloatPoint& centre);

// Handle positions of the bounding box of the valid points. 2D handle index 0..8:
// column index mod 3 (minimum x, centre, maximum x), row index div 3 (minimum y, that
// is the top edge, then middle, maximum y); an index outside 0..8 gives (0, 0). 3D handle index
// 0..26: index mod 9 as in 2D for x and y, index div 9 for z (minimum, middle,
// maximum); index 13 is the centre. An index above 26 (or negative) leaves x and y at
// 0; z is then the minimum below 9 and the maximum above 17. False (outputs 0) when no
// point is valid.
bool BoundingMarkerPos2D(const std::vector<TXRPoint*>& list, int index, double& x, double& y);
bool BoundingMarkerPos3D(const std::vector<TXRPoint*>& list, int index, double& x, double& y,
                         double& z);

// Index of the list point nearest to P (squared 3D distances compared in single
// precision; the first of equals wins); defaultIndex when the list is empty. The list
// holds no null entries; P must be present.
int NearestPointIndex(const std::vector<TXRPoint*>& list, TXRPoint* P, int defaultIndex);
