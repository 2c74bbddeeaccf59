/*
 * Makes the warping window and the spline grids window on first use and links the warping window
 * to the open patients and to the move tools. The window reaches the program through the callbacks
 * of WarpHost, and its warps spread to the other records through WarpAll. During a drag,
 * LiveWarpDragBegin arms the keeping of shapes, the first WarpAll stores them, and LiveWarpDragEnd
 * restores or drops them. LiveWarpWindow and LiveDrag are shared by these functions, and a drag
 * must be begun before its first match for a cancel to have something to restore.
 */
#include "app/commands/warp_commands.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <memory>

#include "app/commands/command_host.h"
#include "app/commands/tracing/object_placement.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "document/patient/rad_child.h"
#include "document/traced/dig_point.h"
#include "document/traced/sliding_group.h"
#include "document/traced/sliding_group_edits.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "stats/widgets/warp/tps_view_form.h"
#include "stats/widgets/warp/warp_tps_form.h"

namespace {

// The warping window once made (owned by the main window, its parent).
QPointer<TWarpTPSForm> LiveWarpWindow;

// The shapes of the records that follow a warp, as they were before the first match of
// the drag in progress.
struct TLiveWarpDrag {
  // True between the begin and the end of a drag; warps outside a drag store no shapes.
  bool open = false;
  // True once the first warp of the drag has stored the shapes. Later warps then skip storing, or
  // they would replace the original shapes with warped ones.
  bool kept = false;
  // Links are stored instead of plain pointers, so that a record closed during the drag is noticed
  // when shapes are put back.
  std::vector<std::pair<TRecordLink<TMeshSurface>, TMeshVertexArray>> meshes;
  std::vector<std::pair<TRecordLink<TPointCloud>, TPtCloudVertexArray>> clouds;
};
TLiveWarpDrag LiveDrag;

void KeepShape(TRadChild& record)
{
  // A record with warping switched off is not stored. Of the others, meshes and point clouds are
  // copied and further kinds are passed over.
  if (!record.WarpingEnabled) return;
  if (auto* mesh = dynamic_cast<TMeshSurface*>(&record))
    LiveDrag.meshes.emplace_back(TRecordLink<TMeshSurface>(mesh), mesh->vertices);
  else if (auto* cloud = dynamic_cast<TPointCloud*>(&record))
    LiveDrag.clouds.emplace_back(TRecordLink<TPointCloud>(cloud), cloud->vertices);
}

// Records closed or reshaped meanwhile are left alone.
template <class Record, class Vertices>
void PutShapesBack(std::vector<std::pair<TRecordLink<Record>, Vertices>>& kept)
{
  for (auto& [link, vertices] : kept) {
    Record* record = link.get();
    // A different vertex count means the record was edited since, and the old positions would no
    // longer match its vertices.
    if (!record || record->vertices.size() != vertices.size()) continue;
    // The stored array is moved, not copied, so an entry can be used once; the list is emptied
    // after the loop. Bounds, clipping and render data depend on the vertices and are renewed
    // after this step.
    record->vertices = std::move(vertices);
    record->CalculateBoundingCoords();
    record->ClipReset(0);
    record->SetRenderUpdate(nruCoords);
    record->SetRenderUpdate(nruNormals);
  }
  kept.clear();
}

// Every record of every open patient but the current record and the reference dataset
// follows the spline (records without a warp of their own ignore it).
void WarpAll(TOpenPatients& open, const T2DRealArray& Xinit, const T2DRealArray& Wmatrix,
             double amount)
{
  const TRadChild* reference = open.theReference();
  // Decided once for the whole call, so that every record in this pass is stored. Were kept set
  // inside the loop, storing would stop after the first record.
  const bool keep = LiveDrag.open && !LiveDrag.kept;
  for (TQXPatient* patient : OpenPatientsInOrder(open))
    for (int32_t i = 0; i < patient->ChildCount(); ++i) {
      TRadChild* record = patient->Child(i);
      if (record == open.CurrentRadiograph || record == reference) continue;
      // Must come before the warp, which changes the shape being stored.
      if (keep) KeepShape(*record);
      record->WarpTPS(Xinit, Wmatrix, amount);
    }
  LiveDrag.kept = LiveDrag.kept || keep;
}

// Each callback looks up its answer when called, so the window follows changes of patient and
// selection. The callbacks refer to the command window and the open patients, which must outlive
// the form.
TWarpHost WarpHost(TCommandContext& window)
{
  TOpenPatients& open = window.OpenPatients();
  TWarpHost host;
  host.currentRecord = [&open] { return open.CurrentRadiograph; };
  host.currentPatient = [&open] { return open.CurrentPatient; };
  host.selectedRecord = [&window] { return SelectedRecord(window); };
  host.referenceDataset = [&open] { return open.theReference(); };
  host.referenceObject = [&open] { return open.ReferenceObject; };
  host.keepMovement = [](TMovement& aMov, TRadChild& aChild) { KeepTheMovement(aMov, aChild); };
  host.warpAll = [&open](const T2DRealArray& Xinit, const T2DRealArray& Wmatrix, double amount) {
    WarpAll(open, Xinit, Wmatrix, amount);
  };
  host.newDataset = [&open]() -> TXRay* {
    if (!open.CurrentPatient) return nullptr;
    // The cast holds because the factory passed to AddChild makes a TXRay.
    return static_cast<TXRay*>(open.CurrentPatient->AddChild(&NewRecord<TXRay>));
  };
  host.refreshTree = [&window] {
    window.UpdateIconArea();
    window.UpdateActionsAndMenus();
  };
  host.selectRecord = [&window, &open](TRadChild* record) {
    // The selection is changed first, so that the menus, the tree and the drawing refresh from the
    // new record.
    open.SetSelected(open.CurrentPatient, record);
    window.UpdateActionsAndMenus();
    window.UpdateIconArea();
    window.DrawDisplay();
  };
  return host;
}

// The sliding mode chosen in the chooser's submenu for the point whose index the submenu's
// tag holds, in the warping window's custom group.
void SetSlide(TCommandContext& window, TWarpTPSForm* form)
{
  // Without a warping window there is no group to change, and the function returns below.
  TXRSlidingGroup* group = form ? form->SlidingGroup() : nullptr;
  auto* sliding = window.DialogParent()->findChild<QMenu*>(QStringLiteral("MenuChooser3DSlideSub"));
  TRadiograph* current = window.OpenPatients().CurrentRadiograph;
  if (!group || !sliding || !current || !current->xRType) return;
  const int index = Tag(sliding);
  // Stays -1 when no item is checked, and then no mode is set. The index is also checked against
  // the current template, since the submenu's tag may not fit its points.
  int mode = -1;
  for (QAction* item : sliding->actions())
    if (item->isChecked()) mode = Tag(item);
  auto& points = current->xRType->DigPoints;
  if (mode >= 0 && index >= 0 && size_t(index) < points.size())
    SetLandmarkSlidingMode(*group, static_cast<TDigPoint*>(points[size_t(index)].get()), mode);
  form->RepaintPoints();
}

}  // namespace

