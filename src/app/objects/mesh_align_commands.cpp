/*
 * Builds two tool windows on demand and hands each a host structure of callbacks for patients,
 * movement and drawing. AlignWindow and PositionWindow are the only makers; the refresh, draw and
 * digitizer functions go through two file-level pointers and do nothing while the window they need
 * has not been made. The callbacks hold references to the command context and its open patients,
 * so both must outlive the windows.
 */
#include "app/objects/mesh_align_commands.h"

#include <QAction>
#include <QPointer>

#include "app/commands/command_host.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/objects/mesh_undo_step.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/window_utilities.h"
#include "image/record/raw_image.h"
#include "render/primitives/draw_settings.h"
#include "ui/mesh/mesh_align_frm.h"
#include "ui/objects/image_pos_dlg.h"

namespace {

// The program's one instance of each, made at the first use and owned by the main window.
QPointer<TMeshAlignFrm> alignWindow;
// QPointer turns null when Qt destroys the window with its owner, so a later call sees "not made"
// instead of a dangling pointer.
QPointer<TImagePosDlg> positionWindow;

// display3DMode counts only on the call that makes the dialog; later calls return the existing one
// and ignore the argument.
TImagePosDlg& PositionWindow(TCommandContext& window, const std::function<bool()>& display3DMode)
{
  if (positionWindow) return *positionWindow;
  TOpenPatients& open = window.OpenPatients();
  TImagePosHost host;
  host.currentPatient = [&open] { return open.CurrentPatient; };
  host.display3DMode = display3DMode;
  host.translateObject = [&open](TRadChild& r, float x, float y, float z) {
    TranslateObject(open, &r, x, y, z);
  };
  host.rotateObject = [&open](TRadChild& r, double x, double y, double z) {
    RotateObject(open, &r, x, y, z);
  };
  host.scaleObject = [&open](TRadChild& r, double x, double y, double z) {
    ScaleObject(open, &r, x, y, z);
  };
  host.setZero = [&open, &window](TRadChild& r) {
    SetZero(open, &r, dynamic_cast<TRawImage*>(&r) != nullptr);
    window.DrawDisplay();
    RefreshPositionWindow();
  };
  host.doTheMovement = [&open](TMovement& m, TRadChild& r) { DoTheMovement(open, m, r); };
  host.drawDisplay = [&window] { window.DrawDisplay(); };
  host.pivotMatrix = [] { return GizmoMatrix; };
  // Falls back to a default camera position while there is no main camera, so the dialog may ask
  // at any time.
  host.camera = [] { return MainCamera ? MainCamera->cameraPos : TGLCameraPos{}; };
  positionWindow = CreateForm<TImagePosDlg>(std::move(host), window.DialogParent());
  // Reached only when the dialog has just been made, so the early return above also keeps the
  // refresh from being added again on every call.
  open.AddOpenWindowRefresh(TOpenWindowStep::objectPosition, [] { RefreshPositionWindow(); });
  return *positionWindow;
}

TMeshAlignFrm& AlignWindow(TCommandContext& window)
{
  if (alignWindow) return *alignWindow;
  TOpenPatients& open = window.OpenPatients();
  TMeshAlignHost host;
  host.currentPatient = [&open] { return open.CurrentPatient; };
  host.referenceObject = [&open] { return open.ReferenceObject; };
  host.doTheMovement = [&open](TMovement& m, TRadChild& r) { DoTheMovement(open, m, r); };
  // One factor serves all three axes: s = 2 scales by (2, 2, 2), which keeps the proportions.
  host.scaleAnyChild = [&open](TRadChild& r, double s) { ScaleAnyChild(open, &r, s, s, s); };
  // The snapshot covers coordinates and normals only, so it suits steps that move vertices, not
  // ones that change the topology. The caller gets the snapshot's own answer.
  host.takeCoordsUndo = [&window](TMeshSurface& mesh, const std::string& caption) {
    const TWaitCursor wait;
    return SnapshotMeshOrAsk(mesh, {uatMeshCoordsNorms}, caption, window.FileQuestions());
  };
  host.postToConsole = [&window](const std::string& text) { window.PostToConsole(text, 0); };
  host.drawDisplay = [&window] { window.DrawDisplay(); };
  host.updateActionsAndMenus = [&window] { window.UpdateActionsAndMenus(); };
  host.poseChanged = [] { RefreshPositionWindow(); };
  // The main window's own parts: its tool windows, this one among them, stay usable.
  host.enableMainWindow = [&window](bool enable) {
    EnableOwnParts(*window.DialogParent(), enable);
  };
  host.zoomExtent = [] { return Zoom3D; };
  alignWindow = CreateForm<TMeshAlignFrm>(std::move(host), window.DialogParent());
  open.AddOpenWindowRefresh(TOpenWindowStep::meshAlign, [] { RefreshAlignWindow(); });
  return *alignWindow;
}

}  // namespace

void RegisterMeshAlignCommands(TCommandRegistry& commands, TCommandContext& window,
                               std::function<bool()> display3DMode)
{
  // Tests the pointer and does not call AlignWindow, so working out the action rules never makes
  // the window.
  commands.AddRuleInputs([](TActionInputs& in) {
    in.meshAlignWindowVisible = alignWindow && alignWindow->isVisible();
  });
  commands.Register(ActionId::ActionMeshAlign, [&window] {
    AlignWindow(window).show();
    AlignWindow(window).MyUpdate();
    // Comes after show() because the rule input above reads isVisible().
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionFitDatasetMesh, [&window] {
    TMeshAlignFrm& form = AlignWindow(window);
    // The mode is set before show(), so the window is already in its dataset mode when it appears.
    form.SetAlignMode(mamDigPoints);
    form.show();
    form.MyUpdate();
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionObjectPos, [&window, display3DMode] {
    TImagePosDlg& dialog = PositionWindow(window, display3DMode);
    dialog.show();
    dialog.raise();
  });
}

void CloseMeshAlignWindow()
{
  if (alignWindow && alignWindow->isVisible()) alignWindow->close();
}

TMeshAlignFrm& MeshAligner(TCommandContext& window) { return AlignWindow(window); }

// Tests that the dialog exists, not that it is visible: once made, a hidden dialog gets MyUpdate()
// too.
void RefreshPositionWindow()
{
  if (positionWindow) positionWindow->MyUpdate();
}

void RefreshAlignWindow()
{
  if (alignWindow) alignWindow->MyUpdate();
}

bool AlignmentWindowShown()
{
  return alignWindow && alignWindow->isVisible();
}

bool AlignmentPairRay(const vectord3& origin, const vectord3& direction)
{
  // A true answer here also means the pointer is not null, which the next line relies on. The
  // caller gets true whatever DigitizePoint makes of the ray.
  if (!AlignmentWindowShown()) return false;
  alignWindow->DigitizePoint(origin, direction);
  return true;
}

// Goes through the button's own click, so it takes the same path as the user. Qt ignores click()
// on a disabled button, and the result is true even then.
bool PressAutoAlignButton()
{
  if (!alignWindow || !alignWindow->isVisible()) return false;
  alignWindow->AutoAlignBut->click();
  return true;
}

void DrawAlignmentPairs()
{
  if (alignWindow && alignWindow->isVisible()) alignWindow->DrawPointsOGL();
}
