/*
 * Registers the commands that undo, redo, align and configure movements, and feeds the action
 * rules with what they need to know of them. Undo, redo and the area switches are passed on to the
 * movements window, which is fetched when a command runs, not at registration. The alignment
 * commands turn the selected object by the 3D ruler and report back when the ruler has moved with
 * it. Mode and pivot settings are shared variables that the commands write and the rule inputs
 * read again on each evaluation.
 */
#include "app/commands/tracing/movement_commands.h"

#include <QAction>
#include <array>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <thread>

#include "app/commands/command_host.h"
#include "app/commands/movement_form.h"
#include "app/commands/object_reload.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/elements/element_clipboard.h"
#include "document/elements/movement.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/patient.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"

namespace {

// Actions that run one command with their position in the list.
void RegisterByPosition(TCommandRegistry& commands, std::initializer_list<ActionId> actions,
                        const std::function<void(int32_t)>& run)
{
  // The position is the argument that the handler receives, so the order of the list is part of
  // the contract: the third action runs with 2. Reordering a list changes what its commands do.
  int32_t position = 0;
  for (ActionId action : actions) {
    commands.Register(action, [run, position] { run(position); });
    ++position;
  }
}


// The transform target of the 3D move tools, "Integrated in View" and the movements window.
void RegisterTransformTarget(TCommandRegistry& commands, TCommandContext& window,
                             TMovementWindow& movements)
{
  // The index in this array is the value stored in ObjTransformMode, so choosing the second entry
  // stores 1.
  static constexpr std::array<ActionId, 3> targets{ActionId::ActionObjTransformObj,
                                                   ActionId::ActionObjTransformPivot,
                                                   ActionId::ActionObjTransformObjPiv};
  for (uint8_t mode = 0; mode < targets.size(); ++mode) {
    QAction& item = commands.Action(targets[mode]);
    item.setCheckable(true);
    item.setChecked(ObjTransformMode == mode);
    commands.Register(targets[mode], [&commands, &window, mode] {
      ObjTransformMode = mode;
      // Triggering a checkable QAction flips its own mark, so choosing the active target again
      // would uncheck it. Setting all three marks from the stored mode keeps exactly one checked.
      for (uint8_t other = 0; other < targets.size(); ++other)
        commands.Action(targets[other]).setChecked(other == mode);
      window.UpdateActionsAndMenus();
    });
  }
  QAction& integrate = commands.Action(ActionId::ActionObjTransformIntegrate);
  integrate.setCheckable(true);
  integrate.setChecked(ObjTransformIntegrate);
  SetControlHint(&integrate, QStringLiteral("Show pivot integrated in 3D view."));
  commands.Register(ActionId::ActionObjTransformIntegrate, [&window, &integrate] {
    ObjTransformIntegrate = !ObjTransformIntegrate;
    // The mark is set from the variable, not left to Qt's own toggling, so the two can't drift
    // apart when the flag was changed elsewhere.
    integrate.setChecked(ObjTransformIntegrate);
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionShowMovementWin,
                    [&movements] { movements.ShowMovementWindow(); });
}

}  // namespace

void RegisterMovementCommands(TCommandRegistry& commands, TCommandContext& window,
                              TMovementWindow& movements)
{
  TOpenPatients& open = window.OpenPatients();
  commands.AddRuleInputs([&open](TActionInputs& in) {
    // The selected record's own lists: the movements window reads them only while shown.
    const TRadChild* selected = open.CurrentPatient ? open.CurrentPatient->SelectedChild : nullptr;
    // The back of each list is its newest entry. With no selection or an empty list the input
    // keeps the value it came with.
    if (selected && !selected->TotalUndo.empty())
      in.lastMovement = selected->TotalUndo.back()->AsString(80);
    if (selected && !selected->TotalRedo.empty())
      in.lastMovementRedo = selected->TotalRedo.back()->AsString(80);
    // The cast gives null both for no image and for an image of another kind, so either case
    // reports 0.
    const auto* image = dynamic_cast<const TRawImage*>(
        open.CurrentPatient ? open.CurrentPatient->GetSelectedImage() : nullptr);
    in.selectedImageUndoFlag = image ? static_cast<int32_t>(image->imageUndoFlag) : 0;
    in.copiedElementTemplate = CopiedElementTemplate;
    in.pivotAutoObject = PivotAutoObject;
    in.datasetLockedMoveSelected = LockedDatasetSelectedArea;
    in.pageAreaToMove = PageAreaToMove;
  });

  // Undo and Redo go through the movements window, filled for the selected record.
  const auto step = [&window, &movements](bool undo) {
    TMovementForm& form = movements.MovementWindow();
    form.GetMovements(SelectedRecord(window));
    if (undo)
      form.UndoLast();
    else
      form.RedoLast();
  };
  // Undo takes the selected record's latest edit, the same that its caption names.
  commands.Register(ActionId::ActionUndoLast, [&window, &commands, step] {
    // Without a selected record the test fails and the movements window gets the step.
    const TRadChild* record = SelectedRecord(window);
    if (record && ObjectUndoIsLatest(*record))
      commands.Action(ActionId::ActionObjectUndo).trigger();
    else
      step(true);
  });
  commands.Register(ActionId::ActionRedoLast, [step] { step(false); });

  // The movements window owns these switches: its check marks, status panels and list
  // follow whichever window changed them.
  const auto forward = [&commands, &window, &movements](ActionId action,
                                                        QAction* TMovementForm::*own) {
    // The member pointer is captured by value and applied to the window's form at trigger time, so
    // registering these commands doesn't create the window.
    commands.Register(action, [&window, &movements, own] {
      (movements.MovementWindow().*own)->trigger();
      window.UpdateActionsAndMenus();
    });
  };
  forward(ActionId::ActionMoveOriginal, &TMovementForm::ActionMoveOriginal);
  forward(ActionId::ActionMoveCurrent, &TMovementForm::ActionMoveCurrent);
  forward(ActionId::ActionMovementCompile, &TMovementForm::ActionMCompile);

  // A frame of the alignment's turn: painted at once, then held for 11 ms.
  const TAnimationFrame frame = [&movements] {
    // The wait is measured from before the repaint, so painting counts towards it: a repaint of 4
    // ms leaves 7 ms to sleep, and one longer than 11 ms adds no delay.
    const auto start = std::chrono::steady_clock::now();
    movements.RepaintDisplayNow();
    std::this_thread::sleep_until(start + std::chrono::milliseconds(11));
  };
  // Positions 0 to 2 are the x, y and z tags of AlignAxis. It rewrites Ruler3DPoints in place,
  // which is why the ruler's window is told only after a true result.
  RegisterByPosition(
      commands,
      {ActionId::ActionAlignAxisX, ActionId::ActionAlignAxisY, ActionId::ActionAlignAxisZ},
      [&open, &movements, frame](int32_t axis) {
        if (AlignAxis(open, axis, Ruler3DPoints, frame)) movements.RulerMoved();
      });
  // This order must match the rows table in AlignAxisToPlane: the fourth action, X to X-Y, runs
  // with tag 3 and picks the fourth row.
  RegisterByPosition(
      commands,
      {ActionId::ActionAlignZtoZX, ActionId::ActionAlignZtoZY, ActionId::ActionAlignXtoXZ,
       ActionId::ActionAlignXtoXY, ActionId::ActionAlignYtoYZ, ActionId::ActionAlignYtoYX},
      [&open, &movements, frame](int32_t tag) {
        if (AlignAxisToPlane(open, tag, Ruler3DPoints, frame)) movements.RulerMoved();
      });

  RegisterByPosition(
      commands,
      {ActionId::ActionMovePageTracing, ActionId::ActionMovePageText, ActionId::ActionMovePageExt},
      [&commands, &window](int32_t area) {
        // Stored before the tool is triggered, so the tool already finds the new area when it
        // starts.
        PageAreaToMove = area;
        // Choosing Page Translate again would give Orbit: another area keeps it.
        constexpr int32_t PageTranslateTool = 10;
        // With the tool already active, a redraw is enough to show the new area.
        if (TracingContext().Current2DTool() == PageTranslateTool)
          window.DrawDisplay();
        else if (commands.Has(ActionId::ActionPageT))
          commands.Action(ActionId::ActionPageT).trigger();
      });
  RegisterToggle(commands, window, ActionId::ActionDatasetLockMove, LockedDatasetSelectedArea,
                 false);
  RegisterToggle(commands, window, ActionId::ActionPivotAutoObject, PivotAutoObject, false);
  RegisterTransformTarget(commands, window, movements);
}