void RegisterWarpCommands(TCommandRegistry& commands, TCommandContext& window)
{
  // The pointer sits in a shared cell because two handlers need it: one fills it at first use, the
  // other sees null until then. The form is not deleted by this cell; it must live as long as the
  // commands can run.
  auto warp = std::make_shared<TWarpTPSForm*>(nullptr);
  commands.Register(ActionId::ActionWarpTPS, [&window, warp] {
    if (!*warp) {
      *warp = CreateForm<TWarpTPSForm>(WarpHost(window), window.DialogParent());
      TWarpTPSForm* form = *warp;
      LiveWarpWindow = form;
      // Registered inside the creation branch, so repeated use of the command does not add further
      // refreshes.
      window.OpenPatients().AddOpenWindowRefresh(TOpenWindowStep::warpTPS,
                                                 [form] { form->MyUpdate(false); });
    }
    (*warp)->show();
    (*warp)->raise();
    (*warp)->MyUpdate(true);
  });
  commands.Register(ActionId::ActionSetSlide, [&window, warp] { SetSlide(window, *warp); });
  QAction& setSlide = commands.Action(ActionId::ActionSetSlide);
  // The five menu modes all trigger the same action and pass no number. SetSlide reads the mode
  // from the checked item and the point from the submenu's tag.
  for (int32_t mode = 0; mode < 5; ++mode)
    commands.Register(ActionAfter(ActionId::MenuChooser3DSlide0, mode),
                      [&setSlide] { setSlide.trigger(); });

  // Same scheme as the warping window: a shared cell, creation at first use and one registered
  // refresh.
  auto grids = std::make_shared<TTPSViewForm*>(nullptr);
  commands.Register(ActionId::ActionTPSOptions, [&window, grids] {
    if (!*grids) {
      *grids = CreateForm<TTPSViewForm>([&window] { return SelectedRecord(window); },
                                        window.DialogParent());
      TTPSViewForm* form = *grids;
      window.OpenPatients().AddOpenWindowRefresh(TOpenWindowStep::tpsGrids,
                                                 [form] { form->MyUpdate(false); });
    }
    (*grids)->MyUpdate(true);
    (*grids)->show();
    (*grids)->raise();
  });
}

void LiveWarpMatch()
{
  if (LiveWarpWindow && LiveWarpWindow->InterWarpActive()) LiveWarpWindow->DoMatchTPS();
}

// The undo list is saved before the match and the redo list after it, so the recorded step holds
// the match alone. Swapping these steps would record no difference.
void LiveWarpMatchRecorded(TRadiograph& rad)
{
  if (!LiveWarpWindow || !LiveWarpWindow->InterWarpActive()) return;
  auto snapshot = TMovement::BuildSnapshot(mSnapshot);
  rad.SaveTransformCoords(snapshot->undoPList);
  LiveWarpWindow->DoMatchTPS();
  rad.SaveTransformCoords(snapshot->redoPList);
  KeepTheMovement(*snapshot, rad);
}

void LiveWarpDragBegin()
{
  // Starting from an empty record also drops shapes left by a drag that was never ended.
  LiveDrag = {};
  LiveDrag.open = true;
}

void LiveWarpDragEnd(bool cancelled)
{
  if (cancelled) {
    // Must run before the reset below, which discards the stored shapes. A normal end goes
    // straight to the reset and keeps the warped shapes.
    PutShapesBack(LiveDrag.meshes);
    PutShapesBack(LiveDrag.clouds);
  }
  LiveDrag = {};
}

void RepeatSlideProject(TCommandRegistry& commands)
{
  // Triggering runs the command's handler at once, and that handler sets LiveWarpWindow. The
  // pointer is tested again because the window may still not exist, for example when the action is
  // disabled.
  if (!LiveWarpWindow) commands.Action(ActionId::ActionWarpTPS).trigger();
  if (LiveWarpWindow) LiveWarpWindow->ActionRepeatSlideProject->trigger();
}
