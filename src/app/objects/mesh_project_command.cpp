#include "app/objects/mesh_project_command.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "app/commands/command_host.h"
#include "app/objects/mesh_undo_step.h"
#include "app/panels/object_tree.h"
#include "framework/program/long_run.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"

namespace {

// The projection's run on mesh with target, from the undo step to the normals.
void MeshProjectOnto(TCommandContext& window, TMeshSurface& mesh, TMeshSurface& target)
{
  bool kept = false;
  {
    const TWaitCursor wait;
    if (!SnapshotMeshOrAsk(mesh, {uatMeshCoordsNorms}, "Projection", window.FileQuestions(), &kept)) return;
  }
  TLongProcessStruct params;
  params.obj = &target;
  const TLongProcessStruct result = RunLongProcess(
      [&mesh](TLongProcessStruct& s) { mesh.ProjectMesh(s); }, params,
      {.message = " Projecting mesh vertices... ", .butCaption = "Stop"});
  if (result.returnType == rtFatal) {
    if (kept) mesh.DropNewestUndo();
    window.PostToConsole(result.errorCode == EC_UserCancelled ? "Projection stopped. The mesh is unchanged."
                         : result.errorCode == EC_NoMeshData
                             ? "The chosen mesh has no triangles to project onto. The mesh is unchanged."
                             : "Not enough memory to project the mesh. The mesh is unchanged.",
                         1);
  } else {
    mesh.CalculateVertexNormalsFromFaces(true);
    mesh.SetDirty(true, d_MeshNormalsCalc, "");
    window.PostToConsole("Mesh vertices projected. Normals have been recalculated.", 0);
  }
  window.UpdateActionsAndMenus();
  window.DrawDisplay();
}

// Holds the mouse on the tree while a target is picked: the next press anywhere ends the
// picking and names the row under it. The picking is abandoned when the mouse goes to
// another window first: a pop-up opens, a press reaches another widget, or the window
// stops being the active one.
class TProjectPicker : public QObject {
public:
  TProjectPicker(TObjectTree& tree, TCommandContext& window)
      : QObject(&tree), tree_(tree), window_(window)
  {}
  void Start()
  {
    if (!picking_) qApp->installEventFilter(this);
    picking_ = true;
    tree_.setCursor(Qt::PointingHandCursor);
    tree_.grabMouse();
    // The tree flashes twice and stays highlighted until the press.
    tree_.SetPickHighlight(true);
    // Flashes of an earlier pick leave this one alone.
    const QPointer<TProjectPicker> self(this);
    const uint32_t pick = ++picks_;
    for (const auto& [ms, on] : {std::pair{250, false}, {400, true}, {650, false}, {800, true}})
      QTimer::singleShot(ms, this, [self, on, pick] {
        if (self && self->picking_ && self->picks_ == pick) self->tree_.SetPickHighlight(on);
      });
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!picking_ || !widget) return false;
    const QEvent::Type type = event->type();
    const bool elsewhere = (type == QEvent::MouseButtonPress && widget != &tree_) ||
                           (type == QEvent::Show && widget->windowType() == Qt::Popup) ||
                           (type == QEvent::WindowDeactivate && widget == tree_.window());
    if (elsewhere) {
      Stop();
      return false;
    }
    if (widget != &tree_ || type != QEvent::MouseButtonPress) return false;
    Stop();
    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    const TTreeRow* row = tree_.RowAtPoint(tree_.mapFromGlobal(global));
    auto* mesh = dynamic_cast<TMeshSurface*>(SelectedRecord(window_));
    auto* target = row && row->record ? dynamic_cast<TMeshSurface*>(row->record.get()) : nullptr;
    if (mesh && target && target != mesh) MeshProjectOnto(window_, *mesh, *target);
    return true;
  }

private:
  void Stop()
  {
    picking_ = false;
    qApp->removeEventFilter(this);
    tree_.releaseMouse();
    tree_.unsetCursor();
    tree_.SetPickHighlight(false);
  }

  TObjectTree& tree_;
  TCommandContext& window_;
  bool picking_ = false;
  uint32_t picks_ = 0;
};

}  // namespace

void RegisterMeshProjectCommand(TCommandRegistry& commands, TCommandContext& window, TObjectTree& tree)
{
  auto* picker = new TProjectPicker(tree, window);
  commands.Register(ActionId::ActionMeshProject, [&window, picker] {
    if (!dynamic_cast<TMeshSurface*>(SelectedRecord(window))) return;
    window.PostToConsole("Select a Mesh from the Icon Area to project the mesh vertices on.", 0);
    picker->Start();
  });
}
