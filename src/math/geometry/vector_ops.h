#pragma once
// Vector arithmetic on the fixed-size types. Operations ending in S take Single
// data (sums and products formed in Double, the stored result rounded to Single),
// those ending in D Double data. Pure functions; any thread may call them.

#include "framework/vector_types.h"

vector3 VectorAdd3S(const vector3& a, const vector3& b);
vectord3 VectorAdd3D(const vectord3& a, const vectord3& b);
vector3 VectorSub3S(const vector3& a, const vector3& b);
vectord3 VectorSub3D(const vectord3& a, const vectord3& b);
vector3 VectorScale3S(const vector3& v, double f);
vectord3 VectorScale3D(const vectord3& v, double f);
float VectorDot3S(const vector3& a, const vector3& b);
double VectorDot3D(const vectord3& a, const vectord3& b);
vector3 VectorCross3S(const vector3& a, const vector3& b);
vectord3 VectorCross3D(const vectord3& a, const vectord3& b);
float VectorLength3S(const vector3& v);
double VectorLength3D(const vectord3& v);
double VectorDistance3S(const vector3& a, const vector3& b);
double VectorDistance3D(const vectord3& a, const vectord3& b);
double VectorDistanceSq3D(const vectord3& a, const vectord3& b);

// v divided by its length; a length <= 0 is replaced by 1, so the zero vector
// comes back unchanged. The Single variant rounds the length to Single first.
vector3 VectorNormalize3S(const vector3& v);
vectord3 VectorNormalize3D(const vectord3& v);
vectord2 VectorNormalize2D(const vectord2& v);

// Angle in [0, pi] between a and b; 0 when either has length 0.
float VectorAngle3S(const vector3& a, const vector3& b);
double VectorAngle3D(const vectord3& a, const vectord3& b);

// Spherical interpolation of unit directions; t = 0 gives a, t = 1 gives b.
// Nearly parallel directions (|a.b| > 0.9999999) are blended linearly and normalised.
vectord3 VectorSlerp3D(const vectord3& a, const vectord3& b, double t);
vector3 VectorSlerp3S(const vector3& a, const vector3& b, double t);
