/*
 * Replays a plot scene into a feedback builder, which receives the matrices and viewport, and
 * hands the result to the EPS writer. Polygons go in first, then lines, markers and labels.
 * Markers are turned into triangles here, so the builder sees only polygons, lines and labels.
 */
#include "stats/plot/plot_eps.h"

#include "render/eps/feedback_builder.h"
#include "render/eps/feedback_eps.h"
#include "render/eps/recorded_scene_eps.h"
#include "render/matrix_stack.h"
#include "stats/plot/plot_scene.h"

namespace {

constexpr double kFarPlane = 10000;

// Maps bytes 0..255 to 0..1 and makes the colour opaque, ignoring any fourth byte.
vector4 ColorOf(const v4Byte& c) { return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f}; }

}  // namespace

TMatrix4d PlotProjection(double zoom, int32_t width, int32_t height)
{
  T3DMatrixStack stack;
  // For 200 x 100 pixels and zoom 10, a = 2: x spans -20..20 and y -10..10. A height of 0 counts
  // as square.
  const double a = height > 0 ? static_cast<double>(width) / height : 1;
  if (a > 1)
    stack.Ortho(-zoom * a, zoom * a, -zoom, zoom, 0, kFarPlane);
  else
    stack.Ortho(-zoom, zoom, -zoom / a, zoom / a, 0, kFarPlane);
  return stack.GetMatrix();
}

void WritePlotEPS(const TPlotScene& scene, const TMatrix4d& modelView, const TMatrix4d& projection,
                  const std::array<int32_t, 4>& viewport, const vector3& side, const vector3& up,
                  const std::string& fileName)
{
  TFeedbackBuilder fb(modelView, projection, viewport);
  for (const TPlotPolygon& p : scene.polygons)
    fb.Polygon(p.corners, TV4Array(p.corners.size(), ColorOf(p.color)));
  // Vertices pair up into separate segments; an odd last one is ignored.
  for (const TPlotLineBatch& b : scene.lines)
    for (size_t i = 0; i + 1 < b.vertices.size(); i += 2)
      fb.Line(b.vertices[i], ColorOf(b.colors[i]), b.vertices[i + 1], ColorOf(b.colors[i + 1]));
  TV3Array tri;
  TV4ByteArray colors;
  for (const TPlotMarker& m : scene.markers) AppendMarkerTriangles(m, side, up, false, 0, tri, colors);
  for (size_t i = 0; i + 2 < tri.size(); i += 3)
    fb.Polygon({tri[i], tri[i + 1], tri[i + 2]}, TV4Array(3, ColorOf(colors[i])));
  for (const TPlotLabel& l : scene.labels) {
    const vector4 c = ColorOf(l.color);
    fb.Label(l.pos, {c[0], c[1], c[2]}, l.text);
  }
  WriteRecordedEPS(fb, viewport, {1, 1, 1}, fileName);
}
