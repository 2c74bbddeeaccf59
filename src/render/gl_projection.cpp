/*
 * Maps points between object and window space, treating them as row vectors so that the model
 * matrix acts before the projection, and sets the colours that identify objects when picking.
 */
#include "render/gl_projection.h"

#include "math/geometry/matrix_ops.h"
#include "render/draw_color.h"

void GLProject(double objx, double objy, double objz, const TMatrix4d& modelMatrix,
               const TMatrix4d& projMatrix, const TGLViewport& viewport, double& winx, double& winy,
               double& winz)
{
  vectord4 v = MatrixTransformVector4D({objx, objy, objz, 1.0}, modelMatrix);
  v = MatrixTransformVector4D(v, projMatrix);
  // Maps -1..1 onto the viewport: with x 100, width 800 and v[0] = 0.5 this gives 100 + 800 * 1.5
  // * 0.5 = 700.
  winx = viewport[0] + viewport[2] * (v[0] + 1.0) * 0.5;
  winy = viewport[1] + viewport[3] * (v[1] + 1.0) * 0.5;
  winz = (v[2] + 1.0) * 0.5;
}

void GLUnProject(double winx, double winy, double winz, const TMatrix4d& modelMatrix,
                 const TMatrix4d& projMatrix, const TGLViewport& viewport, double& objx,
                 double& objy, double& objz)
{
  const TMatrix4d inverse = MatrixInverse4x4D(MatrixMultiply4x4D(modelMatrix, projMatrix));
  // Undoes the viewport mapping, so width and height must not be 0.
  const vectord4 n{(winx - viewport[0]) * 2.0 / viewport[2] - 1.0,
                   (winy - viewport[1]) * 2.0 / viewport[3] - 1.0, 2.0 * winz - 1.0, 1.0};
  const vectord4 r = MatrixTransformVector4D(n, inverse);
  objx = r[0];
  objy = r[1];
  objz = r[2];
}

void SetPickColor(int32_t id)
{
  if (!DrawPass.PickingPass) return;
  // Unsigned, so shifting a negative id is plain bit arithmetic: 0x030201 gives (1, 2, 3), and -1
  // gives (255, 255, 255).
  const auto u = static_cast<uint32_t>(id);
  SetCurrentColor4ub(u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF, 255);
}
