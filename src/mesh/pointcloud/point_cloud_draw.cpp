// Drawing a cloud into the current OpenGL context: the points inside the clip box as
// screen-space points (lit or flat, in the record colour or their own) or as one sphere
// each, and optionally a short line along each point's normal.

#include <algorithm>
#include <cmath>

#include "framework/graphics/drawing_defaults.h"
#include "math/geometry/vector_ops.h"
#include "mesh/pointcloud/point_cloud.h"
#include "render/draw_color.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/solid_shapes.h"
#include "render/primitives/vertex_primitives.h"

namespace {

// Filters the points on the CPU against the clip box, in the cloud's own coordinates, and sends
// the rest to OpenGL under the cloud's matrix. Normal lines come first, then either one instanced
// call for all spheres or batches of points. DrawOglSelection runs the same path with the picking
// flag raised, which leaves out the normal lines and the record colour so that the pick colour set
// beforehand stays current.
constexpr size_t PointBatch = 10000;
// Counted in lines; each line takes four array entries, a position and a normal for both ends.
constexpr size_t NormalLineBatch = 10000;

// Draws a batch of points, flat while lighting is off; the shading mode is put back
// however the draw ends.
void DrawPointBatch(const TV3Array& pairs, const TV3ByteArray& colors, bool vertexColor,
                    bool lighting)
{
  TDrawPassScope pass;
  if (!lighting) pass->ShadingMode = 1;
  if (vertexColor)
    GLDrawLitColoredVertices(GL_POINTS, pairs, colors);
  else
    GLDrawLitVertices(GL_POINTS, pairs);
}

}  // namespace

void TPointCloud::DrawOgl()
{
  if (!FVisible || vertices.empty()) return;
  // Scoped, so the matrix stack is restored on the early return of the sphere path too.
  TModelViewPush push;
  ModelViewStack->MultMatrix(theMatrix);
  const auto inside = [this](const TPtCloudVertex& v) {
    return clip[0][0] <= v.x && v.x <= clip[1][0] && clip[0][1] <= v.y && v.y <= clip[1][1] &&
           clip[0][2] <= v.z && v.z <= clip[1][2];
  };

  if (showNormals && !DrawPass.PickingPass) {
    double extent = 0;
    for (size_t a = 0; a < 3; ++a)
      extent = std::max(extent, std::fabs(boundingCoords[1][a] - boundingCoords[0][a]));
    // A line is 5 percent of the longest box side: a box of 200 x 100 x 40 gives lines of length
    // 10.
    const float L = static_cast<float>(0.05 * extent);
    SetCurrentColor4f(0.5f, 0.5f, 1.0f, 1.0f);
    TV3Array lines;
    lines.reserve(4 * NormalLineBatch);
    for (const TPtCloudVertex& v : vertices) {
      if (!inside(v)) continue;
      const vector3 n = VectorNormalize3S({v.nx, v.ny, v.nz});
      lines.push_back({v.x, v.y, v.z});
      lines.push_back(n);
      lines.push_back({v.x + L * n[0], v.y + L * n[1], v.z + L * n[2]});
      lines.push_back(n);
      // An exact match is enough because the array grows by four entries at a time.
      if (lines.size() == 4 * NormalLineBatch) {
        GLDrawLitVertices(GL_LINES, lines);
        lines.clear();
      }
    }
    GLDrawLitVertices(GL_LINES, lines);
  }

  if (!DrawPass.PickingPass)
    SetCurrentColor4f(FColor.rgbtRed / 255.0f, FColor.rgbtGreen / 255.0f, FColor.rgbtBlue / 255.0f,
                      1.0f);
  if (useMarker) {
    TV3Array positions;
    positions.reserve(vertices.size());
    for (const TPtCloudVertex& v : vertices)
      if (inside(v)) positions.push_back({v.x, v.y, v.z});
    GLDrawInstancedSpheres(static_cast<float>(PtSize), positions);
    return;
  }

  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const double P00 = ProjectionStack->GetMatrix()[0];
  // Half the viewport width times P00 is the pixels per unit of a parallel projection. With a
  // width of 800, P00 of 0.01 and PtSize 4 the size is 400 * 0.01 * 0.5 * 4 = 8 pixels.
  float size = static_cast<float>(double(viewport[2] / 2) * P00 * 0.5 * PtSize);
  // Written as a negation so that NaN also falls back to 1; OpenGL rejects a size that is not
  // positive.
  if (!(size > 0)) size = 1.0f;
  glPointSize(size);
  CurrentPointSize = size;
  TV3Array pairs;
  TV3ByteArray colors;
  pairs.reserve(2 * PointBatch);
  if (vertexColor) colors.reserve(PointBatch);
  for (const TPtCloudVertex& v : vertices) {
    if (!inside(v)) continue;
    // Two entries per point against one colour, so pairs and colors must be filled and cleared
    // together.
    pairs.push_back({v.x, v.y, v.z});
    pairs.push_back({v.nx, v.ny, v.nz});
    if (vertexColor) colors.push_back({v.r, v.g, v.b});
    if (pairs.size() == 2 * PointBatch) {
      DrawPointBatch(pairs, colors, vertexColor, lighting);
      pairs.clear();
      colors.clear();
    }
  }
  if (!pairs.empty()) DrawPointBatch(pairs, colors, vertexColor, lighting);
  glPointSize(1.0f);
}

void TPointCloud::DrawOglSelection(uint32_t aColor)
{
  TDrawPassScope pass;
  pass->PickingPass = true;
  SetPickColor(int32_t(aColor));
  DrawOgl();
}
