#pragma once
// A scene recorded by the vector recorder turned into the EPS writer's primitives: the
// capture of a 3D view for "Save as Vector File...", which a core-profile context cannot
// make by a feedback pass. The view is drawn once while the recorder records; its
// objects' lines and triangles are then mapped with the view's matrices.

#include <array>
#include <cstdint>
#include <string>

#include "framework/vector_types.h"

class TFeedbackBuilder;
class VDrawCanvas;

// Adds every recorded line and untextured triangle (each object placed by its transform;
// textured label quads are left to the caller) and returns how many were added. Triangles
// are shaded by how squarely their normal faces eye (the direction towards the viewer).
int32_t AppendRecordedScene(const VDrawCanvas& canvas, const vector3& eye, TFeedbackBuilder& fb);

// Writes the primitives on the background colour over the viewport (x, y, width, height
// in pixels); complete or not at all. Raises as WriteFeedbackEPS does.
void WriteRecordedEPS(TFeedbackBuilder& fb, const std::array<int32_t, 4>& viewport,
                      const vector3& background, const std::string& fileName);
