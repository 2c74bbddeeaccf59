#pragma once
// Drawing of the scatter plot's primitives into the current OpenGL context with the
// matrices on the global stacks: lines in batches of one width, markers as flat figures
// facing the viewer in one call, filled polygons behind lines at equal depth. Labels are
// not drawn here (the window paints them over the picture).

#include "framework/vector_types.h"

struct TPlotScene;

// pixel: plot units of one screen pixel (see AppendMarkerTriangles).
void DrawPlotScene(const TPlotScene& scene, const vector3& side, const vector3& up, float pixel);

// Only the pickable markers, each in the colour of its identifier.
void DrawPlotSceneForSelection(const TPlotScene& scene, const vector3& side, const vector3& up,
                               float pixel);
