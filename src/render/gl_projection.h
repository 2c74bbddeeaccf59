#pragma once
// Mapping between object and window coordinates of a view, and the picking
// colours of the identifier pass. Projection works without division by w: the
// program's views are orthographic.

#include <cstdint>

#include "framework/vector_types.h"
#include "render/draw_pass.h"

// x, y, width, height as OpenGL reports the viewport.
using TGLViewport = std::array<int32_t, 4>;

// c = (obj, 1)*model*proj; win = (vx + w*(c.x+1)/2, vy + h*(c.y+1)/2, (c.z+1)/2).
void GLProject(double objx, double objy, double objz, const TMatrix4d& modelMatrix,
               const TMatrix4d& projMatrix, const TGLViewport& viewport, double& winx, double& winy,
               double& winz);
// Inverse of GLProject through the inverse of model*proj; a singular product
// gives non-finite values.
void GLUnProject(double winx, double winy, double winz, const TMatrix4d& modelMatrix,
                 const TMatrix4d& projMatrix, const TGLViewport& viewport, double& objx,
                 double& objy, double& objz);
// In the picking pass sets CurrentColor to the low three bytes of id (red
// lowest) with alpha 255; does nothing otherwise.
void SetPickColor(int32_t id);
