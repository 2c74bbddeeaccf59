#pragma once
// The projection of the scatter plot's view and its export as Encapsulated PostScript
// through the program's EPS writer: the same primitives the window draws, mapped with the
// view's matrices, so every point lies in the file where the screen shows it.

#include <array>
#include <cstdint>
#include <string>

#include "framework/vector_types.h"

struct TPlotScene;

// Orthographic projection of a view width x height pixels: the shorter side spans 2 zoom
// plot units, depth 0 .. 10000.
TMatrix4d PlotProjection(double zoom, int32_t width, int32_t height);

// Writes the scene (markers as flat figures facing the viewer along side and up) on a
// white background of the viewport's size. Raises what the EPS writer raises when the
// file cannot be written; the file is complete or not there.
void WritePlotEPS(const TPlotScene& scene, const TMatrix4d& modelView, const TMatrix4d& projection,
                  const std::array<int32_t, 4>& viewport, const vector3& side, const vector3& up,
                  const std::string& fileName);
