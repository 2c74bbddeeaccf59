#pragma once
// Small tracings built in code for the operations that move many points at once.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

using TRows = std::vector<std::array<double, 3>>;

// A row whose x is NaN stands for an invalid point.
void PlaceRow(TXRPoint& p, const std::array<double, 3>& row);
// Gives the curve the vertices and marks it digitized.
void TraceRows(TDigSnake& c, const TRows& rows);

// A template named name with one 3D landmark "L<i>" per point row and one curve "C<i>"
// per curve list (empty: not digitized), placed there as its default shape.
std::unique_ptr<TXRayType> MakeShapeTemplate(const TRows& points, const std::vector<TRows>& curves,
                                             const std::string& name = "Shape");
// A dataset of the template with the given own points and curves, not marked modified.
std::unique_ptr<TXRay> MakeShapeDataset(TXRayType& t, const TRows& points,
                                        const std::vector<TRows>& curves = {});
// Per point: valid, then x, y, z when valid.
std::vector<double> PointSnapshot(TRadiograph& record);
