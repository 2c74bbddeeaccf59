// The appearance commands of the selected mesh: its vertex attributes (set, filtered,
// selected by, mapped to colours, drawn as isolines) and its ambient occlusion, with the
// page's "Vertex Attributes" menu and the attribute windows they show.
#include <QAction>
#include <QMenu>
#include <tuple>

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/panels/mesh_page.h"
#include "app/panels/property_pages.h"
#include "app/shell/cancel_long_process_form.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"
#include "render/render_foundation.h"
#include "ui/mesh/mesh_attr_sel_dlg.h"
#include "ui/mesh/mesh_attr_vcols_dlg.h"
#include "ui/mesh/mesh_isolines_dlg.h"
#include "ui/mesh/mesh_vattr_set_frm.h"

void TMainForm::MeshBakeAmbientOcclusion(TMeshSurface& mesh)
{
  if (!mesh.needsAmbientRecalc || !OpenGLReady || !OcclusionQueriesAvailable) return;
  View3D().ActivateRenderingContextMain();
  RunLongProcess([&mesh](TLongProcessStruct& job) { mesh.BakeAmbient(job); }, TLongProcessStruct(),
                 QStringLiteral(" Baking ambient occlusion... "), QStringLiteral("Stop"));
  View3D().SetupCoreOpenGL();
}

