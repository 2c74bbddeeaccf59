/*
 * Draws a plot scene directly from its lists, building marker and polygon vertices anew at each
 * call and keeping nothing between calls. DrawPlotScene takes lines, then markers, then polygons;
 * DrawPlotSceneForSelection shares the marker step, which then drops markers without a positive
 * pickId.
 */
#include "stats/widgets/plot/plot_gl_draw.h"

#include "render/gl_entry_points.h"
#include "render/primitives/vertex_primitives.h"
#include "stats/plot/plot_scene.h"

namespace {

void DrawMarkers(const TPlotScene& scene, const vector3& side, const vector3& up, float pixel,
                 bool pick)
{
  TV3Array vertices;
  TV4ByteArray colors;
  vertices.reserve(scene.markers.size() * 6);
  colors.reserve(scene.markers.size() * 6);
  for (const TPlotMarker& m : scene.markers)
    if (!pick || m.pickId > 0) AppendMarkerTriangles(m, side, up, pick, pixel, vertices, colors);
  if (!vertices.empty()) GLDrawColoredVertices(GL_TRIANGLES, vertices, colors);
}

}  // namespace

void DrawPlotScene(const TPlotScene& scene, const vector3& side, const vector3& up, float pixel)
{
  for (const TPlotLineBatch& b : scene.lines) {
    if (b.vertices.empty()) continue;
    glLineWidth(b.width);
    GLDrawColoredVertices(GL_LINES, b.vertices, b.colors);
  }
  glLineWidth(1);
  DrawMarkers(scene, side, up, pixel, false);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1, 1);
  for (const TPlotPolygon& p : scene.polygons) {
    TV3Array fan;
    TV4ByteArray colors;
    // Cuts the polygon into a fan around corner 0, which fits convex outlines: four corners give
    // triangles 0-1-2 and 0-2-3, fewer than three give none.
    for (size_t i = 1; i + 1 < p.corners.size(); ++i) {
      fan.insert(fan.end(), {p.corners[0], p.corners[i], p.corners[i + 1]});
      colors.insert(colors.end(), 3, p.color);
    }
    if (!fan.empty()) GLDrawColoredVertices(GL_TRIANGLES, fan, colors);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void DrawPlotSceneForSelection(const TPlotScene& scene, const vector3& side, const vector3& up,
                               float pixel)
{
  DrawMarkers(scene, side, up, pixel, true);
}
