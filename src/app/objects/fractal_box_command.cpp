/*
 * Routes the box counting command by the kind of the selected record. Images go to their own
 * counting, while meshes and clouds have their points gathered in world coordinates and moved into
 * a modal form. That form is created once and reused, so only its points are replaced from one run
 * to the next.
 */
#include "app/objects/fractal_box_command.h"

#include <memory>

#include "app/commands/command_host.h"
#include "app/commands/image_analysis_commands.h"
#include "app/settings/settings_values.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/task_message.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "render/gl_entry_points.h"
#include "render/primitives/manipulators.h"
#include "ui/mesh/frac_box_opt_frm.h"

namespace {

// Button results of the question below, told apart there from mrCancel and any other way of
// closing it.
enum { kVertices = 100, kIsopoints = 101 };

// The points of the selected mesh or cloud in world coordinates; false when there is
// nothing to count or the user cancelled.
bool WorldPoints(TCommandContext& window, TRadChild* record, TVd3Array& points)
{
  if (auto* mesh = dynamic_cast<TMeshSurface*>(record)) {
    bool iso = false;
    // The question appears only when there are isopoints; otherwise the vertices are taken without
    // asking.
    if (!mesh->isoLinePoints.empty()) {
      const int answer = ShowTaskMessageButtons(
          window.DialogParent(),
          QStringLiteral("Fractal analysis can be performed on the vertices or the isopoints"),
          QStringLiteral(
              "This mesh has isopoints. Apply fractal analysis on the vertices or the isopoints?"),
          tdiNone,
          {{QStringLiteral("Vertices"), QString(), kVertices},
           {QStringLiteral("Isopoints"), QString(), kIsopoints},
           {QStringLiteral("Cancel"), QString(), mrCancel}},
          QString(), tdiNone, false, kVertices);
      // Testing for the two accepted answers makes every other result count as a cancel.
      if (answer != kVertices && answer != kIsopoints) return false;
      iso = answer == kIsopoints;
    }
    if (iso)
      for (const vector3& p : mesh->isoLinePoints)
        points.push_back(MatrixTransformPoint3D({p[0], p[1], p[2]}, mesh->theMatrix));
    else
      for (const TMeshVertex& v : mesh->vertices)
        points.push_back(MatrixTransformPoint3D({v.x, v.y, v.z}, mesh->theMatrix));
  } else if (auto* cloud = dynamic_cast<TPointCloud*>(record)) {
    for (const TPtCloudVertex& v : cloud->vertices)
      points.push_back(MatrixTransformPoint3D({v.x, v.y, v.z}, cloud->theMatrix));
  }
  // A record of another kind, or one without points, adds nothing and so also ends in false.
  return !points.empty();
}

// The box plot draws through the main context on the main 3D view's background.
TBoxPlotHost BoxPlotHost(const TFractalBoxRender& render)
{
  TBoxPlotHost host;
  host.renderPane = render;
  host.drawBackground = [] {
    const auto& colours = View3DSettings.backgroundColors;
    // Colour bytes are scaled to OpenGL's range of 0 to 1, for example 51 to 0.2.
    glClearColor(colours[0].rgbtRed / 255.0f, colours[0].rgbtGreen / 255.0f,
                 colours[0].rgbtBlue / 255.0f, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    GLDrawBackground(View3DSettings.backgroundStyle, View3DSettings.backgroundGradientStyle,
                     colours[0], colours[1], colours[2]);
  };
  return host;
}

}  // namespace

void RegisterFractalBoxCommand(TCommandRegistry& commands, TCommandContext& window,
                               TFractalBoxRender render)
{
  // Made at first use and kept, with the user's last settings.
  const auto form = std::make_shared<TFracBoxOptFrm*>(nullptr);
  // The handler captures the shared pointer, so copies of it use the same form slot and do not
  // each create a form.
  commands.Register(ActionId::ActionImageBoxCount, [&window, form, render] {
    TRadChild* record = SelectedRecord(window);
    if (!record) return;
    // The kind is tested before any points are gathered, since WorldPoints returns false alike for
    // a wrong kind and a cancel.
    if (!dynamic_cast<TMeshSurface*>(record) && !dynamic_cast<TPointCloud*>(record)) {
      ImageBoxCount(window);
      return;
    }
    TVd3Array points;
    if (!WorldPoints(window, record, points)) return;
    // Reached only with points in hand, so a cancelled question creates no form. The host with its
    // render function is passed on creation only.
    if (!*form) *form = CreateForm<TFracBoxOptFrm>(BoxPlotHost(render), window.DialogParent());
    (*form)->points = std::move(points);
    (*form)->exec();
  });
}
