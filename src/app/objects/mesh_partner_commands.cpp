#include "app/objects/mesh_partner_commands.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <memory>

#include "app/commands/command_host.h"
#include "app/objects/mesh_boolean_commands.h"
#include "app/objects/mesh_holes_commands.h"
#include "app/objects/mesh_selection_commands.h"
#include "app/objects/mesh_undo_step.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/long_run.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "render/draw_pass.h"
#include "ui/mesh/mesh_intersect_opt_frm.h"

namespace {

TMeshSurface* SelectedMesh(TCommandContext& window)
{
  return dynamic_cast<TMeshSurface*>(SelectedRecord(window));
}

// The closing steps of a partner command: the open windows (the holes window among them),
// the actions and the display.
void Refresh(TCommandContext& window)
{
  window.OpenPatients().UpdateAllOpenWindows();
  window.UpdateActionsAndMenus();
  window.DrawDisplay();
}

// Appends every mesh of others to mesh as one undo step ("Mesh Addition"); a mesh that
// cannot be appended is named on the console and the rest still are.
void AppendMeshes(TCommandContext& window, TMeshSurface& mesh,
                  const std::vector<TMeshSurface*>& others)
{
  {
    const TWaitCursor wait;
    if (!SnapshotMeshOrAsk(mesh, {uatMeshAll}, "Mesh Addition", window.FileQuestions())) return;
    for (TMeshSurface* other : others)
      if (!mesh.UnionMesh(*other))
        window.PostToConsole("Not enough memory to add " + other->Title() + ".", 2);
  }
  Refresh(window);
}

void MeshUnionWith(TCommandContext& window, TMeshSurface& partner)
{
  TMeshSurface* mesh = SelectedMesh(window);
  if (!mesh || mesh == &partner) return;
  AppendMeshes(window, *mesh, {&partner});
}

// "Intersection With...": after the settings dialog, cuts the selected mesh along its
// crossing with partner (or selects the band), one undo step ("Mesh Intersection"); a mesh
// whose triangles changed is marked modified. A stop or a failure leaves the mesh as it
// was and takes back the undo step.
void MeshIntersectWith(const TMeshPartnerContext& context, TMeshSurface& partner)
{
  TCommandContext& window = context.window;
  TMeshSurface* mesh = SelectedMesh(window);
  if (!mesh || mesh == &partner || !context.editIntersectSettings()) return;
  bool kept = false;
  {
    const TWaitCursor wait;
    if (!SnapshotMeshOrAsk(*mesh, {uatMeshAll}, "Mesh Intersection", window.FileQuestions(), &kept))
      return;
  }
  const size_t vertexCount = mesh->vertices.size(), edgeCount = mesh->edges.size();
  const TLongProcessStruct result = RunLongProcess(
      [mesh, &partner](TLongProcessStruct& s) {
        s.errorCode = mesh->IntersectMesh(partner, s.gauge);
        if (s.errorCode != EC_NoError) s.returnType = rtFatal;
      },
      {}, {.message = " Intersecting meshes... ", .butCaption = "Stop"});
  if (result.errorCode == EC_NoError) {
    // A cut or a refined band is a change to keep: closing must offer to save it.
    if (mesh->vertices.size() != vertexCount || mesh->edges.size() != edgeCount)
      mesh->SetDirty(true, IntersectSelectOnly ? d_MeshSubdivided : d_MeshTrisDeleted, "");
    if (!IntersectSelectOnly) MeshTopologyCheck(*mesh);
  } else {
    if (kept) mesh->DropNewestUndo();
    window.PostToConsole(result.errorCode == EC_UserCancelled
                             ? "Mesh intersection stopped. The mesh is unchanged."
                             : "Not enough memory to intersect the meshes. The mesh is unchanged.",
                         1);
  }
  Refresh(window);
}

// Every visible mesh of the current patient but the selected one, in record order.
std::vector<TMeshSurface*> OtherVisibleMeshes(TCommandContext& window, const TMeshSurface& selected)
{
  std::vector<TMeshSurface*> others;
  TQXPatient* patient = window.OpenPatients().CurrentPatient;
  for (int32_t i = 0; patient && i < patient->ChildCount(); ++i) {
    auto* mesh = dynamic_cast<TMeshSurface*>(patient->Child(i));
    if (mesh && mesh != &selected && mesh->visible()) others.push_back(mesh);
  }
  return others;
}

// Draws the view once with record in the highlight colours, the others dimmed.
void DrawHighlighted(TCommandContext& window, TRadChild& record)
{
  struct TClear {
    TRadChild& record;
    ~TClear() { record.drawHighlight = false; }
  } clear{record};
  record.drawHighlight = true;
  TDrawPassScope pass;
  pass->HighlightPass = true;
  window.DrawDisplay();
}

// The partner sub-menus with their items, and the timer that highlights the partner
// under the pointer while one is open. Owned by the operations menu.
class TPartnerMenus : public QObject {
public:
  TPartnerMenus(QMenu& operations, TCommandContext& window, std::vector<TMeshPartnerRow> rows)
      : QObject(&operations), window_(window), rows_(std::move(rows)), timer_(new QTimer(this))
  {
    timer_->setObjectName(QStringLiteral("TimerMenuMesh"));
    timer_->setInterval(10);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { TimerMenuMeshTimer(); });
    for (const TMeshPartnerRow& row : rows_) {
      if (row.separatorBefore) operations.addSeparator();
      QMenu* menu = operations.addMenu(QString::fromLatin1(row.caption));
      menu->setObjectName(QLatin1String(row.menuName));
      QObject::connect(menu, &QMenu::aboutToShow, timer_,
                       [this, menu] { MenuMeshBoolPopupSubmenuClick(menu); });
      menus_.push_back(menu);
    }
    QObject::connect(&operations, &QMenu::aboutToShow, timer_, [this] { PopupMeshBoolPopup(); });
    QObject::connect(&operations, &QMenu::aboutToHide, timer_, [this] { MenuClosed(); });
  }

private:
  void PopupMeshBoolPopup()
  {
    highlighted_ = -1;
    const TRadChild* selected = SelectedRecord(window_);
    TOpenPatients& open = window_.OpenPatients();
    for (size_t r = 0; r < rows_.size(); ++r) {
      QMenu& menu = *menus_[r];
      menu.clear();
      for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot) {
        TQXPatient* patient = open.Slot(slot);
        for (int32_t i = 0; patient && i < patient->ChildCount(); ++i) {
          auto* mesh = dynamic_cast<TMeshSurface*>(patient->Child(i));
          if (!mesh) continue;
          QAction* item =
              menu.addAction(QString::fromStdString(patient->Title() + ": " + mesh->Title()));
          item->setObjectName(QLatin1String(rows_[r].itemName));
          item->setData(QVariant::fromValue(static_cast<void*>(mesh)));
          item->setEnabled(mesh != selected);
          const auto& run = rows_[r].run;
          QObject::connect(item, &QAction::triggered, &menu, [run, mesh] { run(*mesh); });
        }
      }
      menu.setEnabled(!menu.isEmpty());
    }
  }
  void MenuMeshBoolPopupSubmenuClick(QMenu* menu)
  {
    openMenu_ = menu;
    timer_->start();
  }
  void TimerMenuMeshTimer()
  {
    // A sub-menu that closed leaves nothing highlighted.
    const bool open = openMenu_ && openMenu_->isVisible();
    if (!open) timer_->stop();
    const QList<QAction*> items = open ? openMenu_->actions() : QList<QAction*>();
    const int32_t index = open ? int32_t(items.indexOf(openMenu_->activeAction())) : -1;
    if (index == highlighted_) return;
    highlighted_ = index;
    if (index < 0)
      window_.DrawDisplay();
    else
      DrawHighlighted(window_, *static_cast<TRadChild*>(items[index]->data().value<void*>()));
  }
  void MenuClosed()
  {
    timer_->stop();
    openMenu_ = nullptr;
    if (highlighted_ < 0) return;
    highlighted_ = -1;
    window_.DrawDisplay();
  }

  TCommandContext& window_;
  std::vector<TMeshPartnerRow> rows_;
  std::vector<QMenu*> menus_;
  QTimer* timer_;
  QMenu* openMenu_ = nullptr;
  int32_t highlighted_ = -1;
};

}  // namespace

