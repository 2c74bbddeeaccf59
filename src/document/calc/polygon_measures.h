#pragma once

#include <vector>

#include "framework/vector_types.h"

class TXRPoint;

// Lengths and areas of point lists and coordinate arrays, in coordinate units (the
// callers scale them). List entries must be present; validity is not tested.

// Sum of the 3D distances between consecutive entries, plus last to first when closed.
double PolylineLengthOfList(const std::vector<TXRPoint*>& list, bool closed);
double PolylineLength3S(const TV3Array& points, bool closed);
// Unsigned area of the implicitly closed polygon (planar, in any orientation in space);
// 0 for fewer than 3 entries.
double PolygonAreaOfList(const std::vector<TXRPoint*>& list);
// The area of the vertices as PolygonAreaOfList, negative when the vertex reaching
// furthest along an in-plane axis has a direction pointing against that axis.
// directions must have an entry for every vertex.
double PolygonArea3S(const TV3Array& vertices, const TV3Array& directions);
// Signed area in the x-y plane; reversing the vertex order flips the sign.
double PolygonArea2D(const TVd2Array& vertices);
// Area of the part of the closed polygon on the side of the plane through A and B that
// the third point lies on: C when valid, else A moved by -100 in z (the plane through
// AB perpendicular to the image). 0 for fewer than 3 entries or A or B unusable; when A,
// B and the third point are collinear the whole area.
double PolygonSemiPlaneArea(const std::vector<TXRPoint*>& list, TXRPoint* A, TXRPoint* B,
                            TXRPoint* C);
