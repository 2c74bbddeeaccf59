#pragma once
// The elements of a reference record that a dataset is compared with or warped from:
// another dataset's own points and curves, or a template's default ones.

#include <cstddef>

class TDigSnake;
class TRadiograph;
class TXRayType;
class TXRPoint;

// The template of a record: the record itself when it is one, else its template.
const TXRayType* ReferenceTemplate(TRadiograph& record);
// The reference's point j; null when it has no such point.
TXRPoint* ReferencePoint(TRadiograph& ref, size_t j);
// The reference's curve j; null when it has no such curve.
TDigSnake* ReferenceCurve(TRadiograph& ref, size_t j);
