/*
 * Draws a marker between setting and clearing the OpenGL state for transparency, after an optional
 * shift in depth.
 */
#include "document/elements/tracing_markers_3d.h"

#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/shapes2d/marker.h"

bool Marker3DFlat = false;
bool Marker3DInFront = false;
bool Marker3DTransparent = true;

namespace {

// The point moved to window depth 0.1 so that a marker there is not hidden by surfaces.
vectord3 InFront(const vectord3& p)
{
  TGLViewport viewport{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  const TMatrix4d model = ModelViewStack->GetMatrix(), proj = ProjectionStack->GetMatrix();
  double wx = 0, wy = 0, wz = 0;
  // Window x and y are kept and only the depth is replaced, so the marker stays on the same pixel.
  GLProject(p[0], p[1], p[2], model, proj, viewport, wx, wy, wz);
  vectord3 q{};
  GLUnProject(wx, wy, 0.1, model, proj, viewport, q[0], q[1], q[2]);
  return q;
}

}  // namespace

void DrawTracingMarker3D(vectord3 at, float size, TOGLMarkerType shape, TGraphicInfo& info)
{
  if (Marker3DTransparent) {
    glEnable(GL_BLEND);
    // The entry point can be null; plain blending then treats alpha like the colours.
    if (glBlendFuncSeparate)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!Marker3DFlat) glEnable(GL_CULL_FACE);
  }
  if (Marker3DInFront) at = InFront(at);
  GLDrawMarker(float(at[0]), float(at[1]), float(at[2]), size, shape, &info);
  // Blending and culling end up off even if they were on before the call.
  if (Marker3DTransparent) {
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
  }
}
