#pragma once
// Floods and expansion of the selection. The floods keep their visited marks in their own array:
// no group byte is used as scratch.

#include <cstdint>

class TMeshSurface;

// Breadth-first from aTri across shared edges over count triangles (or a total world area when
// useArea): selectFlag adds the unselected reached triangles to ActiveSelection, otherwise removes
// the reached ones of it; walls stops at other groups.
void SelectAdjacentTriangles(TMeshSurface& mesh, int32_t aTri, double count, bool selectFlag,
                             bool useArea, bool walls);

// The same, not crossing edges folded by more than MeshFlatBrushThreshold degrees.
void SelectAdjacentTrianglesFlat(TMeshSurface& mesh, int32_t aTri, double count, bool selectFlag,
                                 bool useArea, bool walls);

// Sets the marks sel on up to count edge-connected triangles lacking one of them.
void SelectAdjacentTrianglesExtendedSel(TMeshSurface& mesh, int32_t aTri, int32_t count,
                                        int32_t sel);

// Signed fold angle at half-edge edgeIdx (positive convex), or with pureAngle false the
// cost of crossing it (4^|angle| - 1 for a concave fold, else 0); the largest Single
// for an edge without twin.
double CalcAngleCriterion(const TMeshSurface& mesh, int32_t edgeIdx, bool pureAngle);

// Grows or shrinks selection sel (ActiveSelection when negative; extended marks above
// 31) by Repeats rings of vertex-adjacent triangles.
void ExpandSelection(TMeshSurface& mesh, bool expandFlag, int32_t sel, bool overwriteFlag,
                     int32_t Repeats);
