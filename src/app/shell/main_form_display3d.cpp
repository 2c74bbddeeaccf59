// The 3D page of the main window: the view made and laid out with its zoom field, its
// links to the window, and the view's commands connected.

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/display3d/navigation.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/zoom_field.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_view3d_links.h"
#include "app/shell/shell_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "platform/input/multiaxis_input.h"
#include "volume/record/raw_volume.h"

// Builds the 3D page from the inside out: the zoom field and the GL panel are laid out first, then
// the links, then the view, and the menus last. DrawDisplay3D relies on both view3D_ and
// zoom3DField_, so it must not run before this method.
void TMainForm::Install3DCommands()
{
  auto* page = new QVBoxLayout(TabSheet3D);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  // The step callback looks up View3D() only when the field is used, so the field can be made here
  // although view3D_ is still empty.
  zoom3DField_ = new TZoom3DField(
      [this](double step) {
        View3D().ZoomIn3DMode(step);
        DrawDisplay();
      },
      TabSheet3D);
  page->addWidget(zoom3DField_);
  page->addWidget(OpenGLPanel3D, 1);

  // The order matters: the links take the zoom field by reference, and the view is constructed
  // from what the links hand out.
  view3DLinks_ = std::make_unique<TMainFormView3DLinks>(*this, *zoom3DField_);
  view3D_ = std::make_unique<TView3D>(*openPatients_, OpenGLPanel3D, view3DLinks_->Links());
  // The field was made before the view set its zoom.
  zoom3DField_->ShowZoom();
  // This handler captures the window, so it must not be called after the window is gone. The
  // controller speed is read for every report, so a changed setting takes effect with the next
  // movement.
  MultiaxisReport = [this](const TMultiaxisReport& report) {
    vector3 transV{}, rotV{};
    ShapeMultiaxisReport(report, View3DSettings.multiAxisControllerSpeed, transV, rotV);
    View3D().Process3DMouseData(transV, rotV);
  };
  // The "3D View" menu: the scene's switches, the lock, the ruler's crossings, the light
  // presets and clip resets (their commands: display3d/view3d_commands.cpp).
  auto* menu = new QMenu(QStringLiteral("3D View"), this);
  menu->setObjectName(QStringLiteral("Menu3DView"));
  for (ActionId id : {ActionId::ActionToggle3DAxes, ActionId::ActionToggle3DBBox,
                      ActionId::ActionToggle3DOrientCube, ActionId::ActionToggleClipBox,
                      ActionId::ActionToggleMeshCutClosed, ActionId::ActionToggleMeshCutExt,
                      ActionId::ActionToggleMeshOutlineFacing, ActionId::ActionToggleMoveWidget,
                      ActionId::ActionLock2D, ActionId::ActionToggleRulerIntersect})
    menu->addAction(Action(id));
  // The shortcut is set on the shared action rather than on a menu entry, so every place that
  // shows the action has the same key.
  Action(ActionId::ActionToggleMoveWidget)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  InstallChooser3DMenu();
  // This popup and the ruler's are children of the window but are attached to no menu here; their
  // object names are what a lookup by name can use.
  auto* cutPoints = new QMenu(this);
  cutPoints->setObjectName(QStringLiteral("PopupMeshCutPts"));
  cutPoints->addActions(
      {Action(ActionId::ActionMeshCutDeletePt), Action(ActionId::ActionMeshCutAddPtAfter)});
  auto* rulerMenu = new QMenu(this);
  rulerMenu->setObjectName(QStringLiteral("PopupMenuRuler3D"));
  // addMenu returns the new submenu, which is named in the same statement. It has no entries at
  // this point.
  rulerMenu->addMenu(QStringLiteral("Project on:"))
      ->setObjectName(QStringLiteral("PMRuler3DProject"));
  rulerMenu->addAction(Action(ActionId::ActionToggleRulerIntersect));
  QMenu* lights = menu->addMenu(QStringLiteral("Light Direction"));
  for (ActionId id :
       {ActionId::ActionLightDirFront, ActionId::ActionLightDirTop, ActionId::ActionLightDirLeft,
        ActionId::ActionLightDirUpRight, ActionId::ActionFillLightLowLeft})
    lights->addAction(Action(id));
  QMenu* clip = menu->addMenu(QStringLiteral("Clip Reset"));
  for (ActionId id : {ActionId::ActionClipResetAll, ActionId::ActionClipResetX,
                      ActionId::ActionClipResetY, ActionId::ActionClipResetZ})
    clip->addAction(Action(id));
  menu->addAction(Action(ActionId::ActionClipTarget));
  // Zoom in and out act on the display shown (display3d/zoom_commands.cpp).
  MenuView->addActions({Action(ActionId::ActionZoomIn), Action(ActionId::ActionZoomOut)});
  MenuView->addMenu(menu);
}

// The zoom field is refreshed after the repaint, so it is brought up to date with each 3D draw.
void TMainForm::DrawDisplay3D()
{
  View3D().RepaintOpenGL(0);
  zoom3DField_->ShowZoom();
}

// Redraws only when DrawChangeShows reports that the change would be seen. The decision rests on
// the volume chosen for the scene and on a mask built from the volumes gathered here.
void TMainForm::DrawDisplayConditional(TDrawChangeParam change, int32_t extra)
{
  std::vector<const TRawVolume*> shown;
  for (TQXPatient* patient : OpenPatientsInOrder(*openPatients_)) {
    // A hidden patient drops out with all its children, even those whose own visible flag is set.
    if (!patient->Visible) continue;
    // Children of other kinds fail the cast and are passed over; a volume counts only when it is
    // itself visible.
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
  // The sliding mode of the point under the mouse in the warping window's sliding group
  // (each mode runs ActionSetSlide, warp_commands.cpp).
  auto* sliding = new QMenu(QStringLiteral("--- &Sliding"), menu);
  sliding->setObjectName(QStringLiteral("MenuChooser3DSlideSub"));
  auto* modes = new QActionGroup(sliding);
  // The five modes are reached by offset from MenuChooser3DSlide0, modes 0 to 4, so their action
  // ids must stay consecutive and in this order. The action group is exclusive by default:
  // checking one mode unchecks the one before.
  for (int32_t mode = 0; mode < 5; ++mode) {
    QAction* item = Action(ActionAfter(ActionId::MenuChooser3DSlide0, mode));
    item->setCheckable(true);
    modes->addAction(item);
    sliding->addAction(item);
  }
  // addMenu returns the submenu's own entry, and that entry is what gets hidden. The menu
  // therefore starts with only the three selection commands showing.
  menu->addMenu(sliding)->setVisible(false);
  // The separator is made by hand because it needs a name and starts hidden like the submenu;
  // otherwise a lone line would stand at the top of the menu.
  auto* warpSeparator = new QAction(sliding);
  warpSeparator->setObjectName(QStringLiteral("MenuChooser3DWarpSep"));
  warpSeparator->setSeparator(true);
  warpSeparator->setVisible(false);
  menu->addAction(warpSeparator);
  menu->addActions({Action(ActionId::ActionSelectAll), Action(ActionId::ActionSelectNone),
                    Action(ActionId::ActionSelectArea)});
}
