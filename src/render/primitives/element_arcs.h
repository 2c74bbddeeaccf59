#pragma once
// Circular outlines of template drawings in the 3D views: angle arcs, angle
// sectors and circle segments, outlined with the styled polyline of the pen
// (in CurrentColor) and, when asked, filled with its brush (solid or hatch).
// Degenerate input (coincident points, collinear rays, zero sweep, unknown
// kind) draws nothing. A fill leaves face culling off.

#include <cstdint>

#include "framework/graphics/graphic_info.h"
#include "framework/vector_types.h"

// Arc points about A from ray AB to ray AC, counterclockwise seen from the side
// of D, one segment per started degree; empty when there is no angle.
TV3Array AngleArcPoints(const vector3& A, const vector3& B, const vector3& C, const vector3& D,
                        double radius);
// The point list of a circle segment of kind 0 (arc), 1 (sector), 2 (segment
// closed by its chord) swept about axis (turned to the side of reference).
TV3Array CircleSegmentPoints(int32_t kind, const vector3& centre, const vector3& start,
                             const vector3& axis, const vector3& reference, double radius,
                             double sweep);

// The sector of the angle at vertex from the direction of armB round to that of
// armA (x-y plane, y pointing down, counter-clockwise on the screen): the vertex,
// arc points one per 0.017 radian or less from armA's side to armB's at the
// vertex's z, and the vertex again. Empty when both arms point the same way.
TV3Array AngleArcFanVertices(const vector3& vertex, const vector3& armA, const vector3& armB,
                             double radius);
// Draws those vertices in CurrentColor as a triangle fan (filled, face culling
// left off) or as a line strip outlining the sector.
void DrawAngleArcGL(const vector3& vertex, const vector3& armA, const vector3& armB, double radius,
                    bool filled);

void GLDrawAngleArc(const vector3& A, const vector3& B, const vector3& C, const vector3& D,
                    double radius, const TGraphicInfo& pen, const vector3& eye);
void GLDrawAngleSector(const vector3& A, const vector3& B, const vector3& C, const vector3& D,
                       double radius, const TGraphicInfo& pen, const vector3& eye, bool filled);
void GLDrawCircleSegment(int32_t kind, const vector3& centre, const vector3& start,
                         const vector3& axis, const vector3& reference, double radius, double sweep,
                         const TGraphicInfo& pen, const vector3& eye, bool filled);
