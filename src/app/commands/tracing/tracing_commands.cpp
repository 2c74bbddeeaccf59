/*
 * Ties the action ids of datasets, templates, digitizing, superimposition and orientation to
 * handlers that forward to free functions of the other tracing sources. A handler reads the open
 * patients, and the window's question object where it needs one, when its command runs, so it
 * works on whatever is current then and not on what was current at registration. The handlers hold
 * references to the window and its open patients, so both must outlive the registry's use of them.
 * Plain commands go through Register; options that mirror a variable or a setting go through
 * RegisterToggle and RegisterChoice.
 */
#include "app/commands/tracing/tracing_commands.h"

#include "app/commands/command_host.h"
#include "app/commands/tracing/dataset_commands.h"
#include "app/commands/tracing/superimpose_orient.h"
#include "app/commands/tracing/template_commands.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "app/state/template_editor_actions.h"
#include "document/elements/element_view_settings.h"
#include "document/patient/display_defaults.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"

void RegisterTracingCommands(TCommandRegistry& commands, TCommandContext& window)
{
  // The lambdas below capture this local reference by reference. That stays valid after the
  // function returns, because the capture binds to the open patients themselves and not to the
  // local name.
  TOpenPatients& open = window.OpenPatients();
  // Datasets and templates.
  commands.Register(ActionId::ActionNew, [&window, &open] {
    // Questions and tablet are fetched from the window on each run and not kept in the handler.
    ActionNewExecute(open, window.TracingQuestions(), window.Tablet());
  });
  commands.Register(ActionId::ActionRedigitize, [&window, &open] {
    ActionRedigitizeExecute(open, window.TracingQuestions(), window.Tablet());
  });
  commands.Register(ActionId::ActionNewType,
                    [&window, &open] { ActionNewTypeExecute(open, window.TracingQuestions()); });
  commands.Register(ActionId::ActionOpenType, [&window, &open] {
    // The count is taken before opening because it is the sign of success: 2 before and 3 after
    // means a patient was added, and the view is fitted. A cancelled or failed opening leaves 2
    // and 2, and the user's zoom and position stay.
    const int32_t before = open.NumberOfPatients();
    ActionOpenTypeExecute(open, window.TracingQuestions());
    if (open.NumberOfPatients() > before) window.FitAfterLoading();
  });
  commands.Register(ActionId::ActionTypeBrowser, [&window, &open] {
    ActionTypeBrowserExecute(open, window.TracingQuestions());
  });
  // One handler per row of the editor table. The row is captured by copy, so each handler keeps
  // its own kind and digitizes values and does not depend on how long the table lives.
  for (const TTemplateEditorAction& editor : TemplateEditorActions())
    commands.Register(editor.action, [&open, editor] {
      OpenTemplateEditor(open, editor.kind, editor.digitizes);
    });
  commands.Register(ActionId::ActionFlipTemplate, [&window, &open] {
    // The cast gives null both when nothing is current and when the current radiograph is an
    // ordinary dataset, so the flip applies to templates alone. The redraw follows in either case.
    if (auto* type = dynamic_cast<TXRayType*>(open.CurrentRadiograph)) type->FlipFaceLeftRight();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionTemplatePaste, [&window, &open] {
    ActionTemplatePasteExecute(open, window.TracingQuestions());
  });
  commands.Register(ActionId::ActionDatasetRecalcPoints,
                    [&open] { ActionDatasetRecalcPointsExecute(open); });
  commands.Register(ActionId::ActionDatasetsAllRecalcPoints,
                    [&open] { ActionDatasetsAllRecalcPointsExecute(open); });
  commands.Register(ActionId::ActionDatasetSymmetryRelabel,
                    [&open] { ActionDatasetSymmetryRelabelExecute(open); });
  RegisterToggle(commands, window, ActionId::ActionAutoVTO, AutoVTO, false);
  RegisterChoice(commands, window,
                 {ActionId::ActionAnalModeCurrent, ActionId::ActionAnalModeCompare,
                  ActionId::ActionAnalModeAll},
                 GeneralSettings.analysisMode, true);

  // Digitizing.
  commands.Register(ActionId::ActionSelectAll,
                    [&window, &open] { SelectAllOrNone(open, window.TracingQuestions(), true); });
  // Shares its function with the command above; the last argument tells selecting from clearing.
  commands.Register(ActionId::ActionSelectNone,
                    [&window, &open] { SelectAllOrNone(open, window.TracingQuestions(), false); });
  commands.Register(ActionId::ActionSelectInverse, [&window, &open] {
    ActionSelectInverseExecute(open, window.TracingQuestions());
  });
  RegisterChoice(commands, window,
                 {ActionId::ActionEdgeNone, ActionId::ActionEdgeOrient, ActionId::ActionEdgeAuto},
                 GeneralSettings.autoEdgeLock, false);
  commands.Register(ActionId::ActionSelectArea,
                    [&window, &open] { ActionSelectAreaExecute(open, window.TracingQuestions()); });
  commands.Register(ActionId::ActionDigCoords, [&window, &open] {
    // CoordinatesMesh is evaluated when the command runs, so the mesh handed to the coordinates
    // window is the one that applies at that moment.
    ActionDigCoordsExecute(open, window.TracingQuestions(), CoordinatesMesh(open));
  });
  commands.Register(ActionId::ActionCoordsProject, [&window, &open] {
    ActionCoordsProjectExecute(open, window.TracingQuestions());
  });
  commands.Register(ActionId::ActionDigCoordsRelocateOnObj, [&window, &open] {
    ActionDigCoordsRelocateOnObjExecute(open, window.TracingQuestions());
  });
  commands.Register(ActionId::ActionGetCoords,
                    [&window, &open] { ActionGetCoordsExecute(open, window.TracingQuestions()); });
  // Gets no question object, unlike the thin plate spline variant that follows, which needs one
  // for its dialog.
  commands.Register(ActionId::ActionGetFromType, [&open] { ActionGetFromTypeExecute(open); });
  commands.Register(ActionId::ActionGetFromTypeTPS, [&window, &open] {
    ActionGetFromTypeTPSExecute(open, window.TracingQuestions());
  });
  RegisterToggle(commands, window, ActionId::ActionDigDots, ShowDigitizedDots, true);
  RegisterToggle(commands, window, ActionId::ActionDigitizerLock, LockOnObjects, false);

  // Superimposition and orientation.
  commands.Register(ActionId::ActionSuperimpose, [&window, &open] {
    // The superimposition is read from the window at each run, so a choice changed after
    // registration takes effect.
    SuperimposeOnCurrentDataset(open, window.TracingQuestions(), window.ChosenSuperimposition());
  });
  commands.Register(ActionId::ActionSuperimposeOnRef, [&open] { SuperimposeOnReference(open); });
  commands.Register(ActionId::ActionOrientate, [&window, &open] {
    Orientate(open, window.TracingQuestions(), open.CurrentRadiograph, "", false);
  });
  commands.Register(ActionId::ActionOrientateSelect,
                    [&window, &open] { OrientateSelect(open, window.TracingQuestions()); });
  commands.Register(ActionId::ActionOrientateAllDatasets,
                    [&window, &open] { OrientateAllDatasets(open, window.TracingQuestions()); });
}
