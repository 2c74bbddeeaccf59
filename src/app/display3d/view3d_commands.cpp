/*
 * Binds the 3D view's action ids to handlers that change program-wide display variables or call
 * the view. Plain switches and choices go through RegisterToggle and RegisterSetting, while
 * handlers with extra work, such as rebuilding markers or refreshing the wheel images, are written
 * out in place. A hand-written toggle changes its variable first and then copies it to the
 * action's check mark, so the variable stays the source of truth. Handlers hold references to the
 * window, the view and some actions, which therefore have to outlive them.
 */
#include "app/display3d/view3d_commands.h"

#include <QAction>
#include <utility>

#include "app/commands/command_host.h"
#include "app/display2d/image_layer.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/settings/settings_values.h"
#include "app/commands/file_questions.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/program/program_folders.h"
#include "mesh/model/mesh_settings.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"

// The display variables are changed inside the lambdas, when an action runs, and not by the
// statements that register them.
void RegisterView3DCommands(TCommandRegistry& commands, TCommandContext& window, TView3D& view)
{
  // The lambda captures nothing and reads the globals when it runs, so the inputs carry the values
  // of that moment and not those at registration.
  commands.AddRuleInputs([](TActionInputs& inputs) {
    inputs.show3DPrinterBox = PrinterBoxSettings.drawPrinterBox;
    inputs.pivotSize = PivotSizeIndex;
    inputs.pivotSizeScale = PivotZoomsWithView;
    inputs.pivotDisplay = PivotDisplayMode;
  });
  RegisterToggle(commands, window, ActionId::ActionToggle3DAxes, View3DSettings.drawAxes, true);
  RegisterToggle(commands, window, ActionId::ActionToggle3DBBox, View3DSettings.drawBoundingBox,
                 true);
  RegisterToggle(commands, window, ActionId::ActionToggle3DOrientCube,
                 View3DSettings.drawOrientationCube, true);
  RegisterToggle(commands, window, ActionId::ActionToggleMeshCutClosed, MeshCutClosed, true);
  RegisterToggle(commands, window, ActionId::ActionToggleMeshCutExt, CutLineEndExtensions, true);
  RegisterToggle(commands, window, ActionId::ActionToggleMeshOutlineFacing, MeshOutlineFacingOnly,
                 false);
  RegisterToggle(commands, window, ActionId::ActionToggleMoveWidget, WidgetVisible, true);
  QAction& clipBox = commands.Action(ActionId::ActionToggleClipBox);
  clipBox.setCheckable(true);
  // The item starts from the variable's present value, because the handler touches the check mark
  // only when the action runs.
  clipBox.setChecked(ClipBoxVisible);
  commands.Register(ActionId::ActionToggleClipBox, [&window, &clipBox] {
    // The flip comes before DrawDisplay, so the drawing finds the new state.
    ClipBoxVisible = !ClipBoxVisible;
    clipBox.setChecked(ClipBoxVisible);
    window.DrawDisplay();
  });
  QAction& lock = commands.Action(ActionId::ActionLock2D);
  lock.setCheckable(true);
  // No redraw: only the lock and wheel images change.
  commands.Register(ActionId::ActionLock2D, [&lock, &view] {
    // ShowRotationLock takes no argument, so the flag has to hold its new value before the call.
    Rotation3DLocked = !Rotation3DLocked;
    lock.setChecked(Rotation3DLocked);
    view.ShowRotationLock();
  });
  // The area handles are markers: every dataset's are rebuilt before the redraw.
  QAction& areaHandles = commands.Action(ActionId::ActionViewAreaHandles);
  areaHandles.setCheckable(true);
  areaHandles.setChecked(AreaHandlesShown);
  commands.Register(ActionId::ActionViewAreaHandles, [&window, &areaHandles] {
    AreaHandlesShown = !AreaHandlesShown;
    areaHandles.setChecked(AreaHandlesShown);
    TOpenPatients& open = window.OpenPatients();
    // Walks the slots of all open patients and not just the current one, because the switch is
    // program-wide. Empty slots give null and children that are not radiographs fail the cast, so
    // both are passed over.
    for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot)
      if (TQXPatient* patient = open.Slot(slot))
        for (int32_t i = 0; i < patient->ChildCount(); ++i)
          if (auto* dataset = dynamic_cast<TRadiograph*>(patient->Child(i)))
            dataset->UpdateMarkers();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionLockAllChildren, [&window] {
    // Looked up each time the action runs, since the current patient can change after
    // registration; without one nothing happens.
    TQXPatient* patient = window.OpenPatients().CurrentPatient;
    if (!patient) return;
    // Assigns instead of toggling: whatever lockGroup a child had is overwritten, and a second run
    // changes nothing.
    for (int32_t i = 0; i < patient->ChildCount(); ++i) patient->Child(i)->lockGroup = 1;
    window.UpdateIconArea();
  });
  commands.Register(ActionId::ActionLoadSegLibrary, [&window] {
    const std::string folder = window.FileQuestions().PickFolder("Select Folder", SegLibraryPath);
    // An empty result keeps the previous folder, which was also handed to the question as its
    // argument.
    if (!folder.empty()) SegLibraryPath = folder;
  });
  QAction& crossings = commands.Action(ActionId::ActionToggleRulerIntersect);
  crossings.setCheckable(true);
  commands.Register(ActionId::ActionToggleRulerIntersect, [&commands, &view, &crossings] {
    view.ActionToggleRulerIntersectExecute();
    // Both check marks are read back from the globals after the view has run, so they show the
    // state it left behind.
    crossings.setChecked(RulerIntersectionsShown);
    commands.Action(ActionId::ActionRulerView).setChecked(Ruler3DVisible);
  });
  commands.Register(ActionId::ActionMeshCutDeletePt,
                    [&view] { view.ActionMeshCutDeletePtExecute(); });
  commands.Register(ActionId::ActionMeshCutAddPtAfter,
                    [&view] { view.ActionMeshCutAddPtAfterExecute(); });

  const ActionId lights[] = {ActionId::ActionLightDirFront, ActionId::ActionLightDirTop,
                             ActionId::ActionLightDirLeft, ActionId::ActionLightDirUpRight,
                             ActionId::ActionFillLightLowLeft};
  for (ActionId light : lights) {
    // The preset is taken from the action's table entry at registration and captured by value,
    // because the local is gone by the time the handler runs.
    const int32_t preset = ActionEntry(light).tag;
    commands.Register(light, [&view, preset] { view.ActionLightDirExecute(preset); });
  }
  for (ActionId reset : {ActionId::ActionClipResetAll, ActionId::ActionClipResetX,
                         ActionId::ActionClipResetY, ActionId::ActionClipResetZ}) {
    // One handler body serves the four resets; the entry's tag is what tells the view which axes
    // are meant.
    const int32_t axes = ActionEntry(reset).tag;
    commands.Register(reset, [&view, axes] { view.ActionClipResetExecute(axes); });
  }
  commands.Register(ActionId::ActionClipTarget, [&view] { view.ActionClipTargetExecute(); });

  // The scene's furniture the pass draws, and how.
  const auto setting = [&commands, &window](ActionId action, std::function<void()> change) {
    RegisterSetting(commands, window, action, std::move(change), true);
  };
  setting(ActionId::ActionShow3DPrinter,
          [] { PrinterBoxSettings.drawPrinterBox = !PrinterBoxSettings.drawPrinterBox; });
  setting(ActionId::Action3DaxesIntegrated, [] { AxesIntegrated = !AxesIntegrated; });
  // The two styles assign a value instead of flipping one, so choosing the current style again
  // leaves it as it is.
  setting(ActionId::Action3DAxesStyleTri, [] { AxesStyle = 0; });
  setting(ActionId::Action3DAxesStyleCross, [] { AxesStyle = 1; });
  // The sizes 0 to 3 are the indices of the two tables in PivotSize; a longer loop would have its
  // extra sizes clamped to the last entry.
  for (int32_t size = 0; size < 4; ++size)
    setting(ActionAfter(ActionId::ActionObjPivotSize0, size), [size] { PivotSizeIndex = size; });
  setting(ActionId::ActionObjPivotSizeScale, [] { PivotZoomsWithView = !PivotZoomsWithView; });
  const std::pair<ActionId, int32_t> pivotModes[] = {{ActionId::ActionObjShowPivotBoth, 0},
                                                     {ActionId::ActionObjShowPivotOnly, 1},
                                                     {ActionId::ActionObjShowPivotBox, 2}};
  // The capture mode = mode makes a variable of the structured binding, which a C++17 lambda
  // cannot capture by its name alone.
  for (const auto& [action, mode] : pivotModes)
    setting(action, [mode = mode] { PivotDisplayMode = mode; });
  // The values are single bits, so axisGrid can hold any combination. With 5 (screen and XZ) the
  // XY item gives 5 ^ 2 = 7, and using it again returns to 5.
  const std::pair<ActionId, int32_t> grids[] = {{ActionId::ActionGridScreen, 1},
                                                {ActionId::ActionGridXY, 2},
                                                {ActionId::ActionGridXZ, 4},
                                                {ActionId::ActionGridYZ, 8}};
  // Each grid is its own bit: its item turns that grid on or off and leaves the others.
  for (const auto& [action, grid] : grids)
    setting(action, [grid = grid] { ViewSettings.axisGrid ^= grid; });
}
