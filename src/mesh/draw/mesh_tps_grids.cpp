// Deformation grids between the reference mesh and this one: corresponding vertices serve
// as landmark pairs of a thin-plate spline that bends grids laid out in the reference.

#include <algorithm>

#include "document/elements/tracing_windows.h"
#include "document/patient/display_defaults.h"
#include "document/patient/tps_grids.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "render/draw_color.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/primitives/vertex_primitives.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

constexpr size_t MaxLandmarks = 50;

// Each mesh's landmarks go through its own matrix, so the spline compares positions in one world
// space even when the two are placed differently.
std::vector<double> WorldRow(const TMeshVertex& v, const TMatrix4d& matrix)
{
  const vectord3 p = MatrixTransformPoint3D({v.x, v.y, v.z}, matrix);
  return {p[0], p[1], p[2]};
}

TV3Array LineVertices(const TTPSGridGeometry& geo, const std::array<int32_t, 2>& line)
{
  TV3Array out;
  // Both ends of the pair belong to the line: {4, 7} yields points 4, 5, 6 and 7.
  for (int32_t k = line[0]; k <= line[1]; ++k) {
    const auto& p = geo.points[size_t(k)];
    out.push_back({float(p[0]), float(p[1]), float(p[2])});
  }
  return out;
}

}  // namespace

void TMeshSurface::DrawTPSGrids()
{
  if (std::none_of(arrayTPSGrids.begin(), arrayTPSGrids.end(), [](const TTPSGridRec& g) { return g.visible; }))
    return;
  const auto* ref = dynamic_cast<const TMeshSurface*>(TracingContext().ReferenceObject());
  // Landmarks pair up by vertex index, so the counts must match; a mesh that is its own reference
  // has no deformation to show.
  if (!ref || ref == this || ref->vertices.size() != vertices.size() || vertices.empty()) return;
  // With 120 vertices n is 50 and step 2, which takes vertices 0, 2 and so on to 98; k * step
  // stays below the vertex count.
  const size_t n = std::min(vertices.size(), MaxLandmarks), step = vertices.size() / n;
  T2DRealArray init, targ;
  for (size_t k = 0; k < n; ++k) {
    init.push_back(WorldRow(ref->vertices[k * step], ref->theMatrix));
    targ.push_back(WorldRow(vertices[k * step], theMatrix));
  }
  // Any plane number other than 0 and 1 means the y-z plane.
  std::vector<TTPSGridRec> grids = arrayTPSGrids;
  // Only the local copy is normalised; arrayTPSGrids keeps its stored plane numbers.
  for (TTPSGridRec& g : grids)
    if (g.axis != 0 && g.axis != 1) g.axis = 2;
  TTPSGridGeometry geo = BuildTPSGrids(grids, init, TPSGridMargin);
  if (geo.grids.empty() || CalculateTPSGrid(3, init, targ, geo.points, TPSGridAmount) != 0) return;

  for (const TTPSGridSpan& grid : geo.grids) {
    const TColor c = grid.color;
    if (DrawPass.vdRecording && DrawPass.vdCanvas) {
      VDrawCanvas& rec = *DrawPass.vdCanvas;
      // The points are already in world space, hence the identity matrix.
      rec.AddObject("Grid " + std::to_string(grid.gridIndex), MatrixIdentity4x4D());
      // Red sits in the lowest byte: 0x0080FF becomes 1, 0.502, 0.
      rec.Color(float(c & 0xFFu) / 255, float((c >> 8) & 0xFFu) / 255, float((c >> 16) & 0xFFu) / 255, 1);
      for (int32_t l = grid.firstLine; l < grid.endLine; ++l) {
        rec.BeginLineStrip();
        for (const vector3& v : LineVertices(geo, geo.lines[size_t(l)])) rec.Vertex(v[0], v[1], v[2]);
        rec.EndDraw();
      }
      rec.Close();
    }
    SetCurrentColorTColor(c);
    glLineWidth(float(grid.thickness));
    for (int32_t l = grid.firstLine; l < grid.endLine; ++l)
      GLDrawVertices(GL_LINE_STRIP, LineVertices(geo, geo.lines[size_t(l)]));
    // Line width is context state and would carry over into later drawing.
    glLineWidth(1.0f);
  }
}
