// The 3D page of the main window: the view made and laid out with its zoom field, its
// links to the window, and the view's commands connected.

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QMenu>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/display2d/display_2d.h"
#include "app/display2d/image_layer.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/ruler_coords_dlg.h"
#include "app/display3d/navigation.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/zoom_field.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/status_panels.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/patient.h"
#include "framework/translation/log_file.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "platform/input/multiaxis_input.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "ui/digitize/digitize_form.h"
#include "ui/digitize/digitize_windows.h"
#include "ui/volume/segment_form.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

// The 3D ruler's menu for ruler end `end`: "Project on:" lists the visible meshes,
// volumes, images and slices of the open patients.
void PopupRuler3DMenu(TMainForm& form, int32_t end, int32_t x, int32_t y)
{
  auto* menu = form.findChild<QMenu*>(QStringLiteral("PopupMenuRuler3D"));
  auto* projectOn = form.findChild<QMenu*>(QStringLiteral("PMRuler3DProject"));
  if (!menu || !projectOn) return;
  projectOn->clear();
  for (TQXPatient* patient : OpenPatientsInOrder(form.OpenPatients()))
    for (int32_t i = 0; i < patient->ChildCount(); ++i) {
      TRadChild* record = patient->Child(i);
      const bool kind = dynamic_cast<TMeshSurface*>(record) || dynamic_cast<TRawVolume*>(record) ||
                        dynamic_cast<TRawImage*>(record) || dynamic_cast<TVolSlice*>(record);
      if (!kind || !record->visible()) continue;
      QAction* item =
          projectOn->addAction(QString::fromStdString(patient->Title() + ": " + record->Title()));
      QObject::connect(item, &QAction::triggered, &form,
                       [&form, record, end] { form.View3D().ProjectRulerOnObject(*record, end); });
    }
  projectOn->setEnabled(!projectOn->isEmpty());
  menu->popup(form.View3D().PaintBox()->mapToGlobal(QPoint(x, y)));
}

// The Select / Move tool's menu: the areas and the point found under the mouse ahead of
// its fixed items (the sliding submenu and its separator, hidden until the warping window
// chooses a sliding group, then "Select All", "Select None" and "Select Area...").
void PopupChooser3DMenu(TMainForm& form, const TChooserItems& items, int32_t x, int32_t y)
{
  auto* menu = form.findChild<QMenu*>(QStringLiteral("PopupMenuChooser3D"));
  if (!menu) return;
  // The items of the last opening are the menu's own; the fixed ones belong elsewhere.
  for (QAction* item : menu->actions())
    if (item->parent() == menu) delete item;
  QAction* fixed = menu->actions().value(0);
  auto addChoice = [&form, menu, fixed, &items](const std::string& caption) {
    auto* item = new QAction(QString::fromStdString(caption), menu);
    menu->insertAction(fixed, item);
    const bool add = items.addToSelection;
    QObject::connect(item, &QAction::triggered, &form,
                     [&form, caption, add] { form.View3D().Chooser3DMenuAreaClick(caption, add); });
  };
  for (const std::string& area : items.areas) addChoice(area);
  if (!items.areas.empty()) {
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    menu->insertAction(fixed, separator);
  }
  if (!items.point.empty()) addChoice(items.point);
  menu->popup(form.View3D().PaintBox()->mapToGlobal(QPoint(x, y)));
}

}  // namespace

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

  TView3DLinks links;
  links.postToConsole = [this](const std::string& text, uint8_t priority) {
    PostToConsole(text, priority);
  };
  links.log = [](const std::string& text) { WriteLog(LogFileName, text); };
  links.currentTool = [] { return Current2DTool; };
  links.display3DMode = [this] { return Display3DMode(); };
  links.drawDisplay = [this] { DrawDisplay(); };
  links.statusText = [this](const std::string& text) {
    TheStatusBar->SetPanelText(0, QString::fromStdString(text));
  };
  links.itemText = [this](const std::string& text) {
    TheStatusBar->SetPanelText(1, QString::fromStdString(text));
  };
  links.zoomCaption = [this](const std::string& text) {
    zoom3DField_->Zoom3DPanel->setText(QString::fromStdString(text));
  };
  links.errorBox = [this](const std::string& text) {
    ShowTaskMessage(this, QString::fromStdString(text), QString(), tdiError, tcbClose, tcbClose);
  };
  links.selectionChanged = [this] {
    UpdateIconArea();
    UpdateActionsAndMenus();
  };
  links.alignmentPoint = [](TRadChild& aRecord, double x, double y) {
    TracingAlignment().AlignTracingWindowPoint(aRecord, x, y, 0);
  };
  links.rulerChanged = [this] {
    if (RulerCoordsDlg) RulerCoordsDlg->MyUpdate();
  };
  links.digitizeWindowPoint = [this](TRadChild& aRecord) -> TDigPoint* {
    TDigitizeForm* form = DigitizeWindows().FormOf(aRecord);
    return form ? form->CurrentPoint() : nullptr;
  };
  links.digitizeWindowMoved = [this](TRadChild& aRecord, const TMatrix4d& matrix) {
    if (TDigitizeForm* form = DigitizeWindows().FormOf(aRecord)) form->TransformPointList(matrix);
  };
  links.presetView = [this](int32_t tag) {
    Action(ActionAfter(ActionId::Action3DView1, tag - 1))->trigger();
  };
  links.translateAxisMode = [this] { return Tools2D().Tools().Selection.TranslateConstraint; };
  links.imageBrushRadius = [this] { return Tools2D().Tools().BrushSize; };
  links.seedSettings = [this] {
    TSeedSettings settings;
    if (!SegmentForm) return settings;
    settings.gradientLimit = SegmentForm->RGGradientLimitTB->value();
    settings.gradientBelow = SegmentForm->ThresholdGradientAboveBelowRG->checkedId() == 0;
    settings.isoThreshold = SegmentForm->RGIsoThresholdRG->checkedId() == 1 ? 1 : 0;
    settings.maxGradientLimit = SegmentForm->RGMaxGradientLimitTB->value();
    return settings;
  };
  links.propertiesChanged = [this] { UpdateRadAuxPages(); };
  links.chooserMenu = [this](const TChooserItems& items, int32_t x, int32_t y) {
    PopupChooser3DMenu(*this, items, x, y);
  };
  links.cutPointMenu = [this](int32_t x, int32_t y) {
    if (auto* menu = findChild<QMenu*>(QStringLiteral("PopupMeshCutPts")))
      menu->popup(View3D().PaintBox()->mapToGlobal(QPoint(x, y)));
  };
  links.rulerMenu = [this](int32_t end, int32_t x, int32_t y) {
    PopupRuler3DMenu(*this, end, x, y);
  };
  view3D_ = std::make_unique<TView3D>(*openPatients_, OpenGLPanel3D, std::move(links));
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
