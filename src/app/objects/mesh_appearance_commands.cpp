/*
 * Connects the mesh appearance actions to the selected mesh and to three attribute dialogs that
 * are made once, at registration. Each action looks up the selection when it is triggered, changes
 * the mesh, and then redraws or also updates the side pages and the dialogs on view. The dialogs
 * keep a pointer to their mesh, so a rule input compares it with the selection and makes a visible
 * dialog re-read when they differ. The curvature actions also borrow the colour dialog's table and
 * transform, even while it is hidden.
 */
#include "app/objects/mesh_appearance_commands.h"

#include <QAction>
#include <QComboBox>
#include <functional>
#include <limits>

#include "app/commands/command_host.h"
#include "app/objects/mesh_undo_step.h"
#include "app/objects/object_rendering.h"
#include "app/panels/mesh_page.h"
#include "app/panels/property_pages.h"
#include "app/state/action_catalogue.h"
#include "app/state/open_patients.h"
#include "framework/program/long_run.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"
#include "ui/mesh/mesh_attr_sel_dlg.h"
#include "ui/mesh/mesh_attr_vcols_dlg.h"
#include "ui/mesh/mesh_isolines_dlg.h"
#include "ui/mesh/mesh_vattr_set_frm.h"

namespace {

// Shows a window for the mesh, centred over the main window; one shown already re-reads
// it where it is.
template <class Window>
void ShowFor(Window& window, TMeshSurface& mesh)
{
  // The mesh is set before the update or the show, so the window does not work on the mesh of an
  // earlier call.
  window.theMesh = &mesh;
  if (window.isVisible()) {
    window.MyUpdate();
  } else {
    window.CenterInOwner();
    window.show();
  }
  window.raise();
}

// Computes the curvature quantity (or the internal depth) of mode into the vertex
// attributes under Stop, with an undo step, and colours the mesh by them as the attribute
// colour window would. False when stopped or refused: the mesh is then unchanged.
bool ComputeMeshCurvature(TCommandContext& window, TMeshSurface& mesh, int32_t mode,
                          const TMeshAttrVColsDlg& colours)
{
  // Mode -1 stands for the internal depth and gets its own caption; every other mode is a
  // curvature quantity.
  const char* caption = mode == -1 ? "Internal Depth" : "Curvature";
  // Receives from the snapshot whether an undo step was really stored, since the run may go ahead
  // without one.
  bool kept = false;
  {
    // The inner block ends the wait cursor before the long run starts with its own progress and
    // Stop button.
    const TWaitCursor wait;
    if (!SnapshotMeshOrAsk(mesh, {uatMeshVertices}, caption, window.FileQuestions(), &kept))
      return false;
  }
  const TLongProcessStruct result = RunLongProcess(
      [&mesh, mode](TLongProcessStruct& s) {
        // A false return is turned into a fatal result, which is the only thing the code after the
        // run tests.
        if (mesh.ComputeCurvatureAdjacentNormalCubic(mode, {0, 0, 0}, s.gauge, 0, 0)) return;
        s.returnType = rtFatal;
        s.errorCode = EC_UserCancelled;
      },
      {}, {.message = " Computing curvature... ", .butCaption = "Stop"});
  if (result.returnType == rtFatal) {
    // Dropped only if this call stored it; otherwise an older step of the user's would be lost.
    if (kept) mesh.DropNewestUndo();
    window.PostToConsole(std::string(caption) + " stopped. The mesh is unchanged.", 1);
    return false;
  }
  // Both limits are passed as NaN, which equals no number and so cannot be taken for a real limit.
  const double range = std::numeric_limits<double>::quiet_NaN();
  mesh.MapAttributesToVCols(colours.theLUT, range, range, colours.TransformCB->currentIndex(),
                            colours.TransformParameter(), true);
  // Colours on and texture off go together, so that the new colours are what the mesh shows.
  mesh.SetShowVertexColors(true);
  mesh.SetShowTexture(false);
  return true;
}

}  // namespace

