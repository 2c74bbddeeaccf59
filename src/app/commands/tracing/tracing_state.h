#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "document/elements/element_clipboard.h"
#include "framework/vector_types.h"

// Main-window state of the tracing commands that no settings variable holds. The
// options kept in the settings file live there: AutoVTO (display defaults), analysis
// shown and analysis mode, edge lock, input device (GeneralSettings), snap movements
// (ViewSettings), axis planes (View3DSettings), curve icons (CurveIconsIn2D), locked
// dataset moves (LockedDatasetSelectedArea).

// The 3D pivot (the move gizmo of 3D objects): its orientation and position.
extern TMatrix4d GizmoMatrix;
extern vectord3 PivotPoint;
// Selecting an object by double-click in the 3D view moves the pivot to its centre.
extern bool PivotAutoObject;
// The two end points of the 3D ruler, world coordinates: x1, y1, z1, x2, y2, z2.
extern std::array<float, 6> Ruler3DPoints;
// Where the ruler lies until it is first drawn: across the origin along x.
inline constexpr std::array<float, 6> Ruler3DStartPoints{1000, 0, 0, -1000, 0, 0};
// End i (0 or 1) of the 3D ruler.
inline vectord3 Ruler3DEnd(int32_t i)
{
  return {Ruler3DPoints[3 * i], Ruler3DPoints[3 * i + 1], Ruler3DPoints[3 * i + 2]};
}
// The print area the "Page Translate" tool moves: 0 tracing, 1 text tracing, 2 extended.
extern int32_t PageAreaToMove;
// The tracing drawing shows the digitized dots.
extern bool ShowDigitizedDots;
// "Lock on Objects" of the digitizer popup.
extern bool LockOnObjects;

// The outline of the 3D view's Area Select tool, in view coordinates 0..10000 across the
// view with y upwards (it keeps its shape when the view is resized; z is 0), and the one
// a selection used or "Clear Outline" cleared last; outline selection works on vertices
// instead of triangles.
extern std::vector<vector3> AreaOutline;
extern std::vector<vector3> PreviousAreaOutline;
extern bool OutlineSelectsVertices;

// Back to the values at program start.
void ResetTracingState();