std::vector<TMeshPartnerRow> MeshPartnerRows(const TMeshPartnerContext& context)
{
  TCommandContext& window = context.window;
  return {
      {"Add...", "MenuMeshUnion", "ActionMeshUnion", false,
       [&window](TMeshSurface& partner) { MeshUnionWith(window, partner); }},
      {"Zip With...", "MenuMeshZip", "ActionMeshZip", true,
       [&window](TMeshSurface& partner) { MeshZipWith(window, partner); }},
      {"Intersection With...", "MenuMeshIntersect", "ActionMeshIntersect", true,
       [context](TMeshSurface& partner) { MeshIntersectWith(context, partner); }},
      {"Boolean Union With...", "MenuMeshBoolUnion", "ActionMeshBoolUnion", true,
       [context](TMeshSurface& partner) { MeshBooleanWith(context, partner, 0); }},
      {"Boolean Difference With...", "MenuMeshBoolDiff", "ActionMeshBoolDiff", false,
       [context](TMeshSurface& partner) { MeshBooleanWith(context, partner, 1); }},
      {"Boolean Intersection With...", "MenuMeshBoolInter", "ActionMeshBoolInter", false,
       [context](TMeshSurface& partner) { MeshBooleanWith(context, partner, 2); }},
  };
}

void InstallMeshPartnerMenus(QMenu& operations, TCommandRegistry& commands, TCommandContext& window)
{
  auto dialog = std::make_shared<TMeshIntersectOptFrm*>(nullptr);
  const auto editSettings = [&window, dialog] {
    if (!*dialog) *dialog = CreateForm<TMeshIntersectOptFrm>(window.DialogParent());
    return (*dialog)->EditSettings();
  };
  commands.Register(ActionId::ActionMeshUnionAll, [&window] {
    TMeshSurface* mesh = SelectedMesh(window);
    if (!mesh) return;
    const std::vector<TMeshSurface*> others = OtherVisibleMeshes(window, *mesh);
    if (!others.empty()) AppendMeshes(window, *mesh, others);
  });
  commands.Register(ActionId::ActionMeshIntersectOptions, editSettings);
  operations.addAction(&commands.Action(ActionId::ActionMeshUnionAll));
  new TPartnerMenus(operations, window, MeshPartnerRows({window, editSettings}));
  QAction& settings = commands.Action(ActionId::ActionMeshIntersectOptions);
  settings.setVisible(false);
  operations.addAction(&settings);
}
