#pragma once
// What the PCA viewer's 2D drawing and 3D view share of their layers: the colours that
// tell the landmarks of the data-table specimens apart, and the template's drawings laid
// on a shape of the model.

#include <array>
#include <cstdint>

#include "framework/vector_types.h"

class TShapeCanvas;
class TXRayType;
class TXRPCA;
struct TShapeDisplayOptions;
struct TShapePair;

// The 20 colours of the landmarks (red, green, blue), landmark i taking i mod 20.
extern const std::array<std::array<uint8_t, 3>, 20> kLandmarkColors;

// The template's drawings of the chosen view (or SAllViews) whose points are points, each
// point placed at the positive shape of the model point of its name (invalid when no
// model point has it); on canvas, or in the current OpenGL context when canvas is null.
// A drawing that fails is left out.
void DrawShapeDrawings(TXRayType& type, const TXRPCA& m, const TShapePair& shape,
                       const TShapeDisplayOptions& options, TShapeCanvas* canvas,
                       const vector3& eye);
