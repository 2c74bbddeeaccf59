#pragma once
// The Area Select tool's outline applied to a mesh, in the coordinates the 3D view keeps
// the outline: points normalised to 0..10000 across the viewport (x right, y up), as the
// volume's SelectVoxelsByPolygon takes them.

#include <cstdint>

#include "framework/vector_types.h"

class TMeshSurface;

// Scales the outline to the current viewport's pixels and selects through
// TMeshSurface::SelectTrisByPolygonVisible when visibleOnly ("Select In-View Only"), else
// SelectTrisByPolygon. (clickX, clickY): the click in viewport pixels from the bottom left
// (X, height - Y of the mouse). The caller makes the view's context current with its
// viewport, projection and camera, and redraws afterwards.
void SelectMeshByViewOutline(TMeshSurface& mesh, const TV3Array& outline, int32_t clickX,
                             int32_t clickY, bool selectFlag, bool selectVertices,
                             int32_t inOutFlag, bool visibleOnly);