void RegisterMeshAppearanceCommands(TCommandRegistry& commands, TCommandContext& window,
                                    TObjectRendering& rendering)
{
  TMeshPage& page = *window.Pages().TabMesh;
  // Asks for the selection afresh on each call and gives null when the selected record is not a
  // mesh, so no callback keeps an old mesh.
  const auto selectedMesh = [&window] {
    return dynamic_cast<TMeshSurface*>(SelectedRecord(window));
  };
  const auto redraw = [&window] { window.DrawDisplay(); };
  const auto refresh = [&window] {
    window.UpdateRadAuxPages();
    window.DrawDisplay();
  };
  // The callbacks below hold these dialogs as plain pointers, so the dialogs must live as long as
  // the registered commands and refreshes.
  auto* selectDlg = CreateForm<TMeshAttrSelDlg>(selectedMesh, redraw, window.DialogParent());
  selectDlg->setObjectName(QStringLiteral("MeshAttrSelDlg"));
  auto* coloursDlg = CreateForm<TMeshAttrVColsDlg>(selectedMesh, refresh, window.DialogParent());
  coloursDlg->setObjectName(QStringLiteral("MeshAttrVColsDlg"));
  auto* isolinesDlg = CreateForm<TMeshIsolinesDlg>(selectedMesh, redraw, window.DialogParent());
  isolinesDlg->setObjectName(QStringLiteral("MeshIsolinesDlg"));
  // The attribute windows shown follow a change of the attributes made elsewhere.
  const auto updateOpenWindows = [selectDlg, coloursDlg, isolinesDlg] {
    if (selectDlg->isVisible()) selectDlg->MyUpdate();
    if (coloursDlg->isVisible()) coloursDlg->MyUpdate();
    if (isolinesDlg->isVisible()) isolinesDlg->MyUpdate();
  };
  window.OpenPatients().AddOpenWindowRefresh(TOpenWindowStep::meshIsolines, [isolinesDlg] {
    if (isolinesDlg->isVisible()) isolinesDlg->MyUpdate();
  });
  window.OpenPatients().AddOpenWindowRefresh(TOpenWindowStep::meshAttrColours, [coloursDlg] {
    if (coloursDlg->isVisible()) coloursDlg->MyUpdate();
  });
  window.OpenPatients().AddOpenWindowRefresh(TOpenWindowStep::meshAttrSelect, [selectDlg] {
    if (selectDlg->isVisible()) selectDlg->MyUpdate();
  });
  // A shown window whose mesh is no longer the selected one (another record selected,
  // the mesh closed) re-reads the selection, so that it never works on a closed mesh.
  commands.AddRuleInputs([selectedMesh, selectDlg, coloursDlg, isolinesDlg](TActionInputs&) {
    // For example, with a dialog open on mesh A, selecting a point cloud makes this null; the
    // pointers differ and the dialog updates. Hidden dialogs are left alone, as ShowFor gives them
    // a mesh before they appear.
    TMeshSurface* mesh = selectedMesh();
    if (selectDlg->isVisible() && selectDlg->theMesh != mesh) selectDlg->MyUpdate();
    if (coloursDlg->isVisible() && coloursDlg->theMesh != mesh) coloursDlg->MyUpdate();
    if (isolinesDlg->isVisible() && isolinesDlg->theMesh != mesh) isolinesDlg->MyUpdate();
  });
  // Wraps a mesh operation as a command. The selection is resolved at the trigger, not at
  // registration, and without a selected mesh the command does nothing.
  const auto onMesh = [&commands, selectedMesh](ActionId action,
                                                std::function<void(TMeshSurface&)> run) {
    commands.Register(action, [selectedMesh, run = std::move(run)] {
      if (TMeshSurface* mesh = selectedMesh()) run(*mesh);
    });
  };

  onMesh(ActionId::ActionMeshVAttributeSet,
         [&window, refresh, updateOpenWindows](TMeshSurface& mesh) {
           ExecuteSetVertexAttributes(mesh, window.DialogParent());
           refresh();
           updateOpenWindows();
         });
  onMesh(ActionId::ActionMeshVSelectByAttribute,
         [selectDlg](TMeshSurface& mesh) { ShowFor(*selectDlg, mesh); });
  // The position in this array is also the filter kind and the index of the hint: 0 is the
  // average, 1 the median. All three must stay in the same order.
  const ActionId filters[] = {ActionId::ActionMeshFilterVAttributesAverage,
                              ActionId::ActionMeshFilterVAttributesMedian};
  const char* const filterHints[] = {
      "Compute the average of vertex attributes over a 1-ring neighbourhood.",
      "Compute the median of vertex attributes over a 1-ring neighbourhood."};
  for (int32_t kind = 0; kind < 2; ++kind) {
    commands.Action(filters[kind]).setStatusTip(QString::fromLatin1(filterHints[kind]));
    commands.Action(filters[kind]).setToolTip(QString::fromLatin1(filterHints[kind]));
    onMesh(filters[kind], [refresh, updateOpenWindows, kind](TMeshSurface& mesh) {
      {
        const TWaitCursor wait;
        mesh.FilterVertexAttributes(kind);
      }
      refresh();
      updateOpenWindows();
    });
  }
  QAction& depth = commands.Action(ActionId::ActionMeshInternalDepth);
  depth.setToolTip(QStringLiteral("Compute Internal Depth"));
  depth.setStatusTip(QStringLiteral("Distance to opposite surface along vertex normal."));
  // The curvature measures and the internal depth: the action's tag is the quantity.
  for (const ActionId action :
       {ActionId::ActionMeshCurvatureMean, ActionId::ActionMeshCurvatureGaussian,
        ActionId::ActionMeshCurvatureShapeIndex, ActionId::ActionMeshCurvatureCurvedness,
        ActionId::ActionMeshCurvatureCurvednessShapeIndex, ActionId::ActionMeshCurvatureMinimum,
        ActionId::ActionMeshCurvatureMaximum, ActionId::ActionMeshInternalDepth})
    onMesh(action, [&window, refresh, updateOpenWindows, coloursDlg,
                    mode = ActionEntry(action).tag](TMeshSurface& mesh) {
      // False means the mesh was left unchanged, so there is nothing to refresh.
      if (!ComputeMeshCurvature(window, mesh, mode, *coloursDlg)) return;
      refresh();
      updateOpenWindows();
    });
  onMesh(ActionId::ActionMeshSetAttrAsVCols, [&window, redraw, coloursDlg](TMeshSurface& mesh) {
    // Vertex colours are switched on first, so the side pages and the dialog that follow already
    // find the new state.
    MeshVertexColsShow(mesh, true, redraw);
    window.UpdateRadAuxPages();
    ShowFor(*coloursDlg, mesh);
  });
  onMesh(ActionId::ActionMeshIsolinesCreate, [&window, redraw, isolinesDlg](TMeshSurface& mesh) {
    MeshIsolinesShow(mesh, true, redraw);
    window.UpdateRadAuxPages();
    ShowFor(*isolinesDlg, mesh);
  });
  onMesh(ActionId::ActionMeshIsolinesClear, [redraw](TMeshSurface& mesh) {
    // Points and segments are cleared together, so that neither list is left without the other.
    mesh.isoLinePoints.clear();
    mesh.isoLineSegments.clear();
    redraw();
  });

  onMesh(ActionId::ActionMeshAmbientRecalc, [&window, &rendering, &page](TMeshSurface& mesh) {
    mesh.SetAmbientOcclusion(true);
    // Raised before the bake is called, so that occlusion computed earlier counts as out of date.
    mesh.needsAmbientRecalc = true;
    rendering.BakeAmbientOcclusion(mesh);
    // The occlusion was switched on in code, so the page's toggle has to be brought into line by
    // hand.
    page.PopMenuMeshAOToggle->setChecked(true);
    window.DrawDisplay();
  });
  const auto converted = [&window] {
    window.UpdateActionsAndMenus();
    window.UpdateRadAuxPages();
    window.DrawDisplay();
  };
  onMesh(ActionId::ActionMeshAmbientToTex, [converted](TMeshSurface& mesh) {
    // The conversion runs while occlusion is still on; switching it off afterwards leaves the
    // texture alone to carry the shading.
    mesh.ConvertAmbientToTexture();
    mesh.SetShowTexture(true);
    mesh.SetAmbientOcclusion(false);
    converted();
  });
  onMesh(ActionId::ActionMeshAmbientToVCols, [converted](TMeshSurface& mesh) {
    mesh.ConvertAmbientToVCols();
    // Unlike the texture conversion, this one sets both display flags, since a texture still shown
    // would compete with the colours.
    mesh.SetShowTexture(false);
    mesh.SetShowVertexColors(true);
    mesh.SetAmbientOcclusion(false);
    converted();
  });
}
