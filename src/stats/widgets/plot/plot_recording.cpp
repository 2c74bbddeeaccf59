/*
 * Turns a built plot scene into named canvas objects for export. Line batches are written under
 * the name they carry, while markers are sorted by their pick identifier into group averages and
 * table rows. Row markers are collected first and written last, one object per group. Objects are
 * opened and closed in pairs, except that the axis labels hold their parts between BeginChild and
 * EndChild.
 */
#include "stats/widgets/plot/plot_recording.h"

#include <map>

#include "math/geometry/matrix_ops.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/text_types.h"

namespace {

// Draws a whole batch in one colour, that of its first vertex, unless black is asked for. The
// empty test must come first because front() needs an element.
void Lines(const TPlotLineBatch& b, VDrawCanvas& canvas, bool black = false)
{
  if (b.vertices.empty()) return;
  const v4Byte c = black ? v4Byte{0, 0, 0, 255} : b.colors.front();
  canvas.ColorUB(c[0], c[1], c[2], 255);
  canvas.BeginLines();
  for (const vector3& v : b.vertices) canvas.Vertex(v[0], v[1], v[2]);
  canvas.EndDraw();
}

// Gathers the triangles of all given markers into one list, so that a group becomes a single drawn
// mesh. The shapes are built from the camera's side and up vectors and therefore face the view at
// the time of recording.
void Markers(const std::vector<const TPlotMarker*>& markers, const TPlotRecordInput& in,
             VDrawCanvas& canvas)
{
  TV3Array vertices;
  TV4ByteArray colors;
  for (const TPlotMarker* m : markers)
    AppendMarkerTriangles(*m, in.side, in.up, false, 0, vertices, colors);
  if (vertices.empty()) return;
  canvas.BeginTriangles();
  for (size_t i = 0; i < vertices.size(); ++i) {
    canvas.ColorUB(colors[i][0], colors[i][1], colors[i][2], 255);
    canvas.Vertex(vertices[i][0], vertices[i][1], vertices[i][2]);
  }
  canvas.EndDraw();
}

void Object(VDrawCanvas& canvas, const std::string& name)
{
  canvas.AddObject(name, MatrixIdentity4x4D());
}

}  // namespace

void RecordPlotScene(const TPlotRecordInput& in, VDrawCanvas& canvas)
{
  const TPlotScene& scene = *in.scene;
  // Splits the pick identifiers: with 20 rows, 1 to 20 are table rows and 22 is the average of
  // group 0, since 22 - 20 - 2 = 0.
  const int32_t rows = static_cast<int32_t>(in.rowGroups->size());
  for (const TPlotLineBatch& b : scene.lines)
    if (b.object == "Axes") {
      Object(canvas, b.object);
      Lines(b, canvas, true);
      canvas.Close();
    }
  if (in.axisLabels && !in.axisLabels->labels.empty()) {
    Object(canvas, "Axes Labels");
    canvas.BeginChild();
    Object(canvas, "Axes Tick Marks");
    for (const TPlotLineBatch& b : in.axisLabels->lines) Lines(b, canvas, true);
    canvas.Close();
    for (const TPlotLabel& label : in.axisLabels->labels) {
      Object(canvas, label.object);
      canvas.ColorUB(0, 0, 0, 255);
      const vector3 extents = in.textExtents ? in.textExtents(label.text) : vector3{};
      canvas.AddLabel({TColorString{label.text, 0}}, label.pos, extents);
      canvas.Close();
    }
    canvas.EndChild();
  }

  // The map keeps groups in ascending order and creates an entry only for a group that has a
  // marker. It stores pointers into scene.markers, which stays unchanged during the call.
  std::map<int32_t, std::vector<const TPlotMarker*>> groups;
  for (const TPlotMarker& m : scene.markers) {
    if (m.pickId > rows + 1) {
      Object(canvas, "Group Average " + std::to_string(m.pickId - rows - 2));
      Markers({&m}, in, canvas);
      canvas.Close();
    } else if (m.pickId >= 1) {
      groups[(*in.rowGroups)[static_cast<size_t>(m.pickId - 1)]].push_back(&m);
    }
  }
  // Batches without an object name are left out here, and the axes are skipped because they were
  // handled above.
  for (const TPlotLineBatch& b : scene.lines)
    if (!b.object.empty() && b.object != "Axes" && b.object != "Axes Tick Marks") {
      Object(canvas, b.object);
      Lines(b, canvas);
      canvas.Close();
    }
  for (const auto& [g, markers] : groups) {
    Object(canvas, "Group " + std::to_string(g));
    Markers(markers, in, canvas);
    canvas.Close();
  }
}