void TMainForm::InstallMeshAppearanceCommands()
{
  TMeshPage& page = *properties_->Pages().TabMesh;
  const auto selectedMesh = [this]() -> TMeshSurface* {
    TQXPatient* patient = openPatients_->CurrentPatient;
    return patient ? dynamic_cast<TMeshSurface*>(patient->SelectedChild) : nullptr;
  };
  const auto redraw = [this] { DrawDisplay(); };
  const auto refresh = [this] {
    UpdateRadAuxPages();
    DrawDisplay();
  };
  auto* selectDlg = new TMeshAttrSelDlg(selectedMesh, redraw, this);
  selectDlg->setObjectName(QStringLiteral("MeshAttrSelDlg"));
  auto* coloursDlg = new TMeshAttrVColsDlg(selectedMesh, refresh, this);
  coloursDlg->setObjectName(QStringLiteral("MeshAttrVColsDlg"));
  auto* isolinesDlg = new TMeshIsolinesDlg(selectedMesh, redraw, this);
  isolinesDlg->setObjectName(QStringLiteral("MeshIsolinesDlg"));
  // The attribute windows shown follow a change of the attributes made elsewhere.
  const auto updateOpenWindows = [selectDlg, coloursDlg, isolinesDlg] {
    if (selectDlg->isVisible()) selectDlg->MyUpdate();
    if (coloursDlg->isVisible()) coloursDlg->MyUpdate();
    if (isolinesDlg->isVisible()) isolinesDlg->MyUpdate();
  };
  // A shown window whose mesh is no longer the selected one (another record selected,
  // the mesh closed) re-reads the selection, so that it never works on a closed mesh.
  AddActionInputs([selectedMesh, selectDlg, coloursDlg, isolinesDlg](TActionInputs&) {
    TMeshSurface* mesh = selectedMesh();
    if (selectDlg->isVisible() && selectDlg->theMesh != mesh) selectDlg->MyUpdate();
    if (coloursDlg->isVisible() && coloursDlg->theMesh != mesh) coloursDlg->MyUpdate();
    if (isolinesDlg->isVisible() && isolinesDlg->theMesh != mesh) isolinesDlg->MyUpdate();
  });
  // Shows a window for the mesh; one shown already re-reads it.
  const auto showFor = [](auto* window, TMeshSurface& mesh) {
    window->theMesh = &mesh;
    if (window->isVisible())
      window->MyUpdate();
    else
      window->show();
    window->raise();
  };
  const auto onMesh = [this, selectedMesh](QAction* action,
                                           std::function<void(TMeshSurface&)> run) {
    OnAction(action, [selectedMesh, run = std::move(run)] {
      if (TMeshSurface* mesh = selectedMesh()) run(*mesh);
    });
  };

  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenuMeshIsolines"));
  menu->addSection(QStringLiteral("Vertex Attributes"));
  QAction* set = Action(ActionId::ActionMeshVAttributeSet);
  menu->addAction(set);
  onMesh(set, [this, refresh, updateOpenWindows](TMeshSurface& mesh) {
    ExecuteSetVertexAttributes(mesh, this);
    refresh();
    updateOpenWindows();
  });
  QAction* select = Action(ActionId::ActionMeshVSelectByAttribute);
  menu->addAction(select);
  onMesh(select, [selectDlg, showFor](TMeshSurface& mesh) { showFor(selectDlg, mesh); });
  QMenu* filter = menu->addMenu(QStringLiteral("Filter"));
  filter->setObjectName(QStringLiteral("PopupMenuMeshVAttrFilter"));
  const ActionId filters[] = {ActionId::ActionMeshFilterVAttributesAverage,
                              ActionId::ActionMeshFilterVAttributesMedian};
  for (int32_t tag = 0; tag < 2; ++tag) {
    QAction* action = Action(filters[tag]);
    filter->addAction(action);
    onMesh(action, [refresh, updateOpenWindows, tag](TMeshSurface& mesh) {
      {
        TWaitCursor wait;
        mesh.FilterVertexAttributes(tag);
      }
      refresh();
      updateOpenWindows();
    });
  }
  menu->addSeparator();
  QAction* toColours = Action(ActionId::ActionMeshSetAttrAsVCols);
  menu->addAction(toColours);
  onMesh(toColours, [this, redraw, coloursDlg, showFor](TMeshSurface& mesh) {
    MeshVertexColsShow(mesh, true, redraw);
    UpdateRadAuxPages();
    showFor(coloursDlg, mesh);
  });
  menu->addAction(Action(ActionId::ActionMeshCloudFromSelectedVertices));
  menu->addSection(QStringLiteral("Isolines"));
  QAction* create = Action(ActionId::ActionMeshIsolinesCreate);
  menu->addAction(create);
  onMesh(create, [this, redraw, isolinesDlg, showFor](TMeshSurface& mesh) {
    MeshIsolinesShow(mesh, true, redraw);
    UpdateRadAuxPages();
    showFor(isolinesDlg, mesh);
  });
  QAction* clear = Action(ActionId::ActionMeshIsolinesClear);
  menu->addAction(clear);
  onMesh(clear, [redraw](TMeshSurface& mesh) {
    mesh.isoLinePoints.clear();
    mesh.isoLineSegments.clear();
    redraw();
  });
  menu->addAction(Action(ActionId::ActionMeshCloudFromIsolines));
  // The curvature measures, each action carrying its mode as its tag.
  menu->addSection(QStringLiteral("Compute Curvature"));
  QMenu* curvature = menu->addMenu(QStringLiteral("Curvature"));
  curvature->setObjectName(QStringLiteral("PopupMenuMeshCurvature"));
  for (ActionId measure :
       {ActionId::ActionMeshCurvatureMean, ActionId::ActionMeshCurvatureGaussian,
        ActionId::ActionMeshCurvatureShapeIndex, ActionId::ActionMeshCurvatureCurvedness,
        ActionId::ActionMeshCurvatureCurvednessShapeIndex, ActionId::ActionMeshCurvatureMinimum,
        ActionId::ActionMeshCurvatureMaximum})
    curvature->addAction(Action(measure));
  menu->addAction(Action(ActionId::ActionMeshInternalDepth));

  page.bakeAmbient = [this](TMeshSurface& mesh) { MeshBakeAmbientOcclusion(mesh); };
  QAction* recalculate = Action(ActionId::ActionMeshAmbientRecalc);
  onMesh(recalculate, [this, &page](TMeshSurface& mesh) {
    mesh.SetAmbientOcclusion(true);
    mesh.needsAmbientRecalc = true;
    MeshBakeAmbientOcclusion(mesh);
    page.PopMenuMeshAOToggle->setChecked(true);
    DrawDisplay();
  });
  QAction* toTexture = Action(ActionId::ActionMeshAmbientToTex);
  onMesh(toTexture, [this](TMeshSurface& mesh) {
    mesh.ConvertAmbientToTexture();
    mesh.SetShowTexture(true);
    mesh.SetAmbientOcclusion(false);
    UpdateActionsAndMenus();
    UpdateRadAuxPages();
    DrawDisplay();
  });
  QAction* toVertexColours = Action(ActionId::ActionMeshAmbientToVCols);
  onMesh(toVertexColours, [this](TMeshSurface& mesh) {
    mesh.ConvertAmbientToVCols();
    mesh.SetShowTexture(false);
    mesh.SetShowVertexColors(true);
    mesh.SetAmbientOcclusion(false);
    UpdateActionsAndMenus();
    UpdateRadAuxPages();
    DrawDisplay();
  });
  page.PlaceAmbientCommands(recalculate, toTexture, toVertexColours);
}
