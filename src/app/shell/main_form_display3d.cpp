// The 3D page of the main window: the view made and laid out with its zoom field, its
// links to the window, and the view's commands connected.

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/display2d/display_2d.h"
#include "app/display2d/image_layer.h"
#include "app/display3d/navigation.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/zoom_field.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_view3d_links.h"
#include "app/shell/shell_globals.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "mesh/model/mesh_settings.h"
#include "platform/input/multiaxis_input.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "volume/record/raw_volume.h"

void TMainForm::Install3DCommands()
{
  auto* page = new QVBoxLayout(TabSheet3D);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  zoom3DField_ = new TZoom3DField(
      [this](double step) {
        View3D().ZoomIn3DMode(step);
        DrawDisplay();
      },
      TabSheet3D);
  page->addWidget(zoom3DField_);
  page->addWidget(OpenGLPanel3D, 1);

  view3DLinks_ = std::make_unique<TMainFormView3DLinks>(*this, *zoom3DField_);
  view3D_ = std::make_unique<TView3D>(*openPatients_, OpenGLPanel3D, view3DLinks_->Links());
  MultiaxisReport = [this](const TMultiaxisReport& report) {
    vector3 transV{}, rotV{};
    ShapeMultiaxisReport(report, View3DSettings.multiAxisControllerSpeed, transV, rotV);
    View3D().Process3DMouseData(transV, rotV);
  };
  AddActionInputs([](TActionInputs& inputs) {
    inputs.show3DPrinterBox = PrinterBoxSettings.drawPrinterBox;
    inputs.pivotSize = PivotSizeIndex;
    inputs.pivotSizeScale = PivotZoomsWithView;
    inputs.pivotDisplay = PivotDisplayMode;
  });

  auto* menu = new QMenu(QStringLiteral("3D View"), this);
  menu->setObjectName(QStringLiteral("Menu3DView"));
  auto toggle = [this, menu](ActionId id, bool& flag, bool redraw) {
    QAction* action = Action(id);
    action->setCheckable(true);
    action->setChecked(flag);
    menu->addAction(action);
    OnAction(action, [this, action, &flag, redraw] {
      flag = !flag;
      action->setChecked(flag);
      if (redraw) DrawDisplay();
    });
    return action;
  };
  toggle(ActionId::ActionToggle3DAxes, View3DSettings.drawAxes, true);
  toggle(ActionId::ActionToggle3DBBox, View3DSettings.drawBoundingBox, true);
  toggle(ActionId::ActionToggle3DOrientCube, View3DSettings.drawOrientationCube, true);
  // The clip box shows on both displays.
  QAction* clipBox = toggle(ActionId::ActionToggleClipBox, ClipBoxVisible, false);
  connect(clipBox, &QAction::triggered, this, [this] {
    ShowClipBox2D = ClipBoxVisible;
    DrawDisplay();
  });
  toggle(ActionId::ActionToggleMeshCutClosed, MeshCutClosed, true);
  toggle(ActionId::ActionToggleMeshCutExt, CutLineEndExtensions, true);
  toggle(ActionId::ActionToggleMeshOutlineFacing, MeshOutlineFacingOnly, false);
  toggle(ActionId::ActionToggleMoveWidget, WidgetVisible, true)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  QAction* lock = Action(ActionId::ActionLock2D);
  lock->setCheckable(true);
  menu->addAction(lock);
  OnAction(lock, [lock] {
    Rotation3DLocked = !Rotation3DLocked;
    lock->setChecked(Rotation3DLocked);
  });
  QAction* crossings = Action(ActionId::ActionToggleRulerIntersect);
  crossings->setCheckable(true);
  menu->addAction(crossings);
  OnAction(crossings, [this, crossings] {
    View3D().ActionToggleRulerIntersectExecute();
    crossings->setChecked(RulerIntersectionsShown);
    ActionRulerView->setChecked(Ruler3DVisible);
  });
  InstallChooser3DMenu();
  auto* cutPoints = new QMenu(this);
  cutPoints->setObjectName(QStringLiteral("PopupMeshCutPts"));
  cutPoints->addAction(Action(ActionId::ActionMeshCutDeletePt));
  OnAction(ActionId::ActionMeshCutDeletePt, [this] { View3D().ActionMeshCutDeletePtExecute(); });
  cutPoints->addAction(Action(ActionId::ActionMeshCutAddPtAfter));
  OnAction(ActionId::ActionMeshCutAddPtAfter,
           [this] { View3D().ActionMeshCutAddPtAfterExecute(); });
  auto* rulerMenu = new QMenu(this);
  rulerMenu->setObjectName(QStringLiteral("PopupMenuRuler3D"));
  rulerMenu->addMenu(QStringLiteral("Project on:"))
      ->setObjectName(QStringLiteral("PMRuler3DProject"));
  rulerMenu->addAction(crossings);

  QMenu* lights = menu->addMenu(QStringLiteral("Light Direction"));
  const ActionId presets[] = {ActionId::ActionLightDirFront, ActionId::ActionLightDirTop,
                              ActionId::ActionLightDirLeft, ActionId::ActionLightDirUpRight,
                              ActionId::ActionFillLightLowLeft};
  for (int32_t tag = 0; tag < int32_t(std::size(presets)); ++tag) {
    QAction* action = Action(presets[tag]);
    lights->addAction(action);
    OnAction(action, [this, tag] { View3D().ActionLightDirExecute(tag); });
  }
  QMenu* clip = menu->addMenu(QStringLiteral("Clip Reset"));
  const ActionId resets[] = {ActionId::ActionClipResetAll, ActionId::ActionClipResetX,
                             ActionId::ActionClipResetY, ActionId::ActionClipResetZ};
  for (int32_t tag = 0; tag < int32_t(std::size(resets)); ++tag) {
    QAction* action = Action(resets[tag]);
    clip->addAction(action);
    OnAction(action, [this, tag] { View3D().ActionClipResetExecute(tag); });
  }
  QAction* target = Action(ActionId::ActionClipTarget);
  menu->addAction(target);
  OnAction(target, [this] { View3D().ActionClipTargetExecute(); });
  for (const bool in : {true, false}) {
    QAction* zoom = Action(in ? ActionId::ActionZoomIn : ActionId::ActionZoomOut);
    MenuView->addAction(zoom);
    OnAction(zoom, [this, in] {
      if (Display3DMode())
        View3D().ActionZoomInOutExecute(in);
      else
        Display2D->ZoomInOut(in);
    });
  }
  MenuView->addMenu(menu);

  // The switches of the scene's furniture the pass draws.
  OnAction(ActionId::ActionShow3DPrinter, [this] {
    PrinterBoxSettings.drawPrinterBox = !PrinterBoxSettings.drawPrinterBox;
    UpdateActionsAndMenus();
    DrawDisplay();
  });
  OnAction(ActionId::Action3DaxesIntegrated, [this] {
    AxesIntegrated = !AxesIntegrated;
    UpdateActionsAndMenus();
    DrawDisplay();
  });
  const std::pair<ActionId, int32_t> axesStyles[] = {{ActionId::Action3DAxesStyleTri, 0},
                                                     {ActionId::Action3DAxesStyleCross, 1}};
  for (const auto& [name, style] : axesStyles)
    OnAction(name, [this, style] {
      AxesStyle = style;
      UpdateActionsAndMenus();
      DrawDisplay();
    });
  // The pivot's size and what the object widget shows.
  for (int32_t size = 0; size < 4; ++size)
    OnAction(ActionAfter(ActionId::ActionObjPivotSize0, size), [this, size] {
      PivotSizeIndex = size;
      UpdateActionsAndMenus();
      DrawDisplay();
    });
  OnAction(ActionId::ActionObjPivotSizeScale, [this] {
    PivotZoomsWithView = !PivotZoomsWithView;
    UpdateActionsAndMenus();
    DrawDisplay();
  });
  const std::pair<ActionId, int32_t> pivotModes[] = {{ActionId::ActionObjShowPivotBoth, 0},
                                                     {ActionId::ActionObjShowPivotOnly, 1},
                                                     {ActionId::ActionObjShowPivotBox, 2}};
  for (const auto& [name, mode] : pivotModes)
    OnAction(name, [this, mode] {
      PivotDisplayMode = mode;
      UpdateActionsAndMenus();
      DrawDisplay();
    });
  const std::pair<ActionId, int32_t> grids[] = {{ActionId::ActionGridScreen, 1},
                                                {ActionId::ActionGridXY, 2},
                                                {ActionId::ActionGridXZ, 4},
                                                {ActionId::ActionGridYZ, 8}};
  for (const auto& [name, grid] : grids)
    OnAction(name, [this, grid] {
      ViewSettings.axisGrid = ViewSettings.axisGrid == grid ? 0 : grid;
      UpdateActionsAndMenus();
      DrawDisplay();
    });
}

