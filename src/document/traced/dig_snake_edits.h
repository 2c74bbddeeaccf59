#pragma once

#include <string>

#include "document/traced/dig_snake.h"

class TEditedTemplate;

// The most vertices the curves editor spreads along a curve.
constexpr int MaxCurvePoints = 1000;

// The edits a user makes on the curves of a template. Each writes the fields and marks the
// template changed (d_ChangedSnake with the curve's name unless said otherwise); those
// that move the curve's points make the derived points and variables be computed afresh.

// A curve shown in the curves editor holds digitized data from then on: its vertices are
// the template's own, answered by the queries on the curve. Marks nothing.
void TakeCurveForEditing(TDigSnake& c);
// Appends a digitized vertex.
void AppendCurvePoint(TEditedTemplate& t, TDigSnake& c, double x, double y, double z);
// Removes the last vertex; nothing for a curve without vertices.
void DeleteLastCurvePoint(TEditedTemplate& t, TDigSnake& c);
void ClearCurvePoints(TEditedTemplate& t, TDigSnake& c);
// Spreads n vertices evenly along the curve (2..MaxCurvePoints); another n changes and
// marks nothing but the computed values are renewed all the same. False for such an n.
bool SetCurvePointCount(TEditedTemplate& t, TDigSnake& c, int n);
// Spreads the vertices the curve has evenly along it (a curve of fewer than two keeps
// them).
void RedistributeCurve(TEditedTemplate& t, TDigSnake& c);
void SetCurveClosed(TEditedTemplate& t, TDigSnake& c, bool closed);
// Moves the vertices onto the image, mesh or isosurface of target.
void ProjectCurve(TEditedTemplate& t, TDigSnake& c, TRadChild* target);
// Relocates the vertices onto the image edges or mesh of target (see RelocatePoints).
void RelocateCurve(TEditedTemplate& t, TElementHost& host, TDigSnake& c, TRadChild* target);
// Puts back the vertices and settings of `saved`, when it is a copy of this curve.
void RestoreCurve(TEditedTemplate& t, TDigSnake& c, TDigSnake& saved);

// Relocation kind (0 image edges, 1 mesh, 2 loop constriction).
void SetCurveRelocation(TEditedTemplate& t, TDigSnake& c, int kind);
// The hot zone and the transition of the edge search, in template units.
void SetCurveHotZone(TEditedTemplate& t, TDigSnake& c, int units);
void SetCurveTransition(TEditedTemplate& t, TDigSnake& c, int transition);
// Lock bias; marked d_ChangedPoint.
void SetCurveLockBias(TEditedTemplate& t, TDigSnake& c, int bias);
// Pairs c with partner both ways (null: no partner); their former partners are left
// unpaired. Marked d_ChangedPoint.
void SetCurveSymmetryPair(TEditedTemplate& t, TDigSnake& c, TDigSnake* partner);
// False, marking nothing, when the description is unchanged.
bool SetCurveDescription(TEditedTemplate& t, TDigSnake& c, const std::string& text);
