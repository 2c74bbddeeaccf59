// Drawing a soft body into the current OpenGL context through the shader primitives:
// tetrahedra as lit solids shrunk about their centroids (back faces culled), hexahedra
// as wire boxes with their three axes in red, green and blue.

#include "render/draw_color.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/vertex_primitives.h"
#include "softbody/soft_body.h"

void TSoftBody::DrawOgl()
{
  if (!FVisible) return;
  TModelViewPush push;
  ModelViewStack->MultMatrix(theMatrix);
  const bool picking = DrawPass.PickingPass;
  if (!picking) SetCurrentColor4ub(FColor.rgbtRed, FColor.rgbtGreen, FColor.rgbtBlue, 255);
  if (!hexas.empty()) {
    TV3Array edges;
    std::array<TV3Array, 3> axes;
    for (THexaSoft& h : hexas) {
      h.color = FColor;
      h.DrawOgl(edges, axes);
    }
    GLDrawVertices(GL_LINES, edges);
    constexpr std::array<vector4, 3> AxisColors{
        {{1.0f, 0.2f, 0.2f, 1.0f}, {0.2f, 1.0f, 0.2f, 1.0f}, {0.2f, 0.2f, 1.0f, 1.0f}}};
    for (size_t i = 0; i < 3; ++i) {
      if (!picking) SetCurrentColor4f(AxisColors[i][0], AxisColors[i][1], AxisColors[i][2], AxisColors[i][3]);
      GLDrawVertices(GL_LINES, axes[i]);
    }
  }
  if (!tetras.empty()) {
    if (!picking) SetCurrentColor4ub(FColor.rgbtRed, FColor.rgbtGreen, FColor.rgbtBlue, 255);
    TV3Array triangles;
    triangles.reserve(tetras.size() * 24);
    for (TTetraSoft& t : tetras) {
      t.color = FColor;
      t.DrawOgl(triangles);
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    GLDrawLitVertices(GL_TRIANGLES, triangles);
    glDisable(GL_CULL_FACE);
  }
}

void TSoftBody::DrawOglSelection(uint32_t aColor)
{
  TDrawPassScope pass;
  pass->PickingPass = true;
  SetPickColor(int32_t(aColor));
  DrawOgl();
}