void TMainForm::DrawDisplay3D()
{
  View3D().RepaintOpenGL(0);
  zoom3DField_->ShowZoom();
}

void TMainForm::DrawDisplayConditional(TDrawChangeParam change, int32_t extra)
{
  std::vector<const TRawVolume*> shown;
  for (TQXPatient* patient : OpenPatientsInOrder(*openPatients_)) {
    if (!patient->Visible) continue;
    for (int32_t i = 0; i < patient->ChildCount(); ++i)
      if (auto* volume = dynamic_cast<const TRawVolume*>(patient->Child(i)))
        if (volume->visible()) shown.push_back(volume);
  }
  if (DrawChangeShows(change, extra, ChooseSceneVolume(*openPatients_), ShownSliceMask(shown)))
    DrawDisplay();
}

void TMainForm::InstallChooser3DMenu()
{
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenuChooser3D"));
  // The sliding mode of the point under the mouse in the warping window's sliding group.
  QAction* setSlide = Action(ActionId::ActionSetSlide);
  auto* sliding = new QMenu(QStringLiteral("--- &Sliding"), menu);
  sliding->setObjectName(QStringLiteral("MenuChooser3DSlideSub"));
  auto* modes = new QActionGroup(sliding);
  for (int32_t mode = 0; mode < 5; ++mode) {
    QAction* item = Action(ActionAfter(ActionId::MenuChooser3DSlide0, mode));
    item->setCheckable(true);
    modes->addAction(item);
    sliding->addAction(item);
    connect(item, &QAction::triggered, setSlide, &QAction::trigger);
  }
  menu->addMenu(sliding)->setVisible(false);
  auto* warpSeparator = new QAction(sliding);
  warpSeparator->setObjectName(QStringLiteral("MenuChooser3DWarpSep"));
  warpSeparator->setSeparator(true);
  warpSeparator->setVisible(false);
  menu->addAction(warpSeparator);
  menu->addActions({Action(ActionId::ActionSelectAll), Action(ActionId::ActionSelectNone),
                    Action(ActionId::ActionSelectArea)});
}
