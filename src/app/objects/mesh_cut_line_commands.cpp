/*
 * Registers the commands on a mesh's cut line and fills their menu. A copied line is held in world
 * coordinates in a buffer that the copy and paste handlers share, so it can move between meshes
 * with different matrices. Each paste converts it again into the coordinates of the mesh selected
 * at that time, leaving the buffer unchanged for further pastes.
 */
#include "app/objects/mesh_cut_line_commands.h"

#include <QMenu>
#include <memory>
#include <vector>

#include "app/commands/command_host.h"
#include "framework/widgets/control_helpers.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "ui/mesh/mesh_cut_opt_frm.h"

namespace {

// The copied line: its points in world coordinates and its count of points.
struct TCutLineBuffer {
  std::vector<TMeshCutLinePt> points;
  int32_t count = 0;
};

// The line's points taken through matrix: positions as points, rays as directions.
std::vector<TMeshCutLinePt> Transformed(const std::vector<TMeshCutLinePt>& line,
                                        const TMatrix4d& matrix)
{
  std::vector<TMeshCutLinePt> result(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    // A matrix that only shifts by 10 along x takes the position (1, 2, 3) to (11, 2, 3) but
    // leaves the ray (0, 0, 1) as it is. Treating the ray as a point would bend it by the shift.
    result[i].coords = MatrixTransformPoint3D(line[i].coords, matrix);
    result[i].ray = MatrixTransformDirection3D(line[i].ray, matrix);
  }
  return result;
}

}  // namespace

void RegisterMeshCutLineCommands(QMenu& menu, TCommandRegistry& commands, TCommandContext& window)
{
  const auto selectedMesh = [&window] {
    return dynamic_cast<TMeshSurface*>(SelectedRecord(window));
  };
  // Shared ownership keeps the buffer alive after this function returns, for as long as a handler
  // holds it.
  const auto buffer = std::make_shared<TCutLineBuffer>();
  commands.Register(ActionId::ActionMeshCutLineClear, [&window, selectedMesh] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh) return;
    mesh->ClearCutLine();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionMeshCutLineCopy, [selectedMesh, buffer] {
    TMeshSurface* mesh = selectedMesh();
    // A mesh without a cut line leaves the previously copied line in the buffer.
    if (!mesh || !mesh->HasCutLine()) return;
    buffer->points = Transformed(mesh->cutLineTriPts, mesh->theMatrix);
    buffer->count = mesh->cutLinePtsN;
  });
  commands.Register(ActionId::ActionMeshCutLinePaste, [&window, selectedMesh, buffer] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh || buffer->points.empty()) return;
    // The inverse matrix takes world points into the mesh. With x shifts of 10 on the source and 4
    // on the target, a point at 1 is stored as 11 and pasted as 11 - 4 = 7.
    mesh->cutLineTriPts = Transformed(buffer->points, MatrixInverse4x4D(mesh->theMatrix));
    // The count is carried along as its own value and is not derived from the size of the point
    // list.
    mesh->cutLinePtsN = buffer->count;
    window.DrawDisplay();
  });
  // The form is created on first use and then reused. The extra level of pointer lets the handler,
  // whose captures are const, remember it between calls.
  auto options = std::make_shared<TMeshCutOptFrm*>(nullptr);
  commands.Register(ActionId::ActionMeshCutOptions, [&window, options] {
    // Must be read before the form is created, because the pointer is no longer null afterwards.
    const bool first = !*options;
    if (first)
      *options = CreateForm<TMeshCutOptFrm>([&window] { window.DrawDisplay(); },
                                            window.DialogParent());
    (*options)->ShowOptions();
    // Over the main window at first; later where the user left it.
    if (first) (*options)->CenterInOwner();
  });

  menu.setTitle(QStringLiteral("Mesh Cut"));
  menu.addSection(QStringLiteral("Mesh Cut"));
  for (ActionId id : {ActionId::ActionMeshCutDo, ActionId::ActionMeshCutLineClear,
                      ActionId::ActionMeshCutLineCopy, ActionId::ActionMeshCutLinePaste})
    menu.addAction(&commands.Action(id));
  menu.addSection(QStringLiteral("Options"));
  for (ActionId id : {ActionId::ActionToggleMeshCutClosed, ActionId::ActionToggleMeshCutExt,
                      ActionId::ActionMeshCutOptions})
    menu.addAction(&commands.Action(id));
  commands.Action(ActionId::ActionMeshCutLineClear)
      .setStatusTip(QStringLiteral("Clear the cut line to start anew."));
  commands.Action(ActionId::ActionMeshCutLineClear).setToolTip(QStringLiteral("Clear cut line"));
}
