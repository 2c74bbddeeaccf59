#pragma once
// Constructions of one point from a few others, and distances and directions between
// points of a tracing. Coordinates are image coordinates (x right, y down, z the third
// axis; z = 0 on a 2D tracing); angles are radians.
//
// A point argument is usable when it is present (not null) and reads valid; points are
// read through their virtual getters, so a derived point computes itself first. Every
// construction answers false when an argument is not usable or the geometry is
// degenerate as stated; the outputs are then undefined (some are partly written) and
// must not be used. Nothing raises. Exact comparisons with 0 decide degeneracy, except
// for the tolerance stated in PerpendicularPointToLine.

#include "framework/shared_records.h"

class TXRPoint;

// (A + B) / 2.
bool MidpointOfPoints(TXRPoint* A, TXRPoint* B, double& x, double& y, double& z);
// P + (B - A) * d / |AB|: d units from P in the direction A -> B. False when |AB| is 0.
bool OffsetPointAlongLine(double d, TXRPoint* A, TXRPoint* B, TXRPoint* P, double& x, double& y,
                          double& z);
// The point d units from P on the perpendicular from P to line AB, towards the line for
// a positive d (d equal to P's distance gives the foot F). When P lies on the line
// (every component of F - P below 1e-12) the direction is the in-plane normal
// (-u.y, u.x, 0) of u = B - A. False when A = B, or when P lies on a line along the
// z axis (no in-plane normal).
bool PerpendicularPointToLine(double d, TXRPoint* A, TXRPoint* B, TXRPoint* P, double& x, double& y,
                              double& z);
// Foot of the perpendicular from P to line AB. False when A = B.
bool ProjectPointOnLine3D(TXRPoint* P, TXRPoint* A, TXRPoint* B, double& x, double& y, double& z);
// The same on plain coordinates; false when a valid flag is clear or A = B.
bool ProjectPointOnLineRec(const TValidPoint3D& P, const TValidPoint3D& A, const TValidPoint3D& B,
                           double& x, double& y, double& z);
// Mirror image of P in line AB. False when A = B.
bool MirrorPointOnLine(TXRPoint* P, TXRPoint* A, TXRPoint* B, double& x, double& y, double& z);
// Midpoint of the shortest segment between line AB and line CD, and its length in gap
// (the exact intersection, gap 0, for lines in a plane). clampFirst limits the point on
// AB to the segment AB; with limitSecond the answer is false when the closest point on
// CD lies outside the segment CD. False for parallel lines or a line of zero length.
bool LineIntersection3D(TXRPoint* A, TXRPoint* B, TXRPoint* C, TXRPoint* D, bool clampFirst,
                        bool limitSecond, double& x, double& y, double& z, double& gap);
// Intersection of the line A -> B with the circle (in 3D the sphere) about C through R:
// the one farther along A -> B. False when A = B or the line misses.
bool CircleLineIntersection(TXRPoint* C, TXRPoint* R, TXRPoint* A, TXRPoint* B, double& x,
                            double& y, double& z);
// x and y of a point on a bisector of lines AB and CD: B turned about their
// intersection I by half of AngleBetweenLines2D(A, B, C, D), so at |IB| from I. False
// when a point is missing or LineIntersection3D(A, B, C, D) fails (parallel lines).
bool AngleBisectorPoint2D(TXRPoint* A, TXRPoint* B, TXRPoint* C, TXRPoint* D, double& x, double& y);
// Centre of the circle through A, B and C (in their plane), by Cramer's rule. False
// when the points are collinear (determinant exactly 0).
bool CircleCenter3Points(TXRPoint* A, TXRPoint* B, TXRPoint* C, double& x, double& y, double& z);
// P + n * s with n = (B - A) x (D - C): d units from P along n when d and n are not 0,
// else P plus the unscaled n (P itself for parallel directions).
bool CrossProductOffset(TXRPoint* A, TXRPoint* B, TXRPoint* C, TXRPoint* D, TXRPoint* P, double d,
                        double& x, double& y, double& z);

// The four measures below read coordinates without testing validity: the caller
// checks that A, B (C, D) are present and valid.
double PointDistance3D(TXRPoint* A, TXRPoint* B);
double PointDistanceSq3D(TXRPoint* A, TXRPoint* B);
// Direction angle of A -> B in [0, 2 pi), counter-clockwise on the screen (y runs
// down, so straight up is pi / 2). A = B gives 0.
double LineAngle2D(TXRPoint* A, TXRPoint* B);
// LineAngle2D(A, B) - LineAngle2D(C, D) brought into (-pi, pi].
double AngleBetweenLines2D(TXRPoint* A, TXRPoint* B, TXRPoint* C, TXRPoint* D);
